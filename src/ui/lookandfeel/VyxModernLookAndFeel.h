/*
 * Supplies the painting, fonts and measurements that JUCE widgets and the console components ask
 * for while this style is active. A component calls in with its own state. The getters and
 * positioning methods answer first, for layout, and the draw methods then paint into the areas
 * that result, so a size changed on one side must be matched on the other. Fader measurements are
 * shared as public constants, while the typefaces, icon and labels live in the object itself. Some
 * overrides have empty bodies, which makes that part of the picture blank in this style.
 */
#pragma once

#include <memory>

#include "ui/lookandfeel/CustomLookAndFeel.h"

/** The modern style: what the shell shows before a device connects (menus, the tray menu and the
    modern dialogues), in a near-black palette with the embedded Roboto and Open Sans faces. It
    also draws the console controls, though no product's console reaches this style. */
class VyxModernLookAndFeel : public CustomLookAndFeel
{
public:
    VyxModernLookAndFeel();
    // JUCE components hold a look-and-feel without owning it, so they, and the default
    // look-and-feel setting, must let go of this object before it is destroyed.
    ~VyxModernLookAndFeel() override;

    /** Fader geometry: the cap and the track. */
    static constexpr int capLength = 66;
    static constexpr int capWidth = 33;
    static constexpr int trackWidth = 7;
    static constexpr int trackInset = 11;

    //==============================================================================
    /** "T-Star Pro Medium..." the medium face, "...Regular" the regular one, "OpenSans Regular"
        Open Sans, every other name (the default sans-serif included) the bold one. */
    juce::Typeface::Ptr getTypefaceForFont(const juce::Font&) override;

    //==============================================================================
    // Buttons, text and the framework's widgets.
    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont(juce::TextButton&, int buttonHeight) override;
    void drawIlluminatedButtonText(juce::Graphics&, juce::TextButton&, juce::Colour,
                                   bool highlighted) override;
    void drawLabel(juce::Graphics&, juce::Label&) override;
    void drawComboBox(juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox&) override;
    void positionComboBoxText(juce::ComboBox&, juce::Label&) override;
    juce::Font getComboBoxFont(juce::ComboBox&) override;
    juce::Font getMenuBarFont(juce::MenuBarComponent&, int itemIndex, const juce::String& itemText) override;
    juce::Font getPopupMenuFont() override;
    void drawScrollbar(juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                       bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                       bool isMouseDown) override;
    int getDefaultScrollbarWidth() override { return 13; }
    // JUCE passes a progress outside 0 to 1 when the length of the task is unknown, so the value
    // can't be used as a fraction of the width without a check.
    void drawProgressBar(juce::Graphics&, juce::ProgressBar&, int width, int height, double progress,
                         const juce::String& textToShow) override;
    /** The bar paints no background of its own, so whatever lies behind it must be painted. */
    bool isProgressBarOpaque(juce::ProgressBar&) override { return false; }
    void drawGroupComponentOutline(juce::Graphics&, int width, int height, const juce::String& text,
                                   const juce::Justification&, juce::GroupComponent&) override;
    void drawModernGroupComponentOutline(bool, juce::Graphics&, int, int, const juce::String&,
                                         const juce::Justification&, juce::GroupComponent&) override
    {
    }
    void drawToggleButton(juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                          bool shouldDrawButtonAsDown) override;
    void drawModernToggleButton(juce::Graphics&, juce::ToggleButton&, juce::Colour bodyColour,
                                bool highlighted) override;
    void drawTextEditorOutline(juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTabButton(juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
    int getTabButtonBestWidth(juce::TabBarButton&, int tabDepth) override;
    // JUCE adds twice the space around the image to this overlap and moves on by the tab's width
    // minus the sum. Here that is -1 + 2 * 0 = -1, so after a tab 80 wide at 0 the next starts at
    // 81, leaving a one-pixel gap.
    int getTabButtonOverlap(int) override { return -1; }
    int getTabButtonSpaceAroundImage() override { return 0; }
    void drawTabAreaBehindFrontButton(juce::TabbedButtonBar&, juce::Graphics&, int, int) override {}

    //==============================================================================
    // Console controls: knobs, faders and meters.
    void drawRotarySlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    void drawRotarySliderMeter(juce::Graphics&, int, int, int, int, float, float, float,
                               ModernSlider&) override
    {
    }
    void drawLinearSlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                          float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                          juce::Slider&) override;
    using juce::LookAndFeel_V3::drawLinearSliderThumb;
    /** The cap at the slider's value, in an area of the given size. */
    void drawLinearSliderThumb(juce::Graphics&, int width, int height, juce::Slider&);
    void drawModernLinearSliderBackground(juce::Graphics&, int width, int height, juce::Slider&) override;
    // The 33 returned is the cap's width and also half of capLength (66 / 2), the distance from
    // the cap's middle to its end. Changing either constant alone breaks that match.
    int getSliderThumbRadius(juce::Slider&) override { return capWidth; }
    // JUCE takes the slider bounds returned here to turn mouse positions into values and values
    // into sliderPos, so they must agree with where the track and cap are painted.
    juce::Slider::SliderLayout getSliderLayout(juce::Slider&) override;

    void drawModernMeterBackground(juce::Graphics&, ModernMeterComponent&, juce::ColourGradient&) override;
    void drawModernMeter(juce::Graphics&, ModernMeterComponent&, juce::Image&, int litLength,
                         int peakPosition) override;
    void drawMeterGroup(juce::Graphics&, MeterGroupComponent&, juce::Rectangle<int> meterArea) override;
    void drawCombinedMeterComponent(juce::Graphics&, ModernCombinedMeterComponent&,
                                    juce::Rectangle<int> clipArea, bool clipped) override;
    // The list arrives by non-const reference, so a change made to it while painting stays in the
    // caller's data.
    void drawHistoryMeter(juce::Graphics&, std::list<HistoryMeter::HistoryMeterValue>&,
                          HistoryMeter&) override;

    //==============================================================================
    // Strip parts.
    void drawChannelColourIndicator(juce::Graphics&, ChannelIndicatorColour&, juce::ColourGradient&,
                                    juce::Colour, int width) override;
    int getChannelColourIndicatorStripeWidth() override { return 4; }
    void drawViewPortOverlay(juce::Graphics&, juce::ColourGradient&) override;
    // The caller gets a borrowed pointer: it must not delete it or keep it beyond the life of this
    // object. It is null if no icon is held.
    juce::Drawable* getDrawableLoopbackIndicator() override { return loopbackIcon.get(); }
    juce::Rectangle<int> getLoopbackIndicatorBounds(bool mono, juce::Rectangle<int> area) override;

private:
    std::unique_ptr<juce::Drawable> loopbackIcon;
    // These pointers are reference counted, so a font still using a typeface keeps it alive even
    // after this object has gone.
    juce::Typeface::Ptr boldTypeface, mediumTypeface, regularTypeface;
    juce::Typeface::Ptr openSansTypeface;
    juce::StringArray faderScaleLabels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VyxModernLookAndFeel)
};
