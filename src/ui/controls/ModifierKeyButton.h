#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "utility/ListenerArray.h"

/** A text button that reports each click with the modifier keys held at that moment, so views
    can offer variants of a click (Ctrl-click on OK, say).

    Its own listeners and onClickWithModifiers run from clicked(), that is before the framework's
    button listeners and onClick. A listener may delete the button; the walk then ends. */
class ModifierKeyButton : public juce::TextButton
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void buttonClicked(juce::Button*, const juce::ModifierKeys&) = 0;
        virtual void buttonStateChanged(juce::Button*) {}
    };

    explicit ModifierKeyButton(const juce::String& name);
    ~ModifierKeyButton() override;

    /** Null and listeners already present are ignored. */
    void addListener(Listener* listener);
    void removeListener(Listener* listener);
    using juce::Button::addListener;
    using juce::Button::removeListener;

    /** Runs after the listeners, unless one of them deleted the button. */
    std::function<void(const juce::ModifierKeys&)> onClickWithModifiers;

    /** The framework's click hook: a mouse click passes the mouse event's keys, a keyboard or
        programmatic click the keys held at that moment. */
    void clicked(const juce::ModifierKeys& modifiers) override;
    void buttonStateChanged() override;

    /** Tells the listeners, last added first, then onClickWithModifiers. */
    void sendClickMessage(const juce::ModifierKeys& modifiers);
    /** Tells the listeners of a change of the mouse state or the toggle state. */
    void sendStateMessage();

protected:
    using juce::Button::clicked;

private:
    utility::ListenerArray<Listener> modifierListeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ModifierKeyButton)
};
