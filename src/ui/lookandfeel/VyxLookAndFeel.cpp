#include "ui/lookandfeel/VyxLookAndFeel.h"

#include <cmath>

#include "ui/lookandfeel/ClassicArtwork.h"
#include "ui/lookandfeel/ClassicTypefaces.h"

VyxLookAndFeel::VyxLookAndFeel()
{
    for (int i = 0; i < numArtwork; ++i)
        images[(size_t)i] = ClassicArtwork::get(getArtworkName((Artwork)i));

    setDefaultSansSerifTypefaceName(ClassicTypefaces::zurichName);
    delarge = ClassicTypefaces::getDelarge();
    zurich = ClassicTypefaces::getZurich();
}

VyxLookAndFeel::~VyxLookAndFeel() = default;

int VyxLookAndFeel::spriteFrame(double proportion, int numFrames)
{
    return (int)std::ceil(proportion * (numFrames - 1));
}

const char* VyxLookAndFeel::getArtworkName(Artwork which)
{
    switch (which)
    {
    case Artwork::volumeKnobSprite:
        return "volumeKnobSprite_170x170_png";
    case Artwork::volumeKnobShadow:
        return "volumeKnob_shadowLayer_240x240_200x970y_png";
    case Artwork::volumeKnobScale:
        return "volumeKnobScale_210x210_200x970y_png";
    case Artwork::volumeKnobOver:
        return "volumeKnobOver_210x210_200x970y_png";
    case Artwork::cueAFaderNormal:
        return "cueAfader_normal_50x60_png";
    case Artwork::cueAFaderOver:
        return "cueAfader_over_50x60_png";
    case Artwork::cueBFaderNormal:
        return "cueBfader_normal_50x60_png";
    case Artwork::cueBFaderOver:
        return "cueBfader_over_50x60_png";
    case Artwork::panDropShadow:
        return "cuePan_dropShadow_120x120_png";
    case Artwork::panKnobSprite:
        return "panKnob_sprite_90x90_png";
    case Artwork::panScale:
        return "panScale_120x120_png";
    case Artwork::cueAPanOver:
        return "cueApanOver_100x100_png";
    case Artwork::cueBPanOver:
        return "cueBpanOver_100x100_png";
    case Artwork::mainPanOver:
        return "mainPanOver_100x100_png";
    case Artwork::mainFaderNormal:
        return "mainFader_normal_80x120_png";
    case Artwork::mainFaderOver:
        return "mainFader_over_80x120_png";
    case Artwork::comboNormal:
        return "comboBoxExtended_normal_png";
    case Artwork::comboOver:
        return "comboBoxExtended_over_png";
    case Artwork::comboDown:
        return "comboBoxExtended_overOn_png";
    }
    return "";
}

void VyxLookAndFeel::drawRotarySlider(juce::Graphics&, int, int, int, int, float, float, float, juce::Slider&)
{
}
void VyxLookAndFeel::drawLinearSlider(juce::Graphics&, int, int, int, int, float, float, float,
                                      juce::Slider::SliderStyle, juce::Slider&)
{
}
juce::Slider::SliderLayout VyxLookAndFeel::getSliderLayout(juce::Slider& slider)
{
    return {slider.getLocalBounds(), slider.getLocalBounds()};
}
int VyxLookAndFeel::getSliderThumbRadius(juce::Slider& slider)
{
    return slider.getHeight() == 96 ? 15 : 30;
}
void VyxLookAndFeel::drawComboBox(juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&) {}
void VyxLookAndFeel::positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    juce::LookAndFeel_V3::positionComboBoxText(box, label);
}
juce::Font VyxLookAndFeel::getComboBoxFont(juce::ComboBox&)
{
    return juce::Font(9.0f);
}
juce::Font VyxLookAndFeel::getPopupMenuFont()
{
    return juce::Font(12.0f);
}
juce::Font VyxLookAndFeel::getMenuBarFont(juce::MenuBarComponent&, int, const juce::String&)
{
    return getPopupMenuFont();
}
void VyxLookAndFeel::drawScrollbar(juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int w, int h,
                                   bool v, int ts, int tsz, bool over, bool down)
{
    juce::LookAndFeel_V2::drawScrollbar(g, bar, x, y, w, h, v, ts, tsz, over, down);
}
juce::Typeface::Ptr VyxLookAndFeel::getTypefaceForFont(const juce::Font& font)
{
    return font.getTypefaceName().contains("delarge") ? delarge : zurich;
}
void VyxLookAndFeel::drawProgressBar(juce::Graphics&, juce::ProgressBar&, int, int, double,
                                     const juce::String&)
{
}
