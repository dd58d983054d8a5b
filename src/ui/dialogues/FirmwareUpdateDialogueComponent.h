/*
 * Joins three roles in one component: the picture and controls on screen, the
 * FirmwareUpdateInterface through which the dialogue drives them, and the listener for the panel's
 * own buttons. Calls from the dialogue come in through the interface setters, and the state
 * changes among them go on to course. Clicks go the other way, through tellListeners to the
 * registered listeners.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/CancelButton.h"
#include "ui/controls/OkButton.h"
#include "ui/controls/UpdateButton.h"
#include "ui/dialogues/DialogueProgressBar.h"
#include "ui/dialogues/FirmwarePanelProgress.h"
#include "ui/dialogues/FirmwareUpdateComponentListener.h"
#include "ui/dialogues/FirmwareUpdateInterface.h"
#include "utility/ListenerArray.h"

/** The classic firmware panel, 400 x 300 on the firmware picture: a bar, Cancel, and Update,
    which OK replaces once the update has ended. */
class FirmwareUpdateDialogueComponent : public juce::Component,
                                        public FirmwareUpdateInterface,
                                        public ModifierKeyButton::Listener,
                                        public juce::Button::Listener
{
public:
    static constexpr int panelWidth = 400;
    static constexpr int panelHeight = 300;

    FirmwareUpdateDialogueComponent();
    ~FirmwareUpdateDialogueComponent() override;

    void setUpdateButtonEnabled(bool shouldBeEnabled) override;
    void setCancelButtonEnabled(bool shouldBeEnabled) override;
    void setFailed() override;
    void setUpdating() override;
    void setProgress(double newProgress) override;
    void setComplete() override;
    /* Not part of FirmwareUpdateInterface, so it can't be reached through the interface pointer
       the dialogue holds. */
    void setProgressBarEnabled(bool shouldBeEnabled);

    /** Null and listeners already present are ignored. */
    void addListener(FirmwareUpdateComponentListener* listener);
    void removeListener(FirmwareUpdateComponentListener* listener);

    void paint(juce::Graphics&) override;
    void resized() override;

    void buttonClicked(juce::Button*) override;
    void buttonClicked(juce::Button*, const juce::ModifierKeys&) override;

private:
    /* Takes the callback as a member pointer so that each button shares the same guarded walk over
       the listeners. */
    void tellListeners(void (FirmwareUpdateComponentListener::*callback)());

    utility::ListenerArray<FirmwareUpdateComponentListener> listeners;
    DialogueProgressBar progressBar;
    CancelButton cancelButton{"Cancel Button"};
    UpdateButton updateButton{"Update Button"};
    OkButton okButton{"Ok Button"};
    juce::Image background;
    juce::Label statusLabel{"Status Label"};
    /* Has to stay below the controls: members are built in declaration order, and its initialiser
       takes five of them. The lambda keeps this panel's address to set the bar's text, so it would
       point at the wrong panel if the object could be copied. */
    FirmwarePanelProgress course{{progressBar, statusLabel, updateButton, cancelButton, okButton},
                                 [this](const juce::String& text)
                                 {
                                     progressBar.setText(text);
                                 }};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FirmwareUpdateDialogueComponent)
};
