/*
 * Shows one input's preamp controls and keeps them in step with the device. User actions are sent
 * to the input control model, and the button states, the knob value and the visibility of the
 * controls are set from that model's reports, filtered to this block's channel. A capability
 * report decides which controls are visible and then lays them out again, since the phantom
 * button's place depends on the instrument button. The channel model supplies the index at
 * construction and the name used in the accessible titles. When the input control model is absent
 * or does not cover the channel, the pointer to it stays null and the block has no child controls.
 */
#include "ui/console/InputControlComponent.h"

#include "app/ShellHost.h"

// The channel model must not be null, as the initialisers already read it. The channel member is
// declared before the knob and so is set before the knob's name is built from it: index 0 gives
// "Mic 1 Gain slider".
InputControlComponent::InputControlComponent(InputChannelModel* channelToShow)
    : juce::Component("InputControlComponent " + juce::String(channelToShow->getInputChannelIndex())),
      channel(static_cast<int>(channelToShow->getInputChannelIndex())),
      gainKnob("Mic " + juce::String(channel + 1) + " Gain slider", ModernSlider::levelStyle),
      channelModel(channelToShow)
{
    channelModel->addListener(this);

    // The unit may serve fewer inputs than the mixer has; the others get an empty block.
    if (auto* model = channelModel->getInputControlModel();
        model != nullptr && channel < model->getInputCount())
        inputControl = model;

    if (inputControl != nullptr)
    {
        phantomButton.setButtonText("48V");
        // A click must not flip the button by itself: its toggle state stands for what the device
        // last reported, and the click handler derives its request from that.
        phantomButton.setClickingTogglesState(false);
        phantomButton.setMuteModelAnnouncerWhenToggled(true, true);
        phantomButton.onClickWithModifiers = [this](const juce::ModifierKeys&)
        {
            // Requests the opposite of the state shown: 0 while the button is lit, 1 while it is
            // not.
            inputControl->setParameter(InputControlModel::PHANTOM_POWER, static_cast<std::int8_t>(channel),
                                       phantomButton.getToggleState() ? 0 : 1);
        };
        // Added hidden, like the other controls, until a capability report shows it.
        addChildComponent(phantomButton);

        instrumentButton.setButtonText("INST");
        instrumentButton.setClickingTogglesState(false);
        instrumentButton.onClickWithModifiers = [this](const juce::ModifierKeys&)
        {
            inputControl->setInputBitState(static_cast<std::uint8_t>(channel),
                                           InputControlModel::INSTRUMENT_INPUT,
                                           instrumentButton.getToggleState() ? 0 : 1);
        };
        addChildComponent(instrumentButton);

        gainKnob.setRange(InputControlModel::minimumGainDB, InputControlModel::maximumGainDB, 1.0);
        gainKnob.setSkewFactor(1.0);
        gainKnob.setColour(juce::Slider::backgroundColourId, juce::Colour(0xff757575));
        gainKnob.onValueChange = [this]
        {
            // The device echoes the new gain; that echo is no news to the user who turned the knob.
            quorvel::ShellHost::haltModelAnnouncements();
            // The model takes gain in steps of 1/256 dB, so a knob at 30 dB sends 7680.
            inputControl->setParameter(InputControlModel::GAIN, static_cast<std::int8_t>(channel),
                                       static_cast<int>(gainKnob.getValue()) * gainUnitsPerDB);
        };
        addChildComponent(gainKnob);

        gainCaption.setJustificationType(juce::Justification::centred);
        gainCaption.setFont(juce::Font(10.0f, juce::Font::bold));
        gainCaption.setAccessible(false);
        addChildComponent(gainCaption);

        updateTitles();
        // Registered after the controls have their ranges, handlers and titles, so a report finds
        // them ready.
        inputControl->addListener(this);
    }

    setSize(blockWidth, blockHeight);
}

// Both models are still called here, so they have to outlive this component. The channel model was
// registered with even for an empty block, the input control model only when it serves the
// channel.
InputControlComponent::~InputControlComponent()
{
    if (inputControl != nullptr)
        inputControl->removeListener(this);
    channelModel->removeListener(this);
}

void InputControlComponent::parameterChanged(InputControlModel* model,
                                             InputControlModel::InputControlParameter parameter,
                                             int reportedChannel, const juce::var& value)
{
    // The model reports for its other inputs as well; those belong to other blocks.
    if (model != inputControl || reportedChannel != channel)
        return;

    switch (parameter)
    {
    case InputControlModel::PHANTOM_POWER:
        phantomButton.setToggleState(static_cast<bool>(value), juce::dontSendNotification);
        break;
    case InputControlModel::GAIN:
        // A reported 2560 puts the knob at 10 dB. Without dontSendNotification the change would
        // run onValueChange and send the device's own report back to it.
        gainKnob.setValue(static_cast<double>(value) / gainUnitsPerDB, juce::dontSendNotification);
        break;
    case InputControlModel::INPUT_BIT_STATE:
        // The value packs several states into one integer, and INSTRUMENT_INPUT is a bit position,
        // so it has to be shifted into a mask before the test.
        instrumentButton.setToggleState(
            (static_cast<int>(value) & (1 << InputControlModel::INSTRUMENT_INPUT)) != 0,
            juce::dontSendNotification);
        break;
    case InputControlModel::CAPABILITIES:
        showCapabilities(static_cast<int>(value));
        break;
    case InputControlModel::MUTE:
    case InputControlModel::LINK:
    case InputControlModel::SOUNDCHECK_STATE:
    case InputControlModel::INPUT_NAME:
    case InputControlModel::METER_LEVEL:
        // No mute, link or Trimora controls here.
        break;
    }
}

void InputControlComponent::parameterChanged(InputChannelModel* model,
                                             InputChannelModel::Parameters parameter, const juce::var&)
{
    // An empty block shows no controls, so a new name matters only when there is an input control
    // model.
    if (model == channelModel && parameter == InputChannelModel::NAME && inputControl != nullptr)
        updateTitles();
}

void InputControlComponent::updateTitles()
{
    const auto name = channelModel->getAccessibilityStereoName();
    phantomButton.setTitle(name + " phantom power");
    gainKnob.setTitle(name + " gain");
    instrumentButton.setTitle(name + " instrument select");
}

// Unlike INSTRUMENT_INPUT above, the capability constants are used as masks directly.
void InputControlComponent::showCapabilities(int bits)
{
    const auto show = [](juce::Component& control, bool shown)
    {
        control.setVisible(shown);
        control.setAccessible(shown);
    };
    show(gainKnob, (bits & InputControlModel::GAIN_ADJUSTABLE) != 0);
    show(phantomButton, (bits & InputControlModel::PHANTOM_POWER_AVAILABLE) != 0);
    show(instrumentButton, (bits & InputControlModel::INSTRUMENT_INPUT_AVAILABLE) != 0);
    // The caption names the knob and goes with it; screen readers have the knob's title.
    gainCaption.setVisible(gainKnob.isVisible());
    // Changing a child's visibility does not trigger a layout, so it is run by hand; otherwise the
    // phantom button would keep the place meant for the previous set of controls.
    resized();
}

void InputControlComponent::resized()
{
    if (inputControl == nullptr)
        return;

    const int w = getWidth();
    const int h = getHeight();
    // At the standard 100 by 70, this leaves 92 by 62, split into two columns 46 wide.
    const auto inner = getLocalBounds().reduced(margin);
    auto rightColumn = inner;
    const auto leftColumn = rightColumn.removeFromLeft(static_cast<int>(0.5 * inner.getWidth()));

    gainCaption.setBounds(
        rightColumn.withTop(rightColumn.getBottom() - juce::jmin(inner.getHeight(), captionHeight)));
    // Leaves 52 at the standard size. It turns negative in a block too low for the margins and the
    // caption, hence the clamps to 0 below.
    const int controlHeight = inner.getHeight() - captionHeight;

    if (instrumentButton.isVisible())
    {
        // With both buttons shown, they stack in the left half of the whole block, margins
        // ignored. Taking h - h / 2 gives the top cell the spare pixel of an odd height; at 100 by
        // 70 both buttons are 35 square.
        const juce::Rectangle<int> topLeft(0, 0, w / 2, h - h / 2);
        const juce::Rectangle<int> bottomLeft(0, h - h / 2, w / 2, h / 2);
        const int instrumentSide = juce::jmin(w / 2, h / 2);
        const int phantomSide = juce::jmin(w / 2, h - h / 2);
        instrumentButton.setBounds(bottomLeft.withSizeKeepingCentre(instrumentSide, instrumentSide));
        phantomButton.setBounds(topLeft.withSizeKeepingCentre(phantomSide, phantomSide));
    }
    else
    {
        // Alone, the phantom button is centred beside the knob, above the caption's level: 46
        // square at the standard size.
        const auto above = leftColumn.withHeight(juce::jmax(0, controlHeight));
        const int side = juce::jmax(0, juce::jmin(leftColumn.getWidth(), controlHeight));
        phantomButton.setBounds(above.withSizeKeepingCentre(side, side));
    }

    const auto knobArea = rightColumn.withHeight(juce::jmax(0, controlHeight));
    // The overhang is added after the clamp, so the square is 46 + 14 = 60 at the standard size
    // and extends 7 pixels past the column on either side.
    const int knobSide = juce::jmax(0, juce::jmin(rightColumn.getWidth(), controlHeight)) + knobOverhang;
    gainKnob.setBounds(knobArea.withSizeKeepingCentre(knobSide, knobSide));
}
