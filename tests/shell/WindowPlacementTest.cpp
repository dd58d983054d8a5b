#include <cstdlib>

#include "ShellTestSupport.h"
#include "XWindowInspector.h"
#include "app/ConsoleWindow.h"
#include "app/platform/LinuxShellPlatform.h"
#include "support/FrameworkConnection.h"
#include "support/NativeWindow.h"
#include "ui/console/ConsoleContentBase.h"

namespace shelltest
{
namespace
{

// X round trips on a shared, loaded display.
constexpr int deadlineMs = 30000;

struct WindowCase
{
    SimulatedProduct product;
    VyxTypes::GUI_WINDOW_ID id;
};

const WindowCase productWindows[] = {{SimulatedProduct::zel16, VyxTypes::MAIN_WINDOW},
                                     {SimulatedProduct::zel16, VyxTypes::SYSTEM_PANEL_WINDOW},
                                     {SimulatedProduct::zel4, VyxTypes::MAIN_WINDOW}};

juce::String nameOf(const WindowCase& c)
{
    return juce::String(productFor(c.product).getName()) + " window " + juce::String(c.id);
}

using zeltest::nativeWindowOf;
using zeltest::physicalBoundsOf;

/** The shell's windows with the desktop's own placement: what reaches the X server is what a window
    manager would read. */
class WindowPlacementTest : public ShellFixture
{
protected:
    /** Records like the shell's, and places windows as the desktop's platform does. */
    struct PlacingPlatform : quorvel::RecordingShellPlatform
    {
        void keepContentPosition(juce::Component& window) override
        {
            RecordingShellPlatform::keepContentPosition(window);
            desktop.keepContentPosition(window);
        }
        void placeWhenShown(juce::Component& window, std::function<void()> placed) override
        {
            desktop.placeWhenShown(window, std::move(placed));
        }
        void reportPlacement(void* handle, std::optional<juce::Rectangle<int>> bounds) override
        {
            RecordingShellPlatform::reportPlacement(handle, bounds);
            desktop.reportPlacement(handle, bounds);
        }
        quorvel::LinuxShellPlatform desktop;
    };

    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "needs an X display";
        ASSERT_TRUE(inspector.isOpen());
    }

    ~WindowPlacementTest() override { host.windowManager.reset(); }

    /** The product's window, opened through the window manager and on the screen. */
    StatefulDocumentWindow* open(const WindowCase& c)
    {
        device = bus->attach(c.product);
        start();
        if (windows().getWindow(c.id) == nullptr && !windows().toggleWindowVisibility(c.id, false))
            return nullptr;
        auto* window = windows().getWindow(c.id);
        if (window == nullptr ||
            !zeltest::runMessageLoopUntil([&] { return inspector.isViewable(nativeWindowOf(*window)); },
                                          deadlineMs))
            return nullptr;
        return window;
    }

    /** Runs the message loop until the X server shows the window where the window itself says it
        is: the requests it sent have been carried out, and it has heard back. */
    bool waitUntilServerAgrees(const juce::Component& window)
    {
        return zeltest::runMessageLoopUntil(
            [&]
            {
                const auto place = inspector.placeOf(nativeWindowOf(window));
                return place && *place == physicalBoundsOf(window);
            },
            deadlineMs);
    }

    void closeAll()
    {
        host.windowManager.reset();
        bus->detach(device);
    }

    PlacingPlatform placing;
    UacLib::SimulatedUsbDeviceImpl* device = nullptr;
    zeltest::XWindowInspector inspector;
};

// A window manager takes the position of a window with the default gravity as its frame's corner:
// the content lands a frame's width right and a title bar lower. The framework writes the hints
// again at every move and resize, and at every change of limits, each time without a gravity.
TEST_F(WindowPlacementTest, AProductWindowsHintsNameItsContentsPositionThroughEveryRewrite)
{
    for (const auto& c : productWindows)
    {
        SCOPED_TRACE(nameOf(c));
        auto* window = open(c);
        ASSERT_NE(window, nullptr);
        const auto handle = nativeWindowOf(*window);
        const auto expectStatic = [&](const char* when)
        {
            const auto hints = inspector.hintsOf(handle);
            ASSERT_TRUE(hints.has_value()) << when;
            EXPECT_TRUE(hints->staticGravity) << when;
            EXPECT_TRUE(hints->userPosition) << when;
        };
        expectStatic("shown");

        // The framework's resize: the limits written, then the size and position, which keep them.
        window->setSize(window->getWidth() - 10, window->getHeight() - 10);
        ASSERT_GE(zeltest::FrameworkConnection::roundTrip(), 0);
        if (window->isResizable())
            EXPECT_TRUE(inspector.hintsOf(handle).value_or(zeltest::PlacementHints{}).sizeLimits)
                << "before the server's answer";
        ASSERT_TRUE(waitUntilServerAgrees(*window));
        expectStatic("resized");

        // Moved by someone else: a resizable window writes its limits again.
        inspector.move(handle, window->getX() + 31, window->getY() + 17);
        ASSERT_TRUE(waitUntilServerAgrees(*window));
        if (window->isResizable())
            ASSERT_TRUE(zeltest::runMessageLoopUntil(
                [&] { return inspector.hintsOf(handle).value_or(zeltest::PlacementHints{}).sizeLimits; },
                deadlineMs));
        expectStatic("moved by the window manager");

        closeAll();
    }
}

// Once the window manager has told the frame, the framework takes it off every position it asks
// for: right for the default gravity, a frame's width off for the content's position.
TEST_F(WindowPlacementTest, OnceTheFrameIsKnownTheWindowsMovesStillPutItsContentWhereAskedFor)
{
    for (const auto& c : productWindows)
    {
        SCOPED_TRACE(nameOf(c));
        auto* window = open(c);
        ASSERT_NE(window, nullptr);
        const auto handle = nativeWindowOf(*window);
        inspector.tellFrame(handle, 5, 5, 24, 5);
        ASSERT_TRUE(zeltest::runMessageLoopUntil(
            [&]
            {
                const auto frame = window->getPeer()->getFrameSizeIfPresent();
                return frame && *frame == juce::BorderSize<int>(24, 5, 5, 5);
            },
            deadlineMs));

        const juce::Point<int> target(window->getX() + 43, window->getY() + 29);
        window->setTopLeftPosition(target);
        ASSERT_TRUE(waitUntilServerAgrees(*window));
        EXPECT_EQ(window->getPosition(), target);

        window->setSize(window->getWidth() - 10, window->getHeight() - 10);
        ASSERT_TRUE(waitUntilServerAgrees(*window));
        EXPECT_EQ(window->getPosition(), target) << "resized";

        closeAll();
    }
}

using WindowPlacementReportTest = ShellFixture;

juce::String reportOf(const juce::Component& window)
{
    const auto p = physicalBoundsOf(window);
    return juce::String(p.x) + " " + juce::String(p.y) + " " + juce::String(p.width) + " " +
           juce::String(p.height);
}

// The desktop tests wait for this report, not for the window to stand still a while.
TEST_F(WindowPlacementReportTest, AWindowReportsItsPlaceOnceItsPlacementHasEndedAndEachChangeAfter)
{
    bus->attach(SimulatedProduct::zel16);
    start();
    auto* mixer = dynamic_cast<ConsoleWindow*>(windows().getWindow(VyxTypes::MAIN_WINDOW));
    ASSERT_NE(mixer, nullptr);
    const auto reports = [&]
    {
        return platform.argumentsOf("reportPlacement").joinIntoString("|").toStdString();
    };

    // The mixer is placed once its content has fitted it, after the first paint, animated or not.
    EXPECT_EQ(reports(), "placing");
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return mixer->isPlaced(); }, deadlineMs));
    auto* content = dynamic_cast<ConsoleContentBase*>(mixer->getWindowContent());
    ASSERT_NE(content, nullptr);
    EXPECT_FALSE(content->isFirstPaintPending());
    EXPECT_FALSE(mixer->isAnimatingResize());
    EXPECT_EQ(reports(), ("placing|" + reportOf(*mixer)).toStdString());

    // A fixed-size window is placed once shown.
    platform.clear();
    ASSERT_TRUE(windows().toggleWindowVisibility(VyxTypes::SYSTEM_PANEL_WINDOW, false));
    auto* panel = windows().getWindow(VyxTypes::SYSTEM_PANEL_WINDOW);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isPlaced());
    EXPECT_EQ(reports(), ("placing|" + reportOf(*panel)).toStdString());

    // Kept current after: each change once.
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return !mixer->isAnimatingResize(); }, deadlineMs));
    ASSERT_TRUE(zeltest::deliverPostedMessages());
    platform.clear();
    panel->setTopLeftPosition(panel->getX() + 20, panel->getY() + 10);
    panel->setTopLeftPosition(panel->getPosition());
    mixer->setSize(mixer->getWidth(), mixer->getHeight() - 20);
    EXPECT_EQ(reports(), (reportOf(*panel) + "|" + reportOf(*mixer)).toStdString());
}

} // namespace
} // namespace shelltest
