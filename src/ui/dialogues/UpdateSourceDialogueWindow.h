#pragma once

#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/VyxTypes.h"
#include "ui/dialogues/UpdateSourceInterface.h"
#include "ui/dialogues/UpdateSourceListener.h"

/** The firmware source chooser: the newest release from the release index, or a local file. It
    runs its panel (classic for style 0, modern otherwise) modally and returns the path of the
    file to write, empty when cancelled or when nothing was obtained. The index is asked and the
    release downloaded on a worker; the panel stays live meanwhile, so Cancel always works. */
class UpdateSourceDialogueWindow : public UpdateSourceListener
{
public:
    UpdateSourceDialogueWindow(const juce::String& productName, const juce::String& componentName,
                               VyxTypes::GUI_STYLE guiStyle);
    /** Ends a window still showing the panel before the panel goes. */
    ~UpdateSourceDialogueWindow() override;

    /** The title the shell runs it under; the update window that follows has the same one. */
    static constexpr const char* windowTitle = "Update Firmware";

    /** Run when the user presses the next button, after the path has been taken. */
    std::function<void()> onUpdateClicked;

    /** Runs the chooser modally, centred on the component (the screen when null); the chosen
        path when the next button ended it, else "". */
    juce::String showModalDialogue(const juce::String& title, juce::Component* componentToCentreAround);

    void updateButtonClicked() override;
    void cancelButtonClicked() override;

    /** The panel, for tests and accessibility. */
    juce::Component* getPanel() const { return panel.get(); }

private:
    UpdateSourceInterface* panelInterface = nullptr;
    std::unique_ptr<juce::Component> panel;
    juce::String filePath;
    // A download that was still on its way when the run ended is not the user's choice any more.
    bool runEnded = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE(UpdateSourceDialogueWindow)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(UpdateSourceDialogueWindow)
};
