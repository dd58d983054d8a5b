#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/dialogues/PresetNameRows.h"

class ProductDefinition;

/** A plain list of the product's presets that is its own model: rows are picked with the list's
    own mouse handling, several at once. The names are listed once per refresh. */
class PresetsListBox : public juce::ListBox, public juce::ListBoxModel
{
public:
    explicit PresetsListBox(const ProductDefinition& product);
    ~PresetsListBox() override;

    /** Lists the product's presets afresh and brings the rows up to date. */
    void refresh();
    /** The preset shown in the row as of the last refresh; empty for a row outside the list. */
    juce::String getPresetName(int row) const;
    const juce::Array<juce::String>& getPresetNames() const { return rows.getNames(); }
    /** Deletes the presets of the selected rows as the list shows them, then lists afresh with
        nothing selected. */
    void deleteSelectedPresets();

    void paint(juce::Graphics& g) override;

    int getNumRows() override;
    juce::Component* refreshComponentForRow(int row, bool selected, juce::Component* existing) override;
    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override;

private:
    PresetNameRows rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetsListBox)
};
