/*
 * Shows the names held in rows and answers the list's questions about them as its own model. A
 * refresh reloads the names before the list asks for its row count again, so the two stay in step.
 */
#include "ui/dialogues/PresetsListBox.h"

PresetsListBox::PresetsListBox(const ProductDefinition& product) : juce::ListBox("Preset List"), rows(product)
{
    setMultipleSelectionEnabled(true);
    setModel(this);
    refresh();
}

PresetsListBox::~PresetsListBox()
{
    // The base list is destroyed after this class and its rows, so it must stop using this object
    // as its model first.
    setModel(nullptr);
}

void PresetsListBox::refresh()
{
    rows.reload();
    updateContent();
    repaint();
}

void PresetsListBox::deleteSelectedPresets()
{
    rows.deletePresets(getSelectedRows());
    refresh();
    // A selection is only row numbers: after deleting row 1 of three, row 1 would now select the
    // former row 2.
    deselectAllRows();
}

juce::String PresetsListBox::getPresetName(int row) const
{
    return rows.getName(row);
}

void PresetsListBox::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::white.withAlpha(0.7f));
}

int PresetsListBox::getNumRows()
{
    return rows.size();
}

juce::Component* PresetsListBox::refreshComponentForRow(int row, bool, juce::Component* existing)
{
    auto* label = rows.labelForRow(row, existing,
                                   [](juce::Label& made)
                                   {
                                       made.setEditable(false, true);
                                       // Clicks go through to the row, which does the selecting.
                                       made.setInterceptsMouseClicks(false, false);
                                   });
    if (label == nullptr)
        return nullptr;

    // Set on reused labels too, so the text follows the row height: 20 pixels give a 14-point-high
    // font.
    label->setFont(juce::Font(static_cast<float>(getRowHeight()) * 0.7f));
    label->setColour(juce::Label::textColourId, juce::Colours::black);
    return label;
}

void PresetsListBox::paintListBoxItem(int, juce::Graphics& g, int, int, bool selected)
{
    // The row's label draws the name on top.
    if (selected)
        g.fillAll(juce::Colours::lightblue);
}
