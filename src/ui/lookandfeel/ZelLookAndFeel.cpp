/*
 * Paints the widgets of the zel style: knobs, faders, buttons, toggles, groups, tabs and meters.
 * The constructor loads colours, typefaces, artwork and the noise texture into members that the
 * drawing methods then read. For a knob, the slider's style number picks the ring, labels and
 * body, with angles and radii coming from one shared geometry helper; two styles leave their ring
 * to the separate meter method. Small geometry functions compute bounds and light levels, and the
 * paint methods turn those into pixels. The zone limits and zone colours are shared by the arc,
 * bar and history meters, so a change there shows in all three. Several simpler widgets are passed
 * on to SharedWidgetDrawing with this style's colours and fonts.
 */
#include "ui/lookandfeel/ZelLookAndFeel.h"

#include <cmath>

#include <ZelBinaryData.h>

#include "ui/controls/ModernSlider.h"
#include "ui/lookandfeel/SharedWidgetDrawing.h"
#include "ui/lookandfeel/ZelFonts.h"
#include "ui/lookandfeel/ZelPalette.h"

// Defines the static side of the JUCE singleton; the destructor's clearSingletonInstance call is
// its counterpart.
JUCE_IMPLEMENT_SINGLETON(ZelLookAndFeel)

namespace
{
// A ModernSlider carries its own fill colour, which wins over the colour id. Any other slider goes
// through findColour, so a colour set on that slider still overrides the default from the
// constructor.
juce::Colour knobFillColour(const juce::Slider& slider)
{
    if (auto* knob = dynamic_cast<const ModernSlider*>(&slider))
        return knob->getFillColour();
    return slider.findColour(juce::Slider::rotarySliderFillColourId);
}

// Same rule as knobFillColour, but a plain slider falls back to backgroundColourId, so changing
// that id recolours knob bodies.
juce::Colour knobBodyColour(const juce::Slider& slider)
{
    if (auto* knob = dynamic_cast<const ModernSlider*>(&slider))
        return knob->getKnobColour();
    return slider.findColour(juce::Slider::backgroundColourId);
}

// The ring is painted 20 % brighter than the stored colour: the default grey level of 21 comes out
// at about 25. The pointer on flat knobs uses this colour as well.
juce::Colour knobTrackColour(const juce::Slider& slider)
{
    return slider.findColour(juce::Slider::rotarySliderOutlineColourId).withMultipliedBrightness(1.2f);
}

// Reads the "style" property, with 1 (a value arc running from the start) when it is unset.
// drawRotarySliderMeter asks ModernSlider::getStyle instead of this property.
int knobStyle(const juce::Slider& slider)
{
    return slider.getProperties().getWithDefault("style", 1);
}

// These styles get the artwork cap with grain on it; the rest (0, 1, 2, 8 and numbers above 9) get
// a flat disc with a pointer. The ring is chosen separately in drawRotarySlider, so a new style
// number has to be placed in both.
bool isCapKnob(int style)
{
    return style == 3 || style == 4 || style == 5 || style == 6 || style == 7 || style == 9;
}
} // namespace

ZelLookAndFeel::ZelLookAndFeel()
{
    using namespace CustomColourIds;

    setColour(juce::Slider::rotarySliderFillColourId, juce::Colour(0xffffffff));
    setColour(juce::Slider::rotarySliderOutlineColourId, juce::Colour(0xff151515));
    setColour(juce::Slider::thumbColourId, juce::Colour(0xff757575));
    setColour(juce::Slider::trackColourId, juce::Colour(0xff09090c));
    setColour(juce::Slider::textBoxOutlineColourId, juce::Colour(0xffff0000));
    setColour(juce::Slider::backgroundColourId, juce::Colour(0xff757575));
    setColour(juce::Slider::textBoxTextColourId, juce::Colour(0xff757575));
    setColour(juce::TextButton::buttonColourId, juce::Colour(0xff09090c));
    setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xffffffff));
    setColour(juce::TextButton::textColourOffId, juce::Colour(0xff3e3e3e));
    setColour(juce::TextButton::textColourOnId, juce::Colour(0xffffffff));
    setColour(juce::ListBox::outlineColourId, juce::Colour(0xffff0000));
    setColour(juce::ScrollBar::backgroundColourId, juce::Colours::transparentBlack);
    setColour(juce::ProgressBar::foregroundColourId, juce::Colour(0xff797a7c));
    setColour(juce::PopupMenu::backgroundColourId, juce::Colour(0xff262626));
    setColour(juce::PopupMenu::textColourId, juce::Colours::white);
    setColour(juce::PopupMenu::headerTextColourId, juce::Colours::grey);
    setColour(juce::PopupMenu::highlightedBackgroundColourId, juce::Colour(0xff404040));
    setColour(juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
    setColour(juce::TextEditor::focusedOutlineColourId, juce::Colour(0xff262626));
    setColour(juce::TextEditor::highlightColourId, juce::Colour(0xff7f7f7f));
    setColour(juce::TextEditor::outlineColourId, juce::Colour(0xffffffff));
    setColour(juce::ScrollBar::thumbColourId, juce::Colour(0xff2f3032));
    setColour(juce::ScrollBar::trackColourId, juce::Colour(0xff121213));
    setColour(juce::Label::textColourId, juce::Colour(0xff737373));
    setColour(juce::Label::textWhenEditingColourId, juce::Colours::white);
    setColour(juce::Label::outlineWhenEditingColourId, juce::Colours::white);
    setColour(juce::GroupComponent::textColourId, juce::Colours::white);
    setColour(juce::GroupComponent::outlineColourId, juce::Colour(0xff2f3032));
    setColour(juce::ToggleButton::textColourId, juce::Colours::white);
    setColour(juce::ComboBox::backgroundColourId, juce::Colour(0xff1b1c1e));
    setColour(juce::ComboBox::textColourId, juce::Colours::white);
    setColour(juce::ComboBox::outlineColourId, juce::Colour(0xff2f3032));
    setColour(juce::ComboBox::arrowColourId, juce::Colour(0xff2f3032));

    setColour(borderColourId, juce::Colour(0xff0c0c0c));
    setColour(borderAltColourId, juce::Colour(0xffffffff));

    for (const auto& entry : ZelPalette::entries)
        setApplicationColourId(entry.colourId, juce::Colour(entry.argb));

    setDefaultSansSerifTypefaceName(ZelFonts::regular);
    using Shared = SharedWidgetDrawing;
    regularTypeface = Shared::createEmbeddedTypeface(ZelBinaryData::ManropeRegular_ttf,
                                                     ZelBinaryData::ManropeRegular_ttfSize);
    mediumTypeface = Shared::createEmbeddedTypeface(ZelBinaryData::ManropeMedium_ttf,
                                                    ZelBinaryData::ManropeMedium_ttfSize);
    boldTypeface =
        Shared::createEmbeddedTypeface(ZelBinaryData::ManropeBold_ttf, ZelBinaryData::ManropeBold_ttfSize);

    // A faint white speckle that turns with the cap knobs; it differs on every start.
    {
        // The enclosing block ends the BitmapData's life before the image is used for drawing.
        // Every pixel is written, as writeOnly access gives no promise about what was there
        // before. nextInt(8) yields 0 to 7, so the white has an alpha of at most 7 out of 255.
        juce::Image::BitmapData pixels(noiseTexture, juce::Image::BitmapData::writeOnly);
        auto& random = juce::Random::getSystemRandom();
        for (int x = 0; x < noiseTexture.getWidth(); ++x)
            for (int y = 0; y < noiseTexture.getHeight(); ++y)
                pixels.setPixelColour(
                    x, y, juce::Colours::white.withAlpha(static_cast<juce::uint8>(random.nextInt(8))));
    }

    // May end up null; drawRotarySlider tests for that and then paints the grain without a cap.
    knobCap =
        Shared::createEmbeddedDrawable(ZelBinaryData::ZelKnobCap_svg, ZelBinaryData::ZelKnobCap_svgSize);
    loopbackIcon = Shared::createEmbeddedDrawable(ZelBinaryData::ZelLoopbackIcon_svg,
                                                  ZelBinaryData::ZelLoopbackIcon_svgSize);
    // Keeps just the outline, so that the button code can fill it with whatever colour the button
    // state calls for. If the drawable cannot be made, eyePath stays empty and the icon is
    // skipped.
    if (auto eye = Shared::createEmbeddedDrawable(ZelBinaryData::Eye_svg, ZelBinaryData::Eye_svgSize))
        eyePath = eye->getOutlineAsPath();

    faderScaleLabels = Shared::createFaderScaleLabels();

    // Has to follow the palette loop, as none of the setColour calls above sets these ids. The
    // colours are copied, so a later change to the ids does not by itself reach the meters that
    // use meterZoneColours.
    meterZoneColours = {findColour(meterLowColourId), findColour(meterMidColourId),
                        findColour(meterHighColourId)};
}

// Resets the singleton pointer, as JUCE requires; otherwise it would still point at the deleted
// object.
ZelLookAndFeel::~ZelLookAndFeel()
{
    clearSingletonInstance();
}

// Matches by substring on the typeface name alone, so a bold style flag on a font has no influence
// here. Any name containing neither the medium nor the bold key ends at the regular face,
// including names this style knows nothing about.
juce::Typeface::Ptr ZelLookAndFeel::getTypefaceForFont(const juce::Font& font)
{
    const auto name = font.getTypefaceName();
    if (name.contains(ZelFonts::medium))
        return mediumTypeface;
    if (name.contains(ZelFonts::bold))
        return boldTypeface;
    return regularTypeface;
}

//==============================================================================
juce::Point<float> ZelLookAndFeel::KnobGeometry::pointOnRing(float angle) const
{
    // Angles run clockwise from the top, the same convention as juce::Path arcs: 0 gives the point
    // above the centre and pi / 2 the one to its right. The cosine is subtracted because y grows
    // downwards.
    return {centre.x + ringRadius * std::sin(angle), centre.y - ringRadius * std::cos(angle)};
}

// Takes 10 px off each side and sizes everything from the shorter edge. A 120 x 120 knob has a
// diameter of 100, dots of 4 and a ring radius of 46, so the dots reach 48 from the centre and
// stay inside the 50 available. Below 20 px the area clamps to zero instead of turning negative.
ZelLookAndFeel::KnobGeometry ZelLookAndFeel::getKnobGeometry(int x, int y, int width, int height)
{
    KnobGeometry k;
    k.area =
        juce::Rectangle<int>(x + 10, y + 10, juce::jmax(width - 20, 0), juce::jmax(height - 20, 0)).toFloat();
    k.centre = k.area.getCentre();
    k.diameter = juce::jmin(k.area.getWidth(), k.area.getHeight());
    k.dotDiameter = k.diameter / 25.0f;
    k.ringRadius = k.diameter / 2.0f - k.dotDiameter;
    return k;
}

// Dot 0 sits at 225 degrees (lower left) and each step adds 15 degrees: dot 9 is at 360, the top,
// and dot 18 at 495, the lower right. The 18 steps are why getKnobDotLevels multiplies the
// position by 18.
float ZelLookAndFeel::getDotAngle(int dot)
{
    return 5.0f * juce::MathConstants<float>::pi / 4.0f +
           static_cast<float>(dot) * juce::MathConstants<float>::pi / 12.0f;
}

// Returns a brightness from 0 to 1 for each dot, which drawKnobDots uses to blend from track to
// fill colour. Levels start at zero, so a style without a case gives an unlit ring.
std::array<float, ZelLookAndFeel::numKnobDots> ZelLookAndFeel::getKnobDotLevels(int style, float position)
{
    std::array<float, numKnobDots> levels{};
    // The value on the ring, in eighths of a dot.
    const float p = static_cast<float>(juce::roundToInt(position * 18.0f * 8.0f)) / 8.0f;

    switch (style)
    {
    case 3:
    {
        // Fills the ring up to the nearest dot and dims in the next one. Position 0.24 gives p =
        // 4.375, so n = 4 and f = 0.375: dots 0 to 4 are fully lit and dot 5 gets 0.375. When p
        // was rounded up, f is negative and jmax keeps the next dot dark.
        const int n = juce::roundToInt(p);
        const float f = p - static_cast<float>(n);
        for (int i = 0; i < numKnobDots; ++i)
            levels[static_cast<size_t>(i)] = i <= n ? 1.0f : (i == n + 1 ? juce::jmax(f, 0.0f) : 0.0f);
        break;
    }
    case 4:
    case 5:
    case 6:
    {
        // The lit point cross-fades between the two dots either side of the value; the mirrored
        // style runs the second half of the ring backwards.
        float v = (style == 5 && p > 9.0f) ? 18.0f - p : p;
        // The part of the light that spills over to the following dot. With p = 4.25, dot 4 gets
        // 0.75 and leaves 0.25 for dot 5. It is cleared once used, so the light never spreads
        // further.
        float carry = 0.0f;
        for (int i = 0; i < numKnobDots; ++i)
        {
            // v drops by 1 per dot, so flipping its sign at the top makes it count down to the
            // mirror dot. For p = 6, v reaches 0 at dot 6, is -3 at dot 9, becomes 3 and reaches 0
            // again at dot 12. p = 12 starts with v = 6 and lights the same pair.
            if (style == 5 && i == 9)
                v = -v;
            if (v >= 0.0f && v < 1.0f)
            {
                // The carry is added rather than overwritten because both mirrored points can meet
                // in the top dot. With p = 8.25, dot 8 gets 0.75, dot 9 gets 0.25 carried plus
                // 0.25 of its own, and dot 10 gets 0.75.
                levels[static_cast<size_t>(i)] = carry + 1.0f - v;
                carry = v;
            }
            else
            {
                levels[static_cast<size_t>(i)] = carry;
                carry = 0.0f;
            }
            v -= 1.0f;
        }
        break;
    }
    case 9:
    {
        // The value picks one of 38 animation phases, 0 to 37, so the pattern moves on by one for
        // each 1/37 of the range.
        const int phase = juce::roundToInt(position * 37.0f);
        for (int i = 0; i < numKnobDots; ++i)
        {
            // Each dot reads the animation at its own offset from ledMap plus the phase, wrapping
            // round after entry 37. One subtraction is enough while ledMap stays within 0 to 37;
            // the jlimit below keeps the array access in range for other values.
            int index = ledMap[static_cast<size_t>(i)] + phase;
            if (index >= 38)
                index -= 38;
            levels[static_cast<size_t>(i)] =
                trimoraAnimation[static_cast<size_t>(juce::jlimit(0, 37, index))];
        }
        break;
    }
    default:
        break;
    }
    return levels;
}

// Lights dots from the start of the ring and stops at the first threshold above the level. This
// needs meterLevels in rising order: a lower threshold after a higher one would never be reached.
std::array<float, ZelLookAndFeel::numKnobDots> ZelLookAndFeel::getMeterDotLevels(float levelDb)
{
    std::array<float, numKnobDots> levels{};
    for (size_t i = 0; i < levels.size() && meterLevels[i] <= levelDb; ++i)
        levels[i] = 1.0f;
    return levels;
}

// Splits the lit part of the arc into one angle range per colour zone. Zones the level does not
// reach keep the default empty range, which the caller skips.
std::array<juce::Range<float>, 3> ZelLookAndFeel::getArcMeterSegments(float levelDb, float startAngle,
                                                                      float endAngle)
{
    const float span = endAngle - startAngle;
    // Maps -66 dB to 0 and 0 dB to the full span, linearly in dB: -33 dB lights half the arc.
    // Levels outside that range are clamped to its ends.
    const float v = juce::jlimit(0.0f, 1.0f, (levelDb + 66.0f) / 66.0f) * span;
    std::array<juce::Range<float>, 3> segments;
    float zoneStart = 0.0f;
    for (size_t zone = 0; zone < segments.size(); ++zone)
    {
        const float zoneEnd = meterZoneLimits[zone] * span;
        if (v > zoneStart)
            segments[zone] = {startAngle + zoneStart, startAngle + juce::jmin(zoneEnd, v)};
        zoneStart = zoneEnd;
    }
    return segments;
}

// Blends each dot between the two colours by its level, so 0 shows plain track and 1 plain fill.
// Every dot is painted on each call, which means an unlit ring still shows its track dots.
void ZelLookAndFeel::drawKnobDots(juce::Graphics& g, const KnobGeometry& knob,
                                  const std::array<float, numKnobDots>& levels, juce::Colour track,
                                  juce::Colour fill)
{
    for (int i = 0; i < numKnobDots; ++i)
    {
        g.setColour(track.interpolatedWith(fill, levels[static_cast<size_t>(i)]));
        const auto centre = knob.pointOnRing(getDotAngle(i));
        g.fillEllipse(juce::Rectangle<float>(knob.dotDiameter, knob.dotDiameter).withCentre(centre));
    }
}

// The ends are cut flat (butt), so neighbouring zone segments meet at their shared angle without
// rounded ends running into each other. The stroke is 1/20 of the diameter: 5 px on a ring radius
// of 46 reaches 48.5, still within the knob's 50.
void ZelLookAndFeel::drawArc(juce::Graphics& g, const KnobGeometry& knob, float from, float to,
                             juce::Colour colour)
{
    juce::Path arc;
    arc.addCentredArc(knob.centre.x, knob.centre.y, knob.ringRadius, knob.ringRadius, 0.0f, from, to, true);
    g.setColour(colour);
    g.strokePath(arc, juce::PathStrokeType(knob.diameter / 20.0f, juce::PathStrokeType::curved,
                                           juce::PathStrokeType::butt));
}

// Draws side labels, then the ring, then the body. Styles 0 and 2 get labels and an arc from the
// top, style 1 and those above 9 an arc from the start, and 3, 4, 5, 6 and 9 get dots. Styles 7
// and 8 get no ring here, since drawRotarySliderMeter paints theirs from a level.
void ZelLookAndFeel::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                      float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider)
{
    const auto knob = getKnobGeometry(x, y, width, height);
    const auto track = knobTrackColour(slider);
    const auto fill = knobFillColour(slider);
    const int style = knobStyle(slider);
    // sliderPos is a proportion, so with the default range of 1.2 pi to 2.8 pi a value of 0.5
    // lands on 2 pi, straight up.
    const float angle = rotaryStartAngle + sliderPos * (rotaryEndAngle - rotaryStartAngle);

    g.setFont(12.0f);

    const bool bipolar = style == 0 || style == 2;
    if (bipolar)
    {
        const auto leftText = style == 0 ? "L" : "-6";
        const auto rightText = style == 0 ? "R" : "+6";
        // The 12 px boxes are anchored as drawn; a wider label ("+6") runs on away from the knob
        // instead of being cut.
        juce::Point<float> leftAnchor, rightAnchor;
        // Style 0 ties its letters to the edges of the whole area, so they move outwards on a wide
        // knob. Style 2 ties its numbers to the ring and keeps them beside it whatever the width.
        if (style == 0)
        {
            const float top = knob.centre.y + knob.diameter / 2.0f;
            leftAnchor = {knob.area.getX(), top};
            rightAnchor = {knob.area.getRight() - 12.0f, top};
        }
        else
        {
            const float top = knob.centre.y + knob.ringRadius;
            leftAnchor = {knob.centre.x - knob.ringRadius, top};
            rightAnchor = {knob.centre.x + knob.ringRadius - 12.0f, top};
        }
        const juce::Rectangle<float> left(leftAnchor.x - 12.0f, leftAnchor.y, 24.0f, 12.0f);
        const juce::Rectangle<float> right(rightAnchor.x, rightAnchor.y, 24.0f, 12.0f);
        g.setColour(slider.findColour(juce::Slider::textBoxTextColourId));
        g.drawText(leftText, left, juce::Justification::centredRight, false);
        g.drawText(rightText, right, juce::Justification::centredLeft, false);
    }

    if (bipolar || style == 1 || style > 9)
    {
        drawArc(g, knob, rotaryStartAngle, rotaryEndAngle, track);

        // An origin mark and the value arc: from the start, or for the bipolar knobs between the
        // value and the top (2 pi, inside the default rotary range of 1.2 pi to 2.8 pi).
        const float origin = bipolar ? juce::MathConstants<float>::twoPi : rotaryStartAngle;
        // The mark and the value arc go into one path as separate sub-paths (the final true), so
        // no line joins them. The mark spans 0.04 radians and stays visible when the value arc has
        // no length, as on a bipolar knob at its centre.
        juce::Path value;
        value.addCentredArc(knob.centre.x, knob.centre.y, knob.ringRadius, knob.ringRadius, 0.0f,
                            origin - 0.02f, origin + 0.02f, true);
        // For bipolar knobs the arc may run either way: at sliderPos 0.25 it goes from 1.6 pi up
        // to 2 pi, at 0.75 from 2.4 pi back to 2 pi.
        value.addCentredArc(knob.centre.x, knob.centre.y, knob.ringRadius, knob.ringRadius, 0.0f,
                            bipolar ? angle : rotaryStartAngle, bipolar ? origin : angle, true);
        g.setColour(fill);
        g.strokePath(value, juce::PathStrokeType(knob.diameter / 20.0f, juce::PathStrokeType::curved,
                                                 juce::PathStrokeType::butt));
    }
    else if (style != 7 && style != 8)
    {
        drawKnobDots(g, knob, getKnobDotLevels(style, sliderPos), track, fill);
    }

    // Shows on the flat disc only; cap knobs cover the body with artwork and grain, so neither
    // this colour nor its hover brightening appears on them. A disabled knob does not react to the
    // mouse.
    auto knobColour = knobBodyColour(slider);
    if (slider.isEnabled() && slider.isMouseOverOrDragging())
        knobColour = knobColour.brighter(0.25f);
    g.setColour(knobColour);

    const auto disc =
        juce::Rectangle<float>(0.6f * knob.diameter, 0.6f * knob.diameter).withCentre(knob.centre);
    if (isCapKnob(style))
    {
        // Keeps the cap clear of the dots. At a diameter of 100 the margin is 12, so the cap
        // reaches 38 from the centre while the dots begin at 44.
        const float margin = 3.0f * knob.dotDiameter;
        const auto capArea = knob.area.reduced(juce::jmin(margin, knob.area.getWidth() / 2.0f),
                                               juce::jmin(margin, knob.area.getHeight() / 2.0f));
        if (knobCap != nullptr && !capArea.isEmpty())
            knobCap->drawWithin(g, capArea, juce::RectanglePlacement::centred, 1.0f);

        // The grain turns with the value, so the cap looks like it turns.
        const juce::Graphics::ScopedSaveState state(g);
        // Styles 7 and 9 keep the grain still. The rotation applies to the graphics context, so
        // the saved state above is needed to undo it when this branch ends.
        const float turn = (style == 7 || style == 9) ? 0.0f : angle;
        g.addTransform(juce::AffineTransform::rotation(turn, knob.centre.x, knob.centre.y));
        g.setTiledImageFill(noiseTexture, 0, 0, 1.0f);
        g.fillEllipse(disc);
    }
    else
    {
        g.fillEllipse(disc);

        // The pointer's outer end lies just inside the disc. At a diameter of 100 this is 28.75
        // against a disc radius of 30, and the default "ptr" share of 0.75 makes it about 21.6
        // long, ending roughly 7 px from the centre.
        const float pointerRadius = 0.625f * knob.ringRadius;
        const float pointerLength =
            static_cast<float>(static_cast<double>(slider.getProperties().getWithDefault("ptr", 0.75)));
        juce::Path pointer;
        // Built pointing up from the origin, then rotated and only afterwards moved to the knob's
        // centre. Moving it first would swing it around the component's corner.
        pointer.addRectangle(-1.0f, -pointerRadius, 2.0f, pointerLength * pointerRadius);
        g.setColour(track);
        g.fillPath(pointer, juce::AffineTransform::rotation(angle).translated(knob.centre));
    }
}

// Draws the ring that drawRotarySlider leaves out for styles 7 (dots) and 8 (coloured arc), using
// the same geometry helper so that it fits around the body. Other styles draw nothing here.
void ZelLookAndFeel::drawRotarySliderMeter(juce::Graphics& g, int x, int y, int width, int height,
                                           float levelDb, float rotaryStartAngle, float rotaryEndAngle,
                                           ModernSlider& slider)
{
    const auto knob = getKnobGeometry(x, y, width, height);
    const auto track = knobTrackColour(slider);

    if (slider.getStyle() == 7)
    {
        drawKnobDots(g, knob, getMeterDotLevels(levelDb), track, slider.getFillColour());
    }
    else if (slider.getStyle() == 8)
    {
        // The full track goes down first; the lit segments then cover its start.
        drawArc(g, knob, rotaryStartAngle, rotaryEndAngle, track);
        const auto segments = getArcMeterSegments(levelDb, rotaryStartAngle, rotaryEndAngle);
        for (size_t zone = 0; zone < segments.size(); ++zone)
            if (!segments[zone].isEmpty())
                drawArc(g, knob, segments[zone].getStart(), segments[zone].getEnd(), meterZoneColours[zone]);
    }
}

juce::Label* ZelLookAndFeel::createSliderTextBox(juce::Slider&)
{
    // Sliders show no value text in this style. The framework uses whatever this returns as soon
    // as a slider has a text box, so it gets a label that shows nothing and lets clicks through.
    auto* box = new juce::Label();
    // Clicks must fall through, as getSliderLayout gives this label the slider's whole area and it
    // would otherwise swallow every drag. The slider takes ownership of the returned label.
    box->setInterceptsMouseClicks(false, false);
    box->setAccessible(false);
    // Set on the label itself because the look-and-feel's own label text colour is an opaque grey.
    for (const int id :
         {juce::Label::textColourId, juce::Label::backgroundColourId, juce::Label::outlineColourId})
        box->setColour(id, juce::Colours::transparentBlack);
    return box;
}

// A rotary slider uses its full bounds. A linear one loses 14 px at the top and 30 at the bottom,
// so a height of 244 leaves 200 for the slider area; below 44 the height clamps to zero.
juce::Slider::SliderLayout ZelLookAndFeel::getSliderLayout(juce::Slider& slider)
{
    juce::Slider::SliderLayout layout;
    layout.textBoxBounds = slider.getLocalBounds();
    layout.sliderBounds = slider.getLocalBounds();
    if (!slider.isRotary())
    {
        auto& bounds = layout.sliderBounds;
        bounds = {bounds.getX(), bounds.getY() + 14, bounds.getWidth(),
                  juce::jmax(bounds.getHeight() - 44, 0)};
    }
    return layout;
}

// Turns the slider's pixel position into the cap's bounds so that the cap touches, but does not
// pass, the ends of the area. With y = 14 and height 200, position 14 puts the cap's top at 14,
// 114 puts its centre at 114, and 214 puts its bottom at 214.
juce::Rectangle<float> ZelLookAndFeel::getLinearSliderCapBounds(const juce::Slider& slider, int x, int y,
                                                                int width, int height, float sliderPos)
{
    const float diameter = 2.0f * sliderThumbRadius;
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const float fw = static_cast<float>(width), fh = static_cast<float>(height);
    juce::Rectangle<float> cap;

    // The slider area is 44 px shorter than the fader, so a short fader has none: the cap then
    // sits at the area's start instead of at 0/0.
    if (slider.isHorizontal())
    {
        const float travel = width > 0 ? (sliderPos - fx) / fw : 0.0f;
        cap = {fx + (fw - diameter) * travel, fy + fh / 2.0f - sliderThumbRadius, diameter, diameter};
    }
    else
    {
        const float travel = height > 0 ? (sliderPos - fy) / fh : 0.0f;
        cap = {fx + fw / 2.0f - sliderThumbRadius, fy + (fh - diameter) * travel, diameter, diameter};
    }

    // Keeps the cap inside the component even where the slider area has shrunk to nothing. The
    // inner jmax stops the upper limit from falling below the lower one, which jlimit does not
    // allow, when the component is smaller than the cap.
    const auto inside = slider.getLocalBounds().toFloat();
    return cap.withPosition(
        juce::jlimit(inside.getX(), juce::jmax(inside.getX(), inside.getRight() - diameter), cap.getX()),
        juce::jlimit(inside.getY(), juce::jmax(inside.getY(), inside.getBottom() - diameter), cap.getY()));
}

// The cap is worked out first because the scale needs its centre to decide which ticks are lit. It
// is painted last so that it lies on top. The track itself comes from drawLinearSliderBackground.
void ZelLookAndFeel::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                      float, float, juce::Slider::SliderStyle, juce::Slider& slider)
{
    const auto cap = getLinearSliderCapBounds(slider, x, y, width, height, sliderPos);
    const float radius = static_cast<float>(getSliderThumbRadius(slider));
    drawSliderScale(g, x, y, width, height, slider.isHorizontal() ? cap.getX() + radius : cap.getY() + radius,
                    radius);
    drawLinearSliderThumb(g, cap.getX(), cap.getY(), cap.getWidth(), cap.getHeight(), slider);
}

bool ZelLookAndFeel::isScaleLabelShown(int labelIndex, int sliderAreaHeight)
{
    return SharedWidgetDrawing::isScaleLabelShown(labelIndex, sliderAreaHeight);
}

// Draws ticks and labels to the left of the track. The labels have to run from top to bottom,
// since the first tick at the cap switches the colour for all that follow. The colours come from
// the look-and-feel, not from the slider.
void ZelLookAndFeel::drawSliderScale(juce::Graphics& g, int x, int y, int width, int height, float capCentre,
                                     float thumbRadius)
{
    if (faderScaleLabels.isEmpty())
        return;

    g.setColour(findColour(CustomColourIds::secondaryTextColourId));
    bool lit = false;
    const float middle = static_cast<float>(x) + static_cast<float>(width) / 2.0f;
    // With a middle of 40 and a radius of 10, labels end at 20, ticks run from 24 to 30, and the
    // track's left edge is at 30.
    const float tickStart = middle - 2.0f * thumbRadius + 4.0f;
    const float tickEnd = middle - thumbRadius;
    const float labelWidth = middle - 2.0f * thumbRadius;
    const float fh = static_cast<float>(height);

    for (int i = 0; i < faderScaleLabels.size(); ++i)
    {
        if (!isScaleLabelShown(i, height))
            continue;

        // Labels past the tenth share the last position, which keeps the index within 0 to 9.
        const float position = faderScalePositions[static_cast<size_t>(juce::jmin(i, 9))];
        // Position 0 lies one thumb radius above the bottom of the area, and larger positions lie
        // higher. The cast to int drops the fraction, so the offset within the area is a whole
        // number of pixels.
        const float tickY =
            static_cast<float>(y) +
            static_cast<float>(static_cast<int>((fh - thumbRadius) - position * (fh - 22.0f)));

        // The 2 px allowance lights a tick that sits slightly above the cap's centre: with the
        // centre at 100, a tick at 98 is lit and one at 97 is not.
        if (!lit && tickY + 2.0f >= capCentre)
        {
            // Ticks at and below the cap are lit.
            lit = true;
            g.setColour(findColour(CustomColourIds::primaryTextColourId));
        }

        const bool last = i == faderScaleLabels.size() - 1;
        g.setFont(i == 0 ? 10.62f : (last ? 19.0f : 11.0f));
        g.fillRect(juce::Rectangle<float>(tickStart, tickY, tickEnd - tickStart, 1.0f));
        g.drawText(faderScaleLabels[i], juce::Rectangle<float>(0.0f, tickY - 5.5f, labelWidth, 11.0f),
                   juce::Justification::centredRight, true);
    }
}

// The black line across the middle marks where the value is read on the scale.
void ZelLookAndFeel::drawLinearSliderThumb(juce::Graphics& g, float x, float y, float width, float height,
                                           juce::Slider& slider)
{
    auto colour = slider.findColour(juce::Slider::thumbColourId);
    if (slider.isMouseOverOrDragging())
        colour = colour.brighter(0.25f);
    g.setColour(colour);
    g.fillEllipse(x, y, width, height);

    g.setColour(juce::Colours::black);
    g.fillRect(juce::Rectangle<float>(x, y + height / 2.0f, width, 1.0f));
}

// The track is as thick as the cap is wide, and its rounded ends use the same radius, so the cap
// fits it at both ends. Orientation follows the style argument, not the slider, which lets
// drawModernLinearSliderBackground ask for a vertical track.
void ZelLookAndFeel::drawLinearSliderBackground(juce::Graphics& g, int x, int y, int width, int height, float,
                                                float, float, juce::Slider::SliderStyle style,
                                                juce::Slider& slider)
{
    const float r = sliderThumbRadius;
    const bool vertical = style == juce::Slider::LinearVertical || style == juce::Slider::LinearBarVertical;
    const auto track =
        vertical ? juce::Rectangle<float>(static_cast<float>(x) + static_cast<float>(width) / 2.0f - r,
                                          static_cast<float>(y), 2.0f * r, static_cast<float>(height))
                 : juce::Rectangle<float>(static_cast<float>(x),
                                          static_cast<float>(y) + static_cast<float>(height) / 2.0f - r,
                                          static_cast<float>(width), 2.0f * r);
    g.setColour(slider.findColour(juce::Slider::trackColourId));
    g.fillRoundedRectangle(track, r);
}

void ZelLookAndFeel::drawModernLinearSliderBackground(juce::Graphics& g, int width, int height,
                                                      juce::Slider& slider)
{
    drawLinearSliderBackground(g, 0, 0, width, height, 0.0f, 0.0f, 0.0f, juce::Slider::LinearVertical,
                               slider);
}

//==============================================================================
juce::Rectangle<int> ZelLookAndFeel::getButtonBodyBounds(const juce::Button& button)
{
    auto body = button.getLocalBounds();
    const auto& properties = button.getProperties();
    if (!properties.contains("aspect") && body.getWidth() >= 2 * body.getHeight())
        return body;

    // The 35 px minimum can exceed the button. A 20 x 20 button gets a 35 x 35 body at -7 / -7,
    // still centred but reaching past the button's edges.
    const int side = juce::jmax(35, juce::jmin(body.getWidth(), body.getHeight()));
    const double aspect = properties.getWithDefault("aspect", 1.0);
    const int scaled = static_cast<int>(std::lround(side * aspect));
    const int w = aspect > 1.0 ? scaled : side;
    const int h = aspect > 1.0 ? side : scaled;
    return {(body.getWidth() - w) / 2, (body.getHeight() - h) / 2, w, h};
}

// Shrinks the body by 10 px across and 2 px down and centres the result. An empty rectangle means
// there is no room, and drawButtonBackground then draws nothing.
juce::Rectangle<int> ZelLookAndFeel::getPillBounds(juce::Rectangle<int> body)
{
    int w = body.getWidth() - 10;
    int h = body.getHeight() - 2;
    // Nearly square bodies become true circles: 60 x 60 shrinks to 50 x 58, differs by 8 and ends
    // as 50 x 50. A 100 x 30 body stays a pill of 90 x 28.
    if (std::abs(w - h) < 15)
        w = h = juce::jmin(w, h);
    if (w <= 0 || h <= 0)
        return {};
    return {body.getX() + (body.getWidth() - w) / 2, body.getY() + (body.getHeight() - h) / 2, w, h};
}

// The colour passed in goes to the outline of a pill or to the eye of a round button; the fill
// behind it comes from a colour id.
void ZelLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& colour,
                                          bool, bool)
{
    const auto body = getButtonBodyBounds(button);
    const int style = button.getProperties().getWithDefault("style", 0);

    if (style == 1)
    {
        // Round icon button: an eye in a circle on the lower half, joined by lines to the buttons
        // it is connected to.
        const float bx = static_cast<float>(body.getX()), bw = static_cast<float>(body.getWidth());
        const float bh = static_cast<float>(body.getHeight());
        const float mid = static_cast<float>(body.getY()) + bh / 2.0f;
        const float s = bh / 2.0f;
        // The circle takes the lower half of the body, or less on a narrow one. For a 60 x 60 body
        // it is 30 px wide, spans y = 30 to 60 and has its connecting lines at 45.
        const float d = juce::jmin(s, bw);
        const float lineY = mid + s / 2.0f;

        // The lines begin a full diameter from the centre, leaving a gap of half a diameter beside
        // the circle. They run to the button's own edge, not the body's, so that they can meet the
        // neighbour's line.
        g.setColour(button.findColour(CustomColourIds::dividerColourId));
        if (button.isConnectedOnRight())
            g.drawLine(bx + bw / 2.0f + d, lineY, static_cast<float>(button.getWidth()), lineY);
        if (button.isConnectedOnLeft())
            g.drawLine(0.0f, lineY, bx + bw / 2.0f - d, lineY);

        const juce::Rectangle<float> circle(bx + (bw - d) / 2.0f, mid + (s - d) / 2.0f, d, d);
        g.setColour(findColour(juce::TextButton::buttonColourId));
        g.fillEllipse(circle);

        const float iconSide = 0.23f * bh;
        const auto iconArea = juce::Rectangle<float>(iconSide, iconSide).withCentre(circle.getCentre());
        if (!eyePath.isEmpty() && !iconArea.isEmpty())
        {
            g.setColour(colour);
            g.fillPath(eyePath, eyePath.getTransformToScaleToFit(iconArea, true));
        }
        return;
    }

    const auto pill = getPillBounds(body);
    if (pill.isEmpty())
        return;
    const auto area = pill.toFloat();
    // Half the height rounds the ends fully and makes a square pill a circle.
    const float corner = static_cast<float>(pill.getHeight() / 2);
    g.setColour(button.findColour(CustomColourIds::borderColourId));
    g.fillRoundedRectangle(area, corner);
    g.setColour(colour);
    // Moved in by half the line width, so the 1 px outline stays within the filled shape.
    g.drawRoundedRectangle(area.reduced(0.5f), corner, 1.0f);
}

// The text grows only above a height of 75, where 20 % passes the 15 px minimum.
// drawIlluminatedButtonText passes half the button's height, so there the growth starts at 150.
juce::Font ZelLookAndFeel::getTextButtonFont(juce::TextButton&, int buttonHeight)
{
    return juce::Font(juce::jmax(0.2f * static_cast<float>(buttonHeight), 15.0f));
}

void ZelLookAndFeel::drawIlluminatedButtonText(juce::Graphics& g, juce::TextButton& button,
                                               juce::Colour colour, bool)
{
    if (static_cast<bool>(button.getProperties().getWithDefault("ignoreText", false)))
        return;

    const int height = button.getHeight();
    if (static_cast<int>(button.getProperties().getWithDefault("style", 0)) == 1)
    {
        // Round icon button: the caption above the circle.
        g.setFont(0.35f * static_cast<float>(height));
        g.setColour(juce::Colours::grey);
        // Leaves the upper 35 % for the caption: at a height of 60 it gets 21 px, matching the
        // font height of 21 and ending above the circle.
        const int captionHeight =
            juce::jmax(height - static_cast<int>(0.65f * static_cast<float>(height)), 0);
        g.drawFittedText(button.getButtonText(), button.getLocalBounds().withHeight(captionHeight),
                         juce::Justification::centredTop, 1);
        return;
    }

    g.setFont(getTextButtonFont(button, height / 2));
    g.setColour(colour);
    g.drawFittedText(button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 2);
}

void ZelLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool)
{
    drawModernToggleButton(g, button, juce::Colours::black, highlighted);
}

// Places the circle 1 px from the right edge, with the text to its left. A button without text has
// the circle centred instead: at 100 x 25 the circle is 22 wide and moves from x = 77 to 38.5.
void ZelLookAndFeel::drawModernToggleButton(juce::Graphics& g, juce::ToggleButton& button,
                                            juce::Colour bodyColour, bool highlighted)
{
    const float h = static_cast<float>(button.getHeight());
    const float d = 0.88f * h;
    const float left = static_cast<float>(button.getWidth()) - 1.0f - d;
    const juce::Rectangle<float> circle(button.getButtonText().isEmpty() ? left / 2.0f : left, 0.06f * h, d,
                                        d);

    g.setColour(bodyColour);
    g.fillEllipse(circle);

    if (button.getToggleState() || highlighted)
    {
        const auto dotColour = button.findColour(CustomColourIds::toggleOnColourId);
        // Hovering over an unset toggle previews its dot at half strength; a set toggle shows it
        // in full.
        g.setColour(button.getToggleState() ? dotColour : dotColour.withMultipliedAlpha(0.5f));
        g.fillEllipse(juce::Rectangle<float>(d / 2.0f, d / 2.0f).withCentre(circle.getCentre()));
    }

    g.setColour(button.findColour(juce::ToggleButton::textColourId));
    g.setFont(juce::Font(0.6f * h).withExtraKerningFactor(0.1f));
    if (!button.isEnabled())
        g.setOpacity(0.5f);
    // The text box ends before the circle: at 100 x 25 it covers x = 2 to 68 and the circle starts
    // at 77. The opacity above must be set after the text colour, which would otherwise replace
    // it.
    g.drawFittedText(button.getButtonText(),
                     {2, 0, juce::jmax(button.getWidth() - juce::roundToInt(d) - 12, 0), button.getHeight()},
                     juce::Justification::centredLeft, 10);
}

void ZelLookAndFeel::drawGroupComponentOutline(juce::Graphics& g, int width, int height,
                                               const juce::String& text, const juce::Justification&,
                                               juce::GroupComponent& group)
{
    drawModernGroupComponentOutline(true, g, width, height, text, juce::Justification(0), group);
}

// Draws the rounded panel only when fill is set; the title is drawn either way, 8 px further in
// than the panel's edge or the component's edge. The justification passed in is ignored, as the
// title's line breaks decide it.
void ZelLookAndFeel::drawModernGroupComponentOutline(bool fill, juce::Graphics& g, int width, int height,
                                                     const juce::String& title, const juce::Justification&,
                                                     juce::GroupComponent& group)
{
    juce::Rectangle<int> titleBox;
    if (fill)
    {
        g.setColour(group.findColour(CustomColourIds::panelBackgroundColourId));
        g.fillRoundedRectangle(
            juce::Rectangle<int>(4, 4, juce::jmax(width - 8, 0), juce::jmax(height - 8, 0)).toFloat(), 10.0f);
        titleBox = {12, 12, juce::jmax(width - 8 - 16, 0), juce::jmax(height - 8 - 16, 0)};
    }
    else
    {
        titleBox = {8, 8, juce::jmax(width - 16, 0), juce::jmax(height - 16, 0)};
    }

    g.setFont(ZelFonts::getMedium(15.0f).withExtraKerningFactor(0.05f));
    g.setColour(group.findColour(juce::GroupComponent::textColourId));
    const auto justification =
        title.containsAnyOf("\r\n") ? juce::Justification::centredLeft : juce::Justification::topLeft;
    g.drawFittedText(title, titleBox, justification, 0);
}

void ZelLookAndFeel::drawComboBox(juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                  juce::ComboBox& box)
{
    SharedWidgetDrawing::drawComboBox(g, width, height, box);
}

void ZelLookAndFeel::drawProgressBar(juce::Graphics& g, juce::ProgressBar& bar, int width, int height,
                                     double progress, const juce::String& text)
{
    // Looked up once per process and kept, even across look-and-feels.
    static const juce::Colour fillColour = bar.findColour(juce::ProgressBar::foregroundColourId);
    static const juce::Colour outlineColour = findColour(CustomColourIds::dividerColourId);
    SharedWidgetDrawing::drawProgressBar(g, width, height, progress, text, fillColour, outlineColour);
}

// Shares the bar's width equally among the tabs, whatever their text. Integer division can leave a
// few pixels over, as 100 px for three tabs gives 33 each. The jmax avoids dividing by zero on an
// empty bar.
int ZelLookAndFeel::getTabButtonBestWidth(juce::TabBarButton& button, int)
{
    auto& bar = button.getTabbedButtonBar();
    return bar.getWidth() / juce::jmax(1, bar.getNumTabs());
}

void ZelLookAndFeel::createTabTextLayout(const juce::TabBarButton& button, float length, float depth,
                                         juce::Colour colour, juce::TextLayout& layout)
{
    SharedWidgetDrawing::createTabTextLayout(button, length, depth, colour, ZelFonts::getMedium(15.0f),
                                             layout);
}

void ZelLookAndFeel::drawTabButton(juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver,
                                   bool isMouseDown)
{
    SharedWidgetDrawing::drawTabButton(button, g, isMouseOver, isMouseDown, juce::Colours::grey.darker(0.4f),
                                       ZelFonts::getMedium(15.0f));
}

//==============================================================================
void ZelLookAndFeel::drawChannelColourIndicator(juce::Graphics& g, ChannelIndicatorColour&,
                                                juce::ColourGradient&, juce::Colour colour, int width)
{
    g.setColour(colour);
    g.fillRect(1, 1, width, 10);
}

void ZelLookAndFeel::drawCombinedMeterComponent(juce::Graphics& g, ModernCombinedMeterComponent& cell,
                                                juce::Rectangle<int> clipArea, bool clipped)
{
    SharedWidgetDrawing::drawCombinedMeterCell(
        g, cell.getLocalBounds(), clipArea, cell.findColour(CustomColourIds::meterBackgroundColourId),
        findColour(clipped ? CustomColourIds::meterHighColourId : CustomColourIds::meterUnlitColourId));
}

// Cuts the lit zones one after another off the meter's bounds, and whatever remains is the unlit
// part, so no pixel is painted twice. With 200 px, zones ending at 120 and 160 and a lit length of
// 150, the pieces are 120, 30 and an unlit 50. The zone limits must rise, or a piece would get a
// negative size.
void ZelLookAndFeel::drawModernMeter(juce::Graphics& g, ModernMeterComponent& meter, juce::Image&,
                                     int litLength, int)
{
    const bool horizontal = meter.getStyle() == ModernMeterComponent::horizontal;
    const int length = horizontal ? meter.getWidth() : meter.getHeight();
    auto rest = meter.getLocalBounds();

    // Green, yellow and red from the start (left or bottom) up to the lit length.
    auto take = [&](int amount)
    {
        return horizontal ? rest.removeFromLeft(amount) : rest.removeFromBottom(amount);
    };
    int zoneStart = 0;
    for (size_t zone = 0; zone < meterZoneLimits.size(); ++zone)
    {
        const int zoneEnd = static_cast<int>(meterZoneLimits[zone] * static_cast<float>(length));
        if (litLength > zoneStart)
        {
            g.setColour(meterZoneColours[zone]);
            g.fillRect(take(juce::jmin(zoneEnd, litLength) - zoneStart));
        }
        zoneStart = zoneEnd;
    }

    g.setColour(meter.findColour(CustomColourIds::meterUnlitColourId));
    g.fillRect(rest);
}

void ZelLookAndFeel::drawHistoryMeter(juce::Graphics& g, std::list<HistoryMeter::HistoryMeterValue>& values,
                                      HistoryMeter& meter)
{
    SharedWidgetDrawing::drawHistoryBars(g, values, meter.getWidth(), meter.getHeight(),
                                         meter.findColour(CustomColourIds::insetBackgroundColourId),
                                         [this](const HistoryMeter::HistoryMeterValue& value)
                                         {
                                             // Each value gets one colour, picked by the highest
                                             // zone it enters. The comparison is strict, so a
                                             // level exactly on a limit keeps the lower zone's
                                             // colour. Levels must be on the same scale as
                                             // meterZoneLimits.
                                             return value.level > meterZoneLimits[1]   ? meterZoneColours[2]
                                                    : value.level > meterZoneLimits[0] ? meterZoneColours[1]
                                                                                       : meterZoneColours[0];
                                         });
}

// Puts the square in the lower right corner with a 6 px margin: in a 100 x 100 area the 25 px
// version starts at 69 / 69 and ends at 94. In a smaller area the start stops at the left or top
// edge while the size stays the same, so the square may then reach past the far side.
juce::Rectangle<int> ZelLookAndFeel::getLoopbackIndicatorBounds(bool mono, juce::Rectangle<int> area)
{
    const int side = mono ? 18 : 25;
    return {area.getRight() - juce::jmin(area.getWidth(), side + 6),
            area.getBottom() - juce::jmin(area.getHeight(), side + 6), side, side};
}
