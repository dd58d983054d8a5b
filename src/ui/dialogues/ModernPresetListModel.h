#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/dialogues/presetUiInterface.h"

class LoadPresetComponent;
class PresetListComponent;
class ProductDefinition;

/** The load page's list model: the product's preset names as last listed, the rows built on
    them, and what the rows ask for (select, load, rename, delete).

    The preset folder is read once per list update; the count and every row read that listing. */
class ModernPresetListModel : public juce::ListBoxModel,
                              public juce::TextEditor::Listener,
                              public presetUiInterface
{
public:
    /** Appends the product's preset names to the array, sorted. */
    using PresetLister = std::function<void(const ProductDefinition&, juce::Array<juce::String>&)>;

    ModernPresetListModel(PresetListComponent* list, LoadPresetComponent* owner,
                          const ProductDefinition& product);
    ~ModernPresetListModel() override;

    /** Reads the preset folder again; the list calls it once per update. */
    void listPresets();
    const juce::Array<juce::String>& getPresetNames() const { return names; }

    int getNumRows() override;
    void paintListBoxItem(int rowNumber, juce::Graphics& g, int width, int height,
                          bool rowIsSelected) override;
    /** The row for that index named after the last listing (the existing one renamed, or a new
        one); null, with the existing one deleted, for an index beyond it. */
    juce::Component* refreshComponentForRow(int rowNumber, bool isRowSelected,
                                            juce::Component* existingComponentToUpdate) override;
    void selectedRowsChanged(int) override {}

    /** Loads the preset of that row; false when there is no such row. May delete the page. */
    bool loadPreset(int row);

    void selectPreset(PresetModel* row) override;
    void loadPreset(const juce::String& name) override;
    /** Tells the user when the preset is still there afterwards. */
    void deletePreset(const juce::String& name) override;
    RenameResult renamePreset(PresetModel* row, const juce::String& newName) override;

    /** Replaces how the preset folder is read, for every model made afterwards and those alive;
        null restores SaveRestore::listPresets. */
    static void setPresetListerForTesting(PresetLister lister);

private:
    PresetListComponent* list;
    LoadPresetComponent* owner;
    const ProductDefinition& product;
    juce::Array<juce::String> names;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ModernPresetListModel)
};
