#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/CancelButton.h"
#include "ui/controls/ModifierKeyButton.h"
#include "ui/controls/OkButton.h"
#include "utility/ListenerArray.h"

/** The classic message panel, 400 x 300: title, body, OK and an optional Cancel over the
    dialogue background picture. */
class GenericDialogueComponent : public juce::Component,
                                 public ModifierKeyButton::Listener,
                                 public juce::Button::Listener
{
public:
    /** Hears the panel's buttons; both message panels report to it. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void cancelClicked() = 0;
        virtual void okClicked(const juce::ModifierKeys& modifiers) = 0;
    };

    static constexpr int panelWidth = 400;
    static constexpr int panelHeight = 300;

    GenericDialogueComponent(const juce::String& title, const juce::String& text);
    ~GenericDialogueComponent() override;

    /** Null and listeners already present are ignored. */
    void addListener(Listener* listener);
    void removeListener(Listener* listener);

    void setCancelButtonVisibility(bool shouldBeVisible);

    void paint(juce::Graphics&) override;
    void resized() override;

    void buttonClicked(juce::Button*, const juce::ModifierKeys& modifiers) override;
    void buttonClicked(juce::Button*) override;

private:
    utility::ListenerArray<Listener> listeners;
    juce::Label titleLabel;
    CancelButton cancelButton;
    OkButton okButton;
    juce::Label bodyLabel;
    juce::Image background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GenericDialogueComponent)
};
