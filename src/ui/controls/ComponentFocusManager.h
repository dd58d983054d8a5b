#pragma once

#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

/** Gives the children of a panel an explicit keyboard focus order and puts keyboard focus on the
    first of them (into a container: its first button) as soon as the panel shows.

    It polls every 3 ms only while the panel shows, focus is due and a window of ours is active.
    A hidden panel costs nothing, and showing it, itself or through any of its parents, starts the
    poll again. Behind another program it does not poll either: it waits for the framework's focus
    callback, which one of our windows becoming active sends, and polls from there. */
class ComponentFocusManager : private juce::Timer,
                              private juce::ComponentListener,
                              private juce::FocusChangeListener
{
public:
    static constexpr int pollIntervalMs = 3;

    /** The root is not owned and may be null; the manager stops following it when it goes. */
    explicit ComponentFocusManager(juce::Component* root);
    ~ComponentFocusManager() override;

    /** Places focus again at the next chance (after a panel has changed its content, say). */
    void tryRegainFocus();

    bool isPolling() const { return isTimerRunning(); }
    /** Focus is due but no window of ours is active: it waits for one to become active. */
    bool isWaitingForActivation() const { return listeningForActivation; }
    bool hasPlacedFocus() const { return focused; }
    /** The order number the next numbered child gets; it only grows, run after run. */
    int getNextFocusOrder() const { return nextFocusOrder; }

    /** One poll, as the timer gives it. */
    void timerCallback() override;

    /** The panels whose managers poll now. Their timers are no components, so a check that the
        program rests looks here as well as at the components' own timers. */
    static juce::Array<juce::Component*> getPollingPanels();

private:
    void componentVisibilityChanged(juce::Component&) override;
    void componentParentHierarchyChanged(juce::Component&) override;
    void componentBeingDeleted(juce::Component&) override;
    void globalFocusChanged(juce::Component*) override;

    /** Polls if focus is due, the root shows and a window of ours is active; otherwise waits for
        what is missing: a visibility or hierarchy change, or one of our windows becoming active. */
    void schedule();
    void listenForActivation(bool shouldListen);
    void watchAncestors();
    void unwatchAncestors();
    static juce::Component* findFirstFocusable(juce::Component& container);

    juce::Component* root = nullptr;
    std::vector<juce::Component::SafePointer<juce::Component>> ancestors;
    bool due = false;
    bool listeningForActivation = false;
    bool focused = false;
    int nextFocusOrder = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ComponentFocusManager)
};
