#include "ShellTestSupport.h"

#include <optional>

#include "app/ConsoleWindow.h"
#include "app/FixedSizeWindow.h"
#include "app/LookAndFeelFactory.h"
#include "app/WindowGeometry.h"
#include "model/QuorvelInterface.h"
#include "support/Snapshot.h"
#include "ui/console/WindowContent.h"
#include "ui/console/ZelSystemComponent.h"
#include "ui/lookandfeel/VyxLookAndFeel.h"
#include "ui/lookandfeel/VyxModernLookAndFeel.h"
#include "ui/lookandfeel/ZelLookAndFeel.h"

namespace shelltest
{
namespace
{

using WindowsTest = ShellFixture;

juce::Rectangle<int> userArea()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
}

std::unique_ptr<juce::XmlElement> stateAt(juce::String x, juce::String y, juce::String width,
                                          juce::String height)
{
    auto state = std::make_unique<juce::XmlElement>("state");
    state->setAttribute("window-pos-x", x);
    state->setAttribute("window-pos-y", y);
    state->setAttribute("window-width", width);
    state->setAttribute("window-height", height);
    return state;
}

// The user area is the desktop's work area where it tells one (the screen less its panels): here a
// panel along the top and one along the bottom.
TEST_F(WindowsTest, ASavedCornerIsKeptOnlyWellInsideTheUserArea)
{
    bus->attach(SimulatedProduct::zel16);
    start();
    auto* window = windows().getWindow(VyxTypes::MAIN_WINDOW);
    ASSERT_NE(window, nullptr);

    const auto screen = userArea();
    for (const auto& workArea :
         {std::optional<juce::Rectangle<int>>(),
          std::optional<juce::Rectangle<int>>(screen.withTrimmedTop(30).withTrimmedBottom(26))})
    {
        SCOPED_TRACE(workArea ? "work area " + workArea->toString() : juce::String("no work area"));
        platform.workArea = workArea;
        const auto area = workArea.value_or(screen);
        struct Case
        {
            int x, y;
            bool kept;
        };
        const Case cases[] = {{area.getX(), area.getY() + 100, false},
                              {area.getX() + 1, area.getY() + 100, true},
                              {area.getRight() - 24, area.getY() + 100, false},
                              {area.getRight() - 25, area.getY() + 100, true},
                              {area.getX() + 100, area.getY(), false},
                              {area.getX() + 100, area.getY() + 1, true},
                              {area.getX() + 100, area.getBottom() - 24, false},
                              {area.getX() + 100, area.getBottom() - 25, true}};

        for (const auto& c : cases)
        {
            SCOPED_TRACE(juce::String(c.x) + ", " + juce::String(c.y));
            window->restoreSerialisedSettings(*stateAt(juce::String(c.x), juce::String(c.y), "1000", "700"));
            EXPECT_EQ(window->getWidth(), 1000);
            EXPECT_EQ(window->getHeight(), 700);
            // A kept corner moves only as far as the window needs to lie in the area.
            if (c.kept)
                EXPECT_EQ(window->getPosition(), juce::Point<int>(juce::jmin(c.x, area.getRight() - 1000),
                                                                  juce::jmin(c.y, area.getBottom() - 700)));
            else
                EXPECT_EQ(window->getBounds().getCentre(), area.getCentre());
        }
    }
}

// Left on a larger screen: each window comes back wholly inside the work area, frame included. The
// first knows no frame before it shows and is fitted once the desktop shows it with one, before it
// reports its place; the next is fitted before it shows, with the frame of the one shown.
TEST_F(WindowsTest, AWindowLeftOffTheWorkAreaComesBackInsideItFrameIncluded)
{
    const juce::BorderSize<int> frame(27, 4, 4, 4);
    const auto area = userArea().withTrimmedBottom(30);
    bus->attach(SimulatedProduct::zel16);
    start();
    windows().toggleWindowVisibility(VyxTypes::SYSTEM_PANEL_WINDOW, false);
    // Left in the bottom-right corner of the area, where each fits only without a frame.
    for (const auto id : {VyxTypes::MAIN_WINDOW, VyxTypes::SYSTEM_PANEL_WINDOW})
    {
        auto* window = windows().getWindow(id);
        ASSERT_NE(window, nullptr);
        window->setBounds(window->getBounds().withPosition(
            area.getBottomRight() - juce::Point<int>(window->getWidth(), window->getHeight())));
    }
    windows().closeGui();
    platform.workArea = area;
    platform.windowFrame = frame;

    const auto inside = [&](juce::Component& window)
    {
        return area.contains(frame.addedTo(window.getBounds())) &&
               frame.addedTo(window.getBounds()).getBottomRight() == area.getBottomRight();
    };
    const auto reports = [&]
    {
        return platform.argumentsOf("reportPlacement");
    };
    const auto shownAt = [&]
    {
        return platform.argumentsOf("keepContentPosition").joinIntoString("|");
    };
    const auto physical = [](juce::Component& window)
    {
        const auto b = juce::Desktop::getInstance().getDisplays().logicalToPhysical(window.getScreenBounds());
        return juce::String(b.getX()) + " " + juce::String(b.getY()) + " " + juce::String(b.getWidth()) +
               " " + juce::String(b.getHeight());
    };

    platform.clear();
    ASSERT_TRUE(windows().toggleWindowVisibility(VyxTypes::MAIN_WINDOW, false));
    auto* mixer = windows().getWindow(VyxTypes::MAIN_WINDOW);
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(shownAt(), juce::String(area.getRight() - mixer->getWidth()) + " " +
                             juce::String(area.getBottom() - mixer->getHeight()) + " off the desktop")
        << "no frame is known before the first window shows";
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return mixer->isPlaced(); }));
    EXPECT_TRUE(inside(*mixer)) << mixer->getBounds().toString();
    EXPECT_EQ(reports(), juce::StringArray(juce::String("placing"), physical(*mixer)));

    platform.clear();
    ASSERT_TRUE(windows().toggleWindowVisibility(VyxTypes::SYSTEM_PANEL_WINDOW, false));
    auto* panel = windows().getWindow(VyxTypes::SYSTEM_PANEL_WINDOW);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(shownAt(),
              juce::String(panel->getX()) + " " + juce::String(panel->getY()) + " off the desktop");
    EXPECT_TRUE(inside(*panel)) << panel->getBounds().toString();
    EXPECT_EQ(reports(), juce::StringArray(juce::String("placing"), physical(*panel)));
}

// Opened for the first time on a small screen with a panel along the top and one along the bottom:
// larger than the work area, each window is fitted with the frame of the window shown before it
// shows (where the framework would centre it on the whole screen, its title bar under the top
// panel), and a window manager that frames it only later has it fitted again then.
TEST_F(WindowsTest, AWindowOpenedForTheFirstTimeIsFittedBeforeItShowsAndAgainWhenItsFrameComesLater)
{
    struct Case
    {
        SimulatedProduct product;
        VyxTypes::GUI_WINDOW_ID id;
    };
    const Case cases[] = {{SimulatedProduct::zel16, VyxTypes::SYSTEM_PANEL_WINDOW},
                          {SimulatedProduct::zel4, VyxTypes::PRESET_MANAGER_WINDOW}};
    const juce::BorderSize<int> frame(27, 4, 4, 4);
    const juce::Rectangle<int> area(0, 30, 800, 540);
    // Cannot fit: the frame's corner at the area's, the title bar below the top margin.
    const juce::Point<int> corner(area.getX() + frame.getLeft(), area.getY() + frame.getTop());
    const auto shownAt = [&]
    {
        return platform.argumentsOf("keepContentPosition").joinIntoString("|").toStdString();
    };
    const auto reports = [&]
    {
        return platform.argumentsOf("reportPlacement").joinIntoString("|").toStdString();
    };
    const auto report = [](juce::Component& window)
    {
        const auto b = juce::Desktop::getInstance().getDisplays().logicalToPhysical(window.getScreenBounds());
        return (juce::String(b.getX()) + " " + juce::String(b.getY()) + " " + juce::String(b.getWidth()) +
                " " + juce::String(b.getHeight()))
            .toStdString();
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(productFor(c.product).getName()) + " window " + juce::String(c.id));
        platform.workArea = area;
        platform.windowFrame = frame;
        auto* device = bus->attach(c.product);
        start();
        ASSERT_NE(windows().getWindow(VyxTypes::MAIN_WINDOW), nullptr);
        ASSERT_TRUE(zeltest::runMessageLoopUntil(
            [&] { return windows().getWindow(VyxTypes::MAIN_WINDOW)->isPlaced(); }));

        platform.clear();
        ASSERT_TRUE(windows().toggleWindowVisibility(c.id, false));
        auto* window = windows().getWindow(c.id);
        ASSERT_NE(window, nullptr);
        EXPECT_GT(window->getWidth() + frame.getLeftAndRight(), area.getWidth());
        EXPECT_EQ(shownAt(),
                  (juce::String(corner.x) + " " + juce::String(corner.y) + " off the desktop").toStdString());
        ASSERT_TRUE(window->isPlaced());
        EXPECT_EQ(window->getPosition(), corner);
        EXPECT_EQ(reports(), "placing|" + report(*window)) << "moved after it showed";

        // Closed and opened again under a window manager that has not framed it yet: placed without
        // a frame, then fitted again once the frame comes.
        windows().closeWindow(c.id);
        windows().getGuiElement()->deleteAllChildElements();
        platform.windowFrame = juce::BorderSize<int>();
        ASSERT_TRUE(windows().toggleWindowVisibility(c.id, false));
        window = windows().getWindow(c.id);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->isPlaced());
        EXPECT_EQ(window->getPosition(), juce::Point<int>(area.getX(), area.getY() + 24));

        platform.clear();
        platform.windowFrame = frame;
        platform.tellFrameChanged();
        ASSERT_TRUE(window->isPlaced());
        EXPECT_EQ(window->getPosition(), corner);
        EXPECT_EQ(reports(), "placing|" + report(*window));
        // Told again with the frame unchanged: left where it is.
        window->setTopLeftPosition(corner + juce::Point<int>(0, 5));
        platform.clear();
        platform.tellFrameChanged();
        EXPECT_EQ(window->getPosition(), corner + juce::Point<int>(0, 5));
        EXPECT_EQ(reports(), "");

        host.windowManager.reset();
        bus->detach(device);
    }
}

// A window manager may take a window that fills the work area as maximised without being able to
// lay it out so (the window offers no maximising) and leave it where it was, its frame off the area,
// refusing every move: the window is then shown anew, at its minimum, and fitted with the frame it
// gets then; meanwhile its state records where it was. One maximised within the area is left so.
TEST_F(WindowsTest, AWindowHeldMaximisedOffTheWorkAreaIsShownAnewAndOneHeldWithinItIsLeftSo)
{
    const juce::BorderSize<int> frame(29, 5, 5, 5);
    const juce::BorderSize<int> maximisedFrame(24, 0, 0, 0);
    const juce::Rectangle<int> area(0, 30, 1366, 738);
    platform.workArea = area;
    platform.windowFrame = frame;
    bus->attach(SimulatedProduct::zel16);
    start();
    ASSERT_TRUE(windows().toggleWindowVisibility(VyxTypes::SYSTEM_PANEL_WINDOW, false));
    auto* panel = windows().getWindow(VyxTypes::SYSTEM_PANEL_WINDOW);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isPlaced());

    const auto reports = [&]
    {
        return platform.argumentsOf("reportPlacement").joinIntoString("|").toStdString();
    };
    const auto report = [](juce::Rectangle<int> bounds)
    {
        const auto b = juce::Desktop::getInstance().getDisplays().logicalToPhysical(bounds);
        return (juce::String(b.getX()) + " " + juce::String(b.getY()) + " " + juce::String(b.getWidth()) +
                " " + juce::String(b.getHeight()))
            .toStdString();
    };
    const auto saved = [&]
    {
        const auto state = panel->getSerialisedSettings();
        const auto position = WindowGeometry::readPosition(*state);
        const auto size = WindowGeometry::readSize(*state, {});
        return juce::Rectangle<int>(position.x, position.y, size.x, size.y);
    };
    const auto heldBy = [&](juce::Rectangle<int> bounds)
    {
        panel->setBounds(bounds);
        platform.clear();
        platform.windowFrame = maximisedFrame;
        platform.windowMaximised = true;
        platform.tellFrameChanged();
    };

    // Maximised within the area: left as the window manager holds it.
    const juce::Rectangle<int> maximised(area.getX(), area.getY() + maximisedFrame.getTop(), area.getWidth(),
                                         area.getHeight() - maximisedFrame.getTop());
    heldBy(maximised);
    EXPECT_EQ(platform.count("showAnew"), 0);
    EXPECT_TRUE(panel->isPlaced());
    EXPECT_EQ(panel->getBounds(), maximised);
    EXPECT_EQ(reports(), "");

    // Held where it was, at the area's size with the frame it would have had around it.
    const juce::Rectangle<int> held(area.getX() + frame.getLeft(), area.getY() + frame.getTop(),
                                    area.getWidth(), area.getHeight());
    heldBy(held);
    EXPECT_EQ(platform.count("showAnew"), 1);
    EXPECT_FALSE(panel->isPlaced());
    EXPECT_EQ(reports(), "placing");
    EXPECT_EQ(saved(), held);

    // Let go and shown again, not maximised: fitted with its frame, a pixel short of filling the area.
    platform.clear();
    platform.windowMaximised = false;
    platform.windowFrame = frame;
    platform.letWithdrawnWindowsGo();
    ASSERT_TRUE(panel->isPlaced());
    const juce::Rectangle<int> fitted(held.getX(), held.getY(), area.getWidth() - frame.getLeftAndRight(),
                                      area.getHeight() - frame.getTopAndBottom() - 1);
    EXPECT_EQ(panel->getBounds(), fitted);
    EXPECT_EQ(reports(), report(fitted));
    EXPECT_EQ(saved(), fitted);

    // The showing is over once the window manager has taken the fitted window without maximising
    // it: held so again later, it is shown anew again.
    heldBy(held);
    EXPECT_EQ(platform.count("showAnew"), 1);
    EXPECT_FALSE(panel->isPlaced());
    EXPECT_EQ(saved(), held);
}

// A window manager may maximise the window again at once, as it shows it anew or as it takes the
// fitted size: the showing stays under way, the window left to it however often it says so, until
// it lets the window go; its state then records where it is. Only a maximise off the area after
// that is answered with a showing anew.
TEST_F(WindowsTest, AWindowMaximisedAgainAtOnceIsLeftSoUntilTheWindowManagerLetsItGo)
{
    const juce::BorderSize<int> frame(29, 5, 5, 5);
    const juce::Rectangle<int> area(0, 30, 1366, 738);
    const juce::Rectangle<int> held(area.getX() + frame.getLeft(), area.getY() + frame.getTop(),
                                    area.getWidth(), area.getHeight());
    struct Case
    {
        const char* name;
        bool maximisedAsItShows;
        juce::BorderSize<int> maximisedFrame;
    };
    const Case cases[] = {{"maximised again as it shows anew", true, {24, 0, 0, 0}},
                          {"maximised again as it shows anew, its frame kept", true, frame},
                          {"maximised again as it takes the fitted size", false, {24, 0, 0, 0}}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        platform.workArea = area;
        platform.windowFrame = frame;
        platform.windowMaximised = false;
        platform.holdWindowRequests = true;
        auto* device = bus->attach(SimulatedProduct::zel16);
        start();
        // Reopened as recorded after the first case.
        windows().toggleWindowVisibility(VyxTypes::SYSTEM_PANEL_WINDOW, false);
        auto* panel = windows().getWindow(VyxTypes::SYSTEM_PANEL_WINDOW);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->isPlaced());
        platform.answerWindowRequests();

        const auto heldBy = [&]
        {
            panel->setBounds(held);
            platform.windowFrame = c.maximisedFrame;
            platform.windowMaximised = true;
            platform.tellFrameChanged();
        };
        platform.clear();
        heldBy();
        ASSERT_EQ(platform.count("showAnew"), 1);

        platform.clear();
        platform.windowMaximised = c.maximisedAsItShows;
        platform.windowFrame = c.maximisedAsItShows ? c.maximisedFrame : frame;
        platform.letWithdrawnWindowsGo();
        ASSERT_TRUE(panel->isPlaced());
        heldBy();
        platform.answerWindowRequests();
        heldBy();
        EXPECT_EQ(platform.count("showAnew"), 0) << "shown anew again and again";
        EXPECT_TRUE(panel->isPlaced());
        EXPECT_EQ(panel->getBounds(), held);

        // Let go, and moved into the area by the user: the showing is over, and the state records
        // where the window is.
        platform.windowMaximised = false;
        platform.windowFrame = frame;
        const auto inside = area.reduced(100).withPosition(area.getX() + frame.getLeft() + 20,
                                                           area.getY() + frame.getTop() + 20);
        panel->setBounds(inside);
        platform.tellFrameChanged();
        platform.answerWindowRequests();
        ASSERT_TRUE(panel->isPlaced());
        EXPECT_EQ(panel->getBounds(), inside);
        const auto state = panel->getSerialisedSettings();
        EXPECT_EQ(WindowGeometry::readPosition(*state), inside.getPosition());
        EXPECT_EQ(WindowGeometry::readSize(*state, {}),
                  juce::Point<int>(inside.getWidth(), inside.getHeight()));
        heldBy();
        EXPECT_EQ(platform.count("showAnew"), 1);

        platform.letWithdrawnWindowsGo();
        platform.answerWindowRequests();
        host.windowManager.reset();
        bus->detach(device);
    }
}

/** The ZEL 4's control window, placed, under a stand-in window manager that resizes it as the test
    says; whether the window manager takes the window's answer is told with answerWindowRequests. */
class SquarePanelTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        platform.holdWindowRequests = true;
        bus->attach(SimulatedProduct::zel4);
        start();
        window = windows().getWindow(VyxTypes::MAIN_WINDOW);
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->isPlaced());
        panel = window->getContentComponent();
        ASSERT_NE(panel, nullptr);
        menuBar = window->getHeight() - panel->getHeight();
        ASSERT_EQ(panel->getWidth(), panel->getHeight());
        platform.answerWindowRequests();
    }

    /** The window manager gives the window this size; what the window asks back has come. */
    juce::Point<int> resizedTo(int width, int height)
    {
        window->setSize(width, height);
        EXPECT_TRUE(zeltest::deliverPostedMessages());
        return {window->getWidth(), window->getHeight()};
    }

    /** The largest square panel within that window size, at least the panel's minimum. */
    juce::Point<int> squareWithin(int width, int height) const
    {
        const int side = juce::jmax(ZelSystemComponent::minimumSize, juce::jmin(width, height - menuBar));
        return {side, side + menuBar};
    }

    StatefulDocumentWindow* window = nullptr;
    juce::Component* panel = nullptr;
    int menuBar = 0;
};

// However the window manager breaks the square, wider, lower or both, the window comes back to the
// largest square panel that fits, once for each size; the same size again after the answer was
// taken is a new resize, answered too.
TEST_F(SquarePanelTest, EveryResizeThatBreaksTheSquareComesBackToTheLargestSquareThatFits)
{
    struct Case
    {
        const char* name;
        int width, height;
    };
    const Case cases[] = {{"one edge 150 px wider", 803, 677},
                          {"the same widening again", 803, 677},
                          {"height cut", 653, 577},
                          {"cut and widened", 903, 500},
                          {"widened at the size just taken back", 600, 500},
                          {"the same widening again", 600, 500},
                          {"narrowed", 450, 677},
                          {"cut below the smallest square", 700, 300}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.name) + ": " + juce::String(c.width) + "x" + juce::String(c.height));
        const auto square = squareWithin(c.width, c.height);
        EXPECT_EQ(resizedTo(c.width, c.height), square);
        EXPECT_EQ(panel->getWidth(), panel->getHeight());
        // Taken: the window asks nothing more.
        platform.answerWindowRequests();
        ASSERT_TRUE(zeltest::deliverPostedMessages());
        EXPECT_EQ(window->getWidth(), square.x);
        EXPECT_EQ(window->getHeight(), square.y);
    }
}

// A window manager that refuses the square tells the window it stays as it gave it (ICCCM 4.1.5):
// the window asked once and leaves that size to it; another size is answered, once too.
TEST_F(SquarePanelTest, AWindowManagerThatRefusesTheSquareHasTheLastWordForThatSize)
{
    const juce::Point<int> sizes[] = {{803, 677}, {803, 600}, {600, 677}};
    for (const auto size : sizes)
    {
        SCOPED_TRACE(juce::String(size.x) + "x" + juce::String(size.y));
        ASSERT_EQ(resizedTo(size.x, size.y), squareWithin(size.x, size.y));
        // Refused; then the window manager has dealt with the rest of what was asked.
        EXPECT_EQ(resizedTo(size.x, size.y), size) << "asked again";
        platform.answerWindowRequests();
        ASSERT_TRUE(zeltest::deliverPostedMessages());
        EXPECT_EQ(window->getWidth(), size.x);
        EXPECT_EQ(window->getHeight(), size.y);
        EXPECT_EQ(platform.count("afterWindowRequests"), 1);
        platform.clear();
    }
}

TEST_F(WindowsTest, EachWindowIsInItsSavedPlaceBeforeItShows)
{
    struct Case
    {
        SimulatedProduct product;
        VyxTypes::GUI_WINDOW_ID id;
    };
    const Case cases[] = {{SimulatedProduct::zel16, VyxTypes::MAIN_WINDOW},
                          {SimulatedProduct::zel16, VyxTypes::SYSTEM_PANEL_WINDOW},
                          {SimulatedProduct::zel4, VyxTypes::MAIN_WINDOW},
                          {SimulatedProduct::zel4, VyxTypes::LOOPBACK_MIXER_WINDOW},
                          {SimulatedProduct::zel4, VyxTypes::PRESET_MANAGER_WINDOW}};
    const auto area = userArea();
    const juce::Point<int> saved(area.getX() + 137, area.getY() + 91);

    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(productFor(c.product).getName()) + " window " + juce::String(c.id));
        auto* device = bus->attach(c.product);
        start();
        windows().closeGui();
        ASSERT_TRUE(windows().toggleWindowVisibility(c.id, false));
        ASSERT_TRUE(windows().closeWindow(c.id));

        // Where the user left it, at a size that fits there.
        auto* windowsElement =
            windows().getGuiElement()->getChildByName(WindowManager::WINDOW_COLLECTION_TAG_NAME);
        ASSERT_NE(windowsElement, nullptr);
        auto* entry = windowsElement->getChildByAttribute("id", juce::String(c.id));
        ASSERT_NE(entry, nullptr);
        auto* state = entry->getFirstChildElement();
        ASSERT_NE(state, nullptr);
        state->setAttribute("window-pos-x", saved.x);
        state->setAttribute("window-pos-y", saved.y);
        state->setAttribute("window-width",
                            juce::jmin(state->getIntAttribute("window-width"), area.getRight() - saved.x));

        platform.clear();
        ASSERT_TRUE(windows().toggleWindowVisibility(c.id, false));
        auto* window = windows().getWindow(c.id);
        ASSERT_NE(window, nullptr);
        // At the saved corner before it has a native window: the desktop takes that as its content's.
        EXPECT_EQ(platform.argumentsOf("keepContentPosition").joinIntoString("|").toStdString(),
                  (juce::String(saved.x) + " " + juce::String(saved.y) + " off the desktop").toStdString());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->getPosition(), saved);

        host.windowManager.reset();
        bus->detach(device);
    }
}

TEST_F(WindowsTest, HostileSavedSizesStayWithinTheLimitsAndTheDisplay)
{
    bus->attach(SimulatedProduct::zel16);
    start();
    auto* window = dynamic_cast<ConsoleWindow*>(windows().getWindow(VyxTypes::MAIN_WINDOW));
    ASSERT_NE(window, nullptr);
    window->setSize(1000, 700);

    const auto area = userArea();
    // The limits are the content's (strip row and master column) plus the frame.
    const int frame = window->getWidth() - window->getContentComponent()->getWidth();
    const int minimumWidth = window->getWindowContent()->getMinimumWidth() + frame;
    const int maximumWidth = window->getWindowContent()->getMaximumWidth() + frame;
    struct Case
    {
        const char* width;
        const char* height;
        int expectedWidth, expectedHeight;
    };
    // As large as the limits and the display allow, a pixel short of its height where it would fill
    // the display both ways (a window manager would take it as maximised).
    const int widest = juce::jmin(maximumWidth, area.getWidth());
    const int tallest = juce::jmin(1080, area.getHeight());
    const Case cases[] = {
        {"99999999999999999999", "99999999999", widest,
         widest == area.getWidth() && tallest == area.getHeight() ? tallest - 1 : tallest},
        {"-5", "-2147483649", minimumWidth, 560},
        {"0", "0", minimumWidth, 560},
        {"abc", "1e40", 1400, 653}, // no numbers: the content's default size
        {"1200", "800", 1200, 800},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.width) + " x " + c.height);
        window->restoreSerialisedSettings(*stateAt("100", "100", c.width, c.height));
        EXPECT_EQ(window->getWidth(), c.expectedWidth);
        EXPECT_EQ(window->getHeight(), c.expectedHeight);
    }

    auto* panel = windows().getWindow(VyxTypes::SYSTEM_PANEL_WINDOW);
    windows().toggleWindowVisibility(VyxTypes::SYSTEM_PANEL_WINDOW, false);
    panel = windows().getWindow(VyxTypes::SYSTEM_PANEL_WINDOW);
    ASSERT_NE(panel, nullptr);
    // The system panel sizes its window within its own limits: a hostile size is held to them.
    const auto* limits = panel->getConstrainer();
    ASSERT_NE(limits, nullptr);
    panel->restoreSerialisedSettings(*stateAt("nan", "-99999999999", "99999999999", "-1"));
    EXPECT_EQ(panel->getWidth(), juce::jmin(limits->getMaximumWidth(), area.getWidth()));
    EXPECT_EQ(panel->getHeight(), limits->getMinimumHeight());
    EXPECT_TRUE(area.contains(panel->getBounds()));
    // The menu bar sits in the window above the panel, which keeps its own minimum height.
    ASSERT_NE(panel->getContentComponent(), nullptr);
    EXPECT_EQ(panel->getContentComponent()->getHeight(), 660);
}

TEST_F(WindowsTest, SaveRestoreSaveGivesTheSameStateForBothWindowClassesBarIncluded)
{
    bus->attach(SimulatedProduct::zel16);
    start();
    windows().toggleWindowVisibility(VyxTypes::SYSTEM_PANEL_WINDOW, false);

    const auto area = userArea();
    struct Case
    {
        VyxTypes::GUI_WINDOW_ID id;
        juce::Rectangle<int> bounds;
    };
    const Case cases[] = {{VyxTypes::MAIN_WINDOW, {area.getX() + 40, area.getY() + 60, 1234, 777}},
                          {VyxTypes::SYSTEM_PANEL_WINDOW, {area.getX() + 300, area.getY() + 200, 0, 0}}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        auto* window = windows().getWindow(c.id);
        ASSERT_NE(window, nullptr);
        auto bounds = c.bounds;
        if (bounds.isEmpty())
            bounds.setSize(window->getWidth(), window->getHeight());
        window->setBounds(bounds);

        auto* bar = window->getMenuBarComponent();
        ASSERT_NE(bar, nullptr);
        ASSERT_GT(bar->getHeight(), 0);
        EXPECT_EQ(window->getContentComponent()->getY(), bar->getBottom());
        EXPECT_EQ(window->getHeight(), bar->getHeight() + window->getContentComponent()->getHeight());

        const auto first = window->getSerialisedSettings();
        EXPECT_EQ(first->getIntAttribute("window-height"), bounds.getHeight());

        windows().closeWindow(c.id);
        ASSERT_TRUE(windows().toggleWindowVisibility(c.id, false));
        const auto second = windows().getWindow(c.id)->getSerialisedSettings();
        EXPECT_TRUE(first->isEquivalentTo(second.get(), false)) << first->toString().toStdString() << "\n"
                                                                << second->toString().toStdString();
    }
}

/** Notes whether it was still the default look-and-feel when it was deleted. */
struct TrackedLookAndFeel : juce::LookAndFeel_V4
{
    explicit TrackedLookAndFeel(int& deletedWhileDefault_) : deletedWhileDefault(deletedWhileDefault_) {}
    ~TrackedLookAndFeel() override
    {
        if (&juce::LookAndFeel::getDefaultLookAndFeel() == this)
            ++deletedWhileDefault;
    }
    int& deletedWhileDefault;
};

TEST_F(WindowsTest, AStyleSwitchReopensExactlyTheRecordedWindowsAndNeverDeletesTheLookAndFeelInForce)
{
    int deletedWhileDefault = 0;
    int made = 0;
    quorvel::LookAndFeelFactory::setMakerForTesting(
        [&](VyxTypes::GUI_STYLE)
        {
            ++made;
            return std::make_unique<TrackedLookAndFeel>(deletedWhileDefault);
        });

    bus->attach(SimulatedProduct::zel16);
    start();
    EXPECT_EQ(windows().getGuiStyle(), VyxTypes::GUI_STYLE_ZEL);
    windows().toggleWindowVisibility(VyxTypes::SYSTEM_PANEL_WINDOW, false);
    ASSERT_EQ(windows().getNumOpenWindows(), 2);
    // Held safely: the replacement may well take the old window's address.
    juce::Component::SafePointer<juce::Component> before(windows().getWindow(VyxTypes::MAIN_WINDOW));
    ASSERT_NE(before.getComponent(), nullptr);

    host.commandManager.invokeDirectly(WindowManager::classicStyle, false);
    EXPECT_EQ(windows().getGuiStyle(), VyxTypes::GUI_STYLE_CLASSIC);
    EXPECT_EQ(windows().getNumOpenWindows(), 2);
    EXPECT_EQ(before.getComponent(), nullptr) << "the main window was not replaced";
    EXPECT_NE(windows().getWindow(VyxTypes::MAIN_WINDOW), nullptr);
    // The classic console draws with its own look-and-feel while it is open.
    EXPECT_NE(dynamic_cast<VyxLookAndFeel*>(&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
    EXPECT_EQ(savedGui(SimulatedProduct::zel16)->getStringAttribute("gui-type"), "classic");

    windows().closeWindow(VyxTypes::SYSTEM_PANEL_WINDOW);
    host.commandManager.invokeDirectly(WindowManager::modernStyle, false);
    EXPECT_EQ(windows().getNumOpenWindows(), 1);
    EXPECT_NE(windows().getWindow(VyxTypes::MAIN_WINDOW), nullptr);
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), windows().getLookAndFeel());

    windows().closeGui();
    host.commandManager.invokeDirectly(WindowManager::classicStyle, false);
    EXPECT_EQ(windows().getNumOpenWindows(), 0);

    host.windowManager.reset();
    quorvel::LookAndFeelFactory::setMakerForTesting(nullptr);
    EXPECT_EQ(made, 5);
    EXPECT_EQ(deletedWhileDefault, 0);
}

TEST_F(WindowsTest, TheContentSetsTheWidthLimitsAndTheTitle)
{
    bus->attach(SimulatedProduct::zel8);
    start();
    auto* window = dynamic_cast<ConsoleWindow*>(windows().getWindow(VyxTypes::MAIN_WINDOW));
    ASSERT_NE(window, nullptr);
    window->setSize(1100, 700);

    EXPECT_TRUE(window->setWindowMaxMinWidth(700, 900, false));
    EXPECT_EQ(window->getWidth(), 900);
    EXPECT_FALSE(window->setWindowMaxMinWidth(700, 900, false));
    EXPECT_TRUE(window->setWindowMaxMinWidth(1000, 1200, false));
    EXPECT_EQ(window->getWidth(), 1000);
    window->resizeWindowForContentOfSize(5000, 300, false);
    EXPECT_EQ(window->getWidth(), 1200);
    EXPECT_EQ(window->getHeight(), ConsoleWindow::minimumHeight);

    window->setVisible(false);
    EXPECT_FALSE(window->setWindowMaxMinWidth(100, 200, false));
    EXPECT_EQ(window->getWidth(), 1200);

    window->currentPresetNameChanged("Live Set");
    EXPECT_EQ(window->getName(), "Live Set - ZEL");
    window->currentPresetNameChanged({});
    EXPECT_EQ(window->getName(), "ZEL");
}

TEST_F(WindowsTest, TheFirstRunShowsTheMixerWithItsMenuBar)
{
    bus->attach(SimulatedProduct::zel16);
    start();
    auto* window = windows().getWindow(VyxTypes::MAIN_WINDOW);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isShowing());
    EXPECT_EQ(window->getContentComponent()->getBounds().getBottomRight(),
              juce::Point<int>(window->getWidth(), window->getHeight()));
    EXPECT_GE(window->getWidth(), 600);
    EXPECT_GE(window->getHeight(), ConsoleWindow::minimumHeight);
    EXPECT_EQ(window->getName(), "ZEL Mixer");
    EXPECT_EQ(menuBarNames(), (std::vector<std::string>{"File", "View", "Setup", "Help"}));

    auto* bar = dynamic_cast<juce::MenuBarComponent*>(window->getMenuBarComponent());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getModel(), &windows());
    EXPECT_EQ(bar->getWidth(), window->getWidth());
    zeltest::writeSnapshot(*window, "shell-first-run-zel16");
}

TEST_F(WindowsTest, F10OpensTheFirstMenuOfAWindowsBar)
{
    bus->attach(SimulatedProduct::zel4);
    start();
    auto* window = windows().getWindow(VyxTypes::MAIN_WINDOW);
    ASSERT_NE(dynamic_cast<FixedSizeWindow*>(window), nullptr);
    ASSERT_FALSE(juce::PopupMenu::dismissAllActiveMenus());

    // The menu opens at once, as a modal popup.
    EXPECT_TRUE(window->keyPressed(juce::KeyPress(juce::KeyPress::F10Key)));
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1);
    EXPECT_TRUE(juce::PopupMenu::dismissAllActiveMenus());
    EXPECT_TRUE(zeltest::runMessageLoopUntil(
        [] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
}

TEST_F(WindowsTest, OpeningAndClosingTellsEveryOpenWindowAndFollowsTheDockIconRule)
{
    bus->attach(SimulatedProduct::zel16);
    start();
    auto* mixer = dynamic_cast<ConsoleWindow*>(windows().getWindow(VyxTypes::MAIN_WINDOW));
    ASSERT_NE(mixer, nullptr);
    auto* content = mixer->getWindowContent();
    const auto perform = [this](int id)
    {
        windows().perform(juce::ApplicationCommandTarget::InvocationInfo(id));
    };

    windows().toggleWindowVisibility(VyxTypes::SYSTEM_PANEL_WINDOW, false);
    EXPECT_TRUE(content->getWindowVisibility(VyxTypes::SYSTEM_PANEL_WINDOW));
    perform(WindowManager::showSystemPanelWindow);
    EXPECT_EQ(windows().getWindow(VyxTypes::SYSTEM_PANEL_WINDOW), nullptr);
    EXPECT_FALSE(content->getWindowVisibility(VyxTypes::SYSTEM_PANEL_WINDOW));

    // The main window's show command never closes it.
    perform(WindowManager::showMainWindow);
    EXPECT_EQ(windows().getWindow(VyxTypes::MAIN_WINDOW), mixer);
    EXPECT_EQ(platform.count("setDockIconVisible"), 0);

    mixer->closeButtonPressed();
    EXPECT_EQ(windows().getNumOpenWindows(), 0);
    EXPECT_EQ(platform.argumentsOf("setDockIconVisible"), juce::StringArray({"0"}));
    perform(WindowManager::showMainWindow);
    EXPECT_EQ(platform.argumentsOf("setDockIconVisible"), juce::StringArray({"0", "1"}));
}

TEST_F(WindowsTest, MetersAreReadFromTheDeviceOnlyWhileAWindowIsOpen)
{
    bus->attach(SimulatedProduct::zel16);
    start();
    auto* device = bus->getAttached(0);
    auto* root = windows().getQuorvelInterface();
    ASSERT_NE(root, nullptr);
    root->getPollingTimer().stop(); // stepped by hand
    const auto meterReadsOver = [&](int ticks)
    {
        device->clearTrace();
        for (int tick = 0; tick < ticks; ++tick)
            root->getPollingTimer().tick();
        int reads = 0;
        for (const auto& record : device->getTrace())
            reads += record.bmRequestType == 0xA1 && record.bRequest == 3 ? 1 : 0; // MEM
        return reads;
    };
    const auto perform = [this](int id)
    {
        windows().perform(juce::ApplicationCommandTarget::InvocationInfo(id));
    };

    ASSERT_NE(windows().getWindow(VyxTypes::MAIN_WINDOW), nullptr);
    EXPECT_EQ(meterReadsOver(100), 10 * 4) << "four blocks every 50 ms";

    // The mixer closed to the tray: the state word is still polled, the levels are not read.
    windows().closeWindow(VyxTypes::MAIN_WINDOW);
    ASSERT_EQ(windows().getNumOpenWindows(), 0);
    EXPECT_EQ(meterReadsOver(100), 0);
    EXPECT_FALSE(device->getTrace().empty());

    perform(WindowManager::showMainWindow);
    ASSERT_NE(windows().getWindow(VyxTypes::MAIN_WINDOW), nullptr);
    EXPECT_EQ(meterReadsOver(100), 10 * 4);
}

TEST_F(WindowsTest, TheModernStyleDrawsUntilAProductConnectsThenTheZelStyle)
{
    start();
    EXPECT_NE(dynamic_cast<VyxModernLookAndFeel*>(&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);

    bus->attach(SimulatedProduct::zel8);
    ASSERT_TRUE(
        zeltest::runMessageLoopUntil([&] { return windows().getGuiStyle() == VyxTypes::GUI_STYLE_ZEL; }));
    EXPECT_NE(dynamic_cast<ZelLookAndFeel*>(&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}

} // namespace
} // namespace shelltest
