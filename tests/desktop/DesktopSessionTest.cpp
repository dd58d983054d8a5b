#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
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

// What every desktop test stands on: each window manager of the table frames windows, and each
// notification area can be taken away and brought back, or taken over by another.
class DesktopSessionTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(DesktopSession::isActive()) << "run under tests/desktop/desktop-session.sh";
        ASSERT_TRUE(display.isOpen());
    }

    DesktopDisplay display;
};

using WindowManagerTest = DesktopSessionTest;

TEST_P(WindowManagerTest, FramesWindowsAndLeavesItsPropertiesWhenKilled)
{
    ASSERT_TRUE(DesktopSession::stopWindowManager());
    ASSERT_TRUE(DesktopSession::startWindowManager(GetParam()));

    const auto window = display.openWindow({200, 150, 300, 200});
    EXPECT_TRUE(eventually([&] { return display.isViewable(window) && display.isFramed(window); }));
    EXPECT_NE(display.topLevelOf(window), window) << "not framed";

    // A crash leaves the root window claiming a window manager that no longer runs.
    ASSERT_TRUE(DesktopSession::killWindowManager());
    EXPECT_TRUE(display.claimsWindowManager());
    const auto later = display.openWindow({600, 150, 300, 200});
    EXPECT_TRUE(eventually([&] { return display.isViewable(later); }));
    EXPECT_EQ(display.topLevelOf(later), later) << "framed with no window manager running";
}

INSTANTIATE_TEST_SUITE_P(Desktops, WindowManagerTest,
                         ::testing::Values("openbox", "xfwm4", "icewm", "jwm", "fluxbox"),
                         [](const auto& info) { return std::string(info.param); });

using NotificationAreaSessionTest = DesktopSessionTest;

TEST_P(NotificationAreaSessionTest, ComesGoesAndIsTakenOver)
{
    ASSERT_TRUE(DesktopSession::stopNotificationArea());
    EXPECT_EQ(display.notificationAreaOwner(), 0u);
    ASSERT_TRUE(DesktopSession::startNotificationArea(GetParam()));
    const auto first = display.notificationAreaOwner();
    EXPECT_NE(first, 0u);

    ASSERT_TRUE(DesktopSession::killNotificationArea());
    EXPECT_EQ(display.notificationAreaOwner(), 0u);
    ASSERT_TRUE(DesktopSession::startNotificationArea(GetParam()));
    const auto second = display.notificationAreaOwner();
    EXPECT_NE(second, 0u);

    ASSERT_TRUE(DesktopSession::takeOverNotificationArea());
    EXPECT_NE(display.notificationAreaOwner(), 0u);
    EXPECT_NE(display.notificationAreaOwner(), second);
}

INSTANTIATE_TEST_SUITE_P(Desktops, NotificationAreaSessionTest, ::testing::Values("trayer", "tint2"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace desktoptest
