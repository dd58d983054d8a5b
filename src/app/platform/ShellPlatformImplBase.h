#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/platform/SystemTrayDockImplBase.h"

namespace quorvel
{

/** What the shell asks of the desktop it runs on. Where the desktop has no such thing
    (a dock icon, a zoom button, launch events) the call does nothing and says so in the
    implementation, never in the caller. A method added here later gets a default body,
    so every implementation keeps compiling. */
class ShellPlatformImplBase
{
public:
    virtual ~ShellPlatformImplBase() = default;

    // Application presence
    /** Whether the application is the one the user is working with. */
    virtual bool isForeground() = 0;
    virtual void makeForeground() = 0;
    /** Hides the whole application, so focus returns to the one used before. */
    virtual void hideApplication() = 0;
    virtual void setDockIconVisible(bool visible) = 0;

    // Windows and keys
    virtual void hideFullscreenButton(void* nativeWindowHandle) = 0;
    /** From now on the window's position names its content's corner for the desktop too: where
        the desktop frames windows itself, it puts the frame around the content at that position,
        when the window is shown and at every later move, instead of the frame's corner there. Asks
        the desktop nothing and never waits; the rule stays with the window when its native window
        is rebuilt. */
    virtual void keepContentPosition(juce::Component& /*window*/) {}
    /** The window is about to be shown where its bounds say, and is not in its place until the
        desktop shows it there; then (or once the desktop has settled on another place for it)
        placed runs, on the message thread. A desktop whose window manager passes a new window
        through places of its own keeps the window's requests on its place meanwhile, and asks once
        more for it where the window was shown elsewhere. By default the window is placed at once. */
    virtual void placeWhenShown(juce::Component& /*window*/, std::function<void()> placed) { placed(); }
    /** From now on, while the window lives, frameChanged runs on the message thread whenever the
        desktop may have put another frame around it: a window manager may frame a window only
        after it shows it, or tell its frame late. Asks nothing. By default nothing is followed. */
    virtual void followFrame(juce::Component& /*window*/, std::function<void()> /*frameChanged*/) {}
    /** Tells programs watching the desktop (the desktop tests) where the window's content is once
        its placement has ended, in physical pixels, or that it is still being placed (nothing). */
    virtual void reportPlacement(void* /*nativeWindowHandle*/,
                                 std::optional<juce::Rectangle<int>> /*physicalBounds*/)
    {
    }
    /** Whether the window is on the screen now: a window manager framing a newly shown window moves
        it through places the user never chose before it shows it. */
    virtual bool isWindowOnScreen(void* /*nativeWindowHandle*/) { return true; }
    /** The frame the desktop has put around the shown window, in physical pixels (none where it
        frames nothing); nothing while that cannot be told (the window is not shown). Asks the
        window manager nothing: read from what the desktop shows. */
    virtual std::optional<juce::BorderSize<int>> getWindowFrame(void* /*nativeWindowHandle*/)
    {
        return juce::BorderSize<int>();
    }
    /** Whether the window manager holds the shown window maximised both ways. Asks the window
        manager nothing: read from what it tells of the window. By default none is. */
    virtual bool isWindowMaximised(void* /*nativeWindowHandle*/) { return false; }
    /** Takes the shown window off the screen as a window is withdrawn, the component left visible,
        and once the desktop has let it go, runs beforeShowing on the message thread and shows it
        again: the window manager takes it as a new window, with none of the state it had put it in
        (maximised, say). By default it is shown again at once. */
    virtual void showAnew(juce::Component& /*window*/, std::function<void()> beforeShowing)
    {
        beforeShowing();
    }
    /** The part of the screen left to windows (without panels and docks), in physical pixels;
        nothing where the desktop does not tell it. */
    virtual std::optional<juce::Rectangle<int>> getWorkArea() { return std::nullopt; }
    /** Runs then on the message thread once the desktop has carried out what was asked of the
        windows before (those brought forward are in front) and the program has seen it; by default
        at once. A then that outlives its caller checks that the caller is still there. */
    virtual void afterWindowRequests(std::function<void()> then) { then(); }
    virtual void registerHotKeys(void* nativeHandle) = 0;
    virtual void unRegisterHotKeys() = 0;

    // Start-up services
    /** Installs the handler of the system's device launch events (it only logs them). */
    virtual void registerLaunchEventHandler() = 0;
    /** Asks for audio-input permission and logs the answer; never waits. */
    virtual void checkAccessPermissions() = 0;

    /** One line to the system log (and standard error). */
    virtual void writeToSystemLog(const juce::String& line) = 0;

    // Desktop
    /** Opens an address in the default browser; false when it could not be handed over. */
    virtual bool openUrl(const juce::String& url) = 0;
    /** Opens a document in its default viewer. */
    virtual bool openDocument(const juce::File& document) = 0;
    /** Whether a notification area will take the icon now. */
    virtual bool isSystemTrayAvailable() = 0;
    /** Follows the notification area for the icon's window; null where there is none to follow. */
    virtual std::unique_ptr<SystemTrayDockImplBase> createSystemTrayDock(SystemTrayDockImplBase::Listener&)
    {
        return nullptr;
    }

    /** Blocks the calling thread; the connection retries wait through this. */
    virtual void sleepMilliseconds(int milliseconds) = 0;
};

} // namespace quorvel
