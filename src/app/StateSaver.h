#pragma once

#include <functional>

#include <juce_events/juce_events.h>

namespace quorvel
{

/** Saves the state a short while after it changes, so that a kill or a crash loses at most that
    while. The first change starts a one-shot timer; changes meanwhile ride along with it, so a
    stream of them (a fader dragged) is saved once a second rather than never. A save that fails
    is tried again, later each time up to a few seconds apart, until one lands. Nothing ticks while
    nothing waits to be saved. Message thread only. */
class StateSaver : private juce::Timer
{
public:
    static constexpr int delayMs = 1000;
    /** The wait before the first try again after a failure, doubled after each further one. */
    static constexpr int firstRetryMs = 1000;
    static constexpr int longestRetryMs = 8000;

    /** save runs on the message thread, delayMs after the first change not yet saved, and again
        after a failure; it returns whether the state is saved now. */
    explicit StateSaver(std::function<bool()> save);
    ~StateSaver() override;

    /** Something the state holds has changed. */
    void changed();

    /** The state has just been saved whole (true) or could not be (false): a pending save is no
        longer needed, or a try again is. */
    void saved(bool succeeded);

    /** A save or a try again is waiting on the timer. */
    bool isPending() const { return isTimerRunning(); }

private:
    void timerCallback() override;

    const std::function<bool()> save;
    /** The wait before the next try again; 0 while the last save landed. */
    int retryMs = 0;

    JUCE_DECLARE_NON_COPYABLE(StateSaver)
};

} // namespace quorvel
