#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class WindowManager;
class AccessibilityModelAnnouncer;
class UpdateManager;

namespace quorvel
{

/** What the shell's objects need of the application around them: the one command manager,
    the window manager, quitting, and whether start-up is still running. The application
    object is the host of the running program; a test sets its own, so the window manager
    and the views run without an application object. */
class ShellHost
{
public:
    virtual ~ShellHost() = default;

    /** Null before start-up has made it and after shut-down has deleted it. */
    virtual juce::ApplicationCommandManager* getCommandManager() = 0;
    /** Null before start-up has made it and after shut-down has deleted it. */
    virtual WindowManager* getWindowManager() = 0;
    /** The last target of the command chain, whose commands are registered first; may be null. */
    virtual juce::ApplicationCommandTarget* getApplicationCommandTarget() = 0;
    /** Asks the message loop to end; the process exits once it has. */
    virtual void requestQuit() = 0;
    /** True while the application's start-up is still running. */
    virtual bool isStillInitialising() = 0;
    /** The application-update wrapper, or null where there is none. */
    virtual UpdateManager* getUpdateManager() { return nullptr; }
    /** The window manager ends with the state unsaved: the run is not to end as a success. */
    virtual void stateNotSaved() {}

    /** The test's host while one is set, else the running application object, else null. */
    static ShellHost* getCurrent();
    /** Puts a host in place of the application object until reset with null; the caller keeps it. */
    static void setForTesting(ShellHost* host);

    /** The current host's command manager, or null at any missing link. */
    static juce::ApplicationCommandManager* getCurrentCommandManager();
    /** The current host's window manager, or null at any missing link. */
    static WindowManager* getCurrentWindowManager();
    /** The accessibility announcer of the connected interface, or null at any missing link
        (no host, no window manager, no menu-bar icon, no announcer). A test's announcer wins. */
    static AccessibilityModelAnnouncer* getAccessibilityModelAnnouncer();
    /** Keeps that announcer quiet for a moment, so the device's echo of a change the user just made
        is not spoken as news; nothing at any missing link. */
    static void haltModelAnnouncements();
    /** Puts an announcer in place of the menu-bar icon's until reset with null; the caller keeps it. */
    static void setAnnouncerForTesting(AccessibilityModelAnnouncer* announcer);
};

} // namespace quorvel
