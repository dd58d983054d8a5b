/*
 * Passes the button's clicks and state changes from the framework's two hooks, clicked() and
 * buttonStateChanged(), to a listener list of its own. Both walks watch the button itself, since a
 * listener may delete it.
 */
#include "ui/controls/ModifierKeyButton.h"

ModifierKeyButton::ModifierKeyButton(const juce::String& name) : juce::TextButton(name)
{
    setAccessible(true);
    // Accessibility clients then see an on/off state; whether a click toggles it is the owner's call.
    setToggleable(true);
}

ModifierKeyButton::~ModifierKeyButton() = default;

void ModifierKeyButton::addListener(Listener* listener)
{
    modifierListeners.add(listener);
}

void ModifierKeyButton::removeListener(Listener* listener)
{
    modifierListeners.remove(listener);
}

void ModifierKeyButton::clicked(const juce::ModifierKeys& modifiers)
{
    sendClickMessage(modifiers);
}

void ModifierKeyButton::buttonStateChanged()
{
    sendStateMessage();
}

void ModifierKeyButton::sendClickMessage(const juce::ModifierKeys& modifiers)
{
    juce::Component::BailOutChecker checker(this);
    modifierListeners.callChecked(checker,
                                  [this, &modifiers](Listener& l) { l.buttonClicked(this, modifiers); });

    // The checker is a local holding a weak reference, so it can be asked even after a listener
    // deleted the button; the callback is a member and is gone by then.
    if (!checker.shouldBailOut() && onClickWithModifiers != nullptr)
        onClickWithModifiers(modifiers);
}

void ModifierKeyButton::sendStateMessage()
{
    juce::Component::BailOutChecker checker(this);
    modifierListeners.callChecked(checker, [this](Listener& l) { l.buttonStateChanged(this); });
}
