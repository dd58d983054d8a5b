#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/InputChannelModel.h"
#include "model/MixerNode.h"
#include "ui/controls/ComponentMouseEvent.h"
#include "ui/controls/CustomScaledFader.h"
#include "ui/controls/IlluminatedButton.h"
#include "ui/controls/ModernPolarityButton.h"
#include "ui/controls/ModernSlider.h"
#include "ui/controls/ModifierKeyButton.h"

/** The controls a modern strip has once per input channel: +10 dB boost, polarity, pan and fader,
    bound to the channel and to its crosspoint in the stereo mix the console shows. Not a component:
    the strip holding it decides which controls to show and where. */
class ChannelBaseComponent : public MixerNode::Listener,
                             public InputChannelModel::Listener,
                             public juce::Slider::Listener,
                             public ComponentMouseEvent::Listener,
                             public ModifierKeyButton::Listener
{
public:
    explicit ChannelBaseComponent(InputChannelModel* model);
    ~ChannelBaseComponent() override;

    /** Re-binds fader and pan to the channel's node of that mix; a mix the channel lacks leaves
        the current binding. */
    void setMixMasterView(int mix);
    void setPanSliderUsesTicks(bool useTicks);

    InputChannelModel* getModel() const { return model; }
    MixerNode* getCurrentNode() const { return currentNode; }

    void parameterChanged(MixerNode*, MixerNodeNs::Parameters, const juce::var&) override;
    void parameterChanged(InputChannelModel*, InputChannelModel::Parameters, const juce::var&) override;
    using InputChannelModel::Listener::parameterChanged;
    void sliderDragStarted(juce::Slider*) override {}
    void sliderDragEnded(juce::Slider*) override {}
    void sliderValueChanged(juce::Slider*) override;
    void componentClicked(const juce::MouseEvent&) override;
    void buttonClicked(juce::Button*, const juce::ModifierKeys&) override;

    IlluminatedButton boostButton;
    ModernPolarityButton polarityButton;
    ModernSlider panKnob;
    CustomScaledFader fader;

private:
    InputChannelModel* const model;
    MixerNode* currentNode;
    ComponentMouseEvent mouseHook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelBaseComponent)
};
