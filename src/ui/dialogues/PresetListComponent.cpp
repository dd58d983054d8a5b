/*
 * Keeps one child component per preset in step with the model and tracks the selected row by its
 * number. updateContent() takes a new listing, lets the model reuse or build each row and drops
 * the surplus. Mouse handling in the rows and the arrow keys here can both lead to a new
 * selection, and the Load button's title is kept in line with it.
 */
#include "ui/dialogues/PresetListComponent.h"

#include "ui/dialogues/LoadPresetComponent.h"
#include "ui/dialogues/ModernPresetListModel.h"
#include "ui/dialogues/PresetModel.h"

PresetListComponent::PresetListComponent(const juce::String& componentName, LoadPresetComponent* page)
    : juce::Component(componentName), owner(page)
{
}

PresetListComponent::~PresetListComponent() = default;

void PresetListComponent::setModel(ModernPresetListModel* newModel)
{
    // A null model leaves the present rows in place: updateContent() returns at once and paint()
    // draws nothing.
    model = newModel;
    updateContent();
}

void PresetListComponent::updateContent()
{
    if (model == nullptr)
        return;

    model->listPresets();
    const auto count = model->getNumRows();

    for (int index = 0; index < count; ++index)
    {
        // Past the end of the array this is null, which asks the model for a new row. Getting the
        // same pointer back means the row was kept.
        auto* existing = rows[index];
        auto* row =
            dynamic_cast<PresetModel*>(model->refreshComponentForRow(index, index == selectedRow, existing));
        if (row != existing)
        {
            // Deletes the row it replaces, or appends when the index is just past the end.
            rows.set(index, row, true);
            addAndMakeVisible(row);
        }
        else if (row != nullptr)
        {
            row->setVisible(true);
        }
    }

    // lastRowCount starts at -1, so the first update does the layout even for an empty list. Going
    // from 5 presets to 3 removes two rows from index 3, deleting them.
    if (count != lastRowCount)
    {
        lastRowCount = count;
        if (rows.size() > count)
            rows.removeRange(count, rows.size() - count);
        resized();
    }

    // The selected place may now hold another preset, or none.
    auto* selected = getComponentForRowNumber(selectedRow);
    setLoadButtonTitle(selected != nullptr ? selected->getNameLabel().getText() : juce::String());
}

void PresetListComponent::selectRow(int row)
{
    if (model == nullptr || row == selectedRow)
        return;

    // Looked up before anything is deselected, so a row number outside the list leaves the current
    // selection alone.
    auto* target = getComponentForRowNumber(row);
    if (target == nullptr)
        return;

    deselectAllRows();
    target->setSelected(true);
    selectedRow = row;

    auto& label = target->getNameLabel();
    // Keyboard focus moves to the label only if it has an accessibility handler and is showing;
    // JUCE expects a component to be on screen when it grabs the focus.
    if (auto* handler = label.getAccessibilityHandler())
    {
        handler->notifyAccessibilityEvent(juce::AccessibilityEvent::structureChanged);
        handler->giveAwayFocus();
        if (label.isShowing())
            label.grabKeyboardFocus();
    }

    // Has to follow deselectAllRows(), which blanks the name in the title.
    setLoadButtonTitle(label.getText());
}

void PresetListComponent::deselectAllRows()
{
    selectedRow = -1;
    for (auto* row : rows)
        row->setSelected(false);
    setLoadButtonTitle({});
}

void PresetListComponent::setLoadButtonTitle(const juce::String& name)
{
    if (owner != nullptr)
        owner->getLoadButton().setTitle("Load " + name);
}

PresetModel* PresetListComponent::getComponentForRowNumber(int row) const
{
    return rows[row];
}

int PresetListComponent::getRowNumberOfComponent(juce::Component* component) const
{
    for (int index = 0; index < rows.size(); ++index)
        if (rows.getUnchecked(index) == component)
            return index;
    return -1;
}

void PresetListComponent::paint(juce::Graphics& g)
{
    if (model == nullptr)
        return;

    for (int index = 0; index < rows.size(); ++index)
        model->paintListBoxItem(index, g, getWidth(), rowHeight, index == selectedRow);
}

bool PresetListComponent::keyPressed(const juce::KeyPress& key)
{
    // At either end the key goes on, so that focus traversal past the list still works.
    if (key == juce::KeyPress::upKey && selectedRow > 0)
    {
        selectRow(selectedRow - 1);
        return true;
    }

    // With nothing selected, -1 + 1 gives row 0, so Down picks the first preset; in an empty list
    // the key is passed on.
    if (key == juce::KeyPress::downKey && selectedRow + 1 < rows.size())
    {
        selectRow(selectedRow + 1);
        return true;
    }

    return false;
}

void PresetListComponent::focusGained(FocusChangeType)
{
    if (owner != nullptr && owner->getLoadFromFileButton().isShowing())
        owner->getLoadFromFileButton().grabKeyboardFocus();
}

void PresetListComponent::resized()
{
    auto area = getLocalBounds();
    // Rows that do not fit are cut: a height of 60 gives 24, 24, 12 and then 0.
    for (auto* row : rows)
        row->setBounds(area.removeFromTop(juce::jmin(area.getHeight(), rowHeight)));
}
