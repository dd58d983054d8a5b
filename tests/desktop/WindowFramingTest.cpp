// A product window opens where it asked to be, whatever the window manager does on the way: under
// a window manager of the test's own (ScriptedWindowManager) that holds a new window in a frame it
// has not placed yet, shows one lower than it asked, or keeps it there; that frames it only after
// showing it; that cuts its height before showing it or once it is placed; or that holds it
// maximised where it stands.

#include <utility>

#include "DesktopFixture.h"
#include "ScriptedWindowManager.h"
#include "app/WindowGeometry.h"
#include "app/platform/ShellPlatform.h"
#include "support/FrameworkConnection.h"
#include "support/MessageLoop.h"
#include "ui/console/ZelSystemComponent.h"

namespace desktoptest
{
namespace
{

struct WindowCase
{
    SimulatedProduct product;
    VyxTypes::GUI_WINDOW_ID id;
};

const WindowCase windowCases[] = {{SimulatedProduct::zel4, VyxTypes::MAIN_WINDOW},
                                  {SimulatedProduct::zel4, VyxTypes::PRESET_MANAGER_WINDOW},
                                  {SimulatedProduct::zel16, VyxTypes::MAIN_WINDOW},
                                  {SimulatedProduct::zel16, VyxTypes::SYSTEM_PANEL_WINDOW}};

std::string nameOf(const ::testing::TestParamInfo<WindowCase>& info)
{
    return juce::String(shelltest::productFor(info.param.product).getName())
               .removeCharacters(" ")
               .toStdString() +
           "Window" + std::to_string(info.param.id);
}

class WindowFramingTest : public DesktopFixture, public ::testing::WithParamInterface<WindowCase>
{
protected:
    ~WindowFramingTest() override
    {
        // Closed while the test's window manager still frames them.
        host.windowManager.reset();
    }

    /** The test's own window manager in place of the session's, or of the one made before. */
    void useScriptedWindowManager(ScriptedWindowManager::Behaviour behaviour)
    {
        if (manager == nullptr)
            ASSERT_TRUE(useWindowManager("none"));
        // One at a time: the screen takes one window manager.
        manager.reset();
        manager = std::make_unique<ScriptedWindowManager>(behaviour);
        ASSERT_TRUE(manager->managesScreen());
    }

    /** The product connected, its main window settled, and the case's window not open. */
    void connect()
    {
        bus->attach(GetParam().product);
        start();
        auto* main = windows().getWindow(VyxTypes::MAIN_WINDOW);
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(waitUntilSettled(*main));
        // Reopened by the connection when it was open before.
        if (windows().getWindow(GetParam().id) != nullptr)
            ASSERT_TRUE(windows().closeWindow(GetParam().id));
    }

    /** Opens the case's window; notes where it asks to be shown. No message loop runs here. */
    StatefulDocumentWindow* open()
    {
        if (!windows().toggleWindowVisibility(GetParam().id, false))
            return nullptr;
        auto* window = windows().getWindow(GetParam().id);
        if (window != nullptr)
            asked = physicalBoundsOf(*window);
        return window;
    }

    /** Where the window's saved state puts it. */
    static juce::Point<int> savedPosition(StatefulDocumentWindow& window)
    {
        const auto state = window.getSerialisedSettings();
        return WindowGeometry::readPosition(*state);
    }

    std::unique_ptr<ScriptedWindowManager> manager;
    ScreenRect asked;
};

// Seen under a loaded window manager: it reparents a new window into a frame that still stands at
// the screen's corner, the framework reads the window's place then, and at its first paint asks
// for that place; the window opened at the corner for good.
TEST_P(WindowFramingTest, AWindowReadBackInAnUnplacedFrameStillOpensWhereItAsked)
{
    ASSERT_NO_FATAL_FAILURE(useScriptedWindowManager({}));
    ASSERT_NO_FATAL_FAILURE(connect());
    manager->holdNextWindow();
    auto* window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(manager->waitForHeldWindow(deadlineMs), 0u);

    // The framework takes in the reparenting before its first paint.
    zeltest::FrameworkConnection::handleEventsNow();
    EXPECT_EQ(physicalBoundsOf(*window), asked) << "took the unplaced frame's corner for its place";
    EXPECT_FALSE(window->isPlaced());
    EXPECT_EQ(savedPosition(*window), juce::Point<int>(asked.x, asked.y))
        << "saved while the window manager holds the window";

    // The first paint asks for a place again, while the frame is still held.
    ASSERT_TRUE(waitFor([&] { return manager->requestsFromHeldWindow() > 0; }));
    manager->release();
    ASSERT_TRUE(waitUntilSettled(*window));
    const auto shown = display.boundsOf(nativeWindowOf(*window));
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(*shown, asked);
    EXPECT_EQ(savedPosition(*window), juce::Point<int>(asked.x, asked.y));
}

struct ShownLowerCase
{
    bool carriesOutMoves;
    bool endsWhereAsked;
};

// A window manager that snaps a new window to a panel's edge shows it lower than it asked, though
// it carries out a later request for the place; one that keeps it there has the last word.
TEST_P(WindowFramingTest, AWindowShownLowerAsksOnceMoreForItsPlaceAndKeepsTheManagersAnswer)
{
    constexpr int lower = 14;
    for (const auto c : {ShownLowerCase{true, true}, ShownLowerCase{false, false}})
    {
        SCOPED_TRACE(c.carriesOutMoves ? "moves carried out" : "moves refused");
        ASSERT_NO_FATAL_FAILURE(useScriptedWindowManager({lower, c.carriesOutMoves}));
        ASSERT_NO_FATAL_FAILURE(connect());
        auto* window = open();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(waitUntilSettled(*window));

        const auto expected =
            c.endsWhereAsked ? asked : ScreenRect{asked.x, asked.y + lower, asked.width, asked.height};
        EXPECT_EQ(display.boundsOf(nativeWindowOf(*window)).value_or(ScreenRect{}), expected);
        EXPECT_EQ(savedPosition(*window), juce::Point<int>(expected.x, expected.y));

        host.windowManager.reset();
        bus->detachAll();
    }
}

// The framework lets a window's back buffer go a few seconds after its last paint, and once made
// anew it asked the window manager for the place and size the window already had. The manager's
// answer read to the framework like a move of the window, which takes down the window's menus: a
// click on the menu bar of a window left alone for a while opened a menu that closed at once.
TEST_P(WindowFramingTest, AWindowPaintingAgainAfterAPauseAsksTheWindowManagerForNothing)
{
    // How long the framework keeps an unused back buffer, and a margin.
    constexpr juce::uint32 bufferKeptMs = 3000 + 500;
    ASSERT_NO_FATAL_FAILURE(useScriptedWindowManager({}));
    ASSERT_NO_FATAL_FAILURE(connect());
    auto* window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitUntilSettled(*window));
    const auto handle = nativeWindowOf(*window);
    // A menu stays up only while a window of the program has the focus, as the user's would.
    auto* peer = window->getPeer();
    peer->grabFocus();
    ASSERT_TRUE(waitFor([&] { return peer->isFocused() && juce::Process::isForegroundProcess(); }));
    const int before = manager->requestsFrom(handle, deadlineMs);
    ASSERT_GE(before, 0);

    // Nothing on the window changes meanwhile: its next paint is the first after the pause.
    const auto pausedAt = juce::Time::getMillisecondCounter();
    ASSERT_TRUE(waitFor([&] { return juce::Time::getMillisecondCounter() - pausedAt > bufferKeptMs; }));

    auto* bar = dynamic_cast<juce::MenuBarComponent*>(window->getMenuBarComponent());
    if (bar != nullptr)
        bar->showMenu(0);
    else
        window->repaint();
    peer->performAnyPendingRepaintsNow();
    zeltest::FrameworkConnection::roundTrip();
    EXPECT_EQ(manager->requestsFrom(handle, deadlineMs), before);
    if (bar == nullptr)
        return;

    // Whatever the window manager said has come back, and what it set off has run.
    zeltest::FrameworkConnection::handleEventsNow();
    ASSERT_TRUE(zeltest::deliverPostedMessages());
    EXPECT_NE(juce::Component::getCurrentlyModalComponent(), nullptr) << "the menu closed by itself";
    juce::PopupMenu::dismissAllActiveMenus();
}

// The work area of an 800 x 600 screen with a 30-pixel panel along the top and one along the bottom.
const ScreenRect smallArea{0, 30, 800, 540};

/** Whether the window's frame lies in the area or, where the window is too large for it, has its
    corner at the area's top-left one with the title bar clear of the top (FitLimits::topMargin). */
::testing::AssertionResult frameFits(const ScreenRect& content, const ScreenRect& area)
{
    using M = ScriptedWindowManager;
    const int left = content.x - M::frameLeft, top = content.y - M::frameTop;
    const int right = content.x + content.width + M::frameRight;
    const int bottom = content.y + content.height + M::frameBottom;
    const bool inWidth = right <= area.x + area.width ? left >= area.x : left == area.x;
    const bool inHeight = bottom <= area.y + area.height
                              ? top >= area.y && content.y >= area.y + WindowGeometry::edgeMargin
                              : content.y == area.y + std::max(M::frameTop, WindowGeometry::edgeMargin);
    if (inWidth && inHeight)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "content at " << content << ", its frame from " << left << ","
                                         << top << " to " << right << "," << bottom << ", the area " << area;
}

// A window shown for the first time was fitted on the screen only once the window manager had shown
// it, and the framework could read its older place back after that and have it kept: on a small
// screen with a panel along the top, the system panel came out with its title bar under the panel.
// Each window is now fitted before it shows, with the frame of a window shown before it (none for
// the first), and again once its own frame is known: here the window manager frames it only after
// it has shown it and told it its place.
TEST_P(WindowFramingTest, AWindowOpenedForTheFirstTimeLiesInTheWorkAreaWhetherFramedBeforeOrAfterItShows)
{
    const bool isMain = GetParam().id == VyxTypes::MAIN_WINDOW;
    for (const bool late : {false, true})
    {
        SCOPED_TRACE(late ? "framed after it shows" : "framed before it shows");
        // Opened for the first time in each round: no state left by the one before.
        const zeltest::TemporaryConfigHome freshConfigHome;
        ScriptedWindowManager::Behaviour behaviour;
        behaviour.framesLate = late;
        behaviour.workArea = smallArea;
        ASSERT_NO_FATAL_FAILURE(useScriptedWindowManager(behaviour));
        bus->attach(GetParam().product);
        start();
        auto* window = windows().getWindow(VyxTypes::MAIN_WINDOW);
        ASSERT_NE(window, nullptr);
        if (!isMain)
        {
            if (late)
            {
                ASSERT_NE(manager->waitForUnframedWindow(deadlineMs), 0u);
                ASSERT_TRUE(waitFor([&] { return window->isPlaced(); }));
                ASSERT_TRUE(manager->frameShownWindow(deadlineMs));
                zeltest::FrameworkConnection::handleEventsNow();
                ASSERT_TRUE(zeltest::deliverPostedMessages());
            }
            ASSERT_TRUE(waitUntilSettled(*window))
                << "placed " << window->isPlaced() << ", at " << physicalBoundsOf(*window) << ", shown at "
                << display.boundsOf(nativeWindowOf(*window)).value_or(ScreenRect{});
            // Framed late, it opens with no frame known: none of the program's windows is shown.
            if (late)
                ASSERT_TRUE(windows().closeWindow(VyxTypes::MAIN_WINDOW));
            window = open();
            ASSERT_NE(window, nullptr);
        }
        const auto handle = nativeWindowOf(*window);
        if (late)
        {
            // Placed while it is shown without a frame; framed only then.
            ASSERT_EQ(manager->waitForUnframedWindow(deadlineMs), handle);
            ASSERT_TRUE(waitFor([&] { return window->isPlaced(); }));
            ASSERT_TRUE(manager->frameShownWindow(deadlineMs));
            // What the window manager did has come back, and what it set off has run.
            zeltest::FrameworkConnection::handleEventsNow();
            ASSERT_TRUE(zeltest::deliverPostedMessages());
        }
        ASSERT_TRUE(waitUntilSettled(*window));
        const auto shown = display.boundsOf(handle);
        ASSERT_TRUE(shown.has_value());
        EXPECT_TRUE(frameFits(*shown, smallArea));

        // Shown at its fitted place, not moved there after: where a window of the program was shown
        // before it, the frame expected is the one it gets; the first knows none.
        const auto mapped = manager->mappedAt(handle);
        ASSERT_TRUE(mapped.has_value());
        EXPECT_GE(mapped->x, smallArea.x);
        EXPECT_GE(mapped->y, smallArea.y);
        if (!isMain && !late)
            EXPECT_EQ(*mapped, *shown);

        host.windowManager.reset();
        bus->detachAll();
    }
}

// A window manager that cuts a window's height knows nothing of the ZEL 4's square panel: the window
// takes a square panel back, within its limits, whenever the cut comes. The framework may hear of a
// cut made before the window shows only after the window has been placed, and at its first paint it
// asks again for the size it knew, which undid a cut it had not heard of yet. Here the cut comes
// before the window shows, the window held until the framework has heard of it, or only once the
// window is placed and painted.
class WindowSizeTest : public DesktopFixture
{
protected:
    // Closed while the test's window manager still frames them.
    ~WindowSizeTest() override { host.windowManager.reset(); }

    /** What the window manager did has come back and what it set off has run; then the same of what
        the window asked of it meanwhile. Returns how many requests the window has made in all, -1
        when the window manager did not answer in time. */
    int catchUpWithTheWindowManager(unsigned long handle)
    {
        zeltest::FrameworkConnection::handleEventsNow();
        if (!zeltest::deliverPostedMessages())
            return -1;
        zeltest::FrameworkConnection::roundTrip();
        const int requests = manager->requestsFrom(handle, deadlineMs);
        zeltest::FrameworkConnection::handleEventsNow();
        return zeltest::deliverPostedMessages() ? requests : -1;
    }

    std::unique_ptr<ScriptedWindowManager> manager;
};

struct HeightCutCase
{
    const char* name;
    bool oncePlaced;
    bool eachResize;
};

TEST_F(WindowSizeTest, TheZel4WindowKeepsItsSquarePanelWhenTheWindowManagerCutsItsHeight)
{
    constexpr int cut = 40;
    // Far more rounds than a window shrinking from its default size to its minimum takes.
    constexpr int roundsAtMost = 40;
    ASSERT_TRUE(useWindowManager("none"));
    for (const auto c : {HeightCutCase{"cut before it shows", false, false},
                         HeightCutCase{"cut once it is placed", true, false},
                         HeightCutCase{"cut once placed and at each resize", true, true}})
    {
        SCOPED_TRACE(c.name);
        // Opened at its default size in each round.
        const zeltest::TemporaryConfigHome freshConfigHome;
        ScriptedWindowManager::Behaviour behaviour;
        behaviour.heightCut = cut;
        behaviour.cutsWhenTold = c.oncePlaced;
        behaviour.cutsEachResize = c.eachResize;
        manager.reset();
        manager = std::make_unique<ScriptedWindowManager>(behaviour);
        ASSERT_TRUE(manager->managesScreen());
        if (!c.oncePlaced)
            manager->holdNextWindow();
        bus->attach(SimulatedProduct::zel4);
        start();
        auto* window = windows().getWindow(VyxTypes::MAIN_WINDOW);
        ASSERT_NE(window, nullptr);
        const auto handle = nativeWindowOf(*window);
        const auto size = physicalBoundsOf(*window);

        if (!c.oncePlaced)
        {
            // Cut and held in its frame, not shown: the framework's first paint asks again for the
            // size it knows, then it hears of the cut, all before the placement can end.
            ASSERT_EQ(manager->waitForHeldWindow(deadlineMs), handle);
            window->getPeer()->performAnyPendingRepaintsNow();
            zeltest::FrameworkConnection::roundTrip();
            ASSERT_GT(manager->requestsFrom(handle, deadlineMs), 0);
            zeltest::FrameworkConnection::handleEventsNow();
            ASSERT_EQ(physicalBoundsOf(*window).height, size.height - cut);
            ASSERT_FALSE(window->isPlaced());
            manager->release();
            ASSERT_TRUE(waitFor([&] { return window->isPlaced(); }));
        }
        else
        {
            // Its first paint, which asks again for the size the framework knows, has come and gone.
            ASSERT_TRUE(waitUntilSettled(*window));
            window->getPeer()->performAnyPendingRepaintsNow();
            ASSERT_GE(catchUpWithTheWindowManager(handle), 0);
            ASSERT_TRUE(manager->cutHeight(handle, deadlineMs));
        }

        // Each answer of the window manager's is answered at most once: the window comes to rest.
        int requests = catchUpWithTheWindowManager(handle);
        for (int round = 0; round < roundsAtMost && requests >= 0; ++round)
        {
            const int before = std::exchange(requests, catchUpWithTheWindowManager(handle));
            if (requests == before)
                break;
        }
        ASSERT_GE(requests, 0);
        EXPECT_EQ(catchUpWithTheWindowManager(handle), requests) << "resized again and again";
        ASSERT_TRUE(waitUntilSettled(*window));

        const auto mapped = manager->mappedAt(handle);
        const auto shown = display.boundsOf(handle);
        ASSERT_TRUE(mapped.has_value());
        ASSERT_TRUE(shown.has_value());
        auto* panel = window->getContentComponent();
        ASSERT_NE(panel, nullptr);
        if (c.eachResize)
        {
            // Cut below the square it asked for each time, it has shrunk to its minimum.
            EXPECT_EQ(shown->width, ZelSystemComponent::minimumSize);
            EXPECT_LT(shown->height - (window->getHeight() - panel->getHeight()), shown->width);
        }
        else
        {
            EXPECT_EQ(shown->height, mapped->height - cut) << "the window manager's height was not kept";
            EXPECT_NEAR(panel->getWidth(), panel->getHeight(), 1)
                << "the panel below the menu bar is not square";
            EXPECT_EQ(panel->getWidth(), shown->width);
        }

        host.windowManager.reset();
        bus->detachAll();
    }
}

struct ResizeCase
{
    const char* name;
    bool carriesOut;
};

// A window manager resizes the window as its user asks (a frame's edge dragged, xdotool windowsize),
// leaving the square either way: the window asks for the largest square panel that fits, whichever
// edge moved, and again for the same size given after its answer was taken. A window manager that
// refuses every request has the last word after one request for each size it gives.
TEST_F(WindowSizeTest, TheZel4WindowAsksOnceForItsSquarePanelAfterAnyResize)
{
    struct Step
    {
        const char* name;
        int width, height;
    };
    const Step steps[] = {{"one edge 150 px wider", 803, 677},
                          {"the same widening again", 803, 677},
                          {"wider and lower", 900, 600},
                          {"lower", 576, 500},
                          {"wider at the size taken back", 600, 500}};
    ASSERT_TRUE(useWindowManager("none"));
    for (const auto c : {ResizeCase{"carries out what the window asks", true},
                         ResizeCase{"refuses what the window asks", false}})
    {
        SCOPED_TRACE(c.name);
        const zeltest::TemporaryConfigHome freshConfigHome;
        ScriptedWindowManager::Behaviour behaviour;
        behaviour.carriesOutMoves = c.carriesOut;
        manager.reset();
        manager = std::make_unique<ScriptedWindowManager>(behaviour);
        ASSERT_TRUE(manager->managesScreen());
        bus->attach(SimulatedProduct::zel4);
        start();
        auto* window = windows().getWindow(VyxTypes::MAIN_WINDOW);
        ASSERT_NE(window, nullptr);
        const auto handle = nativeWindowOf(*window);
        ASSERT_TRUE(waitUntilSettled(*window));
        window->getPeer()->performAnyPendingRepaintsNow();
        int requests = catchUpWithTheWindowManager(handle);
        ASSERT_GE(requests, 0);
        auto* panel = window->getContentComponent();
        ASSERT_NE(panel, nullptr);
        const int menuBar = window->getHeight() - panel->getHeight();

        zeltest::ScreenRect given{};
        for (const auto& step : steps)
        {
            SCOPED_TRACE(juce::String(step.name) + ": " + juce::String(step.width) + "x" +
                         juce::String(step.height));
            const int before = requests;
            const bool sameAsBefore = given.width == step.width && given.height == step.height;
            ASSERT_TRUE(manager->resize(handle, step.width, step.height, deadlineMs));
            // What the window asked, what that set off, and the window manager's answers to all of it.
            for (int round = 0; round < 10; ++round)
            {
                const int last = std::exchange(requests, catchUpWithTheWindowManager(handle));
                ASSERT_GE(requests, 0);
                bool answered = false;
                quorvel::ShellPlatform::get().afterWindowRequests([&answered] { answered = true; });
                ASSERT_TRUE(waitFor([&answered] { return answered; }));
                if (requests == last && round > 0)
                    break;
            }
            EXPECT_EQ(catchUpWithTheWindowManager(handle), requests) << "resized again and again";

            const auto shown = display.boundsOf(handle);
            ASSERT_TRUE(shown.has_value());
            given = {shown->x, shown->y, step.width, step.height};
            if (c.carriesOut)
            {
                const int side = juce::jmin(step.width, step.height - menuBar);
                EXPECT_EQ(shown->width, side);
                EXPECT_EQ(shown->height, side + menuBar);
                EXPECT_EQ(requests - before, 1);
                ASSERT_TRUE(waitUntilSettled(*window));
                EXPECT_EQ(panel->getWidth(), panel->getHeight());
            }
            else
            {
                EXPECT_EQ(shown->width, step.width);
                EXPECT_EQ(shown->height, step.height);
                EXPECT_EQ(requests - before, sameAsBefore ? 0 : 1);
            }
        }

        host.windowManager.reset();
        bus->detachAll();
    }
}

// A window manager may take a new window whose frame would fill the work area both ways as
// maximised without laying it out so, where the window offers no maximising: the window then stayed
// where it stood, its frame off the area, refusing every move. The first window of the program,
// which knows no frame before it shows, is shown anew and ends fitted in the area; the next, fitted
// with the frame of the one shown, stays a pixel short of filling the area and is never taken so.
class HeldMaximisedTest : public DesktopFixture
{
protected:
    // Closed while the test's window manager still frames them.
    ~HeldMaximisedTest() override { host.windowManager.reset(); }

    std::unique_ptr<ScriptedWindowManager> manager;
};

TEST_F(HeldMaximisedTest, TheFirstWindowIsShownAnewAndTheNextIsNeverTakenAsMaximised)
{
    // Lower than the mixer opened for the first time, higher than its minimum with a frame.
    const ScreenRect area{0, 30, 1024, 620};
    ASSERT_TRUE(useWindowManager("none"));
    ScriptedWindowManager::Behaviour behaviour;
    behaviour.workArea = area;
    behaviour.holdsFillingMaximised = true;
    manager = std::make_unique<ScriptedWindowManager>(behaviour);
    ASSERT_TRUE(manager->managesScreen());
    bus->attach(SimulatedProduct::zel16);
    start();

    auto* mixer = windows().getWindow(VyxTypes::MAIN_WINDOW);
    ASSERT_NE(mixer, nullptr);
    ASSERT_TRUE(waitUntilSettled(*mixer));
    const auto mixerHandle = nativeWindowOf(*mixer);
    EXPECT_EQ(manager->timesFramed(mixerHandle), 2) << "not shown anew";
    const auto mixerShown = display.boundsOf(mixerHandle);
    ASSERT_TRUE(mixerShown.has_value());
    EXPECT_TRUE(frameFits(*mixerShown, area));

    // The system panel left larger than the area, which cannot hold its minimum height: fitted with
    // the mixer's frame, it could only fill the area's width.
    ASSERT_TRUE(windows().toggleWindowVisibility(VyxTypes::SYSTEM_PANEL_WINDOW, false));
    ASSERT_TRUE(windows().closeWindow(VyxTypes::SYSTEM_PANEL_WINDOW));
    auto* list = windows().getGuiElement()->getChildByName(WindowManager::WINDOW_COLLECTION_TAG_NAME);
    ASSERT_NE(list, nullptr);
    auto* entry = list->getChildByAttribute("id", juce::String(VyxTypes::SYSTEM_PANEL_WINDOW));
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->getFirstChildElement(), nullptr);
    WindowGeometry::writeBounds(*entry->getFirstChildElement(), {600, 300, 1400, 1124});

    ASSERT_TRUE(windows().toggleWindowVisibility(VyxTypes::SYSTEM_PANEL_WINDOW, false));
    auto* panel = windows().getWindow(VyxTypes::SYSTEM_PANEL_WINDOW);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(waitUntilSettled(*panel));
    const auto panelHandle = nativeWindowOf(*panel);
    EXPECT_EQ(manager->timesFramed(panelHandle), 1) << "taken as maximised";
    const auto panelShown = display.boundsOf(panelHandle);
    ASSERT_TRUE(panelShown.has_value());
    EXPECT_TRUE(frameFits(*panelShown, area));
}

INSTANTIATE_TEST_SUITE_P(ProductWindows, WindowFramingTest, ::testing::ValuesIn(windowCases), nameOf);

} // namespace
} // namespace desktoptest
