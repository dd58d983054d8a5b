/*
 * Connects a list box to the product's presets and turns mouse releases on the row labels into
 * selection, renaming or loading. Names are looked up by row number in rows, so each change to the
 * presets is followed by refresh(), which reloads the names before the list box asks for them.
 * Loading goes through the panel, whose listeners may close the dialogue and this model with it.
 */
#include "ui/dialogues/PresetListModel.h"

#include "model/SaveRestore.h"
#include "ui/dialogues/LoadPresetDialogueComponent.h"
#include "ui/dialogues/PresetNameEntry.h"

PresetListModel::PresetListModel(juce::ListBox& listBoxToUse, LoadPresetDialogueComponent& panelToUse,
                                 const ProductDefinition& product)
    : listBox(listBoxToUse), panel(panelToUse), productDefinition(product), rows(product)
{
    mouseHook.addListener(this);
    listBox.setMultipleSelectionEnabled(true);
    listBox.setColour(juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    listBox.setColour(juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
    listBox.setColour(juce::ListBox::textColourId, juce::Colours::white);
    listBox.setModel(this);
    refresh();
}

PresetListModel::~PresetListModel()
{
    mouseHook.removeListener(this);
}

void PresetListModel::refresh()
{
    // Must come first: updateContent() calls back into getNumRows() and refreshComponentForRow(),
    // which read this listing.
    rows.reload();
    listBox.updateContent();
    listBox.repaint();
}

juce::String PresetListModel::getPresetName(int row) const
{
    return rows.getName(row);
}

void PresetListModel::loadPreset(int row)
{
    const auto name = getPresetName(row);
    if (name.isEmpty())
        return;

    // The call below may delete the panel. The pointer then turns null, and refresh() must not run
    // on members that are gone.
    const juce::Component::SafePointer<juce::Component> safePanel(&panel);
    panel.presetDoubleClicked(name);
    if (safePanel != nullptr)
        refresh();
}

void PresetListModel::deletePreset(int row)
{
    juce::SparseSet<int> one;
    // The range excludes its end, so row 3 becomes {3, 4} and holds row 3 alone.
    one.addRange({row, row + 1});
    deletePresets(one);
}

void PresetListModel::deletePresets(const juce::SparseSet<int>& rowsToDelete)
{
    // The row numbers refer to the current listing, so deletion comes before the refresh.
    // Afterwards a number may stand for another preset: with row 2 gone, the former row 3 takes
    // its place, hence the deselection.
    rows.deletePresets(rowsToDelete);
    refresh();
    listBox.deselectAllRows();
}

int PresetListModel::getNumRows()
{
    return rows.size();
}

juce::Component* PresetListModel::refreshComponentForRow(int row, bool selected, juce::Component* existing)
{
    // The false limits the hook to the label itself, so clicks inside its open text editor do not
    // arrive as row clicks.
    auto* label = rows.labelForRow(row, existing,
                                   [this](juce::Label& made) { made.addMouseListener(&mouseHook, false); });
    if (label == nullptr)
        return nullptr;

    if (!selected)
        label->setEditable(false);

    // Set here rather than while painting: the setters repaint when something changed, and the
    // list refreshes its rows whenever the selection does.
    label->setFont(juce::Font(static_cast<float>(listBox.getRowHeight()) * 0.7f));
    label->setColour(juce::Label::backgroundColourId,
                     selected ? juce::Colours::grey : juce::Colours::transparentBlack);
    label->setColour(juce::Label::textColourId, juce::Colours::white);
    return label;
}

void PresetListModel::paintListBoxItem(int, juce::Graphics& g, int, int, bool selected)
{
    // The row's label draws the name on top.
    if (selected)
        g.fillAll(juce::Colours::grey);
}

int PresetListModel::getRowOfLabel(const juce::Label& label) const
{
    // The list box wraps each custom component in a row component of its own and knows that one,
    // so the label's parent is asked for. The result is -1 if it is not a row.
    return listBox.getRowNumberOfComponent(label.getParentComponent());
}

void PresetListModel::componentClicked(const juce::MouseEvent& event)
{
    auto* label = dynamic_cast<juce::Label*>(event.eventComponent);
    if (label == nullptr)
        return;

    const int row = getRowOfLabel(*label);
    if (!juce::isPositiveAndBelow(row, rows.size()))
        return;

    // Checked first, so a click with Shift, Ctrl, Alt or Command held changes the selection and
    // never loads or renames.
    if (event.mods.isAnyModifierKeyDown())
    {
        listBox.selectRowsBasedOnModifierKeys(row, event.mods, true);
        return;
    }

    if (event.getNumberOfClicks() > 1)
    {
        label->setEditable(false);
        // The listeners may end the dialogue: nothing of the row or this model is touched after.
        panel.presetDoubleClicked(rows.getName(row));
        return;
    }

    // The first plain click selects; a later single click on the still selected row opens the name
    // for editing.
    if (!listBox.isRowSelected(row))
    {
        listBox.selectRow(row);
        return;
    }

    // Added before the editor opens, so that the new name reaches labelTextChanged(). A listener
    // already in the list is not added twice.
    label->addListener(this);
    label->showEditor();
}

void PresetListModel::labelTextChanged(juce::Label* label)
{
    if (label == nullptr)
        return;

    // The label already shows the typed text, so the old name has to come from the listing.
    const int row = getRowOfLabel(*label);
    const auto oldName = getPresetName(row);
    const auto newName = label->getText();

    // The file rename is tried only if both names pass, as the checks stop at the first failure. A
    // row of -1 yields an empty old name and so fails too.
    const bool renamed = oldName.isNotEmpty() && !PresetNameEntry::isBlank(newName) &&
                         SaveRestore::renamePreset(oldName, newName, productDefinition);
    if (!renamed)
        label->setText(oldName, juce::dontSendNotification);

    if (row >= 0)
        listBox.deselectRow(row);
    // Done before refresh(), which may replace or drop the label.
    label->removeListener(this);
    refresh();
}
