/*
 * Builds the symbols as plain outlines in the coordinates of the area passed in. Each function
 * wraps the area in a Box, places its points as fractions of the box's side, and widens the line
 * work with stroked before returning. Solid parts such as a microphone capsule or an ear cup are
 * added unstroked, so they stay filled. Stroke widths are in the area's own units and do not grow
 * with the box, so the caller has to choose one that suits the size. Nothing is shared between
 * calls.
 */
#include "ui/lookandfeel/ClassicSymbols.h"

namespace
{
/** A square box in the middle of the area, addressed in units of its side (0 to 1). */
struct Box
{
    // The shorter edge sets the side: an area of 40 by 20 gives a side of 20 and a square starting
    // 10 in from the left. Fractions are not clamped, so a value outside 0 to 1 lands outside the
    // square.
    explicit Box(juce::Rectangle<float> area)
        : side(juce::jmin(area.getWidth(), area.getHeight())), square(area.withSizeKeepingCentre(side, side))
    {
    }

    juce::Point<float> at(float x, float y) const
    {
        return {square.getX() + x * side, square.getY() + y * side};
    }
    float len(float v) const { return v * side; }
    juce::Rectangle<float> rect(float x, float y, float w, float h) const
    {
        return {square.getX() + x * side, square.getY() + y * side, w * side, h * side};
    }

    // Must stay declared before square: members are initialised in declaration order, and square
    // is built from side.
    float side;
    juce::Rectangle<float> square;
};

// Turns a line into the closed shape it covers at this width, so it can be filled together with
// solid parts. The rounded ends reach half a stroke past the end points, which is why symbols keep
// their lines off the box edge.
juce::Path stroked(const juce::Path& outline, float stroke)
{
    juce::Path out;
    juce::PathStrokeType(stroke, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath(out, outline);
    return out;
}

juce::Path line(juce::Point<float> a, juce::Point<float> b)
{
    juce::Path p;
    p.startNewSubPath(a);
    p.lineTo(b);
    return p;
}

/** A circle and one straight stroke, as a single outline. */
juce::Path circleAndLine(juce::Rectangle<float> circle, juce::Point<float> a, juce::Point<float> b)
{
    juce::Path p;
    p.addEllipse(circle);
    // Starts a separate piece; the stroke would otherwise be joined to the circle.
    p.startNewSubPath(a);
    p.lineTo(b);
    return p;
}
} // namespace

juce::Path ClassicSymbols::speaker(juce::Rectangle<float> area, float stroke, bool crossed)
{
    const Box b(area);
    juce::Path body;
    body.addRectangle(b.rect(0.04f, 0.36f, 0.18f, 0.28f));
    // The cone starts on the right edge of the rectangle, at 0.22, so the two fill as one body.
    body.startNewSubPath(b.at(0.22f, 0.36f));
    body.lineTo(b.at(0.5f, 0.12f));
    body.lineTo(b.at(0.5f, 0.88f));
    body.lineTo(b.at(0.22f, 0.64f));
    body.closeSubPath();
    if (crossed)
    {
        body.addPath(stroked(line(b.at(0.66f, 0.34f), b.at(0.95f, 0.66f)), stroke));
        body.addPath(stroked(line(b.at(0.66f, 0.66f), b.at(0.95f, 0.34f)), stroke));
    }
    else
    {
        juce::Path waves;
        const auto c = b.at(0.5f, 0.5f);
        // Path angles run clockwise from the top. 0.8 to 2.34 radians is centred on 1.57, a
        // quarter turn, so the waves open to the right. The final true starts a new piece for each
        // arc; without it a line would join the two.
        waves.addCentredArc(c.x, c.y, b.len(0.2f), b.len(0.2f), 0.0f, 0.8f, 2.34f, true);
        waves.addCentredArc(c.x, c.y, b.len(0.42f), b.len(0.42f), 0.0f, 0.8f, 2.34f, true);
        body.addPath(stroked(waves, stroke * 0.8f));
    }
    return body;
}

juce::Path ClassicSymbols::polarity(juce::Rectangle<float> area, float stroke)
{
    const Box b(area);
    // The stroke runs through the centre of the circle and beyond it at both ends: half its length
    // is about 0.52 against a radius of 0.32.
    return stroked(circleAndLine(b.rect(0.18f, 0.18f, 0.64f, 0.64f), b.at(0.14f, 0.88f), b.at(0.86f, 0.12f)),
                   stroke);
}

juce::Path ClassicSymbols::microphone(juce::Rectangle<float> area, float stroke)
{
    const Box b(area);
    juce::Path shape;
    // The corner radius is half the width of 0.28, which makes both ends of the capsule full half
    // circles.
    shape.addRoundedRectangle(b.rect(0.36f, 0.04f, 0.28f, 0.52f), b.len(0.14f));
    juce::Path holder;
    const auto c = b.at(0.5f, 0.42f);
    // From a quarter to three quarters of a turn is the lower half circle, a cradle round the
    // capsule's bottom. Its lowest point is 0.42 + 0.24 = 0.66, exactly where the stem begins.
    holder.addCentredArc(c.x, c.y, b.len(0.24f), b.len(0.24f), 0.0f, juce::MathConstants<float>::halfPi,
                         juce::MathConstants<float>::halfPi * 3.0f, true);
    holder.startNewSubPath(b.at(0.5f, 0.66f));
    holder.lineTo(b.at(0.5f, 0.86f));
    holder.startNewSubPath(b.at(0.32f, 0.9f));
    holder.lineTo(b.at(0.68f, 0.9f));
    shape.addPath(stroked(holder, stroke));
    return shape;
}

juce::Path ClassicSymbols::eye(juce::Rectangle<float> area, float stroke)
{
    const Box b(area);
    juce::Path lid;
    lid.startNewSubPath(b.at(0.04f, 0.5f));
    // A quadratic curve goes only halfway towards its control point, so the lid peaks at 0.29 and
    // not at 0.08. That leaves 0.08 between the lid's centre line and the pupil's top at 0.37.
    lid.quadraticTo(b.at(0.5f, 0.08f), b.at(0.96f, 0.5f));
    lid.quadraticTo(b.at(0.5f, 0.92f), b.at(0.04f, 0.5f));
    lid.closeSubPath();
    auto shape = stroked(lid, stroke);
    // Added after the stroking, so the pupil is a solid disc and not a ring.
    shape.addEllipse(b.rect(0.37f, 0.37f, 0.26f, 0.26f));
    return shape;
}

juce::Path ClassicSymbols::chain(juce::Rectangle<float> area, float stroke, bool linked)
{
    const Box b(area);
    const auto apart = linked ? 0.0f : 0.09f;
    juce::Path links;
    // The links are laid out flat round the origin in units of the side. Linked, they overlap from
    // -0.1 to 0.1; unlinked, each moves out by 0.09 and the overlap shrinks to 0.02.
    links.addRoundedRectangle(-0.46f - apart, -0.15f, 0.56f, 0.3f, 0.15f);
    links.addRoundedRectangle(-0.1f + apart, -0.15f, 0.56f, 0.3f, 0.15f);
    const auto c = b.at(0.5f, 0.5f);
    // The order matters: scaling and turning work about the origin, so the move to the box's
    // centre comes last. Stroking waits until after this, or the stroke width would be scaled by
    // the side too.
    links.applyTransform(juce::AffineTransform::scale(b.side)
                             .rotated(-juce::MathConstants<float>::pi * 0.25f)
                             .translated(c.x, c.y));
    auto shape = stroked(links, stroke);
    if (!linked)
    {
        // Small sparks across the break.
        juce::Path sparks;
        // The sparks lie on the falling diagonal, at right angles to the links, which rise to the
        // right.
        sparks.startNewSubPath(b.at(0.3f, 0.3f));
        sparks.lineTo(b.at(0.38f, 0.38f));
        sparks.startNewSubPath(b.at(0.62f, 0.62f));
        sparks.lineTo(b.at(0.7f, 0.7f));
        shape.addPath(stroked(sparks, stroke * 0.75f));
    }
    return shape;
}

juce::Path ClassicSymbols::folder(juce::Rectangle<float> area, float stroke)
{
    const Box b(area);
    juce::Path outline;
    outline.startNewSubPath(b.at(0.06f, 0.82f));
    outline.lineTo(b.at(0.06f, 0.2f));
    outline.lineTo(b.at(0.36f, 0.2f));
    outline.lineTo(b.at(0.44f, 0.3f));
    outline.lineTo(b.at(0.86f, 0.3f));
    outline.lineTo(b.at(0.86f, 0.42f));
    // The front flap is a piece of its own and closed, while the back stays open where the flap's
    // top edge at 0.42 finishes it.
    outline.startNewSubPath(b.at(0.06f, 0.82f));
    outline.lineTo(b.at(0.2f, 0.42f));
    outline.lineTo(b.at(0.96f, 0.42f));
    outline.lineTo(b.at(0.82f, 0.82f));
    outline.closeSubPath();
    return stroked(outline, stroke);
}

juce::Path ClassicSymbols::bin(juce::Rectangle<float> area, float stroke)
{
    const Box b(area);
    juce::Path outline;
    outline.startNewSubPath(b.at(0.14f, 0.22f));
    outline.lineTo(b.at(0.86f, 0.22f));
    outline.startNewSubPath(b.at(0.38f, 0.22f));
    outline.lineTo(b.at(0.4f, 0.1f));
    outline.lineTo(b.at(0.6f, 0.1f));
    outline.lineTo(b.at(0.62f, 0.22f));
    // The can starts at 0.3, below the lid at 0.22, so a gap separates them as long as the stroke
    // is thinner than that distance.
    outline.startNewSubPath(b.at(0.22f, 0.3f));
    outline.lineTo(b.at(0.28f, 0.92f));
    outline.lineTo(b.at(0.72f, 0.92f));
    outline.lineTo(b.at(0.78f, 0.3f));
    for (const auto x : {0.41f, 0.59f})
    {
        outline.startNewSubPath(b.at(x, 0.4f));
        outline.lineTo(b.at(x, 0.8f));
    }
    return stroked(outline, stroke);
}

juce::Path ClassicSymbols::headphones(juce::Rectangle<float> area, float stroke)
{
    const Box b(area);
    juce::Path band;
    const auto c = b.at(0.5f, 0.56f);
    // Minus to plus a quarter turn is the upper half of an ellipse. Its ends, at 0.14 and 0.86
    // across and 0.56 down, fall inside the ear cups and are hidden by them.
    band.addCentredArc(c.x, c.y, b.len(0.36f), b.len(0.42f), 0.0f, -juce::MathConstants<float>::halfPi,
                       juce::MathConstants<float>::halfPi, true);
    auto shape = stroked(band, stroke * 0.8f);
    shape.addRoundedRectangle(b.rect(0.04f, 0.5f, 0.26f, 0.42f), b.len(0.09f));
    shape.addRoundedRectangle(b.rect(0.7f, 0.5f, 0.26f, 0.42f), b.len(0.09f));
    return shape;
}

juce::Path ClassicSymbols::encoder(juce::Rectangle<float> area, float stroke)
{
    const Box b(area);
    // The ring with its pointer from the centre up.
    auto shape =
        stroked(circleAndLine(b.rect(0.2f, 0.2f, 0.6f, 0.6f), b.at(0.5f, 0.5f), b.at(0.5f, 0.27f)), stroke);
    const auto c = b.at(0.5f, 0.5f);
    for (int k = 0; k < 5; ++k)
    {
        // Five dots spread evenly from -2.36 to 2.36 radians, about 135 degrees either side of the
        // top, in steps of 1.18. The middle one, k = 2, gets angle 0 and sits straight above the
        // pointer.
        const auto a = -2.36f + 4.72f * static_cast<float>(k) / 4.0f;
        // The cosine is negated because y grows downwards. With a side of 100, k = 0 lands about
        // 33 left of and 33 below the centre.
        const auto d = juce::Point<float>(std::sin(a), -std::cos(a)) * b.len(0.47f);
        const auto dot = stroke * 0.45f;
        shape.addEllipse(c.x + d.x - dot, c.y + d.y - dot, dot * 2.0f, dot * 2.0f);
    }
    return shape;
}
