/*
 * Paints the lamps, icons, line pieces, vents and meter bar of the panels into pictures of a given
 * size. Each function works out its geometry from the width and height, paints back to front and
 * keeps no state; shared colours, glows and raised fills come from ClassicArtKit, the icon
 * outlines from ClassicSymbols. The meter is the strictest: its lit and unlit pictures must match
 * row for row, so the lit flag changes colours there and not geometry.
 */
#include "ui/lookandfeel/ClassicLampArt.h"

#include "ui/lookandfeel/ClassicArtKit.h"
#include "ui/lookandfeel/ClassicSymbols.h"

namespace
{
/** Lit height of the half-size bar, in screen pixels, at which each scale mark sits. */
constexpr int scaleMarks[] = {163, 140, 125, 95, 55, 10};

// Colour of a meter segment, counted from 0 at the bottom. With a pitch of 10 rows, yellow starts
// 240 rows up and red 300, which is 120 and 150 screen pixels. The limits are segment numbers, so
// a new pitch would shift the zones. Red is tested first because its segments pass the yellow test
// as well.
juce::Colour zoneColour(int segment)
{
    if (segment >= 30)
        return juce::Colour(ClassicArtKit::lampRed);
    if (segment >= 24)
        return juce::Colour(ClassicArtKit::lampYellow);
    return juce::Colour(ClassicArtKit::lampGreen);
}
} // namespace

void ClassicLampArt::drawStatusLamp(juce::Graphics& g, int width, int height, juce::Colour colour, bool lit)
{
    ClassicArtKit::drawLamp(g, ClassicArtKit::bounds(width, height), colour, lit);
}

void ClassicLampArt::drawPeakLamp(juce::Graphics& g, int width, int height, bool lit)
{
    const auto bounds = ClassicArtKit::bounds(width, height);
    const auto bezel = bounds.reduced(1.0f);
    g.setGradientFill(juce::ColourGradient::vertical(juce::Colour(0xff5a5a62), bezel.getY(),
                                                     juce::Colour(0xff151518), bezel.getBottom()));
    g.fillRoundedRectangle(bezel, 4.0f);
    const auto lens = bezel.reduced(3.0f);
    const auto red = juce::Colour(ClassicArtKit::lampRed);
    if (lit)
    {
        // The glow is painted before the lens so that it shows only round it. Both branches then
        // just choose the fill, and the shared call below paints the lens, so lit and dark lamps
        // have the same shape.
        ClassicArtKit::drawGlow(g, lens, 2.0f, red.withAlpha(0.9f), 4.0f);
        g.setGradientFill(juce::ColourGradient::vertical(red.brighter(0.8f), lens.getY(), red.darker(0.2f),
                                                         lens.getBottom()));
    }
    else
    {
        g.setGradientFill(juce::ColourGradient::vertical(juce::Colour(0xff4a1c1c), lens.getY(),
                                                         juce::Colour(0xff1a0a0a), lens.getBottom()));
    }
    g.fillRoundedRectangle(lens, 2.5f);
    g.setColour(juce::Colours::white.withAlpha(lit ? 0.55f : 0.18f));
    // A reflection in the top third of the lens, kept faint on the dark lamp so that it still
    // looks like glass.
    g.fillRoundedRectangle(lens.withHeight(lens.getHeight() * 0.35f).reduced(2.0f, 1.0f), 1.5f);
}

void ClassicLampArt::drawIcon(juce::Graphics& g, int width, int height, Icon icon)
{
    const auto w = static_cast<float>(width);
    // Inset and stroke both follow the width: 40 pixels give an inset of 4 and a stroke of 4.
    // Small pictures keep a stroke of at least 3.
    const auto area = ClassicArtKit::bounds(width, height).reduced(w * 0.1f);
    const auto stroke = juce::jmax(3.0f, w * 0.1f);
    juce::Path symbol;
    switch (icon)
    {
    case Icon::headphone:
        symbol = ClassicSymbols::headphones(area, stroke);
        break;
    case Icon::speaker:
        symbol = ClassicSymbols::speaker(area, stroke, false);
        break;
    case Icon::encoder:
    case Icon::encoderOver:
        // Both encoder looks share one outline, so swapping them under the mouse does not move the
        // symbol. The expansion brings the inset down from 0.1 to 0.06 of the width.
        symbol = ClassicSymbols::encoder(area.expanded(w * 0.04f), stroke);
        break;
    }
    if (icon == Icon::encoderOver)
    {
        ClassicArtKit::fillRaised(g, symbol, juce::Colours::white.withAlpha(0.85f));
        return;
    }
    const auto glow = juce::Colour(ClassicArtKit::accentLight);
    // A shadow with no offset in a light colour serves as a halo, and the symbol is filled over
    // it. The integer division gives 0 for widths under 8, so the radius is held at 2 or more.
    juce::DropShadow(glow, juce::jmax(2, width / 8), {}).drawForPath(g, symbol);
    g.setColour(glow.brighter(0.5f));
    g.fillPath(symbol);
}

void ClassicLampArt::drawPhonesSymbol(juce::Graphics& g, int width, int height)
{
    const auto symbol = ClassicSymbols::headphones(
        ClassicArtKit::bounds(width, height).reduced(static_cast<float>(width) * 0.1f),
        juce::jmax(3.0f, static_cast<float>(width) * 0.09f));
    // Raised in the text colour instead of glowing, since this is a printed sign and not a lamp.
    ClassicArtKit::fillRaised(g, symbol, juce::Colour(ClassicArtKit::text));
}

void ClassicLampArt::drawLinePiece(juce::Graphics& g, int width, int height)
{
    const auto thickness = 4.0f;
    // The thickness is fixed and the height only centres the line: 20 rows put it at y 8. It runs
    // the full width, with its shadow 1.5 pixels lower and painted first.
    const auto y = (static_cast<float>(height) - thickness) * 0.5f;
    g.setColour(juce::Colours::black.withAlpha(0.5f));
    g.fillRoundedRectangle(0.0f, y + 1.5f, static_cast<float>(width), thickness, thickness * 0.5f);
    g.setColour(juce::Colour(ClassicArtKit::textDim));
    g.fillRoundedRectangle(0.0f, y, static_cast<float>(width), thickness, thickness * 0.5f);
}

void ClassicLampArt::drawLinkBar(juce::Graphics& g, int width, int height)
{
    const auto thickness = 4.0f;
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    const auto x = w * 0.62f;
    const auto top = h * 0.08f, bottom = h * 0.92f;
    juce::Path bracket;
    // The open ends start at x 2 because the rounded caps add half the thickness of 4, which takes
    // them just to the picture's left edge.
    bracket.startNewSubPath(2.0f, top);
    bracket.lineTo(x, top);
    bracket.lineTo(x, bottom);
    bracket.lineTo(2.0f, bottom);
    juce::Path outline;
    // The raised fill needs a closed shape, so the open bracket is first converted to the outline
    // of its stroke.
    juce::PathStrokeType(thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded)
        .createStrokedPath(outline, bracket);
    ClassicArtKit::fillRaised(g, outline, juce::Colour(ClassicArtKit::textDim));
    // A small accent lamp where the bracket joins.
    const auto r = thickness * 1.3f;
    ClassicArtKit::drawGlow(g, {x - r, h * 0.5f - r, r * 2.0f, r * 2.0f}, r,
                            juce::Colour(ClassicArtKit::accentLight).withAlpha(0.8f), 4.0f);
    g.setColour(juce::Colour(ClassicArtKit::accentLight));
    g.fillEllipse(x - r, h * 0.5f - r, r * 2.0f, r * 2.0f);
}

void ClassicLampArt::drawVent(juce::Graphics& g, int width, int height)
{
    const auto slot = 8.0f, gap = 10.0f;
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    // Rounding down keeps a margin of at least 10 on both sides. A width of 200 gives 190 / 18, so
    // 10 slots; they span 170 and start at 15. Below a width of 28 the count is 0 and nothing is
    // drawn.
    const auto count = static_cast<int>((w - gap) / (slot + gap));
    const auto start = (w - (static_cast<float>(count) * (slot + gap) - gap)) * 0.5f;
    const auto top = h * 0.14f, length = h * 0.72f;
    for (int k = 0; k < count; ++k)
    {
        const auto x = start + static_cast<float>(k) * (slot + gap);
        const juce::Rectangle<float> r(x, top, slot, length);
        // The light copy sits 2 pixels lower and is then covered by the slot, leaving a bright
        // lower lip that makes the slot look sunk.
        g.setColour(juce::Colours::white.withAlpha(0.12f));
        g.fillRoundedRectangle(r.translated(0.0f, 2.0f), slot * 0.5f);
        g.setGradientFill(juce::ColourGradient::vertical(juce::Colour(0xff030304), r.getY(),
                                                         juce::Colour(0xff202024), r.getBottom()));
        g.fillRoundedRectangle(r, slot * 0.5f);
    }
}

void ClassicLampArt::drawMeter(juce::Graphics& g, int width, int height, bool lit)
{
    const auto w = static_cast<float>(width);
    // Background and the sunken channel of the bar: identical in both pictures, so the lit
    // picture can take over from the unlit one at any row.
    g.fillAll(juce::Colour(0xff1a1a1e));
    const auto channelLeft = w * 0.24f, channelRight = w * 0.76f;
    g.setColour(juce::Colour(0xff08080a));
    g.fillRect(channelLeft, 0.0f, channelRight - channelLeft, static_cast<float>(height));
    g.setColour(juce::Colours::white.withAlpha(0.1f));
    g.fillRect(channelRight, 0.0f, 1.0f, static_cast<float>(height));
    g.setColour(juce::Colours::black.withAlpha(0.6f));
    g.fillRect(channelLeft - 1.0f, 0.0f, 1.0f, static_cast<float>(height));

    for (const auto mark : scaleMarks)
    {
        // Marks are screen pixels from the bottom and the picture is twice that size, so in a
        // picture 340 rows high, mark 10 lands on row 320 and mark 163 on row 14. In a picture too
        // short for a mark, it is held at the top row.
        const auto y = juce::jmax(0.0f, static_cast<float>(height - 2 * mark));
        g.setColour(juce::Colour(ClassicArtKit::textDim));
        g.fillRect(1.0f, y, channelLeft - 4.0f, 2.0f);
        g.fillRect(channelRight + 3.0f, y, w - channelRight - 4.0f, 2.0f);
    }

    const auto segmentLeft = channelLeft + 2.0f, segmentWidth = channelRight - channelLeft - 4.0f;
    for (int segment = 0; segment * meterPitch < height; ++segment)
    {
        const auto bottom = height - segment * meterPitch;
        // The 2 rows at the top of each pitch stay empty as the gap between segments. At a height
        // of 340, segment 0 fills rows 332 to 339. A height of 335 leaves a top segment of 3 rows.
        const auto top = juce::jmax(0, bottom - meterPitch) + 2;
        // A remainder of 1 or 2 rows at the top is used up by the gap, so there is no segment left
        // to draw.
        if (top >= bottom)
            break;
        const juce::Rectangle<float> r(segmentLeft, static_cast<float>(top), segmentWidth,
                                       static_cast<float>(bottom - top));
        const auto colour = zoneColour(segment);
        if (lit)
        {
            // The shading runs across the bar, dark at the sides and bright in the middle, so the
            // rows of a segment match below its highlight.
            juce::ColourGradient fill(colour.darker(0.3f), r.getX(), 0.0f, colour.darker(0.3f), r.getRight(),
                                      0.0f, false);
            fill.addColour(0.5, colour.brighter(0.5f));
            g.setGradientFill(fill);
            g.fillRect(r);
        }
        else
        {
            // Unlit segments keep the hue of their zone, so the coloured ranges can be read on a
            // dark meter.
            g.setColour(colour.withMultipliedBrightness(0.26f).withMultipliedSaturation(0.7f));
            g.fillRect(r);
        }
        g.setColour(juce::Colours::white.withAlpha(lit ? 0.4f : 0.07f));
        g.fillRect(r.withHeight(1.0f));
    }
}
