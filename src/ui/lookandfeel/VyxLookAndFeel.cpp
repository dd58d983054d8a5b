/*
 * Paints sliders, combo boxes and progress bars from pictures and plain fills, taking each picture
 * from an array that the constructor fills once from ClassicArtwork. A slider's kind is read from
 * its size and colours: width and height choose between volume and pan knob, the height chooses
 * the fader cap, and a colour picks the cue. Positions come from the slider's current value rather
 * than from those JUCE passes in, and go through clampedProportion before they select a frame or
 * place a cap. Scroll bars are left to SharedWidgetDrawing and typefaces to ClassicTypefaces.
 */
#include "ui/lookandfeel/VyxLookAndFeel.h"

#include <cmath>

#include "ui/lookandfeel/ClassicArtwork.h"
#include "ui/lookandfeel/ClassicTypefaces.h"
#include "ui/lookandfeel/SharedWidgetDrawing.h"

namespace
{
/** A proportion held to 0..1: a value outside the range, or none at all (NaN, as an empty range
    gives), must not place a picture past either end. */
double clampedProportion(double proportion)
{
    // The NaN test has to come first: comparisons with NaN are false, so jlimit would hand it back
    // unchanged, and converting it to int later is undefined.
    return std::isnan(proportion) ? 0.0 : juce::jlimit(0.0, 1.0, proportion);
}

/** Frames stacked top to bottom, each as high as the strip is wide; none for a strip that failed
    to load. */
int numFramesOf(const juce::Image& strip)
{
    // Integer division drops an incomplete last frame: a strip 170 wide and 1700 high holds 10
    // frames, and so does one 1800 high.
    return strip.getWidth() > 0 ? strip.getHeight() / strip.getWidth() : 0;
}

/** The picture at (x, y, w, h) as it is, not tinted by the brush. */
void drawOpaque(juce::Graphics& g, const juce::Image& image, int x, int y, int w, int h)
{
    g.drawImage(image, x, y, w, h, 0, 0, image.getWidth(), image.getHeight(), false);
}

/** One square frame of a sprite strip at (x, y, size, size). */
void drawFrame(juce::Graphics& g, const juce::Image& strip, double proportion, int x, int y, int size)
{
    const int numFrames = numFramesOf(strip);
    if (numFrames <= 0)
        return;
    const int side = strip.getWidth();
    const int frame = VyxLookAndFeel::spriteFrame(proportion, numFrames);
    g.drawImage(strip, x, y, size, size, 0, frame * side, side, side, false);
}
} // namespace

VyxLookAndFeel::VyxLookAndFeel()
{
    // The enumerator's value is the array index here and in getArtwork, so numArtwork has to equal
    // the number of enumerators, and getArtworkName needs a case for each.
    for (int i = 0; i < numArtwork; ++i)
        images[(size_t)i] = ClassicArtwork::get(getArtworkName((Artwork)i));

    setColour(juce::TextButton::buttonColourId, juce::Colour(0xffbbbbff));
    setColour(juce::ListBox::outlineColourId, findColour(juce::ComboBox::outlineColourId));
    setColour(juce::ScrollBar::backgroundColourId, juce::Colours::transparentBlack);
    setColour(juce::Slider::thumbColourId, juce::Colours::yellow);
    setColour(juce::Slider::trackColourId, juce::Colour(0x7f000000));
    setColour(juce::Slider::textBoxOutlineColourId, juce::Colours::green);
    setColour(juce::ProgressBar::backgroundColourId, juce::Colours::white.withAlpha(0.6f));
    setColour(juce::ProgressBar::foregroundColourId, juce::Colours::green.withAlpha(0.7f));
    setColour(juce::PopupMenu::highlightedBackgroundColourId, juce::Colour(0xff404040));
    setColour(juce::PopupMenu::highlightedTextColourId, juce::Colour(0xffffffff));
    // Reads back the button colour set at the top of this constructor, so that call has to stay
    // ahead of this one.
    setColour(juce::TextEditor::focusedOutlineColourId, findColour(juce::TextButton::buttonColourId));
    setColour(juce::ScrollBar::thumbColourId, juce::Colour(0xffffffff));
    setColour(juce::ScrollBar::trackColourId, juce::Colour(0xff393939));

    setDefaultSansSerifTypefaceName(ClassicTypefaces::zurichName);
}

VyxLookAndFeel::~VyxLookAndFeel() = default;

int VyxLookAndFeel::spriteFrame(double proportion, int numFrames)
{
    if (numFrames <= 0)
        return 0;
    // Rounding up is what makes small positions leave frame 0. With 5 frames, p = 0.1 gives
    // ceil(0.4) = frame 1, p = 0.5 gives frame 2 and p = 1 gives frame 4.
    return juce::jlimit(0, numFrames - 1, (int)std::ceil(clampedProportion(proportion) * (numFrames - 1)));
}

std::optional<VyxLookAndFeel::Artwork> VyxLookAndFeel::panHoverArtwork(juce::Colour fill)
{
    // The tests run in order and the first match wins, so white or magenta, which have both full
    // red and full blue, get the cue A picture.
    if (fill.getRed() == 0xff)
        return Artwork::cueAPanOver;
    if (fill.getBlue() == 0xff)
        return Artwork::cueBPanOver;
    if (fill.getRed() == 0xb4 && fill.getGreen() == 0x81 && fill.getBlue() == 0xd0)
        return Artwork::mainPanOver;
    return std::nullopt;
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

//==============================================================================
void VyxLookAndFeel::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height, float, float,
                                      float, juce::Slider& slider)
{
    // The position handed in may come from a different range mapping; the strip follows the value.
    const double p = slider.valueToProportionOfLength(slider.getValue());
    const bool over = slider.isMouseOver(false);
    // JUCE draws images with the opacity of the current brush, so an opaque colour is set before
    // the first picture.
    g.setColour(juce::Colours::black);

    // Only the exact sizes 120 x 120 and 60 x 60 are painted; a rotary slider of another size
    // stays blank. The pictures are stacked from the bottom up: hover, scale, knob frame, shadow.
    if (width == 120 && height == 120)
    {
        if (over)
            drawOpaque(g, getArtwork(Artwork::volumeKnobOver), x + 7, y + 7, 105, 105);
        drawOpaque(g, getArtwork(Artwork::volumeKnobScale), x + 7, y + 7, 105, 105);
        drawFrame(g, getArtwork(Artwork::volumeKnobSprite), p, x + 17, y + 17, 85);
        drawOpaque(g, getArtwork(Artwork::volumeKnobShadow), x, y, 120, 120);
    }
    else if (width == 60 && height == 60)
    {
        if (over)
            if (const auto hover = panHoverArtwork(slider.findColour(juce::Slider::rotarySliderFillColourId)))
                drawOpaque(g, getArtwork(*hover), x + 5, y + 5, 50, 50);
        drawOpaque(g, getArtwork(Artwork::panScale), x, y, 60, 60);

        // The knob sits in the middle of the 60 px scale, at half the strip's width trimmed to
        // an even size.
        const auto& strip = getArtwork(Artwork::panKnobSprite);
        // For a strip 90 px wide, quarter is 22.5: left is 30 - 22.5 + 1 = 8.5, cut to 8, and the
        // size is 2 * 22 = 44, which leaves 8 px on either side of the knob within the 60.
        const double quarter = strip.getWidth() / 4.0;
        const int left = (int)(x + 30.0 - quarter + 1.0), top = (int)(y + 30.0 - quarter + 1.0);
        drawFrame(g, strip, p, left, top, 2 * (int)quarter);
        drawOpaque(g, getArtwork(Artwork::panDropShadow), x, y, 60, 60);
    }
}

void VyxLookAndFeel::drawLinearSlider(juce::Graphics& g, int x, int, int, int, float, float, float,
                                      juce::Slider::SliderStyle style, juce::Slider& slider)
{
    if (style != juce::Slider::LinearVertical)
        return;

    const int sliderHeight = slider.getHeight();
    const bool over = slider.isMouseOver(false);
    const juce::Image* cap = nullptr;

    if (sliderHeight == cueFaderHeight)
    {
        // The constructor's default thumb colour is yellow, whose red is 0xff, so a cue fader
        // without a colour of its own shows the cue A cap. A colour with neither full red nor full
        // blue leaves cap null, and nothing is drawn.
        const auto thumb = slider.findColour(juce::Slider::thumbColourId);
        if (thumb.getRed() == 0xff)
            cap = &getArtwork(over ? Artwork::cueAFaderOver : Artwork::cueAFaderNormal);
        else if (thumb.getBlue() == 0xff)
            cap = &getArtwork(over ? Artwork::cueBFaderOver : Artwork::cueBFaderNormal);
    }
    else
    {
        cap = &getArtwork(over ? Artwork::mainFaderOver : Artwork::mainFaderNormal);
    }

    if (cap == nullptr)
        return;

    // The cap picture is drawn at twice the size it shows at.
    const int capWidth = cap->getWidth() / 2, capHeight = cap->getHeight() / 2;
    const double p = clampedProportion(slider.valueToProportionOfLength(slider.getValue()));
    // The top edge runs backwards because y grows downwards. In a 96 px fader with a cap shown 30
    // px high, travel is 66, so p = 0 puts the top at 66, p = 0.5 at 33 and p = 1 at 0.
    const int travel = sliderHeight - capHeight;
    const int top = travel - (int)(p * travel);
    g.setColour(juce::Colours::black);
    drawOpaque(g, *cap, x, top, capWidth, capHeight);
}

juce::Slider::SliderLayout VyxLookAndFeel::getSliderLayout(juce::Slider& slider)
{
    return {slider.getLocalBounds(), slider.getLocalBounds()};
}

int VyxLookAndFeel::getSliderThumbRadius(juce::Slider& slider)
{
    const auto& cap = getArtwork(slider.getHeight() == cueFaderHeight ? Artwork::cueAFaderNormal
                                                                      : Artwork::mainFaderNormal);
    // Half the cap's height as shown, which is itself half the picture's: a 60 px picture shows 30
    // px high and gives a radius of 15.
    return cap.getHeight() / 4;
}

//==============================================================================
void VyxLookAndFeel::drawComboBox(juce::Graphics& g, int, int, bool isButtonDown, int, int, int, int,
                                  juce::ComboBox& box)
{
    // An open popup keeps the pressed picture even after the button is released, and pressed wins
    // over hover.
    const auto body = isButtonDown || box.isPopupActive() ? Artwork::comboDown
                      : box.isMouseOver(true)             ? Artwork::comboOver
                                                          : Artwork::comboNormal;
    g.setColour(juce::Colours::black);
    // The body has a fixed size whatever the box measures, so a combo box in this style has to be
    // 224 x 24 to be filled exactly.
    drawOpaque(g, getArtwork(body), 0, 0, 224, 24);
}

void VyxLookAndFeel::positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    // The text starts 17 px in and runs to the right edge, with 1 px free above and below: a 224 x
    // 24 box gets a label 207 x 22.
    label.setBounds(17, 1, box.getWidth() - 17, box.getHeight() - 2);
    label.setFont(getComboBoxFont(box));
    // Clicks on the text open the popup like clicks anywhere else on the body.
    label.setInterceptsMouseClicks(false, false);
}

juce::Font VyxLookAndFeel::getComboBoxFont(juce::ComboBox&)
{
    return juce::Font(9.0f, juce::Font::plain);
}

juce::Font VyxLookAndFeel::getPopupMenuFont()
{
    return juce::Font(12.0f, juce::Font::plain);
}

juce::Font VyxLookAndFeel::getMenuBarFont(juce::MenuBarComponent&, int, const juce::String&)
{
    return getPopupMenuFont();
}

//==============================================================================
void VyxLookAndFeel::drawScrollbar(juce::Graphics& g, juce::ScrollBar& scrollbar, int x, int y, int width,
                                   int height, bool isScrollbarVertical, int thumbStartPosition,
                                   int thumbSize, bool, bool)
{
    SharedWidgetDrawing::drawScrollbar(g, scrollbar, *this, x, y, width, height, isScrollbarVertical,
                                       thumbStartPosition, thumbSize);
}

//==============================================================================
juce::Typeface::Ptr VyxLookAndFeel::getTypefaceForFont(const juce::Font& font)
{
    // Only the marker face is asked for by name; every other text is drawn in the one face.
    return font.getTypefaceName().contains("delarge") ? ClassicTypefaces::getDelarge()
                                                      : ClassicTypefaces::getZurich();
}

void VyxLookAndFeel::drawProgressBar(juce::Graphics& g, juce::ProgressBar&, int width, int height,
                                     double progress, const juce::String& textToShow)
{
    // No background: the bar sits on the dialogue's picture.
    if (progress >= 0.0)
    {
        // The fill is inset by 2 px on each side, so a 200 px bar at 0.25 has full = 196 and
        // filled = 49. The jmax keeps the upper limit from falling below the lower one on a bar
        // narrower than 4 px.
        const double full = width - 4;
        const double filled = juce::jlimit(0.0, juce::jmax(0.0, full), juce::jmin(progress, 1.0) * full);
        g.setColour(juce::Colour::fromRGB(164, 104, 197));
        g.fillRoundedRectangle(2.0f, 2.0f, (float)filled, (float)(height - 4), 5.0f);
    }

    // Text is drawn for negative progress too, when the fill is left out.
    if (textToShow.isNotEmpty())
    {
        g.setColour(juce::Colours::white);
        g.setFont(juce::Font((float)height * 0.4f));
        g.drawText(textToShow, 0, 0, width, height, juce::Justification::centred, false);
    }
}
