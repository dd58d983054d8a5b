#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <utility>
#include <vector>

#include "ClickDuringProbe.h"
#include "DesktopFixture.h"
#include "ScriptedNotificationArea.h"
#include "app/platform/LinuxShellPlatform.h"
#include "app/platform/LinuxSystemTrayDock.h"
#include "app/platform/ShellPlatform.h"
#include "support/ChildProcessCase.h"
#include "support/ClientKiller.h"
#include "support/LogCapture.h"
#include "support/SanitizerBuild.h"
#include "support/ScopedDescriptorLimit.h"
#include "support/Snapshot.h"

namespace desktoptest
{
namespace
{

class NotificationAreaTest : public DesktopFixture
{
protected:
    static constexpr std::uint32_t scriptedBackground = 0xff3c6e9a;

    /** The test's own area on the visual, in place of the session's; null when it could not take
        the selection. */
    std::unique_ptr<ScriptedNotificationArea>
    useScriptedArea(unsigned long visual, ScriptedNotificationArea::Behaviour behaviour = {})
    {
        if (!DesktopSession::stopNotificationArea())
            return nullptr;
        auto area = std::make_unique<ScriptedNotificationArea>(visual, scriptedBackground, behaviour);
        return area->ownsSelection() ? std::move(area) : nullptr;
    }

    /** The icon docked in an area of the test's own that behaves so, in place of the session's; null
        when it could not get there. */
    std::unique_ptr<ScriptedNotificationArea> startDockedIn(ScriptedNotificationArea::Behaviour behaviour)
    {
        auto area = useScriptedArea(display.defaultVisual(), behaviour);
        if (area == nullptr)
            return nullptr;
        start();
        return waitUntilDocked() ? std::move(area) : nullptr;
    }

    /** Whether the windows of the client (the dock's connection) come down to this one. */
    bool onlyWindowLeft(unsigned long client, DesktopDisplay::Window window)
    {
        return waitFor(
            [&] { return display.windowsOfClient(client) == std::vector<DesktopDisplay::Window>{window}; });
    }

    /** A real click on the icon, where the area shows it, opens the menu. */
    void expectTheMenuOnAClick()
    {
        ASSERT_TRUE(clickOnIcon());
        ASSERT_TRUE(waitFor([&] { return icon().getNumMenusShown() == 1; }));
        juce::PopupMenu::dismissAllActiveMenus();
        EXPECT_TRUE(waitFor([&] { return !icon().isMenuShowing(); }));
    }
};

/** The slot's four corners on the screen, where the glyph leaves the area's background to show. */
std::vector<std::uint32_t> cornersOf(const DesktopDisplay& display, const ScreenRect& slot)
{
    std::vector<std::uint32_t> corners;
    const int right = slot.x + slot.width - 1, bottom = slot.y + slot.height - 1;
    for (const auto& [x, y] : {std::pair{slot.x, slot.y}, {right, slot.y}, {slot.x, bottom}, {right, bottom}})
        for (auto pixel : display.capture({x, y, 1, 1}))
            corners.push_back(pixel);
    return corners;
}

std::vector<std::uint32_t> allCorners(std::uint32_t colour)
{
    return std::vector<std::uint32_t>(4, colour);
}

std::string inHex(const std::vector<std::uint32_t>& pixels)
{
    std::ostringstream out;
    out << std::hex;
    for (auto pixel : pixels)
        out << pixel << ' ';
    return out.str();
}

/** The icon fills the window the notification area took in: one on the visual the area names (the
    screen's default when it names none), in no frame of the window manager's, in a slot of at least
    the size the icon asked for; fluxbox's tray makes each icon a square as high as the tray,
    whatever it asks. Returns the slot. */
ScreenRect expectInTheNotificationArea(const DesktopDisplay& display, const VyxSystemTrayIcon& icon,
                                       DesktopDisplay::Window iconWindow, const std::string& area)
{
    const auto handle = nativeWindowOf(icon);
    const auto named = display.notificationAreaVisual();
    EXPECT_EQ(display.visualOf(iconWindow), named != 0 ? named : display.defaultVisual()) << "in " << area;
    EXPECT_FALSE(display.isFramed(handle));
    EXPECT_FALSE(display.isFramed(iconWindow));

    const bool sizedByArea = area == "fluxbox";
    std::optional<ScreenRect> slot;
    EXPECT_TRUE(waitFor(
        [&]
        {
            slot = display.boundsOf(iconWindow);
            const auto tray = display.boundsOf(display.parentOf(iconWindow));
            const bool sized =
                sizedByArea ? slot && tray && slot->width == tray->height && slot->height == tray->height
                            : slot && slot->width >= VyxSystemTrayIcon::iconSize &&
                                  slot->height >= VyxSystemTrayIcon::iconSize;
            return sized && display.boundsOf(handle) == slot;
        }))
        << "in " << area;
    const auto found = slot.value_or(ScreenRect{});
    std::cout << "[ figure   ] icon slot in " << area << ": " << found << std::endl;
    return found;
}

TEST_F(NotificationAreaTest, TheIconDocksAtItsSizeWithoutACloseRequest)
{
    // The framework's own assertion for a close request nobody handles fails the fixture.
    start();
    ASSERT_TRUE(waitUntilDocked());
    expectInTheNotificationArea(display, icon(), dockedWindow(), "trayer");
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
    expectInTheNotificationArea(display, icon(), dockedWindow(), "trayer");
    // Nothing ticks while the icon waits or sits.
    EXPECT_FALSE(icon().isWaitingForEvents());

    // Going, the notification area hands the window back; it must not stay on the desktop.
    const auto handle = nativeWindowOf(icon());
    ASSERT_TRUE(DesktopSession::stopNotificationArea());
    ASSERT_TRUE(waitFor([&] { return !icon().isDocked() && !display.isViewable(handle); }));

    ASSERT_TRUE(DesktopSession::startNotificationArea());
    ASSERT_TRUE(waitUntilDocked());
    expectInTheNotificationArea(display, icon(), dockedWindow(), "trayer");
}

/** What the screen shows around the slot, enlarged for a look by eye, written as a snapshot. */
void snapshotAround(const DesktopDisplay& display, const ScreenRect& slot, const std::string& name)
{
    constexpr int margin = 6, scale = 4;
    const auto screen = display.boundsOf(display.root()).value_or(ScreenRect{});
    const int left = std::max(0, slot.x - margin), top = std::max(0, slot.y - margin);
    const ScreenRect around{left, top, std::min(screen.width, slot.x + slot.width + margin) - left,
                            std::min(screen.height, slot.y + slot.height + margin) - top};
    const auto pixels = display.capture(around);
    juce::Image image(juce::Image::RGB, std::max(1, around.width), std::max(1, around.height), true);
    if (pixels.size() == static_cast<size_t>(around.width * around.height))
        for (int y = 0; y < around.height; ++y)
            for (int x = 0; x < around.width; ++x)
                image.setPixelAt(x, y, juce::Colour(pixels[static_cast<size_t>(y * around.width + x)]));
    zeltest::writeSnapshot(image.rescaled(image.getWidth() * scale, image.getHeight() * scale,
                                          juce::Graphics::lowResamplingQuality),
                           "desktop-tray-icon-" + name);
}

struct AreaDesktop
{
    std::string area;
    /** In place of the session's; empty: the session's own. */
    std::string windowManager;
};

void PrintTo(const AreaDesktop& c, std::ostream* os)
{
    *os << c.area;
}

class NotificationAreaIconTest : public NotificationAreaTest,
                                 public ::testing::WithParamInterface<AreaDesktop>
{
};

TEST_P(NotificationAreaIconTest, TheIconDocksOnTheAreasVisualOverItsBackgroundAndAClickShowsTheMenu)
{
    const auto area = GetParam().area;
    ASSERT_TRUE(useNotificationArea(area, GetParam().windowManager));
    start();
    ASSERT_TRUE(waitUntilDocked());
    const auto slot = expectInTheNotificationArea(display, icon(), dockedWindow(), area);
    snapshotAround(display, slot, area);
    // The glyph leaves the slot's corners empty: the area's own background shows there, as the area
    // paints it behind the slot, not a ground of the icon's, once the icon has read it.
    const auto behind = display.backgroundOf(display.parentOf(dockedWindow()), slot.x + slot.width - 1,
                                             slot.y + slot.height - 1);
    ASSERT_TRUE(behind.has_value());
    EXPECT_TRUE(waitFor([&] { return cornersOf(display, slot) == allCorners(*behind); }))
        << "corners " << inHex(cornersOf(display, slot)) << "behind " << inHex({*behind});

    expectTheMenuOnAClick();
}

INSTANTIATE_TEST_SUITE_P(Areas, NotificationAreaIconTest,
                         ::testing::Values(AreaDesktop{"trayer", {}}, AreaDesktop{"tint2", {}},
                                           AreaDesktop{"jwm", "jwm"}, AreaDesktop{"fluxbox", "fluxbox"}),
                         [](const auto& info) { return info.param.area; });

struct AreaLoss
{
    std::string area;
    /** A second area takes the selection over while the first keeps running; otherwise the first
        is killed and started again. */
    bool takenOver;
    /** In place of the session's; empty: the session's own. */
    std::string windowManager;
};

void PrintTo(const AreaLoss& c, std::ostream* os)
{
    *os << c.area << (c.takenOver ? " taken over" : " killed");
}

class NotificationAreaLossTest : public NotificationAreaTest, public ::testing::WithParamInterface<AreaLoss>
{
};

TEST_P(NotificationAreaLossTest, TheIconComesBackInTheAreaThatHoldsTheSelectionNow)
{
    const auto& loss = GetParam();
    ASSERT_TRUE(useNotificationArea(loss.area, loss.windowManager));
    start();
    ASSERT_TRUE(waitUntilDocked());
    const auto firstArea = display.clientOf(display.notificationAreaOwner());

    if (loss.takenOver)
        ASSERT_TRUE(DesktopSession::takeOverNotificationArea());
    else
    {
        const auto handle = nativeWindowOf(icon());
        ASSERT_TRUE(DesktopSession::killNotificationArea());
        // Gone with the area, or given back to the desktop: off the screen either way.
        ASSERT_TRUE(waitFor([&] { return !icon().isDocked() && !display.isViewable(handle); }));
        ASSERT_TRUE(DesktopSession::startNotificationArea(loss.area));
    }
    ASSERT_TRUE(waitUntilDocked());
    if (loss.takenOver)
        EXPECT_NE(display.clientOf(display.notificationAreaOwner()), firstArea);
    expectInTheNotificationArea(display, icon(), dockedWindow(), loss.takenOver ? "icewm" : loss.area);
    EXPECT_FALSE(icon().isWaitingForEvents());

    expectTheMenuOnAClick();
}

INSTANTIATE_TEST_SUITE_P(Areas, NotificationAreaLossTest,
                         // The trays of jwm and fluxbox go only with their window manager, so they are
                         // killed here; another area takes over from them below.
                         ::testing::Values(AreaLoss{"trayer", false, {}}, AreaLoss{"trayer", true, {}},
                                           AreaLoss{"tint2", false, {}}, AreaLoss{"tint2", true, {}},
                                           AreaLoss{"jwm", false, "jwm"},
                                           AreaLoss{"fluxbox", false, "fluxbox"}),
                         [](const auto& info)
                         { return info.param.area + (info.param.takenOver ? "TakenOver" : "Killed"); });

/** The desktop's own platform layer, holding on to the dock it makes for the icon. */
class PlatformKeepingTheDock : public quorvel::LinuxShellPlatform
{
public:
    PlatformKeepingTheDock() { quorvel::ShellPlatform::setForTesting(this); }
    ~PlatformKeepingTheDock() override { quorvel::ShellPlatform::setForTesting(nullptr); }

    std::unique_ptr<quorvel::SystemTrayDockImplBase>
    createSystemTrayDock(quorvel::SystemTrayDockImplBase::Listener& listener) override
    {
        auto made = std::make_unique<quorvel::LinuxSystemTrayDock>(listener);
        dock = made.get();
        return made;
    }

    juce::WeakReference<quorvel::LinuxSystemTrayDock> dock;
};

/** Keeps the descriptors open now from whatever the process starts from here on: a notification area
    started through the session's script would otherwise hold the pipe a death test's child reports
    on, and its parent would wait for the pipe's end long after the child had ended. */
void keepDescriptorsFromWhatIsStarted()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error))
        if (const auto descriptor = std::atoi(entry.path().filename().c_str()); descriptor > 2)
            fcntl(descriptor, F_SETFD, fcntl(descriptor, F_GETFD) | FD_CLOEXEC);
}

/** The process's sockets whose other end has gone: a poll on one returns at once, every time. */
int countHungUpSockets()
{
    int count = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error))
    {
        const auto descriptor = std::atoi(entry.path().filename().c_str());
        struct stat status
        {
        };
        if (fstat(descriptor, &status) != 0 || !S_ISSOCK(status.st_mode))
            continue;
        pollfd watched{descriptor, POLLIN | POLLRDHUP, 0};
        if (poll(&watched, 1, 0) == 1 && (watched.revents & (POLLHUP | POLLRDHUP)) != 0)
            ++count;
    }
    return count;
}

class IconConnectionKilledTest : public NotificationAreaTest,
                                 public ::testing::WithParamInterface<std::string>
{
protected:
    /** Docks the icon, has another client kill the client of the icon window (the dock's own
        connection, not the framework's), and looks at what is left: what went wrong, empty when
        nothing did. */
    juce::String killTheIconsConnection()
    {
        PlatformKeepingTheDock platform;
        if (!useNotificationArea(GetParam()))
            return "the notification area did not start";
        start();
        if (!waitUntilDocked() || platform.dock == nullptr)
            return "the icon never docked";
        const auto iconWindow = reinterpret_cast<DesktopDisplay::Window>(platform.dock->getIconWindow());
        const auto client = display.clientOf(iconWindow);
        if (client == display.clientOf(nativeWindowOf(icon())))
            return "the icon window is the framework's";

        if (!zeltest::ClientKiller::kill(iconWindow))
            return "no connection to kill the client from";
        if (!waitFor([&] { return display.windowsOfClient(client).empty(); }))
            return "the icon window's client lives on";
        if (!waitFor([&] { return !icon().isDocked(); }))
            return "the icon still counts as docked";
        if (icon().getPeer() != nullptr)
            return "the icon keeps a window that went with the icon window";

        // The loop serves messages, and nothing is left to wake the dock (or the loop) for the
        // connection that has gone: its descriptor no longer reads as a socket that has hung up.
        for (int round = 0; round < 5; ++round)
            if (!zeltest::deliverPostedMessages(deadlineMs))
                return "a posted message never ran";
        if (const auto hungUp = countHungUpSockets(); hungUp != 0)
            return juce::String(hungUp) + " sockets that have hung up are left to wake whoever polls them";

        // The icon goes, its dock closing the broken connection, as at quit.
        host.windowManager.reset();
        if (!zeltest::deliverPostedMessages(deadlineMs))
            return "a posted message never ran once the icon had gone";
        if (frameworkLog.countStartingWith("JUCE Assertion failure") != 0)
            return frameworkLog.getLines().joinIntoString("\n");
        return {};
    }
};

TEST_P(IconConnectionKilledTest, TheProgramRunsOnWithoutTheIcon)
{
    // Run in a child process of its own: when the break ends the process, the test fails instead.
    zeltest::expectNoFailureInChildProcess(
        [this]
        {
            keepDescriptorsFromWhatIsStarted();
            return killTheIconsConnection();
        });
}

INSTANTIATE_TEST_SUITE_P(Areas, IconConnectionKilledTest, ::testing::Values("trayer", "tint2"),
                         [](const auto& info) { return info.param; });

class NotificationAreaTakeoverTest : public NotificationAreaTest,
                                     public ::testing::WithParamInterface<AreaDesktop>
{
};

TEST_P(NotificationAreaTakeoverTest, AnotherAreaTakingOverGetsTheOneIconWindowAndNoWindowGoesUnderIt)
{
    using namespace std::chrono_literals;
    const auto& first = GetParam();
    ASSERT_TRUE(useNotificationArea(first.area, first.windowManager));
    start();
    ASSERT_TRUE(waitUntilDocked());
    const auto dockClient = display.clientOf(display.parentOf(nativeWindowOf(icon())));

    // It takes the selection while the first area runs on, and answers each request late, as
    // an area busy starting up does.
    ScriptedNotificationArea next(display.defaultVisual(), scriptedBackground, {500ms, true});
    ASSERT_TRUE(next.ownsSelection());
    // Docked in the area that holds the selection now: the new one.
    ASSERT_TRUE(waitUntilDocked()) << "windows gone before taken in: "
                                   << next.windowsGoneBeforeTakenIn().size();
    EXPECT_TRUE(next.windowsGoneBeforeTakenIn().empty());

    // One icon window, the one the new area holds; nothing of the icon's stays with the first.
    const auto iconWindow = display.parentOf(nativeWindowOf(icon()));
    EXPECT_EQ(display.windowsOfClient(dockClient), std::vector<DesktopDisplay::Window>{iconWindow});
    EXPECT_EQ(next.windowsAsked(), std::vector<unsigned long>{iconWindow});
    expectInTheNotificationArea(display, icon(), dockedWindow(), "the area that took over");
    EXPECT_FALSE(icon().isWaitingForEvents());

    expectTheMenuOnAClick();
}

INSTANTIATE_TEST_SUITE_P(Areas, NotificationAreaTakeoverTest,
                         ::testing::Values(AreaDesktop{"fluxbox", "fluxbox"}, AreaDesktop{"jwm", "jwm"},
                                           AreaDesktop{"trayer", {}}),
                         [](const auto& info) { return info.param.area; });

class NotificationAreaTakeoverAfterRestartTest : public NotificationAreaTest,
                                                 public ::testing::WithParamInterface<std::string>
{
};

TEST_P(NotificationAreaTakeoverAfterRestartTest, TheAreaTakingOverGetsTheIconFromWhatItsTakeoverAloneBrings)
{
    using namespace std::chrono_literals;
    // The first area is killed and started again, and another that refuses the selection comes and
    // goes over it before the takeover, as happens on a desktop being set up.
    const auto first = GetParam();
    ASSERT_TRUE(useNotificationArea(first));
    start();
    ASSERT_TRUE(waitUntilDocked());
    ASSERT_TRUE(DesktopSession::killNotificationArea());
    ASSERT_TRUE(DesktopSession::startNotificationArea(first));
    ASSERT_TRUE(waitUntilDocked());
    ASSERT_TRUE(DesktopSession::refuseAnotherNotificationArea());
    ASSERT_TRUE(waitUntilDocked());
    const auto dockClient = display.clientOf(display.parentOf(nativeWindowOf(icon())));

    // From here only the takeover reaches the program: the new area's announcement and the first
    // one letting go. An event of those left unhandled would wait for good.
    ScriptedNotificationArea next(display.defaultVisual(), scriptedBackground, {500ms, true});
    ASSERT_TRUE(next.ownsSelection());
    ASSERT_TRUE(waitUntilDocked()) << "windows asked: " << next.windowsAsked().size();
    EXPECT_TRUE(next.windowsGoneBeforeTakenIn().empty());

    const auto iconWindow = display.parentOf(nativeWindowOf(icon()));
    EXPECT_EQ(next.windowsAsked(), std::vector<unsigned long>{iconWindow});
    EXPECT_TRUE(onlyWindowLeft(dockClient, iconWindow))
        << "icon windows: " << display.windowsOfClient(dockClient).size();
    expectInTheNotificationArea(display, icon(), dockedWindow(), "the area that took over from " + first);
    expectTheMenuOnAClick();
}

INSTANTIATE_TEST_SUITE_P(Areas, NotificationAreaTakeoverAfterRestartTest,
                         ::testing::Values("tint2", "trayer"), [](const auto& info) { return info.param; });

TEST_F(NotificationAreaTest, AnAreaTakingOverBeforeTheFirstAnsweredLeavesTheWindowAskedOfTheFirstToIt)
{
    using namespace std::chrono_literals;
    // Like fluxbox's tray, the first keeps what it holds and answers on once it has lost the
    // selection; it answers late, so the takeover comes while its answer is due.
    ASSERT_TRUE(DesktopSession::stopNotificationArea());
    ScriptedNotificationArea first(display.defaultVisual(), scriptedBackground, {1500ms, true});
    ASSERT_TRUE(first.ownsSelection());
    start();
    ASSERT_TRUE(waitFor([&] { return first.windowsAsked().size() == 1; }));
    const auto dockClient = display.clientOf(first.windowsAsked().front());

    ScriptedNotificationArea next(display.defaultVisual(), scriptedBackground, {500ms, true});
    ASSERT_TRUE(next.ownsSelection());
    ASSERT_TRUE(waitUntilDocked());
    EXPECT_TRUE(first.windowsGoneBeforeTakenIn().empty()) << "destroyed before the first area answered";
    EXPECT_TRUE(next.windowsGoneBeforeTakenIn().empty());

    // Once the first has answered, what it took in goes: one icon window is left, in the new area.
    ASSERT_TRUE(waitFor(
        [&] { return first.windowsTakenIn().size() + first.windowsGoneBeforeTakenIn().size() == 1; }));
    const auto iconWindow = display.parentOf(nativeWindowOf(icon()));
    EXPECT_TRUE(onlyWindowLeft(dockClient, iconWindow));
    EXPECT_EQ(next.windowsAsked(), std::vector<unsigned long>{iconWindow});
    expectInTheNotificationArea(display, icon(), dockedWindow(), "the area that took over");
    expectTheMenuOnAClick();
}

TEST_F(NotificationAreaTest,
       AnAreaThatGivesUpItsWindowWhenTakenOverStillHoldsTheIconAndTheNextGetsOneOfItsOwn)
{
    using namespace std::chrono_literals;
    // Like trayer, the first gives up its selection window as soon as it is taken over, holds the
    // icon on, and gives back what another takes out of it; the next one's announcement comes
    // only after that.
    using Taken = ScriptedNotificationArea::WhenTakenOver;
    const auto first = startDockedIn({0ms, true, Taken::givesUpItsWindowAndGivesBack});
    ASSERT_NE(first, nullptr);
    const auto heldByFirst = display.parentOf(nativeWindowOf(icon()));
    const auto dockClient = display.clientOf(heldByFirst);

    ScriptedNotificationArea next(display.defaultVisual(), scriptedBackground,
                                  {500ms, true, Taken::keepsAll, true});
    ASSERT_TRUE(next.ownsSelection());
    ASSERT_TRUE(waitFor([&] { return !next.windowsAsked().empty(); }));
    const auto asked = next.windowsAsked().front();
    EXPECT_NE(asked, heldByFirst) << "the window the first holds, which it would take back";
    ASSERT_TRUE(waitUntilDocked());
    EXPECT_EQ(display.parentOf(nativeWindowOf(icon())), asked);
    EXPECT_TRUE(onlyWindowLeft(dockClient, asked));
    expectInTheNotificationArea(display, icon(), dockedWindow(), "the area that took over");
    expectTheMenuOnAClick();
}

TEST_F(NotificationAreaTest, AWindowGivenBackByAnAreaThatRunsOnGoesWhenTheNextAreaGetsANewOne)
{
    using namespace std::chrono_literals;
    // The first gives the icon back unmapped when taken over but keeps its selection window, so
    // neither a map nor its end ever answers for the window; the next announces itself only after.
    using Taken = ScriptedNotificationArea::WhenTakenOver;
    const auto first = startDockedIn({0ms, true, Taken::keepsItsWindowAndGivesAllBack});
    ASSERT_NE(first, nullptr);
    const auto dockClient = display.clientOf(display.parentOf(nativeWindowOf(icon())));

    ScriptedNotificationArea next(display.defaultVisual(), scriptedBackground,
                                  {500ms, true, Taken::keepsAll, true});
    ASSERT_TRUE(next.ownsSelection());
    ASSERT_TRUE(waitUntilDocked());
    EXPECT_TRUE(next.windowsGoneBeforeTakenIn().empty());

    // One icon window is left, the one the new area holds: the one given back is gone.
    const auto iconWindow = display.parentOf(nativeWindowOf(icon()));
    EXPECT_EQ(next.windowsAsked(), std::vector<unsigned long>{iconWindow});
    EXPECT_TRUE(onlyWindowLeft(dockClient, iconWindow))
        << "icon windows: " << display.windowsOfClient(dockClient).size();
    expectInTheNotificationArea(display, icon(), dockedWindow(), "the area that took over");
    expectTheMenuOnAClick();
}

TEST_F(NotificationAreaTest, AnAreaThatEndsWithoutGivingTheIconBackLeavesItForTheNext)
{
    // One that had no save set: its end destroys the window it held.
    auto area = useScriptedArea(display.defaultVisual());
    ASSERT_NE(area, nullptr);
    start();
    ASSERT_TRUE(waitUntilDocked());

    area.reset();
    ASSERT_TRUE(waitFor([&] { return !icon().isDocked(); }));
    EXPECT_EQ(icon().getPeer(), nullptr);
    EXPECT_FALSE(icon().isWaitingForEvents());

    ASSERT_TRUE(DesktopSession::startNotificationArea("trayer"));
    ASSERT_TRUE(waitUntilDocked());
    expectInTheNotificationArea(display, icon(), dockedWindow(), "trayer");
}

/** What the dock tells its icon. */
struct DockReports : quorvel::SystemTrayDockImplBase::Listener
{
    void notificationAreaAppeared() override { ++areasAppeared; }
    void iconWindowEmbedded(bool isEmbedded) override { embedded = isEmbedded; }
    void iconWindowResized(int, int) override {}
    void areaBackgroundRead(const juce::Image&) override {}
    void iconWindowDestroyed() override {}

    bool embedded = false;
    int areasAppeared = 0;
};

/** Waits while the message loop does not run, so that what reaches the dock's socket stays there. */
bool holdsWithoutTheMessageLoop(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    while (!condition() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return condition();
}

TEST_F(NotificationAreaTest, WhatTheAreaAnswersWhileTheDockWaitsForAReplyStillReachesTheDock)
{
    const auto area = useScriptedArea(display.defaultVisual());
    ASSERT_NE(area, nullptr);
    DockReports reports;
    quorvel::LinuxSystemTrayDock dock(reports);
    ASSERT_TRUE(dock.createIconWindow(VyxSystemTrayIcon::iconSize, VyxSystemTrayIcon::iconSize));
    ASSERT_TRUE(dock.requestDock());

    // The area takes the window in and shows it while the message loop does not run, so that
    // its answers wait on the dock's socket...
    const auto window = reinterpret_cast<DesktopDisplay::Window>(dock.getIconWindow());
    ASSERT_TRUE(holdsWithoutTheMessageLoop([&] { return display.isViewable(window); }));
    // ...until a question of the dock's own reads them off it.
    EXPECT_TRUE(dock.hasIconWindowForArea());

    EXPECT_TRUE(waitFor([&] { return reports.embedded; }));
}

TEST_F(NotificationAreaTest, AnAreaAppearingWhileMessagesKeepTheLoopBusyReachesTheDockBetweenThem)
{
    ASSERT_TRUE(DesktopSession::stopNotificationArea());
    DockReports reports;
    quorvel::LinuxSystemTrayDock dock(reports);
    ASSERT_TRUE(waitFor([&] { return display.notificationAreaOwner() == 0; }));

    // A busy spell: each message posts the next before it ends, as timers that are always due do. The
    // loop looks at the sockets it watches only once no message waits, so only a message of the
    // dock's own, queued between the spell's, ends the spell before its deadline.
    struct Spell
    {
        const DockReports& reports;
        const juce::uint32 deadline = juce::Time::getMillisecondCounter() + deadlineMs;
        bool over = false;
        bool endedByTheReport = false;
        int messages = 0;

        void next(std::shared_ptr<Spell> self)
        {
            juce::MessageManager::callAsync(
                [self]
                {
                    // Ended by the test's return: the reports have gone.
                    if (self->over)
                        return;
                    self->endedByTheReport = self->reports.areasAppeared > 0;
                    if (self->endedByTheReport || juce::Time::getMillisecondCounter() > self->deadline)
                    {
                        self->over = true;
                        return;
                    }
                    ++self->messages;
                    self->next(self);
                });
        }
    };
    const auto spell = std::make_shared<Spell>(Spell{reports});
    // Ends the spell however the test returns, before the reports it reads go.
    struct EndOnReturn
    {
        ~EndOnReturn() { spell->over = true; }
        std::shared_ptr<Spell> spell;
    } const endOnReturn{spell};
    spell->next(spell);
    ScriptedNotificationArea area(display.defaultVisual(), scriptedBackground);
    ASSERT_TRUE(area.ownsSelection());

    ASSERT_TRUE(waitFor([&] { return spell->over; }));
    EXPECT_TRUE(spell->endedByTheReport)
        << "the announcement waited out a spell of " << spell->messages << " messages";
}

/** A call of the dock's that asks the server something, made while no area holds the tray. */
struct DockCall
{
    const char* name;
    /** Made while an area was there, which has gone since. */
    bool withIconWindow;
    std::function<bool(quorvel::LinuxSystemTrayDock&)> call;
};

void PrintTo(const DockCall& c, std::ostream* os)
{
    *os << c.name;
}

class DockCallTest : public NotificationAreaTest, public ::testing::WithParamInterface<DockCall>
{
};

TEST_P(DockCallTest, WhatACallFindsOnTheSocketReachesTheDockThoughTheCallFindsNoArea)
{
#ifdef ZEL_UNDER_ASAN
    GTEST_SKIP() << "the sanitizers' own checks need the descriptors this case takes away";
#endif
    ASSERT_TRUE(DesktopSession::stopNotificationArea());
    DockReports reports;
    // A dock whose socket watch could not start, which would otherwise see the announcement before
    // the call reads it now and then: only the call can hand it over. Two descriptors are left, one
    // for the connection and one for a moment as it looks for its credentials: none for the pipe of
    // the watch.
    std::unique_ptr<quorvel::LinuxSystemTrayDock> made;
    {
        zeltest::LogCapture log;
        const zeltest::ScopedDescriptorLimit limit(zeltest::ScopedDescriptorLimit::leaving(2));
        ASSERT_TRUE(limit.isSet());
        made = std::make_unique<quorvel::LinuxSystemTrayDock>(reports);
        ASSERT_EQ(log.getLines().joinIntoString(" | ").toStdString(),
                  "Socket watch not started: pipe2 failed: Too many open files");
    }
    auto& dock = *made;
    if (GetParam().withIconWindow)
    {
        const auto area = useScriptedArea(display.defaultVisual());
        ASSERT_NE(area, nullptr);
        ASSERT_TRUE(dock.createIconWindow(VyxSystemTrayIcon::iconSize, VyxSystemTrayIcon::iconSize));
    }
    ASSERT_TRUE(waitFor([&] { return display.notificationAreaOwner() == 0; }));
    // Whatever the dock has handed over so far is handled before the area below comes.
    ASSERT_TRUE(zeltest::deliverPostedMessages(deadlineMs));

    // An area comes and goes while the message loop does not run: its announcement waits on the
    // dock's socket, and the call reads it off.
    const auto before = reports.areasAppeared;
    {
        ScriptedNotificationArea passing(display.defaultVisual(), scriptedBackground);
        ASSERT_TRUE(passing.ownsSelection());
    }
    ASSERT_TRUE(holdsWithoutTheMessageLoop([&] { return display.notificationAreaOwner() == 0; }));
    EXPECT_FALSE(GetParam().call(dock));

    EXPECT_TRUE(waitFor([&] { return reports.areasAppeared > before; })) << "the announcement waits unread";
}

INSTANTIATE_TEST_SUITE_P(Calls, DockCallTest,
                         ::testing::Values(DockCall{"createIconWindow", false,
                                                    [](auto& dock)
                                                    {
                                                        return dock.createIconWindow(
                                                            VyxSystemTrayIcon::iconSize,
                                                            VyxSystemTrayIcon::iconSize);
                                                    }},
                                           DockCall{"requestDock", true,
                                                    [](auto& dock)
                                                    {
                                                        return dock.requestDock();
                                                    }},
                                           DockCall{"hasIconWindowForArea", true,
                                                    [](auto& dock)
                                                    {
                                                        return dock.hasIconWindowForArea();
                                                    }}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NamedVisual
{
    const char* name;
    int depth;
};

void PrintTo(const NamedVisual& c, std::ostream* os)
{
    *os << c.name;
}

class IconWindowVisualTest : public NotificationAreaTest, public ::testing::WithParamInterface<NamedVisual>
{
};

TEST_P(IconWindowVisualTest, TheIconWindowIsOnTheVisualTheAreaNamesThoughTheFrameworkWouldPickAnother)
{
    const auto visual = ScriptedNotificationArea::lastTrueColourVisual(GetParam().depth);
    ASSERT_NE(visual, 0u);
    ASSERT_NE(visual, display.defaultVisual());
    const auto area = useScriptedArea(visual);
    ASSERT_NE(area, nullptr);

    start();
    ASSERT_TRUE(waitUntilDocked());
    EXPECT_EQ(display.visualOf(dockedWindow()), visual);
    const bool alpha = GetParam().depth == 32;
    EXPECT_EQ(icon().isOpaque(), !alpha);
    if (!alpha)
    {
        // Drawn over the area's background, read back from the window it sits in.
        const auto slot = *display.boundsOf(dockedWindow());
        EXPECT_TRUE(waitFor([&] { return cornersOf(display, slot) == allCorners(scriptedBackground); }))
            << "corners " << inHex(cornersOf(display, slot));
    }

    expectTheMenuOnAClick();
}

INSTANTIATE_TEST_SUITE_P(Visuals, IconWindowVisualTest,
                         ::testing::Values(NamedVisual{"withoutAlpha", 24}, NamedVisual{"withAlpha", 32}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NotificationAreaTest, AnIconShownUnderAnotherWindowIsDrawnOverTheAreasBackgroundOnceUncovered)
{
    constexpr std::uint32_t coverColour = 0xff9a3c3c;
    auto area = useScriptedArea(display.defaultVisual());
    ASSERT_NE(area, nullptr);
    area->coverPanel(coverColour);
    ASSERT_TRUE(waitFor([&] { return display.capture({0, 0, 1, 1}) == std::vector{coverColour}; }));

    // The area shows the icon where the cover hides it: what the server gives for that spot is
    // not the area's background.
    start();
    ASSERT_TRUE(waitUntilDocked());
    const auto slot = *display.boundsOf(dockedWindow());
    ASSERT_EQ(cornersOf(display, slot), allCorners(coverColour));

    area->uncoverPanel();
    EXPECT_TRUE(waitFor([&] { return cornersOf(display, slot) == allCorners(scriptedBackground); }))
        << "corners " << inHex(cornersOf(display, slot));
}

TEST_F(NotificationAreaTest, AnAreaThatRepaintsItsBackgroundAndClearsTheIconHasItDrawnOverTheNewOne)
{
    constexpr std::uint32_t repaintedBackground = 0xff6e9a3c;
    auto area = useScriptedArea(display.defaultVisual());
    ASSERT_NE(area, nullptr);
    start();
    ASSERT_TRUE(waitUntilDocked());
    const auto slot = *display.boundsOf(dockedWindow());
    ASSERT_TRUE(waitFor([&] { return cornersOf(display, slot) == allCorners(scriptedBackground); }));

    area->repaintBackground(repaintedBackground);
    // The panel beside the slot shows the new colour once the area has repainted.
    ASSERT_TRUE(waitFor(
        [&]
        {
            return display.capture({slot.x + slot.width + 2, slot.y + 2, 1, 1}) ==
                   std::vector{repaintedBackground};
        }));
    EXPECT_TRUE(waitFor([&] { return cornersOf(display, slot) == allCorners(repaintedBackground); }))
        << "corners " << inHex(cornersOf(display, slot));
}

TEST_F(NotificationAreaTest, AClickWhileTheIconReadsTheAreasBackgroundAgainStillReachesIt)
{
    constexpr std::uint32_t colours[] = {0xff6e9a3c, scriptedBackground};
    auto area = useScriptedArea(display.defaultVisual());
    ASSERT_NE(area, nullptr);
    start();
    ASSERT_TRUE(waitUntilDocked());
    const auto handle = nativeWindowOf(icon());
    const auto slot = *display.boundsOf(dockedWindow());
    ASSERT_TRUE(waitFor([&] { return cornersOf(display, slot) == allCorners(scriptedBackground); }));
    const auto bounds = *display.boundsOf(handle);
    display.movePointer(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    ASSERT_TRUE(waitFor([&] { return display.windowUnderPointer() == handle; }));

    // Each repaint of the area clears the icon, which reads the background again under a window
    // of its own, shown over it for a moment: the click comes while that window is there. A loaded
    // machine may wake the clicker too late for many of them, so it tries until the deadline.
    ClickDuringProbe clicker(display.parentOf(handle));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    for (int i = 0; !clicker.hasClicked() && std::chrono::steady_clock::now() < deadline; ++i)
    {
        area->repaintBackground(colours[i % 2]);
        ASSERT_TRUE(waitFor(
            [&] { return clicker.hasClicked() || cornersOf(display, slot) == allCorners(colours[i % 2]); }));
    }
    ASSERT_TRUE(clicker.hasClicked()) << "the icon never read the background again";
    EXPECT_TRUE(waitFor([&] { return icon().getNumMenusShown() == 1; }))
        << "the click did not reach the icon";
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE(waitFor([&] { return !icon().isMenuShowing(); }));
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
