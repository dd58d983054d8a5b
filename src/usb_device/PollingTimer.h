#pragma once

#include <functional>

#include <juce_events/juce_events.h>

#include "utility/ListenerArray.h"

namespace UacLib
{

/** The system's single device clock. Every 5 ms it runs the state synchroniser;
    every second tick it calls its listeners, which poll what the state word does
    not cover (the meter service divides those calls further). */
class PollingTimer : private juce::Timer
{
public:
    static constexpr int intervalMs = 5;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void pollingTimerCallback() = 0;
    };

    PollingTimer() = default;
    ~PollingTimer() override;

    void start();
    void stop();

    void addListener(Listener* listener);
    void removeListener(Listener* listener);

    /** Installs the function run first on every tick, replacing any earlier one. */
    void addStateSynchroniser(std::function<void()> synchroniser);

    /** While the function answers true the listeners are not called: a device that
        has stopped answering its state word would make every listener's poll wait
        out the request layer's full time-out on the message thread. */
    void holdListenersWhile(std::function<bool()> deviceSilent);

    bool isEnabled() const { return enabled; }
    bool isRunning() const { return isTimerRunning(); }
    unsigned int getTickCount() const { return tickCounter; }

    /** One tick, as the timer runs it; public so tests can step the clock. */
    void tick() { timerCallback(); }

private:
    void timerCallback() override;

    utility::ListenerArray<Listener> listeners;
    bool enabled = true;
    unsigned int tickCounter = 0; // unsigned: wraps after months of uptime without changing parity
    std::function<void()> stateSynchroniser;
    std::function<bool()> listenersHeld;

    JUCE_DECLARE_NON_COPYABLE(PollingTimer)
};

} // namespace UacLib
