#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/dialogues/DialogueProgressBar.h"

/** What the classic and the modern firmware panels show alike of an update's course: the bar's
    value and text, OK in Update's place once the update has ended, and the status label that only
    screen readers read. It belongs to its panel and is declared after the controls it is given. */
class FirmwarePanelProgress
{
public:
    /** The panel's controls; the panel keeps them. */
    struct Controls
    {
        DialogueProgressBar& progressBar;
        juce::Label& statusLabel;
        juce::Button& updateButton;
        juce::Button& cancelButton;
        juce::Button& okButton;
    };

    /** Names the bar, hides the status label from sight and gives it its first text. showBarText
        puts a text into the bar (the modern panel also speaks it). */
    FirmwarePanelProgress(Controls controls, std::function<void(const juce::String&)> showBarText);

    /** From 0 to 1; above 0 the bar's text gives way to the bar. */
    void setProgress(double newProgress);
    void setUpdating();
    /** The bar full, without clearing its text on the way, which would draw it once more. */
    void setComplete();
    void setFailed();

private:
    void setStatus(const juce::String& text);
    void showOkInsteadOfUpdate();

    Controls controls;
    std::function<void(const juce::String&)> showBarText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FirmwarePanelProgress)
};
