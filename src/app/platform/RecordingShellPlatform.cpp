/*
 * Stands in for the desktop in tests: nearly every override appends a line to calls through record
 * and, where an answer is due, returns a scripted field as it is at that moment. followFrame and
 * showAnew, and afterWindowRequests while holdWindowRequests is set, keep their callbacks until
 * the test plays the desktop's part with tellFrameChanged, letWithdrawnWindowsGo or
 * answerWindowRequests. count and argumentsOf then read the record back by its text.
 */
#include "app/platform/RecordingShellPlatform.h"

#include <utility>

#include "app/platform/ShellPlatform.h"

namespace quorvel
{

RecordingShellPlatform::RecordingShellPlatform()
{
    // The slot holds one pointer and the destructor sets it to null, not to an earlier
    // replacement, so keep only one of these alive at a time.
    ShellPlatform::setForTesting(this);
}

RecordingShellPlatform::~RecordingShellPlatform()
{
    ShellPlatform::setForTesting(nullptr);
}

bool RecordingShellPlatform::isForeground()
{
    record("isForeground");
    return foreground;
}

void RecordingShellPlatform::makeForeground()
{
    record("makeForeground");
}

void RecordingShellPlatform::hideApplication()
{
    record("hideApplication");
}

void RecordingShellPlatform::setDockIconVisible(bool visible)
{
    record("setDockIconVisible", visible ? "1" : "0");
}

void RecordingShellPlatform::hideFullscreenButton(void*)
{
    record("hideFullscreenButton");
}

void RecordingShellPlatform::keepContentPosition(juce::Component& window)
{
    // "<x> <y> on the desktop" or "... off the desktop", the window's position as it is asked.
    juce::String argument;
    argument << window.getX() << " " << window.getY() << (window.isOnDesktop() ? " on" : " off")
             << " the desktop";
    record("keepContentPosition", argument);
}

void RecordingShellPlatform::followFrame(juce::Component& window, std::function<void()> frameChanged)
{
    // Not recorded, so count never sees it. The window is held by a SafePointer, which turns null
    // when the component is deleted.
    frameFollowers.emplace_back(&window, std::move(frameChanged));
}

void RecordingShellPlatform::tellFrameChanged()
{
    // A callback may open or close windows.
    std::vector<std::function<void()>> told;
    // Copied out first: a callback that opens a window may call followFrame, and growing
    // frameFollowers would invalidate this loop.
    for (const auto& [window, changed] : frameFollowers)
        if (window != nullptr)
            told.push_back(changed);
    for (auto& changed : told)
        changed();
}

void RecordingShellPlatform::reportPlacement(void*, std::optional<juce::Rectangle<int>> physicalBounds)
{
    // "<x> <y> <width> <height>", or "placing" while the window is being placed.
    juce::String argument("placing");
    // A rectangle at 10, 20 of 300 by 200 is recorded as "reportPlacement 10 20 300 200".
    if (physicalBounds)
        argument = juce::String(physicalBounds->getX()) + " " + juce::String(physicalBounds->getY()) + " " +
                   juce::String(physicalBounds->getWidth()) + " " + juce::String(physicalBounds->getHeight());
    record("reportPlacement", argument);
}

std::optional<juce::BorderSize<int>> RecordingShellPlatform::getWindowFrame(void*)
{
    record("getWindowFrame");
    return windowFrame;
}

bool RecordingShellPlatform::isWindowMaximised(void*)
{
    record("isWindowMaximised");
    return windowMaximised;
}

void RecordingShellPlatform::showAnew(juce::Component& window, std::function<void()> beforeShowing)
{
    record("showAnew");
    withdrawn.emplace_back(&window, std::move(beforeShowing));
}

void RecordingShellPlatform::letWithdrawnWindowsGo()
{
    // A callback may open or close windows.
    auto letGo = std::exchange(withdrawn, {});
    // Each window is checked just before its own callback, since an earlier one may have closed
    // it. A showAnew made meanwhile goes into the emptied list and waits for the next call.
    for (auto& [window, beforeShowing] : letGo)
        if (window != nullptr)
            beforeShowing();
}

void RecordingShellPlatform::afterWindowRequests(std::function<void()> then)
{
    record("afterWindowRequests");
    if (holdWindowRequests)
        windowRequestsHeld.push_back(std::move(then));
    else
        then();
}

// The held list is emptied before the first function runs, so one that asks again while
// holdWindowRequests is set waits for the next answer.
void RecordingShellPlatform::answerWindowRequests()
{
    // A function may ask again.
    for (auto& then : std::exchange(windowRequestsHeld, {}))
        then();
}

std::optional<juce::Rectangle<int>> RecordingShellPlatform::getWorkArea()
{
    record("getWorkArea");
    return workArea;
}

void RecordingShellPlatform::registerHotKeys(void*)
{
    record("registerHotKeys");
}

void RecordingShellPlatform::unRegisterHotKeys()
{
    record("unRegisterHotKeys");
}

void RecordingShellPlatform::registerLaunchEventHandler()
{
    record("registerLaunchEventHandler");
}

void RecordingShellPlatform::checkAccessPermissions()
{
    record("checkAccessPermissions");
}

void RecordingShellPlatform::writeToSystemLog(const juce::String& line)
{
    record("writeToSystemLog", line);
}

bool RecordingShellPlatform::openUrl(const juce::String& url)
{
    record("openUrl", url);
    return openSucceeds;
}

bool RecordingShellPlatform::openDocument(const juce::File& document)
{
    record("openDocument", document.getFullPathName());
    return openSucceeds;
}

bool RecordingShellPlatform::isSystemTrayAvailable()
{
    record("isSystemTrayAvailable");
    return systemTrayAvailable;
}

std::unique_ptr<SystemTrayDockImplBase>
RecordingShellPlatform::createSystemTrayDock(SystemTrayDockImplBase::Listener& listener)
{
    record("createSystemTrayDock");
    auto dock = std::make_unique<RecordingSystemTrayDock>(listener);
    dock->areaPresent = systemTrayAvailable;
    // The caller owns the dock; this weak reference turns null when the dock is deleted.
    systemTrayDock = dock.get();
    return dock;
}

void RecordingShellPlatform::sleepMilliseconds(int milliseconds)
{
    record("sleepMilliseconds", juce::String(milliseconds));
}

int RecordingShellPlatform::count(const juce::String& prefix) const
{
    int n = 0;
    // Matches by prefix: after one openUrl and one openDocument, count("open") is 2 and
    // count("openUrl") is 1.
    for (const auto& call : calls)
        n += call.startsWith(prefix) ? 1 : 0;
    return n;
}

juce::StringArray RecordingShellPlatform::argumentsOf(const juce::String& name) const
{
    juce::StringArray arguments;
    // The added space demands the whole name and skips calls without an argument. Only the first
    // space splits, so "keepContentPosition 10 20 on the desktop" gives "10 20 on the desktop".
    for (const auto& call : calls)
        if (call.startsWith(name + " "))
            arguments.add(call.fromFirstOccurrenceOf(" ", false, false));
    return arguments;
}

void RecordingShellPlatform::record(const juce::String& name, const juce::String& argument)
{
    calls.add(argument.isEmpty() ? name : name + " " + argument);
}

} // namespace quorvel
