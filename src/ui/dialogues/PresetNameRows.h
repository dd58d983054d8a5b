#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

class ProductDefinition;

/** The names behind the rows of a classic preset list, listed once per reload, and the labels that
    show them. A row's name comes from here, never from its label: rows scrolled out of view have
    none. */
class PresetNameRows
{
public:
    /** Empty until the first reload. */
    explicit PresetNameRows(const ProductDefinition& product);

    /** Lists the product's presets afresh, sorted. */
    void reload();

    int size() const { return names.size(); }
    /** The name as of the last reload; empty for a row outside the list. */
    juce::String getName(int row) const;
    const juce::Array<juce::String>& getNames() const { return names; }

    /** The row's label showing its name: the existing one when it is a label, else a new one that
        setUpNewLabel prepares. A row outside the list gets none, and the existing one is deleted. */
    juce::Label* labelForRow(int row, juce::Component* existing,
                             const std::function<void(juce::Label&)>& setUpNewLabel) const;

    /** Deletes the presets of the rows; every name is taken before the first deletion, so one
        deletion cannot shift which others go. Rows outside the list are passed over. */
    void deletePresets(const juce::SparseSet<int>& rows) const;

private:
    const ProductDefinition& productDefinition;
    juce::Array<juce::String> names;
};
