#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The value of a DialogueProgressBar, a base made before the framework's bar, which keeps a
    reference to it. */
struct DialogueProgressBarValue
{
    double value = 0.0;
};

/** The framework's progress bar as its owner drives it: it shows the value and the text it is
    given, drawn by the look-and-feel, and repaints (and tells accessibility clients) only when
    either changes. The framework's own bar polls its value on a timer for as long as it is
    visible, even when nothing changes; this one never starts that timer. */
class DialogueProgressBar : private DialogueProgressBarValue, public juce::ProgressBar
{
public:
    DialogueProgressBar();
    ~DialogueProgressBar() override;

    /** From 0 to 1. */
    void setValue(double newValue);
    /** Shown in the bar; empty shows none. */
    void setText(const juce::String& newText);

protected:
    void paint(juce::Graphics&) override;
    /** Left empty: the framework's bar starts its poll here. */
    void visibilityChanged() override;

private:
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DialogueProgressBar)
};
