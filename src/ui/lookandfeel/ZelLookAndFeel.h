#pragma once

#include <array>
#include <memory>

#include "ui/lookandfeel/CustomLookAndFeel.h"

/** The zel style: the only one a connected product shows. Draws the program's knobs, faders,
    buttons, meters and panels in a dark palette with the embedded Manrope faces; widgets it does
    not draw itself fall back to the framework's V3 drawing in this palette. */
class ZelLookAndFeel : public CustomLookAndFeel, public juce::DeletedAtShutdown
{
public:
    ZelLookAndFeel();
    ~ZelLookAndFeel() override;

    JUCE_DECLARE_SINGLETON(ZelLookAndFeel, false)

    //==============================================================================
    static constexpr int numKnobDots = 19;
    /** Distance of each dot from the top dot, in steps of the automatic-gain sweep. */
    static constexpr std::array<int, numKnobDots> ledMap{6, 8, 10, 12, 10, 8,  6,  4, 2, 0,
                                                         2, 4, 6,  8,  10, 12, 10, 8, 6};
    /** One period of the automatic-gain sweep, read at ledMap[i] + phase. */
    static constexpr std::array<float, 38> trimoraAnimation{
        0.0f,  0.0f,  0.0f,  0.0f,  0.0f,  0.0f, 0.0f,  0.0f, 0.0f, 0.0f,  0.0f,  0.0f,  0.16f,
        0.23f, 0.32f, 0.38f, 0.45f, 0.52f, 0.6f, 0.72f, 1.0f, 0.8f, 0.59f, 0.45f, 0.32f, 0.16f,
        0.0f,  0.0f,  0.0f,  0.0f,  0.0f,  0.0f, 0.0f,  0.0f, 0.0f, 0.0f,  0.0f,  0.0f};
    /** The level in dB at which each dot of the dot meter lights. */
    static constexpr std::array<float, numKnobDots> meterLevels{
        -59.0f, -53.0f, -47.0f, -41.0f, -35.0f, -29.0f, -23.0f, -20.0f, -17.0f, -14.0f,
        -11.0f, -9.5f,  -8.0f,  -6.5f,  -5.0f,  -3.5f,  -2.0f,  -0.5f,  0.0f};
    /** Where the green, yellow and red zones of a meter end, as proportions of its length. */
    static constexpr std::array<float, 3> meterZoneLimits{0.579f, 0.831f, 1.0f};
    /** Fader travel (0 bottom, 1 top) of each scale label. */
    static constexpr std::array<float, 10> faderScalePositions{1.0f,   0.831f, 0.691f, 0.579f, 0.466f,
                                                               0.354f, 0.242f, 0.129f, 0.073f, 0.0f};
    static constexpr int sliderThumbRadius = 11;

    //==============================================================================
    /** The three embedded faces: "Poppins Medium..." the medium one, "Poppins Bold..." the bold
        one, every other name (the default sans-serif included) the regular one. */
    juce::Typeface::Ptr getTypefaceForFont(const juce::Font&) override;

    const juce::Image& getNoiseTexture() const { return noiseTexture; }
    const juce::Drawable* getKnobCap() const { return knobCap.get(); }
    const juce::Path& getEyePath() const { return eyePath; }
    const juce::StringArray& getFaderScaleLabels() const { return faderScaleLabels; }

    //==============================================================================
    // Knobs, level rings and faders.
    void drawRotarySlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    void drawRotarySliderMeter(juce::Graphics&, int x, int y, int width, int height, float levelDb,
                               float rotaryStartAngle, float rotaryEndAngle, ModernSlider&) override;
    void drawLinearSlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                          float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                          juce::Slider&) override;
    void drawLinearSliderBackground(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                    float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                    juce::Slider&) override;
    void drawModernLinearSliderBackground(juce::Graphics&, int width, int height, juce::Slider&) override;
    int getSliderThumbRadius(juce::Slider&) override { return sliderThumbRadius; }
    juce::Label* createSliderTextBox(juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout(juce::Slider&) override;

    /** The dB labels beside a fader: ticks above the cap grey, those at and below it white. */
    void drawSliderScale(juce::Graphics&, int x, int y, int width, int height, float capCentre,
                         float thumbRadius);
    using juce::LookAndFeel_V3::drawLinearSliderThumb;
    void drawLinearSliderThumb(juce::Graphics&, float x, float y, float width, float height, juce::Slider&);

    /** The rotary drawing's frame: a 10 px inset, the dot ring just inside the knob's edge. */
    struct KnobGeometry
    {
        juce::Rectangle<float> area;
        juce::Point<float> centre;
        float diameter = 0.0f;
        float dotDiameter = 0.0f;
        float ringRadius = 0.0f;

        /** The point of the ring at an angle clockwise from 12 o'clock. */
        juce::Point<float> pointOnRing(float angle) const;
    };
    static KnobGeometry getKnobGeometry(int x, int y, int width, int height);
    static float getDotAngle(int dot);

    /** How far each of the 19 dots is blended from the track colour (0) toward the fill colour (1)
        for a knob of the given style at a position 0...1. Styles without a dot ring give zeros. */
    static std::array<float, numKnobDots> getKnobDotLevels(int style, float position);
    /** The dots of the dot meter (style 7) at a level in dB: 1 lit, 0 dark. */
    static std::array<float, numKnobDots> getMeterDotLevels(float levelDb);
    /** The green, yellow and red arcs of the arc meter (style 8) as angle ranges; empty when unlit. */
    static std::array<juce::Range<float>, 3> getArcMeterSegments(float levelDb, float startAngle,
                                                                 float endAngle);

    /** The fader cap for the slider area and the framework's slider position; inside the slider
        whatever its size. */
    static juce::Rectangle<float> getLinearSliderCapBounds(const juce::Slider&, int x, int y, int width,
                                                           int height, float sliderPos);
    /** Which scale labels a fader of this slider-area height shows: all above 250 px, else the
        major ones. */
    static bool isScaleLabelShown(int labelIndex, int sliderAreaHeight);

    //==============================================================================
    // Buttons, toggles, groups, combo boxes, progress bars and tabs.
    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont(juce::TextButton&, int buttonHeight) override;
    void drawIlluminatedButtonText(juce::Graphics&, juce::TextButton&, juce::Colour,
                                   bool highlighted) override;
    void drawToggleButton(juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                          bool shouldDrawButtonAsDown) override;
    void drawModernToggleButton(juce::Graphics&, juce::ToggleButton&, juce::Colour bodyColour,
                                bool highlighted) override;
    void drawGroupComponentOutline(juce::Graphics&, int width, int height, const juce::String& text,
                                   const juce::Justification&, juce::GroupComponent&) override;
    void drawModernGroupComponentOutline(bool fill, juce::Graphics&, int width, int height,
                                         const juce::String& title, const juce::Justification&,
                                         juce::GroupComponent&) override;
    void drawComboBox(juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox&) override;
    void drawProgressBar(juce::Graphics&, juce::ProgressBar&, int width, int height, double progress,
                         const juce::String& textToShow) override;
    /** The bar paints no background of its own, so whatever lies behind it must be painted. */
    bool isProgressBarOpaque(juce::ProgressBar&) override { return false; }
    void drawTabButton(juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
    int getTabButtonBestWidth(juce::TabBarButton&, int tabDepth) override;
    /** Hides the framework's static of the same name (it is no virtual): the tab caption in the
        medium face. */
    static void createTabTextLayout(const juce::TabBarButton&, float length, float depth, juce::Colour,
                                    juce::TextLayout&);

    /** The body a button's background is drawn in: its bounds, or for a narrow button or one with
        the "aspect" property a centred body at least 35 px on its short side. */
    static juce::Rectangle<int> getButtonBodyBounds(const juce::Button&);
    /** The pill inside a body: 10 px narrower and 2 px lower, a circle when nearly square; empty
        when nothing is to be drawn. Its corner size is half its height. */
    static juce::Rectangle<int> getPillBounds(juce::Rectangle<int> body);

    //==============================================================================
    // Strip parts and meters.
    void drawChannelColourIndicator(juce::Graphics&, ChannelIndicatorColour&, juce::ColourGradient&,
                                    juce::Colour, int width) override;
    int getChannelColourIndicatorStripeWidth() override { return 10; }
    void drawMeterGroup(juce::Graphics&, MeterGroupComponent&, juce::Rectangle<int>) override {}
    void drawCombinedMeterComponent(juce::Graphics&, ModernCombinedMeterComponent&,
                                    juce::Rectangle<int> clipArea, bool clipped) override;
    void drawModernMeterBackground(juce::Graphics&, ModernMeterComponent&, juce::ColourGradient&) override {}
    void drawModernMeter(juce::Graphics&, ModernMeterComponent&, juce::Image&, int litLength,
                         int peakPosition) override;
    void drawHistoryMeter(juce::Graphics&, std::list<HistoryMeter::HistoryMeterValue>&,
                          HistoryMeter&) override;
    juce::Drawable* getDrawableLoopbackIndicator() override { return loopbackIcon.get(); }
    juce::Rectangle<int> getLoopbackIndicatorBounds(bool mono, juce::Rectangle<int> area) override;

private:
    void drawKnobDots(juce::Graphics&, const KnobGeometry&, const std::array<float, numKnobDots>& levels,
                      juce::Colour track, juce::Colour fill);
    void drawArc(juce::Graphics&, const KnobGeometry&, float from, float to, juce::Colour);

    juce::Image noiseTexture{juce::Image::ARGB, 260, 260, true};
    std::unique_ptr<juce::Drawable> knobCap;
    juce::Path eyePath;
    juce::Typeface::Ptr regularTypeface, mediumTypeface, boldTypeface;
    juce::StringArray faderScaleLabels;
    std::array<juce::Colour, 3> meterZoneColours;
    std::unique_ptr<juce::Drawable> loopbackIcon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ZelLookAndFeel)
};
