#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/ShellHost.h"

class UpdateManager;
class WindowManager;

namespace quorvel
{

/** The application object: name, version, command line, the hand-over of a second launch, and
    owner of the shell's long-lived objects (update manager, window manager, command manager). */
class ConsoleApplication : public juce::JUCEApplication, public ShellHost
{
public:
    ConsoleApplication();
    ~ConsoleApplication() override;

    /** The running application object, or null. */
    static ConsoleApplication* getApp();

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    /** The process takes its own per-user lock before the framework starts (see main). */
    bool moreThanOneInstanceAllowed() override { return true; }
    void initialise(const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted(const juce::String& commandLine) override;
    /** Refused while a modal box is open (the state is saved either way); a menu that is down is
        dismissed first and holds nothing back. Otherwise the window manager decides, as for every
        quit. */
    void systemRequestedQuit() override;
    void suspended() override;
    void resumed() override;

    // ShellHost
    juce::ApplicationCommandManager* getCommandManager() override { return commandManager.get(); }
    WindowManager* getWindowManager() override { return windowManager.get(); }
    juce::ApplicationCommandTarget* getApplicationCommandTarget() override { return this; }
    void requestQuit() override { quit(); }
    bool isStillInitialising() override { return isInitialising(); }
    UpdateManager* getUpdateManager() override { return updateManager.get(); }
    /** The process exits with status 1. */
    void stateNotSaved() override { setApplicationReturnValue(1); }

    /** What a second launch's command line asks for, carried out on the host: "-exitall" quits
        (through the window manager when there is one), "-hide" closes the windows (asynchronously, through
       the "Close" command), anything else shows the windows. */
    static void handleSecondLaunch(const juce::String& commandLine, ShellHost& host);

    /** Sets "gui-type" to the value in the saved state of every product that has a saved "gui". */
    static void setAllGuiTypes(const juce::String& guiType);

    /** The X display has gone (its server ended, or it cut the program off): a quit like any other,
        a firmware transfer under way first running to its end, though no box can hold it back now. */
    void displayLost();

private:
    /** The one line on stderr for a display that cannot be opened. */
    static void reportNoDisplay();
    /** Sets up the application-update wrapper on its feed; no check is started. */
    void createUpdateManager();

    std::unique_ptr<UpdateManager> updateManager;
    std::unique_ptr<WindowManager> windowManager;
    std::unique_ptr<juce::ApplicationCommandManager> commandManager;
};

} // namespace quorvel
