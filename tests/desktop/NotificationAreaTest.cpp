#include <iostream>

#include "DesktopFixture.h"

namespace desktoptest
{
namespace
{

using NotificationAreaTest = DesktopFixture;

/** The icon sits inside the notification area's own window, never in a frame of the window
    manager's, and the area settles on a slot of at least the size the icon asked for. */
void expectInTheNotificationArea(const DesktopDisplay& display, const VyxSystemTrayIcon& icon)
{
    const auto handle = nativeWindowOf(icon);
    bool insideTrayer = false;
    for (auto ancestor : display.ancestorsOf(handle))
        insideTrayer = insideTrayer || display.classOf(ancestor) == "trayer";
    EXPECT_TRUE(insideTrayer);
    EXPECT_FALSE(display.isFramed(handle));

    // The framework's first paint of a window writes its size hints afresh, and the area shrinks
    // the slot until the icon has asked again.
    auto slot = display.boundsOf(handle);
    EXPECT_TRUE(waitFor(
        [&]
        {
            slot = display.boundsOf(handle);
            return slot && slot->width >= VyxSystemTrayIcon::iconSize &&
                   slot->height >= VyxSystemTrayIcon::iconSize;
        }));
    ASSERT_TRUE(slot.has_value());
    std::cout << "[ figure   ] icon slot in trayer: " << *slot << std::endl;
}

TEST_F(NotificationAreaTest, TheIconDocksAtItsSizeWithoutACloseRequest)
{
    // The framework's own assertion for a close request nobody handles fails the fixture.
    start();
    ASSERT_TRUE(waitUntilDocked());
    expectInTheNotificationArea(display, icon());
}

TEST_F(NotificationAreaTest, ANotificationAreaStartedLaterGetsTheIconAndOneThatGoesTakesItAlong)
{
    ASSERT_TRUE(DesktopSession::stopNotificationArea());
    start();
    ASSERT_TRUE(waitFor([&] { return !icon().isWaitingForEvents(); }));
    EXPECT_FALSE(icon().isDocked());
    EXPECT_EQ(icon().getPeer(), nullptr) << "a bare icon window on the desktop";

    ASSERT_TRUE(DesktopSession::startNotificationArea());
    ASSERT_TRUE(waitUntilDocked());
    expectInTheNotificationArea(display, icon());
    // Nothing ticks while the icon waits or sits.
    EXPECT_FALSE(icon().isWaitingForEvents());

    // Going, the notification area hands the window back; it must not stay on the desktop.
    const auto handle = nativeWindowOf(icon());
    ASSERT_TRUE(DesktopSession::stopNotificationArea());
    ASSERT_TRUE(waitFor([&] { return !icon().isDocked() && !display.isViewable(handle); }));

    ASSERT_TRUE(DesktopSession::startNotificationArea());
    ASSERT_TRUE(waitUntilDocked());
    expectInTheNotificationArea(display, icon());
}

struct TrayClickCase
{
    const char* name;
    std::vector<VyxTypes::GUI_WINDOW_ID> open;
};

void PrintTo(const TrayClickCase& c, std::ostream* os)
{
    *os << c.name;
}

class TrayClickTest : public DesktopFixture, public ::testing::WithParamInterface<TrayClickCase>
{
};

TEST_P(TrayClickTest, TheMenuShowsOnTopAndTheWindowsComeForwardAsTheyAre)
{
    bus->attach(SimulatedProduct::zel16);
    start();
    windows().closeGui();
    for (auto id : GetParam().open)
        ASSERT_TRUE(windows().toggleWindowVisibility(id, false));
    ASSERT_TRUE(waitUntilDocked());

    struct Seen
    {
        juce::Component::SafePointer<StatefulDocumentWindow> window;
        DesktopDisplay::Window handle;
        ScreenRect bounds;
    };
    std::vector<Seen> before;
    for (auto id : GetParam().open)
    {
        auto* window = windows().getWindow(id);
        ASSERT_TRUE(waitUntilSettled(*window));
    }
    for (auto id : GetParam().open)
    {
        auto* window = windows().getWindow(id);
        before.push_back({window, nativeWindowOf(*window), *display.boundsOf(nativeWindowOf(*window))});
    }

    // Another application in front of all of them.
    const auto other = display.openWindow({100, 100, 1700, 900});
    auto depthOf = [&](DesktopDisplay::Window window)
    {
        const auto stack = display.stackingTopDown();
        return std::find(stack.begin(), stack.end(), display.topLevelOf(window)) - stack.begin();
    };
    auto otherInFront = [&](bool inFront)
    {
        for (const auto& seen : before)
            if ((depthOf(other) < depthOf(seen.handle)) != inFront)
                return false;
        return display.isViewable(other);
    };
    ASSERT_TRUE(waitFor([&] { return otherInFront(true); }));

    const auto slot = *display.boundsOf(nativeWindowOf(icon()));
    display.click(slot.x + slot.width / 2, slot.y + slot.height / 2);
    ASSERT_TRUE(waitFor([&] { return icon().getNumMenusShown() == 1; }));

    // The menu is on top of everything, and every window of ours in front of the other
    // application. Each window is still the one it was, where it was.
    auto* menu = juce::Component::getCurrentlyModalComponent();
    ASSERT_NE(menu, nullptr);
    const auto menuWindow = nativeWindowOf(*menu);
    auto arranged = [&]
    {
        const auto stack = display.stackingTopDown();
        return !stack.empty() && stack.front() == menuWindow && otherInFront(false);
    };
    EXPECT_TRUE(waitFor(arranged));
    EXPECT_TRUE(icon().isMenuShowing());

    for (size_t i = 0; i < before.size(); ++i)
    {
        SCOPED_TRACE("window " + std::to_string(GetParam().open[i]));
        ASSERT_NE(before[i].window, nullptr);
        EXPECT_EQ(windows().getWindow(GetParam().open[i]), before[i].window.getComponent());
        EXPECT_EQ(nativeWindowOf(*before[i].window), before[i].handle);
        EXPECT_TRUE(display.isViewable(before[i].handle));
        EXPECT_EQ(display.boundsOf(before[i].handle), std::optional<ScreenRect>(before[i].bounds));
    }

    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE(waitFor([&] { return !icon().isMenuShowing(); }));
}

INSTANTIATE_TEST_SUITE_P(
    ProductWindowsOpen, TrayClickTest,
    ::testing::Values(TrayClickCase{"none", {}}, TrayClickCase{"mixer", {VyxTypes::MAIN_WINDOW}},
                      TrayClickCase{"mixerAndSystemPanel",
                                    {VyxTypes::MAIN_WINDOW, VyxTypes::SYSTEM_PANEL_WINDOW}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace desktoptest
