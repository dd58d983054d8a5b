#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/dialogues/LoadPresetDialogueComponent.h"

class ProductDefinition;
class QuorvelInterface;
class SaveRestore;
class Serializable;

/** The classic style's load-preset dialogue: runs a fresh LoadPresetDialogueComponent in a modal
    window and applies what the user picks. Lives for one modal run. Message thread only. */
class ManagePresetsDialogueWindow : public LoadPresetDialogueComponent::Listener
{
public:
    ManagePresetsDialogueWindow(QuorvelInterface* quorvelInterface, Serializable* serializable,
                                const ProductDefinition& product);
    /** Ends a window still showing the panel. */
    ~ManagePresetsDialogueWindow() override;

    /** Runs the panel modally, centred on the component (the screen when null); returns an empty
        string once the window has closed. */
    juce::String showModalDialogue(juce::Component* componentToCentreAround);

    /** For an owner going while the dialogue is up: ends the modal run and lets go of the store,
        so nothing the user asks from here on is loaded. */
    void abandon();

    void done() override;
    void loadFile(const juce::File& file) override;
    void loadPreset(const juce::String& name) override;

    /** The panel of the current or last run; null before the first. */
    LoadPresetDialogueComponent* getPanel() const { return panel.get(); }

private:
    void endDialogue();
    void reportLoadFailure();

    std::unique_ptr<LoadPresetDialogueComponent> panel;
    /** Null once abandoned: the device and the content it writes through may be gone. */
    std::unique_ptr<SaveRestore> saveRestore;
    const ProductDefinition& productDefinition;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ManagePresetsDialogueWindow)
};
