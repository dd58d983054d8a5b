#pragma once

#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

/** Gives the children of a panel an explicit keyboard focus order and puts keyboard focus on the
    first of them (into a container: its first button) as soon as the panel shows.

    It polls every 3 ms only while the panel shows and focus cannot be placed yet (the program is
    in the background); a hidden panel costs nothing, and showing it, itself or through any of its
    parents, starts the poll again. */
class ComponentFocusManager : private juce::Timer, private juce::ComponentListener
{
public:
    static constexpr int pollIntervalMs = 3;

    /** The root is not owned and may be null; the manager stops following it when it goes. */
    explicit ComponentFocusManager(juce::Component* root);
    ~ComponentFocusManager() override;

    /** Places focus again at the next chance (after a panel has changed its content, say). */
    void tryRegainFocus();

    bool isPolling() const { return isTimerRunning(); }
    bool hasPlacedFocus() const { return focused; }
    /** The order number the next numbered child gets; it only grows, run after run. */
    int getNextFocusOrder() const { return nextFocusOrder; }

    /** One poll, as the timer gives it. */
    void timerCallback() override;

private:
    void componentVisibilityChanged(juce::Component&) override;
    void componentParentHierarchyChanged(juce::Component&) override;
    void componentBeingDeleted(juce::Component&) override;

    /** Polls if the root shows now, else waits for a visibility or hierarchy change. */
    void pollWhenShowing();
    void watchAncestors();
    void unwatchAncestors();
    static juce::Component* findFirstFocusable(juce::Component& container);

    juce::Component* root = nullptr;
    std::vector<juce::Component::SafePointer<juce::Component>> ancestors;
    bool focused = false;
    int nextFocusOrder = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ComponentFocusManager)
};
