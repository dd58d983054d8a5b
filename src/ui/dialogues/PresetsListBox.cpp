#include "ui/dialogues/PresetsListBox.h"

#include "model/SaveRestore.h"

PresetsListBox::PresetsListBox(const ProductDefinition& product)
    : juce::ListBox("Preset List"), productDefinition(product)
{
    setMultipleSelectionEnabled(true);
    setModel(this);
    refresh();
}

PresetsListBox::~PresetsListBox()
{
    setModel(nullptr);
}

void PresetsListBox::refresh()
{
    names.clearQuick();
    SaveRestore::listPresets(productDefinition, names);
    updateContent();
    repaint();
}

juce::String PresetsListBox::getPresetName(int row) const
{
    return juce::isPositiveAndBelow(row, names.size()) ? names.getReference(row) : juce::String();
}

void PresetsListBox::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::white.withAlpha(0.7f));
}

int PresetsListBox::getNumRows()
{
    return names.size();
}

juce::Component* PresetsListBox::refreshComponentForRow(int row, bool, juce::Component* existing)
{
    if (!juce::isPositiveAndBelow(row, names.size()))
    {
        delete existing;
        return nullptr;
    }

    auto* label = dynamic_cast<juce::Label*>(existing);
    if (label == nullptr)
    {
        delete existing;
        label = new juce::Label({}, names.getReference(row));
        label->setEditable(false, true);
        // Clicks go through to the row, which does the selecting.
        label->setInterceptsMouseClicks(false, false);
    }
    else
    {
        label->setText(names.getReference(row), juce::dontSendNotification);
    }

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
