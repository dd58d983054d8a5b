#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class LoadPresetComponent;
class ModernPresetListModel;
class PresetModel;

/** The column of preset rows on the load page, one row per preset, with at most one selected.
    Its rows are kept between updates and given new names, so an update only builds or deletes
    the rows by which the count changed. */
class PresetListComponent : public juce::Component
{
public:
    static constexpr int rowHeight = 24;

    PresetListComponent(const juce::String& componentName, LoadPresetComponent* owner);
    ~PresetListComponent() override;

    void setModel(ModernPresetListModel* newModel);
    /** Lists the presets once and brings the rows in line with them. May delete any row. */
    void updateContent();
    void selectRow(int row);
    void deselectAllRows();
    int getSelectedRow() const { return selectedRow; }
    int getRowHeight() const { return rowHeight; }
    int getNumRows() const { return rows.size(); }
    PresetModel* getComponentForRowNumber(int row) const;
    int getRowNumberOfComponent(juce::Component* component) const;

    void paint(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void focusGained(FocusChangeType cause) override;
    void resized() override;

private:
    void setLoadButtonTitle(const juce::String& name);

    ModernPresetListModel* model = nullptr;
    int selectedRow = -1;
    int lastRowCount = -1;
    juce::OwnedArray<PresetModel> rows;
    LoadPresetComponent* owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetListComponent)
};
