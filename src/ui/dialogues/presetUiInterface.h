#pragma once

#include <juce_core/juce_core.h>

class PresetModel;

/** What a row of the load page asks of the list it sits in. */
class presetUiInterface
{
public:
    /** What became of a new name: taken, or refused because the preset folder could not be
        written. */
    enum class RenameResult
    {
        renamed,
        nameTaken,
        notWritten
    };

    virtual ~presetUiInterface() = default;

    virtual void selectPreset(PresetModel* row) = 0;
    /** May delete the row that asks, and the whole page. */
    virtual void loadPreset(const juce::String& name) = 0;
    /** May delete the row that asks. */
    virtual void deletePreset(const juce::String& name) = 0;
    /** May delete the row that asks. */
    virtual RenameResult renamePreset(PresetModel* row, const juce::String& newName) = 0;
};
