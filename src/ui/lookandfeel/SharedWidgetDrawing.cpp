/*
 * Holds drawing code that several look-and-feels can call, as functions that keep no state:
 * colours, fonts and sizes come from the arguments or from the widget being drawn. One group turns
 * embedded data into typefaces, drawables and paths, and the rest paint a widget or decide what it
 * shows. The painters work back to front, so the order of their fills is part of the result. Where
 * a clip or transform is changed, a saved state puts it back before the function goes on or
 * returns.
 */
#include "ui/lookandfeel/SharedWidgetDrawing.h"

#include "ui/controls/FaderScales.h"

juce::Typeface::Ptr SharedWidgetDrawing::createEmbeddedTypeface(const void* data, int size)
{
    return juce::Typeface::createSystemTypefaceFor(data, static_cast<size_t>(size));
}

// The assertion stops debug builds only. In a release build data that does not parse comes back as
// null, so callers must check, as createEmbeddedShape does.
std::unique_ptr<juce::Drawable> SharedWidgetDrawing::createEmbeddedDrawable(const void* data, int size)
{
    auto drawable = juce::Drawable::createFromImageData(data, static_cast<size_t>(size));
    jassert(drawable != nullptr); // the art is compiled in; it must parse
    return drawable;
}

juce::Path SharedWidgetDrawing::createEmbeddedShape(const void* data, int size, juce::Rectangle<float> box)
{
    juce::Path shape;
    if (auto drawable = createEmbeddedDrawable(data, size))
        shape = drawable->getOutlineAsPath();
    // An empty path has no size to scale from and is returned as it is. Otherwise the outline
    // keeps its proportions: one of 20 by 10 fitted to a 40 by 40 box becomes 40 by 20, centred.
    if (!shape.isEmpty())
        shape.applyTransform(shape.getTransformToScaleToFit(box, true));
    return shape;
}

juce::StringArray SharedWidgetDrawing::createFaderScaleLabels()
{
    juce::StringArray labels;
    for (const auto* text : FaderScales::markerText)
        labels.add(text);
    // Goes in last, so it takes the highest index. It is decoded explicitly because a plain char
    // string is expected to be ASCII.
    labels.add(juce::String::fromUTF8(infinityMark));
    return labels;
}

void SharedWidgetDrawing::drawScrollbar(juce::Graphics& g, juce::ScrollBar& scrollbar,
                                        const juce::LookAndFeel& lnf, int x, int y, int width, int height,
                                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize)
{
    g.fillAll(scrollbar.findColour(juce::ScrollBar::backgroundColourId));

    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const float fw = static_cast<float>(width), fh = static_cast<float>(height);
    const float across = isScrollbarVertical ? fw : fh;
    // Bars thicker than 15 pixels get a 1 pixel margin round the slot, and the thumb always sits 1
    // pixel further in. A vertical bar 16 wide has a slot of 14 and a thumb of 12 with a corner of
    // 3.
    const float slotIndent = juce::jmin(width, height) > 15 ? 1.0f : 0.0f;
    const float thumbIndent = slotIndent + 1.0f;

    juce::Path slot, thumb;
    slot.addRoundedRectangle(fx + slotIndent, fy + slotIndent, fw - 2.0f * slotIndent, fh - 2.0f * slotIndent,
                             (across - 2.0f * slotIndent) * 0.25f);
    // With no thumb the path stays empty, and the fills and the outline further down draw nothing.
    if (thumbSize > 0)
    {
        const float thumbThickness = across - 2.0f * thumbIndent;
        // The start position is used as it comes, without adding x or y, so it must already be in
        // the same coordinates as they are.
        const float thumbStart = static_cast<float>(thumbStartPosition) + thumbIndent;
        const float thumbLength = static_cast<float>(thumbSize) - 2.0f * thumbIndent;
        if (isScrollbarVertical)
            thumb.addRoundedRectangle(fx + thumbIndent, thumbStart, thumbThickness, thumbLength,
                                      thumbThickness * 0.25f);
        else
            thumb.addRoundedRectangle(thumbStart, fy + thumbIndent, thumbLength, thumbThickness,
                                      thumbThickness * 0.25f);
    }

    // Every shading runs across the bar, between these fractions of its thickness.
    const auto acrossAt = [&](float fraction)
    {
        // Both ends of a gradient share a zero on the other axis, so the colour changes across the
        // bar and stays even along it.
        return isScrollbarVertical ? juce::Point<float>(fx + fw * fraction, 0.0f)
                                   : juce::Point<float>(0.0f, fy + fh * fraction);
    };

    const auto thumbColour = scrollbar.findColour(juce::ScrollBar::thumbColourId);
    juce::Colour track1, track2;
    // The component reports only colours set on itself, so the look-and-feel is asked as well. A
    // track colour from either gives a flat slot; with none, the slot is a darkened thumb colour,
    // darker at the near edge.
    if (scrollbar.isColourSpecified(juce::ScrollBar::trackColourId) ||
        lnf.isColourSpecified(juce::ScrollBar::trackColourId))
    {
        track1 = track2 = scrollbar.findColour(juce::ScrollBar::trackColourId);
    }
    else
    {
        track1 = thumbColour.overlaidWith(juce::Colour(0x44000000));
        track2 = thumbColour.overlaidWith(juce::Colour(0x19000000));
    }
    g.setGradientFill(juce::ColourGradient(track1, acrossAt(0.0f), track2, acrossAt(0.7f), false));
    g.fillPath(slot);

    // A second pass over the same slot: clear up to 60% of the thickness, then darkening to about
    // 10% black at the far edge.
    g.setGradientFill(juce::ColourGradient(juce::Colours::transparentBlack, acrossAt(0.6f),
                                           juce::Colour(0x19000000), acrossAt(1.0f), false));
    g.fillPath(slot);

    g.setColour(thumbColour);
    g.fillPath(thumb);

    g.setGradientFill(juce::ColourGradient(juce::Colour(0x10000000), acrossAt(0.6f),
                                           juce::Colours::transparentBlack, acrossAt(1.0f), false));
    {
        // Confines the shade to the right or lower half of the thumb. The rectangle runs past the
        // bar, which does not matter as a clip can only shrink. The scope has to end before the
        // outline is stroked, or half of the outline would be cut off.
        const juce::Graphics::ScopedSaveState state(g);
        if (isScrollbarVertical)
            g.reduceClipRegion(x + width / 2, y, width, height);
        else
            g.reduceClipRegion(x, y + height / 2, width, height);
        g.fillPath(thumb);
    }

    g.setColour(juce::Colour(0x4c000000));
    g.strokePath(thumb, juce::PathStrokeType(0.4f));
}

void SharedWidgetDrawing::drawProgressBar(juce::Graphics& g, int width, int height, double progress,
                                          const juce::String& text, juce::Colour fill, juce::Colour outline)
{
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    g.setColour(outline);
    g.drawRoundedRectangle(juce::Rectangle<int>(width, height).toFloat(), 5.0f, 2.0f);

    // A negative progress, or one that is not a number, fails this test and leaves just the
    // outline and the text.
    if (progress >= 0.0)
    {
        // The fill keeps 2 pixels off each side. At a width of 204, progress 0.25 fills 50 and 1.5
        // stops at 200. The inner jmax keeps the upper limit from dropping below the lower one on
        // bars narrower than 4.
        const float filled = juce::jlimit(0.0f, juce::jmax(w - 4.0f, 0.0f),
                                          static_cast<float>(juce::jmin(progress, 1.0)) * (w - 4.0f));
        g.setColour(fill);
        g.fillRoundedRectangle(juce::Rectangle<float>(2.0f, 2.0f, filled, h - 4.0f), 5.0f);
    }

    if (text.isNotEmpty())
    {
        g.setColour(juce::Colours::white);
        g.setFont(0.4f * h);
        g.drawText(text, juce::Rectangle<int>(0, 0, width, height), juce::Justification::centred, false);
    }
}

void SharedWidgetDrawing::drawComboBox(juce::Graphics& g, int width, int height, juce::ComboBox& box)
{
    // Boxes inside a property panel's choice row get square corners.
    const float corner =
        box.findParentComponentOfClass<juce::ChoicePropertyComponent>() != nullptr ? 0.0f : 3.0f;

    g.setColour(box.findColour(juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle(juce::Rectangle<int>(0, 0, width, height).toFloat(), corner);

    g.setColour(box.findColour(juce::ComboBox::outlineColourId));
    // Starting at half a pixel centres the 1 pixel line on the pixels: at a width of 100 it runs
    // from 0.5 to 99.5 and covers 0 to 100 sharply. The jmax keeps an empty box from getting a
    // negative size.
    g.drawRoundedRectangle(juce::Rectangle<float>(0.5f, 0.5f, static_cast<float>(juce::jmax(width - 1, 0)),
                                                  static_cast<float>(juce::jmax(height - 1, 0))),
                           corner, 1.0f);

    const float w = static_cast<float>(width);
    // Halved as an integer so the chevron stays on whole pixels: a height of 25 gives 12.
    const float middle = static_cast<float>(height / 2);
    juce::Path chevron;
    chevron.startNewSubPath(w - 27.0f, middle - 2.0f);
    chevron.lineTo(w - 20.0f, middle + 3.0f);
    chevron.lineTo(w - 13.0f, middle - 2.0f);
    g.setColour(box.findColour(juce::ComboBox::arrowColourId).withAlpha(box.isEnabled() ? 0.9f : 0.2f));
    g.strokePath(chevron, juce::PathStrokeType(2.0f));
}

void SharedWidgetDrawing::createTabTextLayout(const juce::TabBarButton& button, float length, float depth,
                                              juce::Colour colour, juce::Font font, juce::TextLayout& layout)
{
    font = font.withHeight(0.32f * depth).withExtraKerningFactor(0.1f);
    // False means focus on the button itself, not on a child of it.
    font.setUnderline(button.hasKeyboardFocus(false));

    juce::AttributedString text;
    text.setJustification(juce::Justification::centred);
    text.append(button.getButtonText().trim(), font, colour);
    layout.createLayout(text, length);
}

void SharedWidgetDrawing::drawTabButton(juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver,
                                        bool isMouseDown, juce::Colour inactiveText,
                                        const juce::Font& captionFont)
{
    const auto active = button.getActiveArea();
    g.setColour(button.getTabBackgroundColour());
    g.fillRect(active);

    const bool current = button.getToggleState();
    g.setColour(current ? juce::Colours::white : juce::Colours::darkgrey);
    // The marker strip lies along the bottom for every orientation, and starts from x 0 rather
    // than from the active area's left edge.
    g.fillRect(0, active.getBottom() - 4, active.getRight(), 4);

    // Disabled wins over the mouse: such a tab stays at 0.3 even when hovered. The factor
    // multiplies the colour's own alpha, so a translucent text colour stays translucent.
    const float alpha = button.isEnabled() ? ((isMouseOver || isMouseDown) ? 1.0f : 0.8f) : 0.3f;
    const auto colour = (current ? juce::Colours::white : inactiveText).withMultipliedAlpha(alpha);

    const auto area = button.getTextArea().toFloat();
    float length = area.getWidth();
    float depth = area.getHeight();
    const auto orientation = button.getTabbedButtonBar().getOrientation();
    const bool sideways =
        orientation == juce::TabbedButtonBar::TabsAtLeft || orientation == juce::TabbedButtonBar::TabsAtRight;
    // Side tabs carry turned text, so a text area 30 wide and 120 high is laid out as 120 long and
    // 30 deep.
    if (sideways)
        std::swap(length, depth);

    juce::TextLayout layout;
    createTabTextLayout(button, length, depth, colour, captionFont, layout);

    juce::AffineTransform transform;
    const juce::Graphics::ScopedSaveState state(g);
    // The layout is drawn from the origin, so each turn needs a matching corner. On the left the
    // text starts at the bottom and reads upwards; on the right it starts at the top right corner
    // and reads downwards.
    if (orientation == juce::TabbedButtonBar::TabsAtLeft)
        transform = juce::AffineTransform::rotation(-juce::MathConstants<float>::halfPi)
                        .translated(area.getX(), area.getBottom());
    else if (orientation == juce::TabbedButtonBar::TabsAtRight)
        transform = juce::AffineTransform::rotation(juce::MathConstants<float>::halfPi)
                        .translated(area.getRight(), area.getY());
    else
        transform = juce::AffineTransform::translation(area.getX(), area.getY());

    g.addTransform(transform);
    layout.draw(g, {0.0f, 0.0f, length, depth});
}

void SharedWidgetDrawing::drawCombinedMeterCell(juce::Graphics& g, juce::Rectangle<int> cell,
                                                juce::Rectangle<int> clipArea, juce::Colour background,
                                                juce::Colour clipColour)
{
    g.setColour(background);
    g.fillRect(cell);
    // Painted second, so it covers the background where the two areas meet.
    g.setColour(clipColour);
    g.fillRect(clipArea);
}

void SharedWidgetDrawing::drawHistoryBars(
    juce::Graphics& g, const std::list<HistoryMeter::HistoryMeterValue>& values, int width, int height,
    juce::Colour background,
    const std::function<juce::Colour(const HistoryMeter::HistoryMeterValue&)>& colourOf)
{
    g.fillAll(background);
    if (width <= 0)
        return;

    // Newest at the right edge, older bars fading into the background. Bar x fills the pixel
    // column just left of x, so the newest bar (x = width) is seen.
    const float h = static_cast<float>(height);
    // Steps of 2 leave a 1 pixel gap between bars, so a width of 100 shows at most 50 values and
    // the rest of the list is ignored.
    int x = width;
    for (const auto& value : values)
    {
        if (x <= 0)
            break;
        // The share of the bar's own colour is x / width: all of it for the newest, half of it
        // midway.
        g.setColour(
            background.interpolatedWith(colourOf(value), static_cast<float>(x) / static_cast<float>(width)));
        // A level of 0.25 at height 40 puts the top at 30 and the bar is 10 high. Levels above 1
        // stop at the full height and those below 0 give no bar.
        const float top = juce::jlimit(0.0f, h, (1.0f - value.level) * h);
        g.fillRect(juce::Rectangle<float>(static_cast<float>(x - 1), top, 1.0f, h - top));
        x -= 2;
    }
}

// Up to and including 250 pixels only the listed indices are shown, which thins out the labels on
// a short scale; from 251 on, every index passes.
bool SharedWidgetDrawing::isScaleLabelShown(int labelIndex, int height)
{
    if (height > 250)
        return true;
    for (const int major : {0, 1, 2, 4, 6, 9})
        if (labelIndex == major)
            return true;
    return false;
}
