/*
 * Lays out and drives one talkback strip, standing between an input channel model it must have and
 * a monitor controller that may be null. Clicks and name edits are written to the models; reports
 * come back through the two parameterChanged overloads, which refresh the name, meter, button and
 * icon. The current mix decides between two looks: mix 0 shows the microphone, any other mix the
 * pan knob and fader. Every change of mix therefore ends in a fresh layout. The fader and meter
 * live inside a group of their own, which is laid out separately from the rest of the strip.
 */
#include "ui/console/TalkbackChannelComponent.h"

#include "ZelBinaryData.h"
#include "ui/lookandfeel/CustomColourIds.h"
#include "ui/lookandfeel/SharedWidgetDrawing.h"

namespace
{
const juce::Colour microphoneOn(0xffffffff);
const juce::Colour microphoneOff(TalkbackChannelComponent::microphoneOffColour);
} // namespace

// The channel is dereferenced while the members are being built, so it must not be null. The
// meter's callback also keeps the pointer, so the model has to outlive the strip.
TalkbackChannelComponent::TalkbackChannelComponent(int initialMixView, bool inputControlsVisible,
                                                   InputChannelModel* channel,
                                                   MonitorControllerModel* monitorModel)
    : ModernChannelStripComponent("Talkback Channel Component", inputControlsVisible), model(channel),
      monitor(monitorModel), mixView(initialMixView), nameStrip("Scribble Strip", channel->getInputType()),
      colourStripe("Talkback Channel Colour Indicator", initialMixView), controls(channel),
      meter(1, [channel] { channel->clearAllPeaks(); }, {channel->getName() + " talkback"}),
      faderGroup([this] { layOutFaderGroup(); })
{
    setName("Talkback Channel");

    nameStrip.getScribbleStrip().addListener(this);
    nameStrip.setText(model->getName());

    talkbackCaption.setFont(juce::Font(10.0f, juce::Font::plain).withExtraKerningFactor(0.1f));
    talkbackCaption.setColour(juce::Label::textColourId, findColour(CustomColourIds::secondaryTextColourId));
    talkbackCaption.setJustificationType(juce::Justification::centredTop);
    addAndMakeVisible(talkbackCaption);

    talkbackButton.setButtonText(TRANS("TB"));
    updateTitles();
    // Qualified to reach the listener list whose callback also carries the modifier keys, the
    // interface this class implements.
    talkbackButton.ModifierKeyButton::addListener(this);

    if (model->canSetInputGainBoost())
        addAndMakeVisible(controls.boostButton);
    if (model->canSetPolarity())
        addAndMakeVisible(controls.polarityButton);
    addAndMakeVisible(controls.panKnob);

    // Both are children of the group, not of the strip, so layOutFaderGroup works in the group's
    // own coordinates.
    faderGroup.addAndMakeVisible(meter);
    faderGroup.addAndMakeVisible(controls.fader);
    // Width and 150 are minimum sizes; the flex of 1 lets the group take up spare height. Index 0
    // puts it ahead of any items already in the box.
    flexBox.flexBox.items.insert(
        0, juce::FlexItem(static_cast<float>(stripWidth), 150.0f, faderGroup).withFlex(1.0f));
    addAndMakeVisible(faderGroup);

    addAndMakeVisible(nameStrip);
    // A strip without a monitor controller has no talkback to switch: a hidden TB is never clicked.
    addChildComponent(talkbackButton);
    talkbackButton.setVisible(monitor != nullptr);
    addAndMakeVisible(colourStripe);

    microphoneIcon = SharedWidgetDrawing::createEmbeddedDrawable(ZelBinaryData::Microphone_svg,
                                                                 ZelBinaryData::Microphone_svgSize);
    if (microphoneIcon != nullptr)
    {
        // From here on the drawing holds the off colour in place of white, which is what
        // showTalkback looks for when it turns the icon on.
        microphoneIcon->replaceColour(microphoneOn, microphoneOff);
        microphoneIcon->setInterceptsMouseClicks(false, false);
        addAndMakeVisible(*microphoneIcon);
    }

    model->addListener(this);
    if (monitor != nullptr)
        monitor->addListener(this);

    installLoopBackIndicator(*model);

    setSize(stripWidth, stripHeight);
    showChannelInfo(false);
    // Opaque tells JUCE not to draw what lies behind, so paint must go on covering the whole
    // strip.
    setOpaque(true);
    // The mix equals the stored one, so the colour stripe is left alone; the call is needed to set
    // the first visibility of fader, pan knob and icon.
    setMixNodeView(initialMixView);
}

TalkbackChannelComponent::~TalkbackChannelComponent()
{
    if (monitor != nullptr)
        monitor->removeListener(this);
    model->removeListener(this);
    nameStrip.getScribbleStrip().removeListener(this);
}

void TalkbackChannelComponent::setMixNodeView(int mix)
{
    if (mix != mixView)
        colourStripe.setMixNodeView(mix, true);
    // Must be stored before isFaderShown is asked, as that reads mixView.
    mixView = mix;
    controls.setMixMasterView(mix);

    const bool faderShown = isFaderShown();
    controls.fader.setVisible(faderShown);
    controls.panKnob.setVisible(faderShown);
    if (microphoneIcon != nullptr)
        microphoneIcon->setVisible(!faderShown);
    // The strip's size has not changed, so JUCE would not call this by itself.
    resized();
}

void TalkbackChannelComponent::showChannelInfo(bool show)
{
    nameStrip.showChannelInfo(show);
}

void TalkbackChannelComponent::labelTextChanged(juce::Label* label)
{
    // Only the model is told here; the accessible titles follow in the NAME case of
    // parameterChanged.
    if (label == &nameStrip.getScribbleStrip())
        model->setName(nameStrip.getText());
}

void TalkbackChannelComponent::buttonClicked(juce::Button* button, const juce::ModifierKeys&)
{
    if (button != &talkbackButton || monitor == nullptr)
        return;
    // The button flips itself on click; it shows what the monitor controller took.
    monitor->setTalkback(talkbackButton.getToggleState());
    showTalkback(monitor->getTalkback());
}

void TalkbackChannelComponent::parameterChanged(InputChannelModel* channel,
                                                InputChannelModel::Parameters parameter,
                                                const juce::var& value)
{
    if (channel != model)
        return;
    switch (parameter)
    {
    case InputChannelModel::NAME:
        // The meter keeps the name it was built with.
        nameStrip.setText(model->getName());
        updateTitles();
        break;
    case InputChannelModel::METER:
        meter.setMeterValue(0, static_cast<float>(static_cast<double>(value)));
        break;
    case InputChannelModel::PEAK_STATUS:
        meter.setMeterPeak(0, static_cast<MixerModel::PeakStatus>(static_cast<int>(value)));
        break;
    case InputChannelModel::CUT:
    case InputChannelModel::SOLO:
    case InputChannelModel::POLARITY:
    case InputChannelModel::GAIN_BOOST:
    case InputChannelModel::MODE:
        // Polarity and boost go to the channel controls, the mode to the container.
        break;
    }
}

void TalkbackChannelComponent::parameterChanged(MonitorControllerModel::Parameter parameter,
                                                const juce::var& value)
{
    // A value of another type is ignored: an int 1 does not switch the button on.
    if (parameter == MonitorControllerModel::TALKBACK && value.isBool())
        showTalkback(static_cast<bool>(value));
}

// Serves both clicks and reports, so it may run twice with the same state; the second time
// replaceColour finds nothing left to replace.
void TalkbackChannelComponent::showTalkback(bool on)
{
    // Without a notification, so that mirroring the state does not count as another click.
    talkbackButton.setToggleState(on, juce::dontSendNotification);
    // The drawable repaints itself when a colour really changes.
    if (microphoneIcon != nullptr)
    {
        if (on)
            microphoneIcon->replaceColour(microphoneOff, microphoneOn);
        else
            microphoneIcon->replaceColour(microphoneOn, microphoneOff);
    }
}

void TalkbackChannelComponent::updateTitles()
{
    const auto name = model->getAccessibilityMonoName();
    talkbackButton.setTitle(name + " talkback");
    controls.panKnob.setTitle(name + " pan");
    controls.fader.setTitle(name + " fader");
}

// With group and strip both 100 wide, the fader spans 38 to 100. The meter area runs from 3 to 45,
// and the meter takes 31 of those 42, starting at 8. In mix 0 the area is 20 to 80 and the meter
// 45 wide.
void TalkbackChannelComponent::layOutFaderGroup()
{
    const auto area = faderGroup.getLocalBounds();
    const int w = area.getWidth();
    const int stripW = getWidth();
    controls.fader.setBounds(area.withLeft(area.getRight() - static_cast<int>(0.62 * w)));

    juce::Rectangle<int> meterArea;
    if (isFaderShown())
    {
        const int m = juce::jmin(w, static_cast<int>(0.45 * stripW));
        // Capped by m so that a very narrow group never gives a negative width.
        const int inset = juce::jmin(m, 3);
        meterArea = {area.getX() + inset, area.getY(), m - inset, area.getHeight()};
    }
    else
    {
        // Alone in the main mix, the meter stands wider in the middle of the strip.
        const int side = static_cast<int>(0.2 * stripW);
        meterArea = {area.getX() + side, area.getY(), juce::jmax(0, w - 2 * side), area.getHeight()};
    }
    const int meterWidth = static_cast<int>(0.75 * meterArea.getWidth());
    meter.setBounds(meterArea.withSizeKeepingCentre(meterWidth, meterArea.getHeight()));
}

void TalkbackChannelComponent::paint(juce::Graphics& g)
{
    paintStripBackground(g, nameAreaHeight);
}

void TalkbackChannelComponent::resized()
{
    const int w = getWidth();
    auto area = layOutNameRows(colourStripe, nameStrip);

    // The button band is kept whether or not the channel has the buttons.
    auto buttonBand = area.removeFromTop(analogueRowHeight);
    controls.polarityButton.setBounds(buttonBand.removeFromRight(w / 2));
    controls.boostButton.setBounds(buttonBand);

    // Taken before the pan area is cut off, because the knob is sized from all the height left,
    // not from that area alone.
    const int heightBeforePan = area.getHeight();
    const auto panArea = area.removeFromTop(panAreaHeight);
    if (microphoneIcon != nullptr)
        microphoneIcon->setTransformToFit(
            juce::Rectangle<int>(microphoneSide, microphoneSide).withCentre(panArea.getCentre()).toFloat(),
            juce::RectanglePlacement::centred);
    // A strip 100 wide with height to spare gives a knob of 92; below 8 the size stops at 0.
    const int knob = juce::jmax(0, juce::jmin(heightBeforePan, w) - 8);
    controls.panKnob.setBounds(juce::Rectangle<int>(knob, knob).withCentre(panArea.getCentre()));
    // Has to come before the caption is placed, which reads this position back.
    setStereoLinkButtonVerticalPosition(panArea.getBottom());

    area.removeFromTop(linkButtonBand);
    talkbackCaption.setBounds(0, getStereoLinkButtonVerticalPosition() + captionOffset, w, captionHeight);

    const auto band = area.removeFromTop(talkbackBand);
    // At width 100 this is 40 by 29, half the band's height.
    talkbackButton.setBounds(
        juce::Rectangle<int>(static_cast<int>(0.8 * w) / 2, talkbackBand / 2).withCentre(band.getCentre()));

    placeLoopBackIndicator(true);
    // The fader may have come or gone without the group changing size.
    layOutFaderGroup();
    // Comes last because area now holds only what the rows above have left.
    flexBox.layOut(area);
}
