/*
 * Works from a snapshot of preset names, so labels, lookups and deletions agree on what each row
 * means until the next reload. Deleting presets leaves the snapshot as it was, so the caller has
 * to reload afterwards or the rows keep naming deleted presets.
 */
#include "ui/dialogues/PresetNameRows.h"

#include "model/SaveRestore.h"

PresetNameRows::PresetNameRows(const ProductDefinition& product) : productDefinition(product) {}

void PresetNameRows::reload()
{
    names.clearQuick();
    SaveRestore::listPresets(productDefinition, names);
}

juce::String PresetNameRows::getName(int row) const
{
    return juce::isPositiveAndBelow(row, names.size()) ? names.getReference(row) : juce::String();
}

juce::Label* PresetNameRows::labelForRow(int row, juce::Component* existing,
                                         const std::function<void(juce::Label&)>& setUpNewLabel) const
{
    if (!juce::isPositiveAndBelow(row, names.size()))
    {
        delete existing;
        return nullptr;
    }

    auto* label = dynamic_cast<juce::Label*>(existing);
    // The cast also gives null for a component of another type, so existing may still need
    // deleting here; deleting null does nothing.
    if (label == nullptr)
    {
        delete existing;
        label = new juce::Label({}, names.getReference(row));
        setUpNewLabel(*label);
    }
    else
    {
        label->setText(names.getReference(row), juce::dontSendNotification);
    }
    return label;
}

void PresetNameRows::deletePresets(const juce::SparseSet<int>& rows) const
{
    juce::StringArray doomed;
    for (int i = 0; i < rows.size(); ++i)
        if (juce::isPositiveAndBelow(rows[i], names.size()))
            doomed.add(names.getReference(rows[i]));

    for (const auto& name : doomed)
        SaveRestore::deletePreset(name, productDefinition);
}
