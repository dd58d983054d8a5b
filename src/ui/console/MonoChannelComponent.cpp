/*
 * Ties one input channel's model to the controls of its console strip. Typed names and solo and
 * mute clicks go to the model, and its reports come back through parameterChanged, which updates
 * name, buttons, meter and titles. The constructor registers with the model and then sets the
 * size, which runs the first layout; the fader and meter share a flex item that places them
 * through a callback. createAnalogueButtons is a separate step after construction, and it lays the
 * strip out again.
 */
#include "ui/console/MonoChannelComponent.h"

// The channel must not be null: its index, type and names are read while the members are
// initialised. The meter's callback holds the same pointer.
MonoChannelComponent::MonoChannelComponent(int initialMixView, bool inputControlsVisible,
                                           InputChannelModel* channel, bool soloAndMute)
    : ModernChannelStripComponent("Mono Channel Component " + juce::String(channel->getInputChannelIndex()),
                                  inputControlsVisible),
      showSoloAndMute(soloAndMute), model(channel), mixView(initialMixView),
      nameStrip("Scribble Strip", channel->getInputType()),
      colourStripe("Mono Channel Colour Indicator", initialMixView), controls(channel),
      meter(1, [channel] { channel->clearAllPeaks(); }, {channel->getAccessibilityMonoName()}),
      faderGroup([this] { layOutFaderGroup(); })
{
    updateTitles();

    nameStrip.getScribbleStrip().addListener(this);
    nameStrip.setText(model->getName());
    addAndMakeVisible(nameStrip);
    addAndMakeVisible(controls.panKnob);

    if (showSoloAndMute)
    {
        soloButton.setButtonText(TRANS("S"));
        muteButton.setButtonText(TRANS("M"));
        muteButton.setMuteModelAnnouncerWhenToggled(true, true);
        // The qualified call picks the listener list that also delivers modifier keys, which
        // buttonClicked needs for solo.
        soloButton.ModifierKeyButton::addListener(this);
        muteButton.ModifierKeyButton::addListener(this);
        addAndMakeVisible(soloButton);
        addAndMakeVisible(muteButton);
    }

    faderGroup.addAndMakeVisible(meter);
    faderGroup.addAndMakeVisible(controls.fader);
    auto& items = flexBox.flexBox.items;
    // The group goes in as the first item, with a minimum of 100 by 150 px; flex 1 lets it grow
    // into the spare length.
    items.insert(0, juce::FlexItem(static_cast<float>(stripWidth), 150.0f, faderGroup).withFlex(1.0f));
    addAndMakeVisible(faderGroup);

    model->addListener(this);
    // The mix equals mixView here, so the stripe is left as constructed and only the controls are
    // told.
    setMixNodeView(initialMixView);

    installLoopBackIndicator(*model);

    // This first size runs resized, so the fader group has to be in the flex box by now.
    setSize(stripWidth, stripHeight);
    showChannelInfo(false);
    // An opaque component has to fill its whole area in paint, as nothing behind it is drawn.
    setOpaque(true);
    addAndMakeVisible(colourStripe);
}

MonoChannelComponent::~MonoChannelComponent()
{
    model->removeListener(this);
    nameStrip.getScribbleStrip().removeListener(this);
}

// Polarity takes the right 50 px of the 100 px row and boost what is left: the other 50 px, or the
// full width when the channel has no polarity. The constructor's layout ran before this row had a
// size, hence the resized at the end.
void MonoChannelComponent::createAnalogueButtons()
{
    analogueButtonRow.setSize(stripWidth, analogueRowHeight);
    auto row = analogueButtonRow.getLocalBounds();
    if (model->canSetPolarity())
    {
        controls.polarityButton.setBounds(row.removeFromRight(stripWidth / 2));
        analogueButtonRow.addAndMakeVisible(controls.polarityButton);
    }
    if (model->canSetInputGainBoost())
    {
        controls.boostButton.setBounds(row);
        analogueButtonRow.addAndMakeVisible(controls.boostButton);
    }
    addAndMakeVisible(analogueButtonRow, 0);
    resized();
}

void MonoChannelComponent::setMixNodeView(int mix)
{
    // The stripe hears of real changes only, so the comparison must come before mixView is
    // overwritten.
    if (mix != mixView)
        colourStripe.setMixNodeView(mix, true);
    mixView = mix;
    controls.setMixMasterView(mix);
}

void MonoChannelComponent::showChannelInfo(bool show)
{
    nameStrip.showChannelInfo(show);
}

void MonoChannelComponent::setPanSliderUsesTicks(bool useTicks)
{
    controls.setPanSliderUsesTicks(useTicks);
}

void MonoChannelComponent::labelTextChanged(juce::Label* label)
{
    // Only the model is told here; the titles and the meter's channel name follow when NAME is
    // reported.
    if (label == &nameStrip.getScribbleStrip())
        model->setName(nameStrip.getText());
}

void MonoChannelComponent::buttonClicked(juce::Button* button, const juce::ModifierKeys& modifiers)
{
    // The buttons flip themselves on click; they show what the model took.
    if (button == &soloButton)
    {
        // The command key (Ctrl on Windows) is passed on as a second argument. If the model
        // refuses the solo, the line below puts the button back, without notifying listeners.
        model->setSolo(soloButton.getToggleState(), modifiers.isCommandDown());
        soloButton.setToggleState(model->getSolo(), juce::dontSendNotification);
    }
    else if (button == &muteButton)
    {
        model->setCut(muteButton.getToggleState());
        muteButton.setToggleState(model->getCut(), juce::dontSendNotification);
    }
}

void MonoChannelComponent::parameterChanged(InputChannelModel* channel,
                                            InputChannelModel::Parameters parameter, const juce::var& value)
{
    // Reports for any other channel are dropped.
    if (channel != model)
        return;
    switch (parameter)
    {
    case InputChannelModel::NAME:
        nameStrip.setText(value.toString());
        meter.setChannelName(0, model->getAccessibilityMonoName());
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

// Titles are what screen readers announce, so they have to be renewed with each name change. The
// solo and mute titles are set only on strips that show those buttons.
void MonoChannelComponent::updateTitles()
{
    const auto name = model->getAccessibilityMonoName();
    controls.panKnob.setTitle(name + " pan");
    controls.fader.setTitle(name + " fader");
    controls.polarityButton.setTitle(name + " polarity");
    controls.boostButton.setTitle(name + " +10dB boost");
    if (showSoloAndMute)
    {
        soloButton.setTitle(name + " solo");
        muteButton.setTitle(name + " mute");
    }
}

// At a width of 100 the fader takes x 38 to 100. For the meter m is 45, n is 33 and the inset 3,
// which gives x 9 and a width of 30, so the two share one pixel column. On a tiny group the inset
// shrinks to n, and the meter's width never goes below 0.
void MonoChannelComponent::layOutFaderGroup()
{
    const auto area = faderGroup.getLocalBounds();
    const int w = area.getWidth();
    controls.fader.setBounds(area.withLeft(area.getRight() - static_cast<int>(0.62 * w)));

    const int m = static_cast<int>(0.45 * w);
    const int n = static_cast<int>(0.75 * m);
    const int inset = juce::jmin(n, 3);
    meter.setBounds(area.getX() + (m - n) / 2 + inset, area.getY(), n - inset, area.getHeight());
}

void MonoChannelComponent::paint(juce::Graphics& g)
{
    paintStripBackground(g, nameAreaHeight);
}

// Works from the top down: each step takes its rows off the area and the next one gets the rest.
void MonoChannelComponent::resized()
{
    const int w = getWidth();
    auto area = layOutNameRows(colourStripe, nameStrip, analogueButtonRow);

    const int heightBeforePan = area.getHeight();
    const auto panArea = area.removeFromTop(panAreaHeight);
    // A strip 100 px wide with at least that height left gives a 92 px square knob; below 8 px the
    // size stops at 0 instead of turning negative.
    const int knob = juce::jmax(0, juce::jmin(heightBeforePan, w) - 8);
    controls.panKnob.setBounds(juce::Rectangle<int>(knob, knob).withCentre(panArea.getCentre()));

    placeLoopBackIndicator(true);
    layOutBelowPan(area, soloButton, muteButton, showSoloAndMute);
}
