#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

namespace desktoptest
{

/** A notification area of the test's own, where a real one could not be made to ask for what the
    test needs: it takes the tray selection of the default screen, names a visual for its icons
    (_NET_SYSTEM_TRAY_VISUAL), announces itself (MANAGER), and takes each window that asks to dock
    into a window of that visual, filled with its background colour, in a panel at the top left of
    the screen. A thread of its own, with a connection of its own, answers while it lives and carries
    out the test's requests. It takes the selection from any area that holds it, with the time of
    one of its own requests, as areas written to the protocol do. Needs $DISPLAY. Xlib stays out of
    this header: its macros clash with GoogleTest and JUCE. */
class ScriptedNotificationArea
{
public:
    /** What it does when another area takes the selection over. */
    enum class WhenTakenOver
    {
        /** Keeps its selection window and what it holds, and answers on (as fluxbox's tray does). */
        keepsAll,
        /** Destroys its selection window at once but keeps what it holds, and gives back to the root
            window whatever is taken out of it (as trayer does). */
        givesUpItsWindowAndGivesBack,
        /** Keeps its selection window, and gives each window it holds back to the root window,
            unmapped, at once. */
        keepsItsWindowAndGivesAllBack
    };

    struct Behaviour
    {
        /** How long after a request to dock it takes the window in. */
        std::chrono::milliseconds answerAfter{0};
        /** Whether it adds each window to its save set first (and sends XEMBED_EMBEDDED_NOTIFY
            after), so that its end hands the window back; otherwise its end takes the window along. */
        bool savesWindows = false;
        WhenTakenOver whenTakenOver = WhenTakenOver::keepsAll;
        /** Whether it announces itself only once the area it took the selection from has given up
            its selection window or given a window back to the root window (within a few seconds),
            as an area slow to start does. */
        bool announcesLate = false;
    };

    ScriptedNotificationArea(unsigned long visual, std::uint32_t backgroundArgb, Behaviour behaviour);
    /** Takes each window in as soon as it asks, without a save set. */
    ScriptedNotificationArea(unsigned long visual, std::uint32_t backgroundArgb);
    ~ScriptedNotificationArea();

    ScriptedNotificationArea(const ScriptedNotificationArea&) = delete;
    ScriptedNotificationArea& operator=(const ScriptedNotificationArea&) = delete;

    /** Whether it took the selection when made (false without a display). */
    bool ownsSelection() const;

    /** Shows a window of this colour over its whole panel, slots and icons included, or takes it
        away again. Returns at once: the test looks at the screen for the effect. */
    void coverPanel(std::uint32_t argb);
    void uncoverPanel();
    /** Paints its panel and slots in a new background colour and clears each icon window with
        exposures, as areas do to have their icons drawn again over a new background. Returns at
        once. */
    void repaintBackground(std::uint32_t argb);

    /** The windows that asked to dock, in order, and those of them that were gone by the time it
        took them in (the server refused to reparent them). */
    std::vector<unsigned long> windowsAsked() const;
    std::vector<unsigned long> windowsGoneBeforeTakenIn() const;
    std::vector<unsigned long> windowsTakenIn() const;

    /** The screen's last true-colour visual of this depth; 0 without one. The framework takes the
        first one of a depth for its own windows, so an area naming this one names another. */
    static unsigned long lastTrueColourVisual(int depth);

private:
    struct Connection;
    std::unique_ptr<Connection> connection;
};

} // namespace desktoptest
