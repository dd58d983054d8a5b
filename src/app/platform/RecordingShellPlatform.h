#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/platform/RecordingSystemTrayDock.h"
#include "app/platform/ShellPlatformImplBase.h"

namespace quorvel
{

/** A platform layer that does nothing but write down each call, for tests. Whether the
    application is in front and whether a notification area exists are scripted; sleeps
    return at once and are recorded with their length. */
class RecordingShellPlatform : public ShellPlatformImplBase
{
public:
    /** Puts itself in place of the process's platform layer until it goes. */
    RecordingShellPlatform();
    ~RecordingShellPlatform() override;

    bool isForeground() override;
    void makeForeground() override;
    void hideApplication() override;
    void setDockIconVisible(bool visible) override;
    void hideFullscreenButton(void* nativeWindowHandle) override;
    void keepContentPosition(juce::Component& window) override;
    void followFrame(juce::Component& window, std::function<void()> frameChanged) override;
    void reportPlacement(void* nativeWindowHandle,
                         std::optional<juce::Rectangle<int>> physicalBounds) override;
    std::optional<juce::BorderSize<int>> getWindowFrame(void* nativeWindowHandle) override;
    bool isWindowMaximised(void* nativeWindowHandle) override;
    void showAnew(juce::Component& window, std::function<void()> beforeShowing) override;
    std::optional<juce::Rectangle<int>> getWorkArea() override;
    void afterWindowRequests(std::function<void()> then) override;
    void registerHotKeys(void* nativeHandle) override;
    void unRegisterHotKeys() override;
    void registerLaunchEventHandler() override;
    void checkAccessPermissions() override;
    void writeToSystemLog(const juce::String& line) override;
    bool openUrl(const juce::String& url) override;
    bool openDocument(const juce::File& document) override;
    bool isSystemTrayAvailable() override;
    std::unique_ptr<SystemTrayDockImplBase>
    createSystemTrayDock(SystemTrayDockImplBase::Listener& listener) override;
    void sleepMilliseconds(int milliseconds) override;

    // Scripted answers
    bool foreground = true;
    bool systemTrayAvailable = false;
    bool openSucceeds = true;
    /** The frame around every shown window, and the work area, in physical pixels. */
    std::optional<juce::BorderSize<int>> windowFrame = juce::BorderSize<int>();
    std::optional<juce::Rectangle<int>> workArea;
    /** Whether the window manager holds every shown window maximised. */
    bool windowMaximised = false;
    /** Whether afterWindowRequests waits for answerWindowRequests, as a window manager answers in
        its own time, instead of running its function at once. */
    bool holdWindowRequests = false;

    /** Tells every window whose frame is followed, and that is still there, that its frame may
        have changed (set windowFrame first). */
    void tellFrameChanged();
    /** Lets go every window taken off the screen by showAnew that is still there: each is shown
        again (set windowFrame and windowMaximised first). */
    void letWithdrawnWindowsGo();
    /** Runs every function afterWindowRequests held, in order: the window manager has dealt with
        what was asked before (set what it did first). */
    void answerWindowRequests();

    /** The notification area the last dock made follows, while that dock lives; its area is
        present when systemTrayAvailable was set as the dock was made. */
    RecordingSystemTrayDock* getSystemTrayDock() const { return systemTrayDock.get(); }

    /** Every call in order, as "name" or "name argument" (for example "openUrl https://..."). */
    const juce::StringArray& getCalls() const { return calls; }
    /** Calls whose text starts with the prefix. */
    int count(const juce::String& prefix) const;
    /** The arguments of the calls with this name, in order. */
    juce::StringArray argumentsOf(const juce::String& name) const;
    void clear() { calls.clear(); }

private:
    void record(const juce::String& name, const juce::String& argument = {});

    juce::StringArray calls;
    std::vector<std::pair<juce::Component::SafePointer<juce::Component>, std::function<void()>>>
        frameFollowers;
    std::vector<std::pair<juce::Component::SafePointer<juce::Component>, std::function<void()>>> withdrawn;
    std::vector<std::function<void()>> windowRequestsHeld;
    juce::WeakReference<RecordingSystemTrayDock> systemTrayDock;

    JUCE_DECLARE_NON_COPYABLE(RecordingShellPlatform)
};

} // namespace quorvel
