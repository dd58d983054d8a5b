#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/ComponentFocusManager.h"
#include "ui/controls/IlluminatedButton.h"
#include "ui/dialogues/DialogueProgressBar.h"
#include "ui/dialogues/FirmwarePanelProgress.h"
#include "ui/dialogues/FirmwareUpdateComponentListener.h"
#include "ui/dialogues/FirmwareUpdateInterface.h"
#include "utility/ListenerArray.h"

/** The firmware panel of the modern and zel styles, 400 x 300: heading, divider, a bar, Cancel
    at the left and Update at the right, which OK replaces once the update has ended. It speaks
    its status texts until the update has completed. */
class ModernFirmwareUpdateComponent : public juce::Component,
                                      public FirmwareUpdateInterface,
                                      public ModifierKeyButton::Listener
{
public:
    static constexpr int panelWidth = 400;
    static constexpr int panelHeight = 300;

    ModernFirmwareUpdateComponent();
    ~ModernFirmwareUpdateComponent() override;

    void setUpdateButtonEnabled(bool shouldBeEnabled) override;
    void setCancelButtonEnabled(bool shouldBeEnabled) override;
    void setFailed() override;
    void setUpdating() override;
    void setProgress(double newProgress) override;
    void setComplete() override;
    void setProgressBarEnabled(bool shouldBeEnabled);
    /** Shows the text in the bar and speaks it, unless the update has completed. */
    void setProgressBarText(const juce::String& text);

    /** Null and listeners already present are ignored. */
    void addListener(FirmwareUpdateComponentListener* listener);
    void removeListener(FirmwareUpdateComponentListener* listener);

    void paint(juce::Graphics&) override;
    void resized() override;

    void buttonClicked(juce::Button*, const juce::ModifierKeys&) override;

private:
    bool completed = false;
    juce::Label headingLabel{"Heading Label"};
    juce::Rectangle<int> divider;
    utility::ListenerArray<FirmwareUpdateComponentListener> listeners;
    ComponentFocusManager focusManager{this};
    DialogueProgressBar progressBar;
    IlluminatedButton cancelButton{"Cancel Button", 0, true};
    IlluminatedButton updateButton{"Update Button", 0, true};
    IlluminatedButton okButton{"Ok Button", 0, true};
    juce::Label statusLabel{"Status Label"};
    FirmwarePanelProgress course{{progressBar, statusLabel, updateButton, cancelButton, okButton},
                                 [this](const juce::String& text)
                                 {
                                     setProgressBarText(text);
                                 }};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ModernFirmwareUpdateComponent)
};
