#pragma once

#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

struct _XDisplay;

namespace quorvel
{

/** Runs a function once the window manager has carried out every request the program made before:
    windows asked to come forward have come forward, and the framework has seen their frames move.

    The window manager is asked to configure a window of the round trip's own, never shown: its
    configure requests go to the window manager, which carries them out once it has handled what
    came before, and the server tells of that. The answer comes on a connection of the round trip's
    own; the framework's connection then reads and handles whatever came before it, and the
    function follows. Without a window manager, or without a window of the program's it manages,
    nothing can have been asked of one, and the function follows at once; a window manager that
    never answers is waited for up to a deadline. Message thread only; nothing ticks once the
    function has run. */
class WindowManagerRoundTrip : private juce::Timer
{
public:
    /** Long enough for a window manager on a loaded machine; only one that never answers waits it. */
    static constexpr int deadlineMs = 3000;
    /** Round trips at most, each one for what the framework asked while handling the last one's. */
    static constexpr int maxRounds = 4;

    /** Starts the round trip; then runs on the message thread unless the round trip has gone by
        then. */
    explicit WindowManagerRoundTrip(std::function<void()> then);
    ~WindowManagerRoundTrip() override;

    WindowManagerRoundTrip(const WindowManagerRoundTrip&) = delete;
    WindowManagerRoundTrip& operator=(const WindowManagerRoundTrip&) = delete;

    /** Whether the window manager has yet to answer. */
    bool isWaiting() const { return display != nullptr; }
    /** Whether the function has run (or the round trip has nothing more to do). */
    bool isDone() const { return done; }

private:
    void timerCallback() override;
    /** Asks the window manager for its answer. */
    void ask();
    void readAnswers();
    /** Stops waiting and has the function run after the framework's events. */
    void finish();
    void closeConnection();

    std::function<void()> then;
    _XDisplay* display = nullptr;
    /** The round trip's own window, on its own connection; gone with it. */
    unsigned long window = 0;
    bool done = false;
    int rounds = 0;
    /** How many windows the framework had asked to come forward when the round trip began. */
    unsigned long activationsBefore = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE(WindowManagerRoundTrip)
};

} // namespace quorvel
