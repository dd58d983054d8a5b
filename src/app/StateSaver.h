#pragma once

#include <functional>

#include <juce_events/juce_events.h>

namespace quorvel
{

/** Saves the state a short while after it changes, so that a kill or a crash loses at most that
    while. The first change starts a one-shot timer; changes meanwhile ride along with it, so a
    stream of them (a fader dragged) is saved once a second rather than never. Nothing ticks while
    nothing changes. Message thread only. */
class StateSaver : private juce::Timer
{
public:
    static constexpr int delayMs = 1000;

    /** save runs on the message thread, delayMs after the first change not yet saved. */
    explicit StateSaver(std::function<void()> save);
    ~StateSaver() override;

    /** Something the state holds has changed. */
    void changed();

    /** Nothing waits to be saved any more: the state has just been saved whole, or what it was
        about has gone. */
    void cancel();

    bool isPending() const { return isTimerRunning(); }

private:
    void timerCallback() override;

    const std::function<void()> save;

    JUCE_DECLARE_NON_COPYABLE(StateSaver)
};

} // namespace quorvel
