#include "ui/dialogues/PresetModel.h"

#include "ui/dialogues/PresetNameEntry.h"
#include "ui/dialogues/presetUiInterface.h"

PresetModel::PresetModel(const juce::String& name, presetUiInterface* requestTarget)
    : nameLabel("PresetLabel", name),
      deleteButton("X", juce::Colours::transparentBlack, juce::Colours::transparentBlack, juce::Colours::red,
                   0, true),
      presetName(name), target(requestTarget)
{
    setName("PresetModel");

    nameLabel.setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    nameLabel.setColour(juce::Label::backgroundWhenEditingColourId, juce::Colour(0x7f202020));
    nameLabel.setColour(juce::Label::textColourId, juce::Colours::grey);
    nameLabel.setJustificationType(juce::Justification::centred);
    nameLabel.setAccessible(true);
    nameLabel.setWantsKeyboardFocus(true);
    nameLabel.addListener(this);
    nameLabel.addKeyListener(this);
    addAndMakeVisible(nameLabel);

    deleteButton.setIgnoreLookAndFeel(true);
    deleteButton.setColour(juce::TextButton::textColourOffId, juce::Colours::darkred);
    deleteButton.setAccessible(false);
    deleteButton.setToggleable(false);
    deleteButton.addListener(this);
    addChildComponent(deleteButton);

    // Clicks on the label or the X reach the row too; the row's own clicks arrive directly.
    nameLabel.addMouseListener(this, false);
    deleteButton.addMouseListener(this, false);

    updateDescriptions(name);
}

PresetModel::~PresetModel()
{
    stopTimer();
    nameLabel.removeMouseListener(this);
    deleteButton.removeMouseListener(this);
    nameLabel.removeKeyListener(this);
}

void PresetModel::updateDescriptions(juce::String name)
{
    setTitle(name);
    setName(name);
    setHelpText(name);
    setDescription(selected ? "selected" : "");
    deleteButton.setDescription("delete " + name + " preset");
    nameLabel.setTitle(name);
    nameLabel.setName(name);
}

void PresetModel::setPresetName(const juce::String& name)
{
    const bool changed = name != presetName || name != nameLabel.getText();
    updateDescriptions(name);
    nameLabel.setText(name, juce::dontSendNotification);
    presetName = name;

    if (changed)
    {
        // A pending rename was meant for the old name.
        stopTimer();
        nameLabel.invalidateAccessibilityHandler();
        // Only the row holding the focus keeps it: each row taking it would leave it on the last.
        if (nameLabel.hasKeyboardFocus(true))
            if (auto* handler = nameLabel.getAccessibilityHandler())
                handler->grabFocus();
    }
    resized();
}

void PresetModel::setSelected(bool shouldBeSelected)
{
    if (shouldBeSelected == selected)
        return;

    selected = shouldBeSelected;
    if (!selected)
        stopTimer();
    showDeleteButton(selected);
    nameLabel.setColour(juce::Label::textColourId, selected ? juce::Colours::white : juce::Colours::grey);
    nameLabel.setDescription(selected ? "selected" : "");
}

void PresetModel::showDeleteButton(bool shouldShow)
{
    deleteButton.setVisible(shouldShow);
    deleteButton.setAccessible(shouldShow);
    deleteButton.setToggleable(shouldShow);
}

void PresetModel::resized()
{
    const auto rowHeight = getHeight();
    const juce::Font font(0.7f * static_cast<float>(rowHeight), juce::Font::plain);
    nameLabel.setFont(font);

    auto labelWidth = font.getStringWidth(nameLabel.getText()) + labelPadding;
    auto x = (getWidth() - labelWidth) / 2;
    if (labelWidth > getWidth() - rowHeight)
    {
        // Leave room for the X after a long name.
        const auto cutWidth = juce::jmax(0, getWidth() - rowHeight - labelPadding);
        x += (labelWidth - cutWidth) / 2;
        labelWidth = cutWidth;
    }

    nameLabel.setBounds(x, 0, labelWidth, rowHeight);
    deleteButton.setBounds(nameLabel.getRight(), 0, rowHeight, rowHeight);
}

void PresetModel::mouseDown(const juce::MouseEvent& event)
{
    // The second click of a double click lands here before the rename delay has run out.
    stopTimer();

    if (event.eventComponent == &deleteButton)
        return;

    if (event.getNumberOfClicks() >= 2)
    {
        target->loadPreset(nameLabel.getText()); // may delete this row
        return;
    }

    if (!selected)
        target->selectPreset(this);
    else
        startTimer(renameDelayMs);
}

bool PresetModel::keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent)
{
    if (originatingComponent != &nameLabel)
        return false;

    if (nameLabel.isBeingEdited())
    {
        // A shortcut the editor leaves alone may replace or close the page (save, open, close),
        // and the editor would commit only on losing the focus, after it has gone: the typed name
        // is committed first, and the key goes on to the shortcut.
        if (key.getModifiers().isCommandDown())
            nameLabel.hideEditor(false); // may delete this row
        return false;
    }

    if (key == juce::KeyPress::spaceKey)
    {
        if (selected)
            startTimer(renameDelayMs);
        else
            target->selectPreset(this);
        return true;
    }

    if (key == juce::KeyPress::returnKey)
    {
        target->loadPreset(nameLabel.getText()); // may delete this row
        return true;
    }

    if (key == juce::KeyPress::deleteKey)
    {
        target->deletePreset(nameLabel.getText()); // may delete this row
        return true;
    }

    return false;
}

void PresetModel::buttonClicked(juce::Button* button, const juce::ModifierKeys&)
{
    if (button == &deleteButton)
        target->deletePreset(nameLabel.getText()); // may delete this row
}

void PresetModel::timerCallback()
{
    stopTimer();
    // The page went away from the screen meanwhile: there is nothing to edit on.
    if (!isShowing())
        return;
    nameLabel.setBounds(0, nameLabel.getY(), getWidth(), nameLabel.getHeight());
    nameLabel.showEditor();
    deleteButton.setVisible(false);
    deleteButton.setAccessible(false);
}

void PresetModel::editorHidden(juce::Label*, juce::TextEditor&)
{
    // Committed or discarded alike: the label goes back to its own width beside the X.
    resized();
    if (selected)
        showDeleteButton(true);
}

void PresetModel::labelTextChanged(juce::Label*)
{
    const auto newName = nameLabel.getText();
    juce::Component::SafePointer<PresetModel> self(this);

    if (PresetNameEntry::isBlank(newName))
    {
        PresetNameEntry::showInvalidNameWarning(this);
        if (self == nullptr)
            return;
        nameLabel.setText(presetName, juce::dontSendNotification);
        resized();
    }
    else
    {
        // The list is updated by the rename whatever its outcome, which may delete this row.
        const auto result = target->renamePreset(this, newName);
        if (result == presetUiInterface::RenameResult::nameTaken)
            PresetNameEntry::showWarning(PresetNameEntry::nameTakenTitle, PresetNameEntry::nameTakenText,
                                         self.getComponent());
        else if (result == presetUiInterface::RenameResult::notWritten)
            PresetNameEntry::showWarning(PresetNameEntry::renameFailedTitle,
                                         PresetNameEntry::folderNotWrittenText, self.getComponent());
    }

    if (self != nullptr && selected)
        showDeleteButton(true);
}
