/*
 * Keeps four controls and two models in step for one input channel. User actions arrive through
 * the slider, button and mouse callbacks and are written to the channel or to the current mixer
 * node; model changes come back through the two parameterChanged() overloads, which set the
 * controls silently so that nothing is written back. Pan and fader follow whichever node is
 * current, while polarity and boost belong to the channel and stay bound when the mix changes.
 */
#include "ui/console/ChannelBaseComponent.h"

#include "ui/controls/FaderScales.h"

namespace
{
// The mouse hook also hears a control's child components, so the component hit may be the control
// itself or something nested in it.
bool isWithin(const juce::Component& control, const juce::Component* hit)
{
    return hit != nullptr && (hit == &control || control.isParentOf(hit));
}
} // namespace

// The channel must not be null, though its node for mix 0 may be. The controls are declared before
// the model member and so are built first, which is why their initialisers read the parameter
// instead.
ChannelBaseComponent::ChannelBaseComponent(InputChannelModel* channel)
    : boostButton("Gain Button",
                  juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight |
                      juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom,
                  true),
      polarityButton(channel->getChannelDefinition().name + " Polarity Button"),
      panKnob(channel->getChannelDefinition().name + " Pan Slider", ModernSlider::panStyle),
      fader(channel->getChannelDefinition().name + " Channel Fader"), model(channel),
      currentNode(channel->getMixerNode(0))
{
    // An interval of 0 leaves the fader continuous, without steps.
    fader.setRange(MixerNode::minimumVolumeDB, MixerNode::maximumVolumeDB, 0.0);
    fader.setSliderStyle(juce::Slider::LinearVertical);
    fader.setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    fader.setScale(FaderScales::longFaderScale);
    // A press on the track does not make the level jump; the fader moves by the distance dragged.
    fader.setSliderSnapsToMousePosition(false);

    fader.addListener(this);
    panKnob.addListener(this);
    panKnob.addMouseListener(&mouseHook, true);
    fader.addMouseListener(&mouseHook, true);

    const auto name = model->getAccessibilityMonoName();
    boostButton.setTitle(name + " +10dB boost");
    panKnob.setTitle(name + " pan");
    fader.setTitle(name + " fader");
    polarityButton.setTitle(name + " polarity");

    if (currentNode != nullptr)
        currentNode->addListener(this);
    model->addListener(this);
    mouseHook.addListener(this);

    // Without the control a button stays inert: it neither writes nor flips.
    if (model->canSetPolarity())
    {
        // The qualified call picks the listener list whose callback also carries the modifier
        // keys.
        polarityButton.ModifierKeyButton::addListener(this);
        polarityButton.setAccessible(true);
    }
    else
    {
        polarityButton.setClickingTogglesState(false);
    }

    if (model->canSetInputGainBoost())
    {
        boostButton.setButtonText("10\ndB");
        boostButton.ModifierKeyButton::addListener(this);
    }
    else
    {
        // A button's text starts as its name.
        boostButton.setButtonText({});
        boostButton.setClickingTogglesState(false);
    }
}

// The models must outlive this object. The hook is declared after the knob and fader and so is
// destroyed before them; it has to leave their listener lists first.
ChannelBaseComponent::~ChannelBaseComponent()
{
    mouseHook.removeListener(this);
    panKnob.removeMouseListener(&mouseHook);
    fader.removeMouseListener(&mouseHook);
    panKnob.removeListener(this);
    fader.removeListener(this);
    if (currentNode != nullptr)
        currentNode->removeListener(this);
    model->removeListener(this);
}

void ChannelBaseComponent::setMixMasterView(int mix)
{
    auto* node = model->getMixerNode(mix);
    // A mix the channel lacks has no node; keep showing the one we have.
    if (node == nullptr || node == currentNode)
        return;
    if (currentNode != nullptr)
        currentNode->removeListener(this);
    // The node is switched before registering because parameterChanged() drops reports from a node
    // that is not the current one. Removing the old registration first keeps this object on one
    // node at a time, the one the destructor releases.
    currentNode = node;
    currentNode->addListener(this);
}

void ChannelBaseComponent::setPanSliderUsesTicks(bool useTicks)
{
    auto& properties = panKnob.getProperties();
    // A missing property differs from a stored false: the first call stores the value and repaints
    // even when it is false.
    if (properties.contains("ticks") && static_cast<bool>(properties["ticks"]) == useTicks)
        return;
    properties.set("ticks", useTicks);
    panKnob.repaint();
}

void ChannelBaseComponent::parameterChanged(MixerNode* node, MixerNodeNs::Parameters parameter,
                                            const juce::var& value)
{
    if (node != currentNode)
        return;
    if (parameter == MixerNodeNs::Volume)
        fader.setValue(static_cast<double>(value), juce::dontSendNotification);
    else if (parameter == MixerNodeNs::Pan)
        panKnob.setValue(static_cast<double>(value), juce::dontSendNotification);
}

void ChannelBaseComponent::parameterChanged(InputChannelModel* channel,
                                            InputChannelModel::Parameters parameter, const juce::var& value)
{
    if (channel != model)
        return;
    if (parameter == InputChannelModel::POLARITY)
        polarityButton.setToggleState(static_cast<bool>(value), juce::dontSendNotification);
    else if (parameter == InputChannelModel::GAIN_BOOST)
        boostButton.setToggleState(static_cast<bool>(value), juce::dontSendNotification);
}

void ChannelBaseComponent::sliderValueChanged(juce::Slider* slider)
{
    // With no node the sliders still move on screen, but nothing is written.
    if (currentNode == nullptr)
        return;
    if (slider == &fader)
        currentNode->setVolumeDB(fader.getValue());
    else if (slider == &panKnob)
        currentNode->setPan(panKnob.getValue());
}

void ChannelBaseComponent::componentClicked(const juce::MouseEvent& event)
{
    // An Alt-click resets the control under the mouse, pan to 0.5 and fader to 0 dB. The value
    // goes to the node, and the control follows when the node reports the change.
    if (currentNode == nullptr || !event.mods.isAltDown())
        return;
    if (isWithin(panKnob, event.eventComponent))
        currentNode->setPan(0.5);
    else if (isWithin(fader, event.eventComponent))
        currentNode->setVolumeDB(0.0);
}

void ChannelBaseComponent::buttonClicked(juce::Button* button, const juce::ModifierKeys&)
{
    // The buttons flip themselves on click; they must show what the device took, not the click.
    if (button == &polarityButton)
    {
        // If a click turns the button on but the model still reads back false, the next line turns
        // it off again, without a notification.
        model->setPolarity(polarityButton.getToggleState());
        polarityButton.setToggleState(model->getPolarity(), juce::dontSendNotification);
    }
    else if (button == &boostButton)
    {
        model->setInputGainBoost(boostButton.getToggleState());
        boostButton.setToggleState(model->getInputGainBoost(), juce::dontSendNotification);
    }
}
