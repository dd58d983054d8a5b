#include "ShellTestSupport.h"
#include "ui/controls/AccessibilityModelAnnouncer.h"

#include "support/MouseEvents.h"
#include "support/RepaintCounter.h"
#include "support/Snapshot.h"

namespace shelltest
{
namespace
{

using SystemTrayIconTest = ShellFixture;

juce::MouseEvent clickOn(juce::Component& component)
{
    return zeltest::mouseEventAt(component, {}, juce::ModifierKeys::leftButtonModifier, {});
}

/** The icon once the event queued at its construction has been handled. */
// Generous: a loaded two-core machine under the sanitizers can hold the message loop for seconds.
constexpr int settleTimeoutMs = 30000;

VyxSystemTrayIcon& settledIcon(WindowManager& windows)
{
    auto& icon = *windows.getSystemTrayIcon();
    EXPECT_TRUE(zeltest::runMessageLoopUntil([&] { return !icon.isWaitingForEvents(); }, settleTimeoutMs));
    return icon;
}

TEST_F(SystemTrayIconTest, ABackgroundClickComesForwardOnceAndOpensTheMenuATickLater)
{
    start();
    auto& icon = settledIcon(windows());
    platform.foreground = false;
    platform.clear();

    icon.mouseDown(clickOn(icon));
    EXPECT_EQ(platform.count("makeForeground"), 1);
    EXPECT_FALSE(icon.isMenuShowing());
    EXPECT_EQ(icon.getNumDeferredEvents(), 1);

    // The desktop still says another application is in front: the menu comes all the same. Under
    // a bare X server no window of ours has the focus, so the menu may close itself at once.
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return icon.getNumMenusShown() == 1; }, settleTimeoutMs));
    EXPECT_EQ(platform.count("makeForeground"), 1);
    EXPECT_FALSE(icon.isWaitingForEvents());

    // Closed with no product window open, the application steps back.
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return !icon.isMenuShowing(); }, settleTimeoutMs));
    EXPECT_EQ(platform.count("hideApplication"), 1);
    EXPECT_EQ(icon.getNumMenusShown(), 1);
}

TEST_F(SystemTrayIconTest, WithEventsWaitingAClickRunsOnlyTheHandler)
{
    bus->attach(SimulatedProduct::zel16);
    start();
    auto& icon = settledIcon(windows());
    int clicks = 0;
    icon.setSingleClickHandler([&] { ++clicks; });

    // Opening a window queues the step to the front.
    windows().closeGui();
    windows().toggleWindowVisibility(VyxTypes::MAIN_WINDOW, false);
    ASSERT_GT(icon.getNumDeferredEvents(), 0);
    platform.clear();

    icon.mouseDown(clickOn(icon));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(icon.getNumMenusShown(), 0);
    EXPECT_EQ(platform.count("isForeground"), 0);

    EXPECT_TRUE(zeltest::runMessageLoopUntil([&] { return !icon.isWaitingForEvents(); }, settleTimeoutMs));
    EXPECT_EQ(platform.count("makeForeground"), 1);
    EXPECT_EQ(icon.getNumMenusShown(), 0);
}

TEST_F(SystemTrayIconTest, WithoutANotificationAreaThereIsNoIconWindow)
{
    start();
    auto& icon = *windows().getSystemTrayIcon();
    EXPECT_EQ(platform.count("isSystemTrayAvailable"), 1);
    EXPECT_FALSE(icon.isDocked());
    EXPECT_EQ(icon.getPeer(), nullptr);
}

TEST_F(SystemTrayIconTest, TheAnnouncerFollowsTheDeviceAndIsReachedNullSafely)
{
    EXPECT_EQ(quorvel::ShellHost::getAccessibilityModelAnnouncer(), nullptr);

    auto* device = bus->attach(SimulatedProduct::zel16);
    start();
    auto* announcer = quorvel::ShellHost::getAccessibilityModelAnnouncer();
    ASSERT_NE(announcer, nullptr);
    EXPECT_EQ(announcer->getParentComponent(), windows().getSystemTrayIcon());
    EXPECT_FALSE(announcer->isVisible());

    bus->detach(device);
    EXPECT_EQ(quorvel::ShellHost::getAccessibilityModelAnnouncer(), nullptr);

    host.windowManager.reset();
    EXPECT_EQ(quorvel::ShellHost::getAccessibilityModelAnnouncer(), nullptr);
}

TEST_F(SystemTrayIconTest, ANotificationAreaThatAppearsLaterGetsTheIconAtItsSize)
{
    start();
    auto& icon = settledIcon(windows());
    auto* area = platform.getSystemTrayDock();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(icon.getPeer(), nullptr);
    EXPECT_TRUE(area->windows.isEmpty());

    area->appear();
    ASSERT_NE(icon.getPeer(), nullptr);
    EXPECT_EQ(area->windows, juce::StringArray("22x22"));
    EXPECT_EQ(area->requests, 1);
    EXPECT_EQ(icon.getBounds(),
              juce::Rectangle<int>(VyxSystemTrayIcon::iconSize, VyxSystemTrayIcon::iconSize));
    // Hidden until the area has taken it in: shown first, it would be the window manager's.
    EXPECT_FALSE(icon.isVisible());
    EXPECT_FALSE(icon.isDocked());

    area->embed(true);
    EXPECT_TRUE(icon.isVisible());
    EXPECT_TRUE(icon.isDocked());

    // An area that goes lets the window go; it leaves the screen until the next area takes it.
    area->embed(false);
    EXPECT_FALSE(icon.isVisible());
    EXPECT_FALSE(icon.isDocked());
    area->appear();
    EXPECT_EQ(area->requests, 2);
    EXPECT_EQ(area->windows.size(), 1);
    area->embed(true);
    EXPECT_TRUE(icon.isDocked());

    // Another area takes over from the one holding the icon: it is asked at once, for a window
    // of its own, and the icon is hidden until that one has it.
    area->takeOver(false);
    EXPECT_EQ(area->requests, 3);
    EXPECT_EQ(area->windows, juce::StringArray({"22x22", "22x22"}));
    EXPECT_FALSE(icon.isVisible());
    EXPECT_FALSE(icon.isDocked());
    area->embed(true);
    EXPECT_TRUE(icon.isDocked());

    // The area gives the icon another slot; it fills it.
    area->resize(24, 30);
    EXPECT_EQ(icon.getBounds(), juce::Rectangle<int>(24, 30));

    // Nothing of this runs on a timer.
    EXPECT_FALSE(icon.isWaitingForEvents());
}

TEST_F(SystemTrayIconTest, AnAreaThatEndsWithTheIconWindowLeavesTheIconForTheNextArea)
{
    platform.systemTrayAvailable = true;
    start();
    auto& icon = settledIcon(windows());
    auto* area = platform.getSystemTrayDock();
    ASSERT_NE(area, nullptr);
    ASSERT_NE(icon.getPeer(), nullptr);
    area->embed(true);
    ASSERT_TRUE(icon.isDocked());

    // Its own window went with the icon window: nothing of it is left to show or click.
    area->end();
    EXPECT_FALSE(icon.isDocked());
    EXPECT_FALSE(icon.isVisible());
    EXPECT_EQ(icon.getPeer(), nullptr);

    area->appear();
    EXPECT_EQ(area->windows.size(), 2);
    EXPECT_EQ(area->requests, 2);
    ASSERT_NE(icon.getPeer(), nullptr);
    EXPECT_FALSE(icon.isVisible());
    area->embed(true);
    EXPECT_TRUE(icon.isDocked());
    EXPECT_FALSE(icon.isWaitingForEvents());
}

bool drawnWithAlpha(const juce::Component& icon)
{
    const auto* peer = icon.getPeer();
    return peer != nullptr && (peer->getStyleFlags() & juce::ComponentPeer::windowIsSemiTransparent) != 0;
}

TEST_F(SystemTrayIconTest, TheIconsWindowHasAlphaExactlyWhereTheAreaShowsIt)
{
    for (const bool alpha : {false, true})
    {
        SCOPED_TRACE(alpha ? "first area with alpha" : "first area without alpha");
        start();
        auto& icon = settledIcon(windows());
        auto* area = platform.getSystemTrayDock();
        ASSERT_NE(area, nullptr);

        // The framework picks its window's visual as it makes the window, from the component.
        area->alpha = alpha;
        area->appear();
        EXPECT_EQ(drawnWithAlpha(icon), alpha);
        EXPECT_EQ(icon.isOpaque(), !alpha);
        area->embed(true);
        ASSERT_TRUE(icon.isDocked());

        // An area that wants the other kind takes over: a new window of that kind, hidden until
        // that area has it.
        area->takeOver(!alpha);
        EXPECT_EQ(area->windows.size(), 2);
        EXPECT_EQ(area->windows[1].contains("alpha"), !alpha);
        EXPECT_EQ(drawnWithAlpha(icon), !alpha);
        EXPECT_EQ(icon.isOpaque(), alpha);
        EXPECT_FALSE(icon.isDocked());
        EXPECT_FALSE(icon.isVisible());
        EXPECT_EQ(area->requests, 2);
        host.windowManager.reset();
    }
}

TEST_F(SystemTrayIconTest, WithoutAlphaTheIconDrawsItselfOverTheAreasBackground)
{
    platform.systemTrayAvailable = true;
    start();
    auto& icon = settledIcon(windows());
    auto* area = platform.getSystemTrayDock();
    ASSERT_NE(area, nullptr);
    area->embed(true);
    ASSERT_TRUE(icon.isOpaque());
    const int middle = VyxSystemTrayIcon::iconSize / 2;

    // Until the area's background has been read: a dark ground under the white glyph.
    auto drawn = zeltest::writeSnapshot(icon, "shell-tray-icon-ground");
    EXPECT_EQ(zeltest::pixelArgb(drawn, 0, 0), VyxSystemTrayIcon::groundColour);

    juce::Image background(juce::Image::RGB, VyxSystemTrayIcon::iconSize, VyxSystemTrayIcon::iconSize, false);
    background.clear(background.getBounds(), juce::Colour(0xff5080c0));
    background.setPixelAt(VyxSystemTrayIcon::iconSize - 1, 0, juce::Colour(0xffc08050));
    auto& repaints = zeltest::RepaintCounter::install(icon);
    repaints.count = 0;
    area->showBackground(background);
    EXPECT_EQ(repaints.count, 1);
    drawn = zeltest::writeSnapshot(icon, "shell-tray-icon-on-area");
    EXPECT_EQ(zeltest::pixelArgb(drawn, 0, 0), 0xff5080c0u);
    EXPECT_EQ(zeltest::pixelArgb(drawn, VyxSystemTrayIcon::iconSize - 1, 0), 0xffc08050u);
    int whitePixels = 0;
    for (int x = 0; x < VyxSystemTrayIcon::iconSize; ++x)
        whitePixels += zeltest::pixelArgb(drawn, x, middle) == 0xffffffffu ? 1 : 0;
    EXPECT_GT(whitePixels, 0) << "no glyph over the background";

    // The same background read again changes nothing on the screen.
    juce::Image again(background.createCopy());
    area->showBackground(again);
    EXPECT_EQ(repaints.count, 1);
}

TEST_F(SystemTrayIconTest, TheDesktopAskingTheIconsWindowToCloseLeavesTheIconInPlace)
{
    // The framework asserts on a close request nobody handles, which fails the fixture.
    platform.systemTrayAvailable = true;
    start();
    auto& icon = settledIcon(windows());
    auto* peer = icon.getPeer();
    ASSERT_NE(peer, nullptr);

    peer->handleUserClosingWindow();
    EXPECT_EQ(icon.getPeer(), peer);
    EXPECT_EQ(host.quitRequests, 0);
}

TEST_F(SystemTrayIconTest, AClickShowsTheMenuAndBringsTheWindowsForwardAsTheyAre)
{
    bus->attach(SimulatedProduct::zel16);
    start();
    ASSERT_TRUE(windows().toggleWindowVisibility(VyxTypes::SYSTEM_PANEL_WINDOW, false));
    auto& icon = settledIcon(windows());

    struct Seen
    {
        juce::Component::SafePointer<StatefulDocumentWindow> window;
        void* handle;
        juce::Rectangle<int> bounds;
    };
    std::vector<Seen> before;
    for (auto id : {VyxTypes::MAIN_WINDOW, VyxTypes::SYSTEM_PANEL_WINDOW})
    {
        auto* window = windows().getWindow(id);
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->getPeer(), nullptr);
        before.push_back({window, window->getPeer()->getNativeHandle(), window->getBounds()});
    }

    icon.mouseDown(clickOn(icon));
    EXPECT_EQ(icon.getNumMenusShown(), 1);
    for (const auto& seen : before)
    {
        ASSERT_NE(seen.window, nullptr);
        ASSERT_NE(seen.window->getPeer(), nullptr);
        EXPECT_EQ(seen.window->getPeer()->getNativeHandle(), seen.handle) << "a new native window";
        EXPECT_EQ(seen.window->getBounds(), seen.bounds);
        EXPECT_TRUE(seen.window->isShowing());
    }

    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE(zeltest::runMessageLoopUntil([&] { return !icon.isMenuShowing(); }, settleTimeoutMs));
}

TEST(SystemTrayIconImage, IsAMonochromeGlyphOnATransparentGround)
{
    const auto image = VyxSystemTrayIcon::createIconImage(22);
    int opaque = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto pixel = image.getPixelAt(x, y);
            if (pixel.getAlpha() > 0)
            {
                ++opaque;
                EXPECT_EQ(pixel.getRed(), pixel.getBlue());
            }
        }
    EXPECT_GT(opaque, 22 * 22 / 8);
    EXPECT_LT(opaque, 22 * 22 / 2);
    EXPECT_EQ(image.getPixelAt(0, 0).getAlpha(), 0);

    // On a dark panel, as a notification area shows it.
    juce::Image panel(juce::Image::ARGB, 88, 88, true);
    {
        juce::Graphics g(panel);
        g.fillAll(juce::Colour(0xff303030));
        g.drawImage(image, panel.getBounds().toFloat());
    }
    zeltest::writeSnapshot(panel, "shell-tray-icon");
}

} // namespace
} // namespace shelltest
