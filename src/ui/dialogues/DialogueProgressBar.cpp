/*
 * Keeps the bar's value and text and redraws on change instead of by polling. The setters store
 * the new state and request a repaint, and paint hands both to the look-and-feel.
 */
#include "ui/dialogues/DialogueProgressBar.h"

// The framework's bar reads its value from here for accessibility clients.
DialogueProgressBar::DialogueProgressBar() : juce::ProgressBar(value) {}

DialogueProgressBar::~DialogueProgressBar() = default;

void DialogueProgressBar::setValue(double newValue)
{
    // An equal value ends here, so repeated progress reports cost neither a repaint nor an
    // accessibility event.
    if (newValue == value)
        return;
    // Stored before the event below, because the base bar reads this same variable through its
    // reference.
    value = newValue;
    repaint();
    if (auto* handler = getAccessibilityHandler())
        handler->notifyAccessibilityEvent(juce::AccessibilityEvent::valueChanged);
}

void DialogueProgressBar::setText(const juce::String& newText)
{
    if (newText == text)
        return;
    text = newText;
    repaint();
}

void DialogueProgressBar::paint(juce::Graphics& g)
{
    getLookAndFeel().drawProgressBar(g, *this, getWidth(), getHeight(), value, text);
}

void DialogueProgressBar::visibilityChanged() {}
