#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/ComponentMouseEvent.h"
#include "ui/dialogues/PresetNameRows.h"

class LoadPresetDialogueComponent;
class ProductDefinition;

/** The rows of the classic load panel's list: one label per preset, picked, renamed and loaded
    with the mouse. The names come from a listing of the product's presets taken once per refresh,
    never from a row's label, since rows scrolled out of view have none. */
class PresetListModel : public juce::ListBoxModel,
                        public juce::Label::Listener,
                        public ComponentMouseEvent::Listener,
                        public juce::TextEditor::Listener
{
public:
    PresetListModel(juce::ListBox& listBox, LoadPresetDialogueComponent& panel,
                    const ProductDefinition& product);
    ~PresetListModel() override;

    /** Lists the product's presets afresh and brings the list box up to date. */
    void refresh();
    /** The preset shown in the row as of the last refresh; empty for a row outside the list. */
    juce::String getPresetName(int row) const;
    const juce::Array<juce::String>& getPresetNames() const { return rows.getNames(); }

    /** Tells the panel's listeners to load the row's preset, then refreshes. */
    void loadPreset(int row);
    /** Deletes the row's preset, refreshes and deselects every row. */
    void deletePreset(int row);
    /** Deletes the presets of the rows as they are listed now, refreshes and deselects every row. */
    void deletePresets(const juce::SparseSet<int>& rowsToDelete);

    int getNumRows() override;
    juce::Component* refreshComponentForRow(int row, bool selected, juce::Component* existing) override;
    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override;

    /** A mouse release on a row's label: selection, rename or load. */
    void componentClicked(const juce::MouseEvent& event) override;
    /** A rename typed into a row's label. */
    void labelTextChanged(juce::Label* label) override;

private:
    int getRowOfLabel(const juce::Label& label) const;

    juce::ListBox& listBox;
    LoadPresetDialogueComponent& panel;
    const ProductDefinition& productDefinition;
    ComponentMouseEvent mouseHook;
    PresetNameRows rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetListModel)
};
