#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/ComponentFocusManager.h"
#include "ui/controls/IlluminatedButton.h"
#include "ui/dialogues/GenericDialogueComponent.h"
#include "utility/ListenerArray.h"

/** The message panel of the modern and zel styles, 455 x 300: title, body with an optional icon
    at its left, and a button row with Cancel at the left and OK at the right. */
class ModernGenericDialogueComponent : public juce::Component, public ModifierKeyButton::Listener
{
public:
    using Listener = GenericDialogueComponent::Listener;

    static constexpr int panelWidth = 455;
    static constexpr int panelHeight = 300;
    static constexpr int iconSize = 45;

    ModernGenericDialogueComponent(const juce::String& title, const juce::String& text);
    ~ModernGenericDialogueComponent() override;

    /** Null and listeners already present are ignored. */
    void addListener(Listener* listener);
    void removeListener(Listener* listener);

    /** Shows or hides Cancel, for screen readers too. */
    void setCancelButtonVisibility(bool shouldBeVisible);
    /** An SVG or bitmap shown left of the body; replaces an earlier one. */
    void setIcon(const void* data, unsigned long size);

    void paint(juce::Graphics&) override;
    void resized() override;

    void buttonClicked(juce::Button*, const juce::ModifierKeys& modifiers) override;

private:
    utility::ListenerArray<Listener> listeners;
    ComponentFocusManager focusManager{this};
    juce::Label titleLabel;
    IlluminatedButton cancelButton;
    IlluminatedButton okButton;
    juce::Label bodyLabel;
    std::unique_ptr<juce::Drawable> icon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ModernGenericDialogueComponent)
};
