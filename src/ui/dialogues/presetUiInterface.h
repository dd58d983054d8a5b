#pragma once

#include <juce_core/juce_core.h>

class PresetModel;

/** What a row of the load page asks of the list it sits in. */
class presetUiInterface
{
public:
    virtual ~presetUiInterface() = default;

    virtual void selectPreset(PresetModel* row) = 0;
    /** May delete the row that asks, and the whole page. */
    virtual void loadPreset(const juce::String& name) = 0;
    /** May delete the row that asks. */
    virtual void deletePreset(const juce::String& name) = 0;
    /** False when the store refused the new name. May delete the row that asks. */
    virtual bool renamePreset(PresetModel* row, const juce::String& newName) = 0;
};
