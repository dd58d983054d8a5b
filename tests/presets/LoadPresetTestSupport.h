#pragma once

// Preset files for the load page, written straight into a product's preset folder the way the
// store writes them, so a test or benchmark can lay out hundreds without a device.

#include <juce_core/juce_core.h>

#include "model/SaveRestore.h"
#include "products/ProductDefinition.h"

namespace loadpagetest
{

/** One file per name ("preset<index>.xml"), each holding the product's preset under that name. */
inline void writePresetFiles(const ProductDefinition& product, const juce::StringArray& names)
{
    const juce::File folder(SaveRestore::getPresetPath(product));
    folder.createDirectory();
    for (int index = 0; index < names.size(); ++index)
    {
        juce::XmlElement presets("presets");
        auto* preset = presets.createNewChildElement("preset");
        preset->setAttribute("company", SaveRestore::company);
        preset->setAttribute("product", product.getName().toLowerCase());
        preset->setAttribute("schema-version", SaveRestore::schemaVersion);
        preset->setAttribute("software-version", SaveRestore::softwareVersion);
        preset->setAttribute("name", names[index]);
        preset->createNewChildElement("device");
        presets.writeTo(folder.getChildFile("preset" + juce::String(index) + ".xml"));
    }
}

/** The names of the presets in the product's folder, as the store lists them. */
inline juce::StringArray storedNames(const ProductDefinition& product)
{
    juce::Array<juce::String> names;
    SaveRestore::listPresets(product, names);
    return juce::StringArray(names);
}

/** "preset 0000", "preset 0001", …: names that sort in the order they were made. */
inline juce::StringArray numberedNames(int count)
{
    juce::StringArray names;
    for (int index = 0; index < count; ++index)
        names.add("preset " + juce::String(index).paddedLeft('0', 4));
    return names;
}

} // namespace loadpagetest
