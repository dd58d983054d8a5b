/*
 * Draws the layers of the rotary knobs and the fader caps with vector fills and gradients. A knob
 * on screen is a stack of pictures about one centre: hover ring, tick scale, a sprite frame, then
 * the shadow layer. The sprite takes its radius from the frame size, while the other three use a
 * fixed radius per knob, so the two must agree once the pictures are shrunk. Sprite and scale both
 * get their angles from frameAngle, which is what keeps the pointer in line with the ticks. The
 * functions hold no state and can be called in any order.
 */
#include "ui/lookandfeel/ClassicKnobArt.h"

#include "ui/lookandfeel/ClassicArtKit.h"

namespace
{
using Knob = ClassicKnobArt::Knob;

/** The knob's outer radius in the pixels of a picture of that size. The scale, hover and shadow
    pictures are drawn at half size about the same centre as the sprite, whose volume frames are
    drawn at half size too but whose pan frames shrink from 90 to 44 pixels. */
float knobRadius(Knob knob)
{
    switch (knob)
    {
    case Knob::volume:
        return 80.0f;
    case Knob::pan:
        // Matches the sprite after shrinking: a 90-pixel pan frame has a radius of 90 * 0.466,
        // about 41.9, which at 44/90 is 20.5 on screen, or 41 in a picture drawn at twice the
        // size. Change this together with the factor in spriteRadius, or scale, ring and shadow no
        // longer fit the knob's edge.
        return 41.0f;
    }
    return 0.0f;
}

// Outer radius of the knob inside one sprite frame, as a share of the frame. Both factors stay
// under 0.5, so a thin clear margin is left round the skirt; a volume frame of 170 pixels gives
// 79.9, in step with the 80 of knobRadius.
float spriteRadius(Knob knob, int frameSize)
{
    switch (knob)
    {
    case Knob::volume:
        return static_cast<float>(frameSize) * 0.47f;
    case Knob::pan:
        return static_cast<float>(frameSize) * 0.466f;
    }
    return 0.0f;
}

// Unit vector for an angle measured clockwise from straight up. The y axis points down, hence the
// minus: 0 gives (0, -1), and a quarter turn gives (1, 0).
juce::Point<float> direction(float angle)
{
    return {std::sin(angle), -std::cos(angle)};
}

// The fixed part beneath the grip ridges: the skirt's disc on a cleared image, so the corners of
// the frame stay transparent.
juce::Image knobUnderLayer(int size, float radius)
{
    juce::Image image(juce::Image::ARGB, size, size, true);
    juce::Graphics g(image);
    const auto extent = static_cast<float>(size);
    const auto c = extent * 0.5f;
    const juce::Rectangle<float> disc(c - radius, c - radius, radius * 2.0f, radius * 2.0f);
    // Rubber skirt, lit from above.
    g.setGradientFill(juce::ColourGradient::vertical(juce::Colour(0xff45454c), disc.getY(),
                                                     juce::Colour(0xff111114), disc.getBottom()));
    g.fillEllipse(disc);
    g.setColour(juce::Colours::white.withAlpha(0.12f));
    g.drawEllipse(disc.reduced(1.5f), 2.0f);
    return image;
}

// The fixed part above the grip ridges: the cap with its shading. It is transparent outside the
// cap and its dark step, so the ridges already painted on the skirt show through round it.
juce::Image knobOverLayer(int size, float radius)
{
    juce::Image image(juce::Image::ARGB, size, size, true);
    juce::Graphics g(image);
    const auto extent = static_cast<float>(size);
    const auto c = extent * 0.5f;
    const auto capRadius = radius * 0.72f;
    const juce::Rectangle<float> cap(c - capRadius, c - capRadius, capRadius * 2.0f, capRadius * 2.0f);

    // A dark step between skirt and cap, then the machined aluminium face.
    g.setColour(juce::Colours::black.withAlpha(0.55f));
    g.fillEllipse(cap.expanded(2.5f).translated(0.0f, 1.5f));
    g.setGradientFill(juce::ColourGradient::vertical(juce::Colour(0xffe4e4ea), cap.getY(),
                                                     juce::Colour(0xff7c7c86), cap.getBottom()));
    g.fillEllipse(cap);

    // Concentric turning marks: rings of alternating faint light and shade.
    for (float r = capRadius - 3.0f; r > 3.0f; r -= 2.0f)
    {
        // The alpha swings between 0.05 and 0.10 with the radius, which keeps the rings faint and
        // uneven.
        const auto alpha = 0.05f + 0.05f * std::abs(std::sin(r * 1.7f));
        g.setColour(
            (static_cast<int>(r) % 4 == 0 ? juce::Colours::white : juce::Colours::black).withAlpha(alpha));
        g.drawEllipse(c - r, c - r, r * 2.0f, r * 2.0f, 1.0f);
    }

    // Sheen across the top and a darker lower rim, symmetric about the vertical axis.
    const auto sheen =
        cap.withSizeKeepingCentre(capRadius * 1.3f, capRadius * 0.8f).translated(0.0f, -capRadius * 0.45f);
    // The sheen reaches from 0.85 to 0.05 of the cap's radius above the centre and is 0.65 wide to
    // either side, so it stays within the cap.
    g.setGradientFill(juce::ColourGradient::vertical(juce::Colours::white.withAlpha(0.45f), sheen.getY(),
                                                     juce::Colours::transparentWhite, sheen.getBottom()));
    g.fillEllipse(sheen);
    g.setColour(juce::Colours::white.withAlpha(0.6f));
    g.drawEllipse(cap.reduced(1.0f), 1.5f);
    return image;
}

// Builds the ridges about the origin, so that a caller can rotate the whole set and then move it
// into place. They run from 0.76 of the radius to 2 pixels short of the edge; 36 of them stand 10
// degrees apart, 24 stand 15 degrees apart.
juce::Path ridges(float radius, int count)
{
    juce::Path path;
    const auto inner = radius * 0.76f, outer = radius - 2.0f;
    for (int k = 0; k < count; ++k)
    {
        const auto a = juce::MathConstants<float>::twoPi * static_cast<float>(k) / static_cast<float>(count);
        const auto d = direction(a);
        juce::Path line;
        line.startNewSubPath(d * inner);
        line.lineTo(d * outer);
        // A bare line has no area to fill, so it is turned into its 2-pixel outline; the joined
        // path can then be painted with a single fillPath.
        juce::PathStrokeType(2.0f).createStrokedPath(line, line);
        path.addPath(line);
    }
    return path;
}

// An upright bar above the origin, between two shares of the radius, with from below to. With a
// radius of 80, 0.18 to 0.66 covers y from -52.8 to -14.4. Like the ridges it is built at angle 0
// and turned later.
juce::Path pointer(float radius, float from, float to, float width)
{
    juce::Path path;
    path.addRoundedRectangle(-width * 0.5f, -radius * to, width, radius * (to - from), width * 0.5f);
    return path;
}
} // namespace

float ClassicKnobArt::frameAngle(int frame, int frames)
{
    // Dividing by frames - 1 puts the last frame exactly at the end of the travel: of 21 frames,
    // frame 10 gives 0.5 and so stands straight up. A strip of one frame would divide by zero and
    // gets the left end instead. The frame number is not clamped.
    const auto t = frames > 1 ? static_cast<float>(frame) / static_cast<float>(frames - 1) : 0.0f;
    return -halfTravel + 2.0f * halfTravel * t;
}

void ClassicKnobArt::drawSprite(juce::Graphics& g, int frameSize, int frames, Knob knob)
{
    const auto radius = spriteRadius(knob, frameSize);
    const auto c = static_cast<float>(frameSize) * 0.5f;
    // What does not turn is drawn once and stamped into every frame; only the grip ridges and the
    // pointer are drawn per frame.
    const auto under = knobUnderLayer(frameSize, radius);
    const auto over = knobOverLayer(frameSize, radius);
    const auto grip = ridges(radius, knob == Knob::volume ? 36 : 24);
    const auto capLine = pointer(radius, 0.18f, 0.66f, juce::jmax(4.0f, radius * 0.08f));
    const auto skirtLine = pointer(radius, 0.78f, 0.95f, juce::jmax(4.0f, radius * 0.08f));

    for (int f = 0; f < frames; ++f)
    {
        const auto top = static_cast<float>(f * frameSize);
        // Rotation comes first, while the shapes are still centred on the origin; the move then
        // takes them to the middle of the frame. With 90-pixel frames, frame 2 has its centre at
        // (45, 225).
        const auto turn = juce::AffineTransform::rotation(frameAngle(f, frames)).translated(c, c + top);
        // The renderer sizes its scratch for a path to the clip, so each frame gets its own.
        juce::Graphics::ScopedSaveState saved(g);
        // The saved state must be restored after each frame, since clip regions only shrink: the
        // next frame's square would otherwise be cut against this one and leave nothing.
        g.reduceClipRegion(0, f * frameSize, frameSize, frameSize);
        g.drawImageAt(under, 0, f * frameSize);
        g.setColour(juce::Colours::black.withAlpha(0.55f));
        g.fillPath(grip, turn);
        // The cap goes over the ridges to cover their inner ends, and the pointer's cap line has
        // to follow it or it would be hidden.
        g.drawImageAt(over, 0, f * frameSize);
        g.setColour(juce::Colour(0xff1a1a20));
        g.fillPath(capLine, turn);
        g.setColour(juce::Colour(0xfff4f4f8));
        g.fillPath(skirtLine, turn);
    }
}

void ClassicKnobArt::drawScale(juce::Graphics& g, int size, Knob knob)
{
    const auto extent = static_cast<float>(size);
    const auto c = extent * 0.5f;
    const juce::Point<float> centre(c, c);
    const auto r = knobRadius(knob);
    const bool isPan = knob == Knob::pan;
    const int ticks = isPan ? 11 : 21;
    // Ticks start at 86 for the volume knob and 46 for the pan knob. The picture must be larger
    // than 182 or 100 pixels respectively, or the long ticks have no length left.
    const auto inner = r + (isPan ? 5.0f : 6.0f);
    const auto majorOuter = isPan ? c - 4.0f : c - 5.0f;
    const auto minorOuter = inner + (majorOuter - inner) * 0.55f;

    // The groove the ticks stand on.
    juce::Path arc;
    arc.addCentredArc(c, c, inner - 1.0f, inner - 1.0f, 0.0f, -halfTravel, halfTravel, true);
    g.setColour(juce::Colours::black.withAlpha(0.6f));
    g.strokePath(arc,
                 juce::PathStrokeType(3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    for (int k = 0; k < ticks; ++k)
    {
        // Spreading the ticks like frames gives steps of 13.5 degrees for the volume knob and 27
        // for the pan knob, from end to end of the travel.
        const auto a = frameAngle(k, ticks);
        const bool major = isPan || k % 2 == 0;
        const bool centreTick = isPan && k == ticks / 2;
        const auto d = direction(a);
        const auto outer = major ? majorOuter : minorOuter;
        g.setColour(centreTick ? juce::Colour(ClassicArtKit::accentLight)
                               : juce::Colour(ClassicArtKit::textDim));
        g.drawLine({centre + d * inner, centre + d * outer}, major ? 3.0f : 2.0f);
    }
    if (isPan)
    {
        const auto letter = extent * 0.15f;
        ClassicArtKit::drawCaption(g, "L", {0.0f, extent - letter - 1.0f, letter + 2.0f, letter}, letter,
                                   juce::Colour(ClassicArtKit::text));
        ClassicArtKit::drawCaption(g, "R",
                                   {extent - letter - 2.0f, extent - letter - 1.0f, letter + 2.0f, letter},
                                   letter, juce::Colour(ClassicArtKit::text));
    }
}

void ClassicKnobArt::drawHoverRing(juce::Graphics& g, int size, Knob knob, juce::Colour colour)
{
    const auto extent = static_cast<float>(size);
    const auto c = extent * 0.5f;
    const auto r = knobRadius(knob);
    const auto outer = c - 1.0f;
    // The gradient's stops are fractions of outer and must rise towards 1, so the picture has to
    // leave room beyond the knob's radius. In a 220-pixel volume picture, outer is 109, the glow
    // starts at 76, peaks at 91.6 and has faded to 0.45 by about 99.4.
    juce::ColourGradient glow(colour.withAlpha(0.0f), c, c, colour.withAlpha(0.0f), c + outer, c, true);
    // The peak sits just outside the knob's shadow, so the layers above do not swallow it.
    const auto peak = r + (outer - r) * 0.4f;
    glow.addColour((r - 4.0f) / outer, colour.withAlpha(0.0f));
    glow.addColour(peak / outer, colour.brighter(0.25f));
    glow.addColour((peak + (outer - peak) * 0.45f) / outer, colour.withAlpha(0.45f));
    g.setGradientFill(glow);
    g.fillEllipse(c - outer, c - outer, outer * 2.0f, outer * 2.0f);
}

void ClassicKnobArt::drawShadowLayer(juce::Graphics& g, int size, Knob knob)
{
    const auto extent = static_cast<float>(size);
    const auto c = extent * 0.5f;
    const auto r = knobRadius(knob);
    const auto reach = knob == Knob::volume ? 14.0f : 8.0f;
    const auto outer = r + reach;
    const auto drop = knob == Knob::volume ? 3.0f : 2.0f;

    // This layer lies over the knob, so it stays clear up to 5 pixels inside the edge, is darkest
    // 1 pixel outside it and fades out at outer. Gradient and ellipse share the dropped centre;
    // for the volume knob the shadow therefore reaches 97 pixels below the knob's centre but 91
    // above it.
    juce::ColourGradient shadow(juce::Colours::transparentBlack, c, c + drop, juce::Colours::transparentBlack,
                                c + outer, c + drop, true);
    shadow.addColour((r - 5.0f) / outer, juce::Colours::transparentBlack);
    shadow.addColour((r + 1.0f) / outer, juce::Colours::black.withAlpha(0.42f));
    g.setGradientFill(shadow);
    g.fillEllipse(c - outer, c + drop - outer, outer * 2.0f, outer * 2.0f);

    // A faint highlight on the skirt's upper rim.
    juce::Path rim;
    rim.addCentredArc(c, c, r - 2.0f, r - 2.0f, 0.0f, -1.1f, 1.1f, true);
    g.setColour(juce::Colours::white.withAlpha(0.16f));
    g.strokePath(rim,
                 juce::PathStrokeType(2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void ClassicKnobArt::drawFaderCap(juce::Graphics& g, int width, int height, juce::Colour mark, bool over)
{
    const auto bounds = ClassicArtKit::bounds(width, height);
    // The 2 pixels trimmed off the bottom leave room for the shadow, which is the same shape moved
    // down by 2.
    const auto body =
        bounds.reduced(bounds.getWidth() * 0.07f, bounds.getHeight() * 0.04f).withTrimmedBottom(2.0f);
    const auto corner = bounds.getWidth() * 0.1f;

    g.setColour(juce::Colours::black.withAlpha(0.55f));
    g.fillRoundedRectangle(body.translated(0.0f, 2.0f), corner);

    auto top = juce::Colour(0xff74747e), middle = juce::Colour(0xff3e3e45), bottom = juce::Colour(0xff202024);
    if (over)
    {
        top = top.brighter(0.3f);
        middle = middle.brighter(0.3f);
        bottom = bottom.brighter(0.3f);
    }
    juce::ColourGradient fill(top, 0.0f, body.getY(), bottom, 0.0f, body.getBottom(), false);
    fill.addColour(0.5, middle);
    g.setGradientFill(fill);
    g.fillRoundedRectangle(body, corner);

    // Grip grooves above and below the mark.
    const auto markHeight = juce::jmax(4.0f, std::round(bounds.getHeight() * 0.05f));
    const auto cy = body.getCentreY();
    const auto pitch = juce::jmax(5.0f, std::round(bounds.getHeight() * 0.07f));
    const auto grooves = body.reduced(bounds.getWidth() * 0.1f, 0.0f);
    // Walks up from the mark and mirrors each groove about cy. For bounds 100 high from 0, the
    // mark is 5 and the pitch 7, so the grooves sit at 37, 30, 23, 16 and 9, with partners from 61
    // to 89.
    for (float y = cy - markHeight - pitch; y > body.getY() + pitch * 0.6f; y -= pitch)
        for (const auto yy : {y, 2.0f * cy - y})
        {
            g.setColour(juce::Colours::black.withAlpha(0.5f));
            g.fillRect(grooves.getX(), yy - 1.0f, grooves.getWidth(), 2.0f);
            // The light line lies under the dark one in the mirrored half too, so both halves look
            // lit from above.
            g.setColour(juce::Colours::white.withAlpha(0.16f));
            g.fillRect(grooves.getX(), yy + 1.0f, grooves.getWidth(), 1.0f);
        }

    const juce::Rectangle<float> line(body.getX(), cy - markHeight * 0.5f, body.getWidth(), markHeight);
    ClassicArtKit::drawGlow(g, line, 1.0f, mark.withAlpha(over ? 0.9f : 0.6f), markHeight * 1.2f);
    g.setColour(over ? mark.brighter(0.3f) : mark);
    g.fillRect(line);

    // The edge goes on last because the mark spans the full body and would otherwise cut through
    // it.
    g.setColour(juce::Colours::white.withAlpha(over ? 0.35f : 0.22f));
    g.drawRoundedRectangle(body.reduced(1.0f), corner, 1.5f);
}
