#pragma once

#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

/** The framework's progress bar for a dialogue panel that its window keeps while hidden.

    The framework's bar polls its value on a timer for as long as it is visible. This one makes
    itself visible only while it and every one of its parents are, so a panel built before its
    window shows, or left in a hidden window, costs nothing. Its owner adds it with
    addChildComponent and leaves its visibility to it. */
class DialogueProgressBar : public juce::ProgressBar, private juce::ComponentListener
{
public:
    /** The caller keeps progress alive as long as the bar. */
    explicit DialogueProgressBar(double& progress);
    ~DialogueProgressBar() override;

    void parentHierarchyChanged() override;

private:
    void componentVisibilityChanged(juce::Component&) override;
    void componentBeingDeleted(juce::Component&) override;

    void watchParents();
    void unwatchParents();
    void showWhenParentsAre();

    std::vector<juce::Component::SafePointer<juce::Component>> parents;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DialogueProgressBar)
};
