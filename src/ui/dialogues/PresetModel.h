#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/IlluminatedButton.h"

class presetUiInterface;

/** One row of the load page: the preset's name, which can be edited in place, and an X that
    deletes the preset, shown while the row is selected.

    A click on the selected row, or space on its label, opens the name for editing after a short
    delay, so that the second click of a double click (which loads) can still cancel it. */
class PresetModel : public juce::Component,
                    public ModifierKeyButton::Listener,
                    public juce::Label::Listener,
                    public juce::Timer,
                    public juce::KeyListener
{
public:
    static constexpr int renameDelayMs = 300;
    static constexpr int labelPadding = 22;

    PresetModel(const juce::String& name, presetUiInterface* target);
    ~PresetModel() override;

    void setPresetName(const juce::String& name);
    const juce::String& getPresetName() const { return presetName; }
    void setSelected(bool shouldBeSelected);
    bool isSelected() const { return selected; }
    void updateDescriptions(juce::String name);

    juce::Label& getNameLabel() { return nameLabel; }
    IlluminatedButton& getDeleteButton() { return deleteButton; }

    using juce::Component::keyPressed;
    bool keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent) override;
    void buttonClicked(juce::Button* button, const juce::ModifierKeys& modifiers) override;
    void labelTextChanged(juce::Label* label) override;
    void editorHidden(juce::Label* label, juce::TextEditor& editor) override;
    void timerCallback() override;

    void mouseDown(const juce::MouseEvent& event) override;
    void resized() override;

private:
    void showDeleteButton(bool shouldShow);

    juce::Label nameLabel;
    IlluminatedButton deleteButton;
    bool selected = false;
    juce::String presetName;
    presetUiInterface* target;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetModel)
};
