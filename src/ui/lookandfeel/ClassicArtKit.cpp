/*
 * Paints the parts of the classic look with vector drawing: brushed metal, sunken wells, glows,
 * keys, captions, lamps and screws. The functions keep nothing between calls, so the same
 * arguments give the same picture. Larger parts are layered from smaller ones, back to front:
 * drawKey puts a glow under a brushed cap and returns the area left for a symbol, which
 * symbolColour can tint to match. Clips are narrowed only inside a saved graphics state, so the
 * caller's clip comes back unchanged.
 */
#include "ui/lookandfeel/ClassicArtKit.h"

#include "ui/lookandfeel/ClassicTypefaces.h"

namespace
{
/** A small fixed generator for the brushing streaks: the same seed gives the same metal. */
struct Streaks
{
    // Unsigned arithmetic wraps on overflow, which the mixing relies on. The added constant keeps
    // seed 0 from starting at zero.
    explicit Streaks(int seed) : state(static_cast<juce::uint32>(seed) * 2654435761u + 12345u) {}

    // Advances a linear congruential generator and returns 0 to 1, both ends included. The lowest
    // eight bits are dropped because they repeat soonest in such a generator.
    float next()
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>((state >> 8) & 0xffff) / 65535.0f;
    }

    juce::uint32 state;
};

juce::Path roundedRect(juce::Rectangle<float> area, float corner)
{
    juce::Path p;
    p.addRoundedRectangle(area, corner);
    return p;
}
} // namespace

juce::Font ClassicArtKit::font(float height)
{
    return juce::Font(ClassicTypefaces::getZurich()).withHeight(height);
}

// Lays a vertical gradient in the rounded shape, then three faint streaks on each pixel row. The
// seed fixes the pattern, so a repaint of the same area does not shimmer.
void ClassicArtKit::fillBrushed(juce::Graphics& g, juce::Rectangle<float> area, float corner,
                                juce::Colour top, juce::Colour bottom, int seed)
{
    if (area.isEmpty())
        return;
    // A corner cannot exceed half the shorter side: 16 on a 40 x 20 area becomes 10. The streak
    // maths below needs this limit too.
    corner = juce::jmin(corner, area.getWidth() * 0.5f, area.getHeight() * 0.5f);
    g.setGradientFill(juce::ColourGradient::vertical(top, area.getY(), bottom, area.getBottom()));
    g.fillPath(roundedRect(area, corner));

    // Streaks are plain rectangles cut to the rounded outline row by row: a path clip would make
    // every one of them a shape fill.
    Streaks streaks(seed);
    const auto width = area.getWidth();
    for (float y = std::floor(area.getY()); y + 1.0f <= area.getBottom(); y += 1.0f)
    {
        // Distance from the middle of this row to the nearer of the top and bottom edges; only
        // rows closer than the corner radius are narrowed.
        const auto fromEdge = juce::jmin(y + 0.5f - area.getY(), area.getBottom() - y - 0.5f);
        const auto rise = corner - juce::jmin(corner, fromEdge);
        // Circle geometry gives how far the rounded corner cuts into this row, plus half a unit of
        // margin. With corner 10, the top row has fromEdge 0.5 and rise 9.5, so the inset is about
        // 7.4; rows 10 or more from both edges get 0.5. The jmax stops a negative square root when
        // a fractional top puts the first row's middle above the area.
        const auto inset = corner - std::sqrt(juce::jmax(0.0f, corner * corner - rise * rise)) + 0.5f;
        const auto left = area.getX() + inset, right = area.getRight() - inset;
        for (int k = 0; k < 3; ++k)
        {
            // Each streak takes four numbers in a fixed order, before the test that may skip it,
            // so a skipped streak does not shift the pattern of those after it. Lengths run from
            // 8% to 58% of the width.
            const auto centre = area.getX() + streaks.next() * width;
            const auto length = width * (0.08f + 0.5f * streaks.next());
            const auto alpha = 0.075f * streaks.next();
            const auto colour = streaks.next() > 0.5f ? juce::Colours::white : juce::Colours::black;
            const auto from = juce::jmax(left, centre - length * 0.5f),
                       to = juce::jmin(right, centre + length * 0.5f);
            if (to <= from)
                continue;
            g.setColour(colour.withAlpha(alpha));
            g.fillRect(from, y, to - from, 1.0f);
        }
    }
}

// Looks sunken because the fill is darker at the top and shadows fall inwards from the top and
// left edges. The rim and lip are drawn outside the area, up to 3 units from it, so callers need
// to leave that room.
void ClassicArtKit::drawWell(juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour fill)
{
    const auto path = roundedRect(area, corner);
    g.setGradientFill(juce::ColourGradient::vertical(fill.darker(0.3f), area.getY(), fill.brighter(0.08f),
                                                     area.getBottom()));
    g.fillPath(path);
    {
        juce::Graphics::ScopedSaveState saved(g);
        g.reduceClipRegion(path);
        // The top shadow covers 45% of the height but at most 14 units: 9 for a well 20 high, 14
        // for one 100 high.
        const auto depth = juce::jmin(14.0f, area.getHeight() * 0.45f);
        g.setGradientFill(juce::ColourGradient::vertical(juce::Colours::black.withAlpha(0.6f), area.getY(),
                                                         juce::Colours::transparentBlack,
                                                         area.getY() + depth));
        g.fillRect(area);
        const auto side = juce::jmin(8.0f, area.getWidth() * 0.2f);
        g.setGradientFill(juce::ColourGradient::horizontal(juce::Colours::black.withAlpha(0.3f), area.getX(),
                                                           juce::Colours::transparentBlack,
                                                           area.getX() + side));
        g.fillRect(area);
    }
    // A dark edge all round and a light lip only along the bottom, where the light from above
    // catches the far wall.
    const auto rim = area.expanded(1.0f);
    g.setColour(juce::Colours::black.withAlpha(0.55f));
    g.drawRoundedRectangle(rim, corner + 1.0f, 2.0f);
    {
        juce::Graphics::ScopedSaveState saved(g);
        g.reduceClipRegion(rim.withTop(rim.getBottom() - corner - 2.0f).expanded(2.0f, 2.0f).toNearestInt());
        g.setColour(juce::Colours::white.withAlpha(0.14f));
        g.drawRoundedRectangle(rim.expanded(1.0f), corner + 2.0f, 2.0f);
    }
}

// A shadow without offset spreads evenly on all sides. It also colours the inside of the shape, so
// the shape itself has to be painted afterwards. The radius is kept at 1 or more, as DropShadow
// needs a positive one.
void ClassicArtKit::drawGlow(juce::Graphics& g, juce::Rectangle<float> area, float corner,
                             juce::Colour colour, float spread)
{
    juce::DropShadow(colour, juce::jmax(1, juce::roundToInt(spread)), {})
        .drawForPath(g, roundedRect(area, corner));
}

// Paints socket, glow, cap and bevel in that order, each partly covering the last. The returned
// area follows the cap, so a symbol drawn in it moves with a pressed key.
juce::Rectangle<float> ClassicArtKit::drawKey(juce::Graphics& g, juce::Rectangle<float> area, float corner,
                                              State state, juce::Colour lit, juce::Colour hover)
{
    g.setColour(juce::Colour(socket));
    g.fillRoundedRectangle(area, corner);
    {
        juce::Graphics::ScopedSaveState saved(g);
        g.reduceClipRegion(area.withTrimmedTop(area.getHeight() * 0.5f).toNearestInt());
        g.setColour(juce::Colours::white.withAlpha(0.10f));
        g.drawRoundedRectangle(area.reduced(1.0f), corner - 1.0f, 2.0f);
    }

    // The gap round the cap is 8% of the shorter side, at least 5: a 100 x 80 key gets 6.4, a 50 x
    // 50 key gets 5.
    const auto inset = juce::jmax(5.0f, juce::jmin(area.getWidth(), area.getHeight()) * 0.08f);
    auto cap = area.reduced(inset);
    if (state.down)
        cap = cap.reduced(1.0f).translated(0.0f, 2.0f);
    const auto capCorner = juce::jmax(2.0f, corner - inset * 0.5f);

    Shade shade;
    // On wins over hover for the glow: a lit key keeps its lit colour under the pointer.
    if (state.on)
    {
        drawGlow(g, cap, capCorner, lit.withAlpha(0.9f), inset * 1.6f);
        shade = {lit.brighter(0.3f), lit.darker(0.5f)};
    }
    else
    {
        if (state.over)
            drawGlow(g, cap, capCorner, hover.withAlpha(0.75f), inset * 1.2f);
        shade = capShade();
    }
    shade = shade.forLook(state.over, 0.22f, state.down, 0.25f);
    fillBrushed(g, cap, capCorner, shade.top, shade.bottom, 7);

    // Bevel: light along the top of the cap, shade along its bottom.
    {
        juce::Graphics::ScopedSaveState saved(g);
        // The same outline is stroked twice, light in the upper half and dark in the lower, so the
        // clips decide which part of it shows.
        g.reduceClipRegion(cap.withHeight(cap.getHeight() * 0.5f).toNearestInt());
        g.setColour(juce::Colours::white.withAlpha(state.on ? 0.5f : 0.25f));
        g.drawRoundedRectangle(cap.reduced(1.0f), capCorner, 2.0f);
    }
    {
        juce::Graphics::ScopedSaveState saved(g);
        g.reduceClipRegion(cap.withTrimmedTop(cap.getHeight() * 0.5f).toNearestInt());
        g.setColour(juce::Colours::black.withAlpha(0.5f));
        g.drawRoundedRectangle(cap.reduced(1.0f), capCorner, 2.0f);
    }
    return cap.reduced(cap.getWidth() * 0.08f, cap.getHeight() * 0.08f);
}

juce::Colour ClassicArtKit::symbolColour(State state, juce::Colour lit)
{
    // A bright lit colour gets a near-black symbol and a darker one a white symbol, to keep the
    // contrast.
    if (state.on)
        return lit.getPerceivedBrightness() > 0.7f ? juce::Colour(0xff19191d) : juce::Colours::white;
    return state.over ? juce::Colour(0xfff4f4f8) : juce::Colour(0xffc4c4cc);
}

void ClassicArtKit::fillRaised(juce::Graphics& g, const juce::Path& path, juce::Colour colour,
                               float shadowAlpha)
{
    g.setColour(juce::Colours::black.withAlpha(shadowAlpha));
    g.fillPath(path, juce::AffineTransform::translation(0.0f, 1.5f));
    g.setColour(colour);
    g.fillPath(path);
}

void ClassicArtKit::drawCaption(juce::Graphics& g, const juce::String& caption, juce::Rectangle<float> area,
                                float height, juce::Colour colour)
{
    g.setColour(colour);
    g.setFont(font(height));
    // One line only: the text may be squeezed to 60% of its width before it is shortened.
    g.drawFittedText(caption, area.toNearestInt(), juce::Justification::centred, 1, 0.6f);
}

// Both reductions are taken from the width and applied to the height as well, so the area should
// be about square. At 100 wide the bezel is 88 and the lens about 63.
void ClassicArtKit::drawLamp(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, bool lit)
{
    const auto bezel = area.reduced(area.getWidth() * 0.06f);
    g.setGradientFill(juce::ColourGradient::vertical(juce::Colour(0xff6a6a72), bezel.getY(),
                                                     juce::Colour(0xff18181c), bezel.getBottom()));
    g.fillEllipse(bezel);
    const auto lens = bezel.reduced(bezel.getWidth() * 0.14f);
    juce::Path lensPath;
    lensPath.addEllipse(lens);
    const auto centre = lens.getCentre();
    if (lit)
    {
        juce::DropShadow(colour.withAlpha(0.95f), juce::jmax(2, juce::roundToInt(lens.getWidth() * 0.35f)),
                         {})
            .drawForPath(g, lensPath);
        // Radial: the centre sits a tenth of the lens height above the middle and the second point
        // on the bottom edge, so the radius is 0.6 of the height. The raised centre makes the
        // light seem to come from above.
        juce::ColourGradient fill(colour.brighter(0.9f), centre.x, centre.y - lens.getHeight() * 0.1f,
                                  colour.darker(0.3f), centre.x, lens.getBottom(), true);
        fill.addColour(0.55, colour);
        g.setGradientFill(fill);
    }
    else
    {
        // Unlit, the lens keeps a dim, less saturated trace of its colour and fades to near black
        // at the rim.
        juce::ColourGradient fill(colour.withMultipliedBrightness(0.42f).withMultipliedSaturation(0.6f),
                                  centre.x, centre.y, juce::Colour(0xff0c0c0e), centre.x, lens.getBottom(),
                                  true);
        g.setGradientFill(fill);
    }
    g.fillPath(lensPath);
    // The highlight stays in the upper half of the lens, from 37% to 7% of its height above the
    // centre.
    const auto shine = lens.withSizeKeepingCentre(lens.getWidth() * 0.5f, lens.getHeight() * 0.3f)
                           .translated(0.0f, -lens.getHeight() * 0.22f);
    g.setGradientFill(juce::ColourGradient::vertical(juce::Colours::white.withAlpha(lit ? 0.7f : 0.28f),
                                                     shine.getY(), juce::Colours::transparentWhite,
                                                     shine.getBottom()));
    g.fillEllipse(shine);
}

// The shadow reaches 2.5 units below the head, past the given radius. The cross is 0.6 of the
// radius each way: radius 10 gives arms of 6.
void ClassicArtKit::drawScrew(juce::Graphics& g, juce::Point<float> centre, float radius)
{
    const juce::Rectangle<float> head(centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f);
    g.setColour(juce::Colours::black.withAlpha(0.5f));
    g.fillEllipse(head.expanded(1.5f).translated(0.0f, 1.0f));
    g.setGradientFill(juce::ColourGradient::vertical(juce::Colour(0xff9a9aa2), head.getY(),
                                                     juce::Colour(0xff3a3a40), head.getBottom()));
    g.fillEllipse(head);
    g.setColour(juce::Colour(0xff1c1c20));
    const auto arm = radius * 0.6f;
    g.drawLine(centre.x - arm, centre.y, centre.x + arm, centre.y, 2.0f);
    g.drawLine(centre.x, centre.y - arm, centre.x, centre.y + arm, 2.0f);
}
