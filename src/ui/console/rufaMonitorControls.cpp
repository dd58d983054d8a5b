/*
 * Builds a monitor panel with two logos above two rows of buttons: speaker and headphone cut, then
 * talkback, polarity and mono. A click passes through buttonClicked to the setter of the model
 * that matches the button, and the model's reports come back through parameterChanged, which sets
 * the toggle state without notification. The model pointer may be null, in which case no listener
 * is registered and no setter is called. Either logo may be missing too, so each use of one is
 * guarded.
 */
#include "ui/console/rufaMonitorControls.h"

#include <ZelBinaryData.h>

#include "ui/console/MonitorSectionComponent.h"
#include "ui/lookandfeel/SharedWidgetDrawing.h"

namespace
{
// Icons in the unit square; the button scales them to its shorter side and strokes them.
const char* const speakerPath = "M0.22 0.4H0.34L0.5 0.26V0.74L0.34 0.6H0.22Z"
                                "M0.58 0.4A0.12 0.12 0 0 1 0.58 0.6"
                                "M0.64 0.32A0.22 0.22 0 0 1 0.64 0.68";
// Same speaker body as above, with two crossing strokes in place of the two arcs.
const char* const speakerCutPath = "M0.22 0.4H0.34L0.5 0.26V0.74L0.34 0.6H0.22Z"
                                   "M0.6 0.4L0.78 0.6M0.78 0.4L0.6 0.6";
const char* const headphonesPath = "M0.27 0.58V0.5A0.23 0.23 0 0 1 0.73 0.5V0.58"
                                   "M0.22 0.56H0.32V0.76H0.22Z M0.68 0.56H0.78V0.76H0.68Z";
// Repeats the headphones and adds one diagonal stroke across them.
const char* const headphonesCutPath = "M0.27 0.58V0.5A0.23 0.23 0 0 1 0.73 0.5V0.58"
                                      "M0.22 0.56H0.32V0.76H0.22Z M0.68 0.56H0.78V0.76H0.68Z"
                                      "M0.2 0.22L0.8 0.8";
constexpr float iconOutline = 1.5f;
// Height of both button rows; resized also subtracts it when it works out how much room the logos
// may take.
constexpr int rowHeight = 34;

// Returns null when no drawable could be made from the data. Mouse clicks are switched off so that
// a logo never takes them from the panel beneath.
std::unique_ptr<juce::Drawable> logoFrom(const void* data, int size)
{
    auto drawable = SharedWidgetDrawing::createEmbeddedDrawable(data, size);
    if (drawable != nullptr)
        drawable->setInterceptsMouseClicks(false, false);
    return drawable;
}
} // namespace

rufaMonitorControls::rufaMonitorControls(MonitorControllerModel* monitorModel)
    : model(monitorModel), talkbackButton("Talk Button", MonitorSectionComponent::findBackgroundColour(*this),
                                          juce::Button::ConnectedOnRight, true),
      polarityButton("Polarity Button"),
      monoButton("Mono Button", MonitorSectionComponent::findBackgroundColour(*this),
                 juce::Button::ConnectedOnLeft, true),
      speakerButton("Speaker Button", MonitorSectionComponent::findBackgroundColour(*this),
                    juce::Button::ConnectedOnRight, true),
      headphonesButton("Headphones Button", MonitorSectionComponent::findBackgroundColour(*this),
                       juce::Button::ConnectedOnLeft, true)
{
    talkbackButton.setButtonText(TRANS("TB"));
    monoButton.setButtonText(TRANS("MONO"));
    speakerButton.addShape(juce::Drawable::parseSVGPath(speakerPath), false);
    speakerButton.addActiveShape(juce::Drawable::parseSVGPath(speakerCutPath));
    headphonesButton.addShape(juce::Drawable::parseSVGPath(headphonesPath), false);
    headphonesButton.addActiveShape(juce::Drawable::parseSVGPath(headphonesCutPath));
    for (auto* icon : {&speakerButton, &headphonesButton})
    {
        // A text button shows its name unless told otherwise; these show only their icons.
        icon->setButtonText({});
        icon->setOutline(iconOutline);
    }

    // The braced list needs a single pointer type, hence the cast on the polarity button.
    for (auto* button : {&talkbackButton, static_cast<IlluminatedButton*>(&polarityButton), &monoButton,
                         &speakerButton, &headphonesButton})
    {
        addAndMakeVisible(*button);
        // The device's report lights the buttons, not the click.
        button->setClickingTogglesState(false);
        // The cast selects the listener interface whose buttonClicked also receives the modifier
        // keys.
        button->addListener(static_cast<ModifierKeyButton::Listener*>(this));
    }

    // The destructor removes this listener through the same pointer, so a non-null model must
    // outlive the panel.
    if (model != nullptr)
        model->addListener(this);

    // Titles are what assistive technology reads out; the two icon buttons have empty text and
    // would otherwise give it nothing useful.
    talkbackButton.setTitle("Talkback");
    monoButton.setTitle("Mono");
    speakerButton.setTitle("Speaker Cut");
    headphonesButton.setTitle("Headphones Cut");

    productLogo = logoFrom(ZelBinaryData::RufaLogo_svg, ZelBinaryData::RufaLogo_svgSize);
    makerLogo = logoFrom(ZelBinaryData::QuorvelLogoWhite_svg, ZelBinaryData::QuorvelLogoWhite_svgSize);
    for (auto* logo : {productLogo.get(), makerLogo.get()})
        if (logo != nullptr)
            addAndMakeVisible(*logo);
}

rufaMonitorControls::~rufaMonitorControls()
{
    if (model != nullptr)
        model->removeListener(this);
}

void rufaMonitorControls::buttonClicked(juce::Button* button, const juce::ModifierKeys&)
{
    auto* clicked = dynamic_cast<IlluminatedButton*>(button);
    if (clicked == nullptr)
        return;
    // The value to send is the opposite of the state now shown, so a lit button sends false.
    const bool on = !clicked->getToggleState();
    clicked->setToggleState(on, juce::dontSendNotification);
    if (model == nullptr)
        return;

    if (clicked == &talkbackButton)
        model->setTalkback(on);
    else if (clicked == &polarityButton)
        model->setPolarity(on);
    else if (clicked == &monoButton)
        model->setMono(on);
    else if (clicked == &speakerButton)
        model->setCut(on);
    else if (clicked == &headphonesButton)
        model->setHeadphoneCut(0, on);
}

void rufaMonitorControls::parameterChanged(MonitorControllerModel::Parameter parameter,
                                           const juce::var& value)
{
    using P = MonitorControllerModel::Parameter;
    // Parameters without a button here give null and are ignored, as are values that aren't
    // strictly boolean.
    IlluminatedButton* button = parameter == P::CUT             ? &speakerButton
                                : parameter == P::MONO          ? &monoButton
                                : parameter == P::POLARITY      ? &polarityButton
                                : parameter == P::TALKBACK      ? &talkbackButton
                                : parameter == P::HEADPHONE_CUT ? &headphonesButton
                                                                : nullptr;
    if (button != nullptr && value.isBool())
        button->setToggleState(static_cast<bool>(value), juce::dontSendNotification);
}

void rufaMonitorControls::resized()
{
    auto area = getLocalBounds().reduced(25, 0);
    const int width = area.getWidth();

    // Bottom row first, so a short panel squeezes the logos rather than the buttons.
    auto bottom = area.removeFromBottom(26 + rowHeight).removeFromTop(rowHeight);
    // With 320 pixels of width, each side button gets 103 and polarity the remaining 114, so
    // rounding never leaves a gap.
    const int side = static_cast<int>(width / 3.1);
    talkbackButton.setBounds(bottom.removeFromLeft(juce::jmin(side, bottom.getWidth())));
    polarityButton.setBounds(bottom.removeFromLeft(juce::jmin(width - 2 * side, bottom.getWidth())));
    monoButton.setBounds(bottom);

    area.removeFromTop(20);
    // Holds back 54 pixels for the gap and the cut row. With 160 left the logos get their full 75;
    // with 60 left they shrink to 6, and the cut row still has its 34.
    auto logos = area.removeFromTop(juce::jmin(75, juce::jmax(0, area.getHeight() - rowHeight - 20)));
    // A full 75 splits into 50 for the product logo, a gap of 8 and 17 for the maker logo.
    productLogoArea = logos.removeFromTop(logos.getHeight() * 2 / 3);
    logos.removeFromTop(juce::jmin(8, logos.getHeight() / 2));
    makerLogoArea = logos;
    if (productLogo != nullptr)
        productLogo->setTransformToFit(productLogoArea.toFloat(), juce::RectanglePlacement::centred);
    if (makerLogo != nullptr)
        makerLogo->setTransformToFit(makerLogoArea.toFloat(), juce::RectanglePlacement::centred);

    area.removeFromTop(juce::jmin(20, area.getHeight()));
    auto cuts = area.removeFromTop(rowHeight);
    // With an odd width the headphones button takes the extra pixel.
    speakerButton.setBounds(cuts.removeFromLeft(cuts.getWidth() / 2));
    headphonesButton.setBounds(cuts);
}
