/*
 * Feeds the preset list from a stored listing of names and carries out what its rows ask for.
 * Loading is handed to the owning page, while deleting and renaming go to SaveRestore and are
 * followed by a list update, which reads the folder again. The fresh names then show whether a
 * change took effect, so that update has to come before the checks. The page is told of a deletion
 * or a rename only once it has succeeded.
 */
#include "ui/dialogues/ModernPresetListModel.h"

#include "model/SaveRestore.h"
#include "ui/dialogues/LoadPresetComponent.h"
#include "ui/dialogues/PresetListComponent.h"
#include "ui/dialogues/PresetModel.h"
#include "ui/dialogues/PresetNameEntry.h"

namespace
{
ModernPresetListModel::PresetLister& listerForTesting()
{
    static ModernPresetListModel::PresetLister lister;
    return lister;
}
} // namespace

ModernPresetListModel::ModernPresetListModel(PresetListComponent* presetList, LoadPresetComponent* page,
                                             const ProductDefinition& productDefinition)
    : list(presetList), owner(page), product(productDefinition)
{
}

ModernPresetListModel::~ModernPresetListModel() = default;

void ModernPresetListModel::setPresetListerForTesting(PresetLister lister)
{
    listerForTesting() = std::move(lister);
}

void ModernPresetListModel::listPresets()
{
    // The lister appends, so old names must go first or each update would repeat them;
    // clearQuick() keeps the storage for the refill.
    names.clearQuick();
    if (const auto& lister = listerForTesting())
        lister(product, names);
    else
        SaveRestore::listPresets(product, names);
}

int ModernPresetListModel::getNumRows()
{
    return names.size();
}

void ModernPresetListModel::paintListBoxItem(int, juce::Graphics&, int, int, bool)
{
    // A row is its label and its X, which draw themselves.
}

juce::Component* ModernPresetListModel::refreshComponentForRow(int rowNumber, bool isRowSelected,
                                                               juce::Component* existingComponentToUpdate)
{
    // JUCE passes ownership of the existing component to this method, which must either return it
    // or delete it. The cast gives null both for no component and for one of another type.
    auto* row = dynamic_cast<PresetModel*>(existingComponentToUpdate);

    // Indexes beyond the listing do occur: with three names, row 3 gets no component.
    if (!juce::isPositiveAndBelow(rowNumber, names.size()))
    {
        delete existingComponentToUpdate;
        return nullptr;
    }

    const auto& name = names.getReference(rowNumber);
    if (row != nullptr)
        row->setPresetName(name);
    else
    {
        // Deleting null does nothing, so this covers a first-time row as well.
        delete existingComponentToUpdate;
        row = new PresetModel(name, this);
    }

    // Needed for reused rows too, since a recycled one may still carry the selection state of its
    // former index.
    row->setSelected(isRowSelected);
    return row;
}

void ModernPresetListModel::selectPreset(PresetModel* row)
{
    if (row == nullptr)
        return;

    // The old row is cleared before the new one is marked, so clicking the selected row again
    // leaves it described as selected. It also has to precede selectRow(), after which the
    // previous selection can no longer be asked for.
    if (auto* previous = list->getComponentForRowNumber(list->getSelectedRow()))
        previous->getNameLabel().setDescription({});
    row->getNameLabel().setDescription("selected");
    list->selectRow(list->getRowNumberOfComponent(row));
}

void ModernPresetListModel::loadPreset(const juce::String& name)
{
    owner->handOutPreset(name);
}

bool ModernPresetListModel::loadPreset(int row)
{
    auto* component = list->getComponentForRowNumber(row);
    if (component == nullptr)
        return false;

    // The page may be deleted during this call, so nothing of this model is touched afterwards.
    owner->handOutPreset(component->getNameLabel().getText());
    return true;
}

void ModernPresetListModel::deletePreset(const juce::String& name)
{
    const auto deleted = name; // the caller's string lives in a row that the update may replace
    SaveRestore::deletePreset(deleted, product);
    list->updateContent();
    // Still listed: the folder refused the change (one already gone needs no word).
    if (names.contains(deleted))
        PresetNameEntry::showWarning(PresetNameEntry::deleteFailedTitle,
                                     PresetNameEntry::folderNotWrittenText, list);
    else
        owner->tellDeleted(deleted);
}

presetUiInterface::RenameResult ModernPresetListModel::renamePreset(PresetModel* row,
                                                                    const juce::String& newName)
{
    bool renamed = false;
    juce::String oldName;

    // A row without a parent has left the list and has no index to look up; it counts as not
    // renamed.
    if (row != nullptr && row->getParentComponent() != nullptr)
    {
        // The name the row was listed under, not what its label shows after the edit.
        oldName = names[list->getRowNumberOfComponent(row)];
        // The old name is a copy, so it survives the new listing below and can still be passed to
        // the page.
        renamed = SaveRestore::renamePreset(oldName, newName, product);
        if (renamed)
            list->deselectAllRows();
    }

    // Runs after a failure too, which puts the listed name back on a row whose label shows the
    // rejected edit.
    list->updateContent();
    // The store cuts a long name before it looks for it or writes it.
    const auto stored = newName.substring(0, SaveRestore::maximumPresetFileNameLength);
    if (renamed)
    {
        owner->tellRenamed(oldName, stored);
        return RenameResult::renamed;
    }
    // The fresh listing explains the failure: renaming A to B while B is listed gives nameTaken,
    // and if B is absent the change could not be written.
    return names.contains(stored) ? RenameResult::nameTaken : RenameResult::notWritten;
}
