#pragma once

#include <array>
#include <optional>

#include <juce_gui_basics/juce_gui_basics.h>

/** The classic style: knobs are frames of tall sprite strips, fader caps and the combo body are
    single pictures, and every text is drawn with the classic glyph faces. Derives from the
    framework's V3 drawing only; the program's own controls have no classic drawing. */
class VyxLookAndFeel : public juce::LookAndFeel_V3
{
public:
    VyxLookAndFeel();
    ~VyxLookAndFeel() override;

    /** The frame of an n-frame sprite strip shown at proportion p: any p above 0 shows at least
        frame 1, p = 1 the last frame. */
    static int spriteFrame(double proportion, int numFrames);

    /** Pictures held by this look-and-feel, in the order they are loaded. */
    enum class Artwork
    {
        volumeKnobSprite,
        volumeKnobShadow,
        volumeKnobScale,
        volumeKnobOver,
        cueAFaderNormal,
        cueAFaderOver,
        cueBFaderNormal,
        cueBFaderOver,
        panDropShadow,
        panKnobSprite,
        panScale,
        cueAPanOver,
        cueBPanOver,
        mainPanOver,
        mainFaderNormal,
        mainFaderOver,
        comboNormal,
        comboOver,
        comboDown
    };
    static constexpr int numArtwork = 19;

    /** The resource name of each picture, as ClassicArtwork knows it. */
    static const char* getArtworkName(Artwork);
    const juce::Image& getArtwork(Artwork which) const { return images[(size_t)which]; }

    /** The hover picture of a pan knob with that fill colour: cue A for full red, else cue B for
        full blue, else the main mix for its exact violet (any alpha); none for other colours. */
    static std::optional<Artwork> panHoverArtwork(juce::Colour fill);

    /** Sliders exactly this high are cue faders with the small caps; all others main faders. */
    static constexpr int cueFaderHeight = 96;

    //==============================================================================
    void drawRotarySlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;
    void drawLinearSlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                          float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                          juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout(juce::Slider&) override;
    int getSliderThumbRadius(juce::Slider&) override;

    void drawComboBox(juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonW, int buttonH, juce::ComboBox&) override;
    void positionComboBoxText(juce::ComboBox&, juce::Label&) override;
    juce::Font getComboBoxFont(juce::ComboBox&) override;
    juce::Font getPopupMenuFont() override;
    juce::Font getMenuBarFont(juce::MenuBarComponent&, int itemIndex, const juce::String& itemText) override;

    void drawScrollbar(juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                       bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                       bool isMouseDown) override;
    int getDefaultScrollbarWidth() override { return 13; }

    juce::Typeface::Ptr getTypefaceForFont(const juce::Font&) override;

    bool isProgressBarOpaque(juce::ProgressBar&) override { return false; }
    void drawProgressBar(juce::Graphics&, juce::ProgressBar&, int width, int height, double progress,
                         const juce::String& textToShow) override;

private:
    std::array<juce::Image, numArtwork> images;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VyxLookAndFeel)
};
