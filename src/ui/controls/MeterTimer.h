#pragma once

#include <functional>
#include <list>

#include <juce_gui_basics/juce_gui_basics.h>

#include "utility/ListenerArray.h"

/** The one 40 ms clock that animates every level meter of the program.

    Levels arrive from the model and are only stored; meters move on this clock's ticks.
    Pages laid over a console pause it: pauses are counted, so two overlays, or one destroyed
    while up, never leave the meters frozen for good. With nothing to move it does not run: not
    without listeners and callbacks, and not while every listener is at rest (a silent console)
    and no callback is left (a knob's ring registers only while it moves) until a level wakes one. */
class MeterTimer : private juce::Timer, public juce::DeletedAtShutdown
{
public:
    static constexpr int intervalMs = 40;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void timerCallback() = 0;
        /** Whether further ticks would change nothing until the listener wakes the clock. */
        virtual bool isAtRest() const { return false; }
    };

    /** Removes a callback added with addCallback; call it at most once. Once the clock has gone
        (deleted at shutdown before the last knob) it does nothing. */
    using Remover = std::function<void()>;

    JUCE_DECLARE_SINGLETON(MeterTimer, false)

    MeterTimer();
    ~MeterTimer() override;

    void addListener(Listener* listener);
    void removeListener(Listener* listener);

    /** Runs the callback on every tick, after the listeners; the newest callback runs first. A
        callback may add or remove callbacks, itself included: one added during a tick waits for
        the next. */
    Remover addCallback(std::function<void()>&& callback);

    /** false pauses the meters, true ends one pause; the clock runs again when no pause is left.
        A resume without a pause does nothing. */
    void setMetersActive(bool active);
    bool areMetersActive() const { return pauseCount == 0; }
    int getPauseCount() const { return pauseCount; }

    /** One tick, as the clock gives it: listeners last added first, then the callbacks. After it
        the clock rests if every listener is at rest and no callback is added. */
    void tick();
    /** Ends a rest: a listener has something to move again. */
    void wake();
    /** Whether the clock ticks: while not paused or resting and something listens. */
    bool isRunning() const { return isTimerRunning(); }
    bool isResting() const { return resting; }

private:
    using Callbacks = std::list<std::function<void()>>;

    void timerCallback() override { tick(); }
    void updateRunning();
    void removeCallback(Callbacks::iterator position);

    int pauseCount = 0;
    bool resting = false;
    bool ticking = false;
    utility::ListenerArray<Listener> listeners;
    /** Owns the callbacks; the order of calls is that of callbackOrder. */
    Callbacks callbacks;
    utility::ListenerArray<std::function<void()>> callbackOrder;
    /** Callbacks removed during a tick: one may be running, so they go when the tick is over. */
    Callbacks retired;

    JUCE_DECLARE_WEAK_REFERENCEABLE(MeterTimer)
    JUCE_DECLARE_NON_COPYABLE(MeterTimer)
};
