/*
 * Shows two input channels as one strip. The left channel speaks for the pair: its name, solo and
 * mute states are the ones displayed, while edits of these are written to both channels. Changes
 * come back from the models through parameterChanged, where the right channel feeds only its half
 * of the meter. The pan knobs and the optional polarity and boost buttons stay separate for each
 * side. createAnalogueButtons is a separate step after construction, for strips that need that
 * row.
 */
#include "ui/console/StereoChannelComponent.h"

StereoChannelComponent::StereoChannelComponent(int initialMixView, bool inputControlsVisible,
                                               InputChannelModel* left, InputChannelModel* right,
                                               bool soloAndMute)
    : ModernChannelStripComponent("Stereo Channel Component", inputControlsVisible),
      showSoloAndMute(soloAndMute), mixView(initialMixView), leftChannel(left), rightChannel(right),
      nameStrip("Scribble Strip", left->getInputType()),
      colourStripe("Stereo Channel Colour Indicator", initialMixView), leftControls(left),
      rightControls(right), meter(2, [left] { left->clearAllPeaks(); },
                                  {left->getAccessibilityStereoName(), right->getAccessibilityStereoName()}),
      faderGroup([this] { layOutFaderGroup(); })
{
    nameStrip.getScribbleStrip().addListener(this);
    nameStrip.setText(leftChannel->getName());

    addAndMakeVisible(leftControls.panKnob);
    addAndMakeVisible(rightControls.panKnob);
    // Only the right side's fader is put on show; the left side's is not added to the strip.
    // updateTitles therefore names this one after the pair.
    faderGroup.addAndMakeVisible(rightControls.fader);
    faderGroup.addAndMakeVisible(meter);
    auto& items = flexBox.flexBox.items;
    // Goes in at index 0, ahead of the items already in the flex box. The group gets at least 200
    // by 150 pixels, and the flex of 1 lets it grow into spare room.
    items.insert(0, juce::FlexItem(static_cast<float>(stripWidth), 150.0f, faderGroup).withFlex(1.0f));
    addAndMakeVisible(faderGroup);

    if (showSoloAndMute)
    {
        // Qualified to register for the callback that carries the modifier keys: buttonClicked
        // needs them to tell an exclusive solo from a plain one.
        soloButton.ModifierKeyButton::addListener(this);
        soloButton.setButtonText(TRANS("SOLO"));
        muteButton.ModifierKeyButton::addListener(this);
        muteButton.setButtonText(TRANS("MUTE"));
        muteButton.setMuteModelAnnouncerWhenToggled(true, true);
        addAndMakeVisible(soloButton);
        addAndMakeVisible(muteButton);
    }

    addAndMakeVisible(nameStrip);
    addAndMakeVisible(colourStripe);

    // The same parameterChanged serves both channels and tells them apart by pointer.
    leftChannel->addListener(this);
    rightChannel->addListener(this);
    updateTitles();
    setMixNodeView(initialMixView);

    installLoopBackIndicator(*leftChannel);

    setSize(stripWidth, stripHeight);
    showChannelInfo(false);
    setOpaque(true);
}

// The strip does not own the channels. Both must still exist here, and without these calls they
// would go on reporting to a destroyed strip.
StereoChannelComponent::~StereoChannelComponent()
{
    leftChannel->removeListener(this);
    rightChannel->removeListener(this);
    nameStrip.getScribbleStrip().removeListener(this);
}

// The constructor does not call this, so until someone does, the button row is not a child of the
// strip. The row has four slots of 50 pixels, starting at 0, 50, 100 and 150.
void StereoChannelComponent::createAnalogueButtons()
{
    analogueButtonRow.setSize(stripWidth, analogueRowHeight);
    const auto slot = [](int index)
    {
        return juce::Rectangle<int>(index * slotWidth, 0, slotWidth, analogueRowHeight);
    };

    // The left side packs from the left edge: without a boost its polarity button takes the edge.
    if (leftChannel->canSetInputGainBoost())
    {
        leftControls.boostButton.setBounds(slot(0));
        analogueButtonRow.addAndMakeVisible(leftControls.boostButton);
        leftControls.polarityButton.setBounds(slot(1));
    }
    else
    {
        leftControls.polarityButton.setBounds(slot(0));
        leftControls.boostButton.setBounds(slot(1));
    }
    // The right side does not pack as the left does: polarity keeps the slot at 150, and without a
    // boost the one at 100 stays empty.
    rightControls.polarityButton.setBounds(slot(3));
    rightControls.boostButton.setBounds(slot(2));

    // Every button has bounds by now, but only those whose channel supports the function are added
    // to the row and so become visible.
    if (rightChannel->canSetInputGainBoost())
        analogueButtonRow.addAndMakeVisible(rightControls.boostButton);
    if (leftChannel->canSetPolarity())
        analogueButtonRow.addAndMakeVisible(leftControls.polarityButton);
    if (rightChannel->canSetPolarity())
        analogueButtonRow.addAndMakeVisible(rightControls.polarityButton);

    // Position 0 is the back of the child order, so the row lies behind the strip's other
    // children.
    addAndMakeVisible(analogueButtonRow, 0);
    // The strip's own size has not changed, so no resize would follow by itself to give the new
    // row its place.
    resized();
}

void StereoChannelComponent::setMixNodeView(int mix)
{
    // During construction mix equals mixView, so the stripe, already built with that mix, is left
    // alone while both sides' controls still get their first one.
    if (mix != mixView)
        colourStripe.setMixNodeView(mix, true);
    mixView = mix;
    leftControls.setMixMasterView(mix);
    rightControls.setMixMasterView(mix);
}

void StereoChannelComponent::showChannelInfo(bool show)
{
    nameStrip.showChannelInfo(show);
}

void StereoChannelComponent::setPanSliderUsesTicks(bool useTicks)
{
    leftControls.setPanSliderUsesTicks(useTicks);
    rightControls.setPanSliderUsesTicks(useTicks);
}

void StereoChannelComponent::labelTextChanged(juce::Label* label)
{
    if (label != &nameStrip.getScribbleStrip())
        return;
    // One edit names both channels, which keeps the pair under a single name.
    const auto name = nameStrip.getText();
    leftChannel->setName(name);
    rightChannel->setName(name);
}

void StereoChannelComponent::buttonClicked(juce::Button* button, const juce::ModifierKeys& modifiers)
{
    // The buttons flip themselves on click; they show what the left channel took.
    if (button == &soloButton)
    {
        const bool solo = soloButton.getToggleState();
        // Only the left side clears the others, so an exclusive solo keeps the pair soloed.
        leftChannel->setSolo(solo, modifiers.isCommandDown());
        rightChannel->setSolo(solo, false);
        // No notification is sent, so correcting the light does not go out as another click.
        soloButton.setToggleState(leftChannel->getSolo(), juce::dontSendNotification);
    }
    else if (button == &muteButton)
    {
        const bool cut = muteButton.getToggleState();
        leftChannel->setCut(cut);
        rightChannel->setCut(cut);
        muteButton.setToggleState(leftChannel->getCut(), juce::dontSendNotification);
    }
}

void StereoChannelComponent::parameterChanged(InputChannelModel* channel,
                                              InputChannelModel::Parameters parameter, const juce::var& value)
{
    // The pair's buttons and name follow the left channel, so from the right one only meter values
    // and peaks are taken, for meter slot 1. Anything else, such as a SOLO or CUT report, ends at
    // the return below.
    if (channel == rightChannel)
    {
        if (parameter == InputChannelModel::METER)
            meter.setMeterValue(1, static_cast<float>(static_cast<double>(value)));
        else if (parameter == InputChannelModel::PEAK_STATUS)
            meter.setMeterPeak(1, static_cast<MixerModel::PeakStatus>(static_cast<int>(value)));
        return;
    }
    if (channel != leftChannel)
        return;

    switch (parameter)
    {
    case InputChannelModel::NAME:
        nameStrip.setText(value.toString());
        meter.setChannelName(0, leftChannel->getAccessibilityStereoName());
        meter.setChannelName(1, rightChannel->getAccessibilityStereoName());
        updateTitles();
        break;
    case InputChannelModel::CUT:
        muteButton.setToggleState(static_cast<bool>(value), juce::dontSendNotification);
        break;
    case InputChannelModel::SOLO:
        soloButton.setToggleState(static_cast<bool>(value), juce::dontSendNotification);
        break;
    case InputChannelModel::METER:
        meter.setMeterValue(0, static_cast<float>(static_cast<double>(value)));
        break;
    case InputChannelModel::PEAK_STATUS:
        meter.setMeterPeak(0, static_cast<MixerModel::PeakStatus>(static_cast<int>(value)));
        break;
    case InputChannelModel::POLARITY:
    case InputChannelModel::GAIN_BOOST:
    case InputChannelModel::MODE:
        // The channel controls and the container follow these.
        break;
    }
}

// Controls that act on one side get that side's stereo name; the fader, solo and mute act on the
// pair and get the left channel's accessibility name.
void StereoChannelComponent::updateTitles()
{
    const auto leftName = leftChannel->getAccessibilityStereoName();
    const auto rightName = rightChannel->getAccessibilityStereoName();
    const auto pairName = leftChannel->getAccessibilityName();
    leftControls.panKnob.setTitle(leftName + " pan");
    rightControls.panKnob.setTitle(rightName + " pan");
    rightControls.fader.setTitle(pairName + " fader");
    leftControls.polarityButton.setTitle(leftName + " polarity");
    rightControls.polarityButton.setTitle(rightName + " polarity");
    leftControls.boostButton.setTitle(leftName + " +10dB boost");
    rightControls.boostButton.setTitle(rightName + " +10dB boost");
    if (showSoloAndMute)
    {
        soloButton.setTitle(pairName + " solo");
        muteButton.setTitle(pairName + " mute");
    }
}

// The fader takes the right half; the meter is centred in the left half after a 12 pixel margin.
// At a width of 200 the fader gets 100, 88 remain beside the margin, and 65 percent of that, cut
// to a whole number, makes the meter 57 wide, starting at 27. The jmin keeps the margin from
// exceeding a very narrow group.
void StereoChannelComponent::layOutFaderGroup()
{
    auto area = faderGroup.getLocalBounds();
    const int w = area.getWidth();
    rightControls.fader.setBounds(area.removeFromRight(w / 2));
    area.removeFromLeft(juce::jmin(12, area.getWidth()));
    const int meterWidth = static_cast<int>(0.65 * area.getWidth());
    meter.setBounds(area.withSizeKeepingCentre(meterWidth, area.getHeight()));
}

void StereoChannelComponent::paint(juce::Graphics& g)
{
    paintStripBackground(g, nameAreaHeight);
}

void StereoChannelComponent::resized()
{
    const int w = getWidth();
    auto area = layOutNameRows(colourStripe, nameStrip, analogueButtonRow);

    // Each knob gets a cell of width k, one at the left edge and one at the right, and is 8 pixels
    // smaller than its cell. With a width of 200 and ample height, k is 100 and the knobs are 92.
    // With only 60 pixels of height, k is 60, the knobs shrink to 52 and the cells move apart to
    // the two edges. The height is read before the pan area is cut off.
    const int k = juce::jmin(w / 2, area.getHeight());
    const auto panArea = area.removeFromTop(panAreaHeight);
    const int knob = juce::jmax(0, k - 8);
    const auto leftPart = panArea.withWidth(k);
    const auto rightPart = panArea.withLeft(panArea.getRight() - juce::jmin(w - k, k));
    leftControls.panKnob.setBounds(juce::Rectangle<int>(knob, knob).withCentre(leftPart.getCentre()));
    rightControls.panKnob.setBounds(juce::Rectangle<int>(knob, knob).withCentre(rightPart.getCentre()));

    placeLoopBackIndicator(false);
    // The area passed on no longer includes the pan area, which removeFromTop took out above, so
    // this call has to come after it.
    layOutBelowPan(area, soloButton, muteButton, showSoloAndMute);
}
