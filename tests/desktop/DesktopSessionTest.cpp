#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "DesktopDisplay.h"
#include "DesktopSession.h"

namespace desktoptest
{
namespace
{

/** Polls a condition of the X server alone (no message loop of ours is involved). */
bool eventually(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// What every desktop test stands on: a window manager that frames windows, and a notification
// area that a test can take away and bring back.
TEST(DesktopSession, FramesWindowsAndHasANotificationAreaThatComesAndGoes)
{
    ASSERT_TRUE(DesktopSession::isActive()) << "run under tests/desktop/desktop-session.sh";
    DesktopDisplay display;
    ASSERT_TRUE(display.isOpen());

    const auto window = display.openWindow({200, 150, 300, 200});
    EXPECT_TRUE(eventually([&] { return display.isViewable(window) && display.isFramed(window); }));
    EXPECT_NE(display.topLevelOf(window), window) << "not framed";

    EXPECT_NE(display.notificationAreaOwner(), 0u);
    ASSERT_TRUE(DesktopSession::stopNotificationArea());
    EXPECT_EQ(display.notificationAreaOwner(), 0u);
    ASSERT_TRUE(DesktopSession::startNotificationArea());
    EXPECT_NE(display.notificationAreaOwner(), 0u);
}

} // namespace
} // namespace desktoptest
