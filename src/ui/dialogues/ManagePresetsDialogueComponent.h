#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/dialogues/PresetsListBox.h"
#include "utility/ListenerArray.h"

class ProductDefinition;

/** A plain panel (300 x 400) listing the product's presets, with a button that deletes the
    selected ones and a Done button for its listeners. */
class ManagePresetsDialogueComponent : public juce::Component, public juce::Button::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void done() = 0;
    };

    explicit ManagePresetsDialogueComponent(const ProductDefinition& product);
    ~ManagePresetsDialogueComponent() override;

    /** Null and listeners already present are ignored. */
    void addListener(Listener* listener);
    void removeListener(Listener* listener);

    PresetsListBox& getPresetList() { return presetList; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;

    static constexpr int panelWidth = 300;
    static constexpr int panelHeight = 400;

private:
    utility::ListenerArray<Listener> listeners;
    PresetsListBox presetList;
    juce::TextButton doneButton;
    juce::TextButton deleteButton;
    juce::Label titleLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ManagePresetsDialogueComponent)
};
