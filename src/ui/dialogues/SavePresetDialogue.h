#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/dialogues/SavePresetDialogueComponent.h"

class ProductDefinition;
class QuorvelInterface;
class WindowContent;

/** The classic style's save-preset dialogue: runs a fresh SavePresetDialogueComponent in a modal
    window and saves the device settings as a named preset or into a chosen file. Lives for one
    modal run. Message thread only. */
class SavePresetDialogue : public SavePresetDialogueComponent::Listener
{
public:
    SavePresetDialogue(QuorvelInterface* quorvelInterface, WindowContent* windowContent,
                       const ProductDefinition& product);
    /** Ends a window still showing the panel. */
    ~SavePresetDialogue() override;

    /** Runs the panel modally, centred on the component (the screen when null); returns 0 once the
        window has closed. */
    int showModalDialogue(juce::Component* componentToCentreAround);

    /** For an owner going while the dialogue is up: ends the modal run and lets go of the device
        and the content, so nothing the user asks from here on is saved. */
    void abandon();

    void saveFileClicked() override;
    void savePresetClicked() override;
    void cancelClicked() override;

    /** The panel of the current or last run; null before the first. */
    SavePresetDialogueComponent* getPanel() const { return panel.get(); }

    /** False for the names the user may not save under: blank ones, and the field's placeholder
        typed in. */
    static bool isAcceptableName(const juce::String& name);

private:
    void endDialogue(int result);
    void showMessage(const juce::String& title, const juce::String& text);

    std::unique_ptr<SavePresetDialogueComponent> panel;
    /** Both null once abandoned: they may be gone. */
    QuorvelInterface* quorvelInterface;
    WindowContent* windowContent;
    const ProductDefinition& productDefinition;
    bool abandoned = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SavePresetDialogue)
};
