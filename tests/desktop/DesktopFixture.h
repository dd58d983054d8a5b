#pragma once

// A window manager on the simulated bus, on the private desktop the runner was started on
// (openbox and trayer), with the desktop's own platform layer: what the windows and the icon do
// there is what a user would see.

#include <gtest/gtest.h>

#include <functional>

#include "DesktopDisplay.h"
#include "DesktopSession.h"
#include "shell/ShellTestSupport.h"
#include "support/NativeWindow.h"

namespace desktoptest
{

using UacLib::SimulatedProduct;

/** Generous: a loaded two-core machine under the sanitizers can hold the message loop, the window
    manager and the notification area for seconds. */
constexpr int deadlineMs = 60000;

/** Runs the message loop until the condition holds; false if it never did in time. */
inline bool waitFor(const std::function<bool()>& condition, int timeoutMs = deadlineMs)
{
    return zeltest::runMessageLoopUntil(condition, timeoutMs);
}

using zeltest::nativeWindowOf;
using zeltest::physicalBoundsOf;

class DesktopFixture : public zeltest::AssertionFreeTest
{
protected:
    DesktopFixture() { bus = shelltest::installSimulatedBus(); }

    ~DesktopFixture() override
    {
        host.windowManager.reset();
        UacLib::UsbDevices::deleteInstance();
    }

    void SetUp() override
    {
        ASSERT_TRUE(DesktopSession::isActive()) << "run under tests/desktop/desktop-session.sh";
        ASSERT_TRUE(display.isOpen());
    }

    /** Builds the window manager and lets it connect what is on the bus, as start-up does. */
    WindowManager& start()
    {
        host.windowManager = std::make_unique<WindowManager>(host);
        host.windowManager->initDevices();
        return *host.windowManager;
    }

    WindowManager& windows() { return *host.windowManager; }
    VyxSystemTrayIcon& icon() { return *windows().getSystemTrayIcon(); }

    /** Shown, framed by the window manager and in its place: a product window has ended its
        placement (a console window has fitted its content), and the X server shows the window where
        the window itself says it is (the window manager has carried out its last request). */
    bool waitUntilSettled(const juce::Component& window)
    {
        const auto* product = dynamic_cast<const StatefulDocumentWindow*>(&window);
        return waitFor(
            [&]
            {
                const auto handle = nativeWindowOf(window);
                if (!display.isViewable(handle) || !display.isFramed(handle) ||
                    (product != nullptr && !product->isPlaced()))
                    return false;
                return display.boundsOf(handle) == physicalBoundsOf(window);
            });
    }

    /** The named window manager in place of the session's; "none" leaves none. True once it
        manages the screen (or the session's has gone, for none). */
    static bool useWindowManager(const std::string& name)
    {
        return DesktopSession::stopWindowManager() &&
               (name == "none" || DesktopSession::startWindowManager(name));
    }

    /** The notification area in place of the session's own, under another window manager when one
        is named (the tray of jwm needs jwm); true once the area holds the selection. */
    static bool useNotificationArea(const std::string& name, const std::string& windowManager = {})
    {
        if (!DesktopSession::stopNotificationArea())
            return false;
        if (!windowManager.empty() && !useWindowManager(windowManager))
            return false;
        return DesktopSession::startNotificationArea(name);
    }

    /** The window the notification area that holds the selection now has taken in, sitting right
        in one of that area's windows: the icon's own window, or the one that holds it; 0 when
        neither does. */
    DesktopDisplay::Window dockedWindow()
    {
        const auto area = display.clientOf(display.notificationAreaOwner());
        const auto own = nativeWindowOf(icon());
        for (auto window : {own, display.parentOf(own)})
        {
            const auto parent = display.parentOf(window);
            if (window != 0 && parent != 0 && parent != display.root() && display.clientOf(parent) == area)
                return window;
        }
        return 0;
    }

    /** Whether the icon is shown in the notification area that holds the selection now. */
    bool isInTheNotificationArea()
    {
        return icon().isDocked() && display.notificationAreaOwner() != 0 &&
               display.isViewable(nativeWindowOf(icon())) && dockedWindow() != 0;
    }

    /** A real click on the icon where the area shows it now (an area may still be placing it);
        false when the pointer never got over it. */
    bool clickOnIcon()
    {
        const auto handle = nativeWindowOf(icon());
        ScreenRect slot;
        const bool over = waitFor(
            [&]
            {
                const auto bounds = display.boundsOf(handle);
                if (!bounds)
                    return false;
                slot = *bounds;
                display.movePointer(slot.x + slot.width / 2, slot.y + slot.height / 2);
                return display.windowUnderPointer() == handle;
            });
        if (over)
            display.click(slot.x + slot.width / 2, slot.y + slot.height / 2);
        return over;
    }

    /** The icon in the notification area that holds the selection now, shown there, its start-up
        events handled. */
    bool waitUntilDocked()
    {
        return waitFor([&] { return isInTheNotificationArea() && !icon().isWaitingForEvents(); });
    }

    zeltest::TemporaryConfigHome configHome;
    zeltest::ScriptedDialogues dialogues;
    shelltest::ScriptedHost host;
    UacLib::SimulatedUsbBus* bus = nullptr;
    DesktopDisplay display;
};

} // namespace desktoptest
