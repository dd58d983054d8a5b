#include "app/platform/LinuxShellPlatform.h"

#include <algorithm>

#include "app/platform/LinuxSystemTrayDock.h"
#include "app/platform/NativeWindowFrame.h"
#include "app/platform/NativeWindowPlacement.h"
#include "app/platform/StrandedEventDrain.h"
#include "app/platform/SystemTrayOwner.h"
#include "app/platform/WindowManagerRoundTrip.h"
#include "app/platform/XdgOpen.h"
#include "usb_device/platform/UsbSystemLog.h"

namespace quorvel
{

LinuxShellPlatform::LinuxShellPlatform() = default;
LinuxShellPlatform::~LinuxShellPlatform() = default;

bool LinuxShellPlatform::isForeground()
{
    // The framework's flag follows the focus events of our windows, cheaply enough for a focus
    // poll; but it stays set when the window that had the focus closes, so the windows confirm it.
    if (!juce::Process::isForegroundProcess())
        return false;
    bool focused = false;
    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0 && !focused;)
        if (auto* peer = juce::ComponentPeer::getPeer(i); peer != nullptr && peer->isFocused())
            focused = true;
    // The windows' answers came over the framework's connection, with whatever events came first.
    StrandedEventDrain::handOverFrameworkEvents();
    return focused;
}

// The desktop has no foreground process to switch to, no dock icon, no zoom button to hide,
// no global hot keys of ours and no launch events (udev starts nothing): these do nothing.
void LinuxShellPlatform::makeForeground() {}
void LinuxShellPlatform::hideApplication() {}
void LinuxShellPlatform::setDockIconVisible(bool) {}
void LinuxShellPlatform::hideFullscreenButton(void*) {}
void LinuxShellPlatform::registerHotKeys(void*) {}
void LinuxShellPlatform::unRegisterHotKeys() {}
void LinuxShellPlatform::registerLaunchEventHandler() {}

// Audio input needs no permission here: the device nodes' own access rules decide.
void LinuxShellPlatform::checkAccessPermissions()
{
    writeToSystemLog("Audio input authorized");
}

void LinuxShellPlatform::writeToSystemLog(const juce::String& line)
{
    // syslog with the ident "zel", and standard error.
    UacLib::UsbSystemLog::write(line);
}

bool LinuxShellPlatform::openUrl(const juce::String& url)
{
    return XdgOpen::launch(url);
}

bool LinuxShellPlatform::openDocument(const juce::File& document)
{
    if (!document.existsAsFile())
    {
        writeToSystemLog("Cannot open " + document.getFullPathName() + ": no such file");
        return false;
    }
    return XdgOpen::launch(document.getFullPathName());
}

void LinuxShellPlatform::keepContentPosition(juce::Component& window)
{
    NativeWindowPlacement::keepContentPosition(window);
}

void LinuxShellPlatform::placeWhenShown(juce::Component& window, std::function<void()> placed)
{
    NativeWindowPlacement::placeWhenShown(window, std::move(placed));
}

void LinuxShellPlatform::followFrame(juce::Component& window, std::function<void()> frameChanged)
{
    NativeWindowPlacement::followFrame(window, std::move(frameChanged));
}

void LinuxShellPlatform::reportPlacement(void* nativeWindowHandle,
                                         std::optional<juce::Rectangle<int>> physicalBounds)
{
    NativeWindowPlacement::reportPlacement(nativeWindowHandle, physicalBounds);
}

bool LinuxShellPlatform::isWindowOnScreen(void* nativeWindowHandle)
{
    return NativeWindowPlacement::isOnScreen(nativeWindowHandle);
}

std::optional<juce::BorderSize<int>> LinuxShellPlatform::getWindowFrame(void* nativeWindowHandle)
{
    return NativeWindowFrame::frameOf(nativeWindowHandle);
}

bool LinuxShellPlatform::isWindowMaximised(void* nativeWindowHandle)
{
    return NativeWindowFrame::isMaximised(nativeWindowHandle);
}

void LinuxShellPlatform::showAnew(juce::Component& window, std::function<void()> beforeShowing)
{
    NativeWindowPlacement::showAnew(window, std::move(beforeShowing));
}

std::optional<juce::Rectangle<int>> LinuxShellPlatform::getWorkArea()
{
    return NativeWindowFrame::workArea();
}

void LinuxShellPlatform::afterWindowRequests(std::function<void()> then)
{
    roundTrips.erase(
        std::remove_if(roundTrips.begin(), roundTrips.end(), [](const auto& r) { return r->isDone(); }),
        roundTrips.end());
    roundTrips.push_back(std::make_unique<WindowManagerRoundTrip>(std::move(then)));
}

bool LinuxShellPlatform::isSystemTrayAvailable()
{
    return SystemTrayOwner::isPresent();
}

std::unique_ptr<SystemTrayDockImplBase>
LinuxShellPlatform::createSystemTrayDock(SystemTrayDockImplBase::Listener& listener)
{
    return std::make_unique<LinuxSystemTrayDock>(listener);
}

void LinuxShellPlatform::sleepMilliseconds(int milliseconds)
{
    juce::Thread::sleep(milliseconds);
}

} // namespace quorvel
