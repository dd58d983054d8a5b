#pragma once

#include <map>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/InputChannelModel.h"
#include "model/MonitorControllerModel.h"
#include "ui/dialogues/ExternalTalkbackDialogueComponent.h"

class MixerModel;
class SystemModel;

/** A modal "TALKBACK SETUP" dialogue in the classic style: the talkback input, an input of the
    interface or external audio from the capture device picked in the panel. Exit keeps what was
    picked, Cancel puts back the input the dialogue opened with; both end the run with 1.

    The models are held by weak reference: a model that has gone reads as absent, and the
    dialogue then leaves it alone. Message thread only. */
class ExternalTalkbackDialogueWindow : public ExternalTalkbackDialogueComponent::Listener,
                                       public MonitorControllerModel::Listener,
                                       public InputChannelModel::Listener
{
public:
    ExternalTalkbackDialogueWindow(MixerModel* mixer, SystemModel* systemModel,
                                   MonitorControllerModel* monitor);
    /** Ends a running modal loop with 1 before the panel goes. */
    ~ExternalTalkbackDialogueWindow() override;

    /** Runs the dialogue modally, centred on the component (the screen when null), and returns
        the run's result; 0 at once without a monitor model. */
    int showModalDialogue(juce::Component* componentToCentreAround);
    void exitModalState(int result);
    void closeDialogue();

    /** Refills the panel's combo from the mixer's inputs; nothing while no panel is shown. */
    void updateChannels();
    /** Shows the model's talkback input; nothing while no panel is shown. */
    void updateGUI();

    /** The panel while the dialogue runs, else null. */
    ExternalTalkbackDialogueComponent* getPanel() const { return panel.get(); }

    void internalChannelSourceSelected(int channel) override;
    void okClicked() override;
    void cancelClicked() override;

    void parameterChanged(MonitorControllerModel::Parameter parameter, const juce::var& value) override;
    void parameterChanged(InputChannelModel* channel, InputChannelModel::Parameters parameter,
                          const juce::var& value) override;
    using InputChannelModel::Listener::parameterChanged;
    using MonitorControllerModel::Listener::parameterChanged;

private:
    bool carriesExternalAudio(int channel) const;

    std::unique_ptr<ExternalTalkbackDialogueComponent> panel;
    juce::WeakReference<MixerModel> mixer;
    juce::WeakReference<SystemModel> systemModel;
    juce::WeakReference<MonitorControllerModel> monitor;
    std::map<int, juce::WeakReference<InputChannelModel>> channels;
    int savedTalkbackInput = -1;

    JUCE_DECLARE_WEAK_REFERENCEABLE(ExternalTalkbackDialogueWindow)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ExternalTalkbackDialogueWindow)
};
