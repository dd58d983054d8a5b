/*
 * Declares the Linux side of the shell's platform calls, most of which hand over to helpers for
 * window placement, frames, the tray and opening links. The only state kept here is the list of
 * window-manager round trips.
 */
#pragma once

#include <memory>
#include <vector>

#include "app/platform/ShellPlatformImplBase.h"

namespace quorvel
{

// Only declared here, so the constructor and destructor are defined in the source file, where the
// type is complete and the `unique_ptr`s can delete it.
class WindowManagerRoundTrip;

/** The shell's platform layer on a Linux desktop. */
class LinuxShellPlatform : public ShellPlatformImplBase
{
public:
    bool isForeground() override;
    void makeForeground() override;
    void hideApplication() override;
    void setDockIconVisible(bool visible) override;
    void hideFullscreenButton(void* nativeWindowHandle) override;
    void keepContentPosition(juce::Component& window) override;
    void placeWhenShown(juce::Component& window, std::function<void()> placed) override;
    void followFrame(juce::Component& window, std::function<void()> frameChanged) override;
    void reportPlacement(void* nativeWindowHandle,
                         std::optional<juce::Rectangle<int>> physicalBounds) override;
    bool isWindowOnScreen(void* nativeWindowHandle) override;
    std::optional<juce::BorderSize<int>> getWindowFrame(void* nativeWindowHandle) override;
    bool isWindowMaximised(void* nativeWindowHandle) override;
    void showAnew(juce::Component& window, std::function<void()> beforeShowing) override;
    std::optional<juce::Rectangle<int>> getWorkArea() override;
    // Each call first clears out the round trips that are done, then adds its own, so several may
    // be under way together.
    void afterWindowRequests(std::function<void()> then) override;
    void registerHotKeys(void* nativeHandle) override;
    void unRegisterHotKeys() override;
    void registerLaunchEventHandler() override;
    void checkAccessPermissions() override;
    void writeToSystemLog(const juce::String& line) override;
    bool openUrl(const juce::String& url) override;
    // False, with a line in the system log, when the file does not exist; nothing is launched
    // then.
    bool openDocument(const juce::File& document) override;
    bool isSystemTrayAvailable() override;
    std::unique_ptr<SystemTrayDockImplBase>
    createSystemTrayDock(SystemTrayDockImplBase::Listener& listener) override;
    // Blocks the calling thread for the whole time.
    void sleepMilliseconds(int milliseconds) override;

    LinuxShellPlatform();
    ~LinuxShellPlatform() override;

private:
    /** Round trips under way, and those whose function has run until the next one starts. */
    std::vector<std::unique_ptr<WindowManagerRoundTrip>> roundTrips;
};

} // namespace quorvel
