#pragma once

#include <functional>
#include <list>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/HistoryMeter.h"

/** Widget drawing that the zel and modern styles have in common (the scroll bar the classic one
    too). Each style passes the colours and fonts that differ; the colours it keeps for the whole
    process stay in the style's own function-level caches. */
class SharedWidgetDrawing
{
public:
    static constexpr const char* infinityMark = "\xe2\x88\x9e";

    /** A face from font data compiled into the program. */
    static juce::Typeface::Ptr createEmbeddedTypeface(const void* data, int size);
    /** A drawing from SVG compiled into the program; it must parse. */
    static std::unique_ptr<juce::Drawable> createEmbeddedDrawable(const void* data, int size);
    /** The outline of such a drawing, fitted into the box keeping its proportions. */
    static juce::Path createEmbeddedShape(const void* data, int size, juce::Rectangle<float> box);
    /** The fader scale's label texts, top to bottom, ending in the infinity mark. */
    static juce::StringArray createFaderScaleLabels();

    /** The framework's V2 scroll bar with flatter ends: corners a quarter of the bar's thickness
        instead of a half. The track colour comes from the bar or, if set there, the look-and-feel;
        otherwise it is shaded from the thumb colour. */
    static void drawScrollbar(juce::Graphics&, juce::ScrollBar&, const juce::LookAndFeel&, int x, int y,
                              int width, int height, bool isScrollbarVertical, int thumbStartPosition,
                              int thumbSize);

    /** A rounded outline around the bar and, unless the progress is negative (indeterminate), a
        rounded fill inset by 2 px up to the progress; the text white and centred. */
    static void drawProgressBar(juce::Graphics&, int width, int height, double progress,
                                const juce::String& text, juce::Colour fill, juce::Colour outline);

    /** The framework's V4 combo box: rounded body and outline (square inside a choice property
        row) and a chevron on the right. */
    static void drawComboBox(juce::Graphics&, int width, int height, juce::ComboBox&);

    /** A tab: its background, a 4 px line along the bottom (white when current), and the name in
        the font given (its height is set to 0.32 of the tab's depth), white when current, else
        in the inactive colour. */
    static void drawTabButton(juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown,
                              juce::Colour inactiveText, const juce::Font& captionFont);
    static void createTabTextLayout(const juce::TabBarButton&, float length, float depth, juce::Colour,
                                    juce::Font captionFont, juce::TextLayout&);

    /** A meter cell's background and its clip indicator. */
    static void drawCombinedMeterCell(juce::Graphics&, juce::Rectangle<int> cell,
                                      juce::Rectangle<int> clipArea, juce::Colour background,
                                      juce::Colour clipColour);

    /** The history bars, newest at the right edge, each in its colour faded into the background
        by its distance from that edge. */
    static void
    drawHistoryBars(juce::Graphics&, const std::list<HistoryMeter::HistoryMeterValue>&, int width, int height,
                    juce::Colour background,
                    const std::function<juce::Colour(const HistoryMeter::HistoryMeterValue&)>& colourOf);

    /** Which fader scale labels show at this height: all above 250 px, else the major ones. */
    static bool isScaleLabelShown(int labelIndex, int height);
};
