/*
 * Takes a simulated product's main window through the classic style and checks which window
 * content and which default look-and-feel are in force at each step. The one test runs its
 * sequence twice, with and without a stop at the modern style before the device is detached and
 * attached again. Small helpers fetch the main window's content, compare look-and-feel objects,
 * and wait until a content has painted and its window has stopped resizing.
 */
#include "ShellTestSupport.h"

#include <memory>

#include "app/ConsoleWindow.h"
#include "support/Snapshot.h"
#include "ui/console/ClassicWindowContent.h"
#include "ui/console/ModernWindowContent.h"
#include "ui/lookandfeel/ZelLookAndFeel.h"

namespace shelltest
{
namespace
{

using ClassicStyleTest = ShellFixture;

WindowContent* mainContent(WindowManager& windows)
{
    // A dynamic_cast of null is null, so a closed main window and one of another type both end in
    // nullptr, which the tests' checks report instead of crashing.
    auto* window = dynamic_cast<ConsoleWindow*>(windows.getWindow(VyxTypes::MAIN_WINDOW));
    return window != nullptr ? window->getWindowContent() : nullptr;
}

bool lookAndFeelIsTheWindowManagers(WindowManager& windows)
{
    // Compares addresses, not types: another object of the same look-and-feel class left as the
    // default would still fail.
    return &juce::LookAndFeel::getDefaultLookAndFeel() == windows.getLookAndFeel();
}

/** Waits for the content's first paint and for the fit of its window that the paint posts. */
template <typename Content> bool waitForFirstFit(Content& content, juce::DocumentWindow* window)
{
    auto* consoleWindow = dynamic_cast<ConsoleWindow*>(window);
    if (consoleWindow == nullptr ||
        !zeltest::runMessageLoopUntil([&] { return !content.isFirstPaintPending(); }))
        return false;
    // A message posted now runs after the fit.
    auto fitRun = std::make_shared<bool>(false);
    // The flag is shared, not a local captured by reference: if the wait below times out, the
    // message may still run later and must find it alive.
    juce::MessageManager::callAsync([fitRun] { *fitRun = true; });
    // The fit may start an animated resize, so its message having run is not enough before the
    // width is read.
    return zeltest::runMessageLoopUntil([&] { return *fitRun && !consoleWindow->isAnimatingResize(); });
}

// No product has classic parts: the style still opens, as an empty console, and going back to
// another style or replugging leaves nothing of it behind.
TEST_F(ClassicStyleTest, TheClassicStyleOpensEmptyAndLeavesTheWindowManagersLookAndFeelBehind)
{
    for (const bool viaModern : {true, false})
    {
        SCOPED_TRACE(viaModern ? "classic, modern, replug" : "classic, replug");
        auto* device = bus->attach(SimulatedProduct::zel8);
        start();
        ASSERT_NE(dynamic_cast<ModernWindowContent*>(mainContent(windows())), nullptr);

        host.commandManager.invokeDirectly(WindowManager::classicStyle, false);
        EXPECT_EQ(windows().getGuiStyle(), VyxTypes::GUI_STYLE_CLASSIC);
        auto* classic = dynamic_cast<ClassicWindowContent*>(mainContent(windows()));
        ASSERT_NE(classic, nullptr);
        EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), &classic->getOwnLookAndFeel());
        EXPECT_EQ(classic->getMasterSection(), nullptr);
        // Its first paint fits the window to its strip containers.
        auto* window = windows().getWindow(VyxTypes::MAIN_WINDOW);
        if (viaModern)
            zeltest::writeSnapshot(*window, "shell-classic-empty");
        ASSERT_TRUE(waitForFirstFit(*classic, window));
        EXPECT_EQ(classic->getWidth(), classic->getMaximumWidth());

        if (viaModern)
        {
            host.commandManager.invokeDirectly(WindowManager::modernStyle, false);
            EXPECT_NE(dynamic_cast<ModernWindowContent*>(mainContent(windows())), nullptr);
            EXPECT_TRUE(lookAndFeelIsTheWindowManagers(windows()));
        }

        bus->detach(device);
        EXPECT_EQ(windows().getNumOpenWindows(), 0);
        EXPECT_TRUE(lookAndFeelIsTheWindowManagers(windows()));

        bus->attach(SimulatedProduct::zel8);
        EXPECT_EQ(windows().getGuiStyle(), VyxTypes::GUI_STYLE_ZEL);
        EXPECT_NE(dynamic_cast<ModernWindowContent*>(mainContent(windows())), nullptr);
        EXPECT_TRUE(lookAndFeelIsTheWindowManagers(windows()));
        EXPECT_NE(dynamic_cast<ZelLookAndFeel*>(&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
        auto* modern = dynamic_cast<ModernWindowContent*>(mainContent(windows()));
        ASSERT_NE(modern, nullptr);
        ASSERT_TRUE(waitForFirstFit(*modern, windows().getWindow(VyxTypes::MAIN_WINDOW)));

        // The window manager goes first, so it is no longer there to react when the devices leave.
        // The next pass then attaches its own.
        host.windowManager.reset();
        bus->detachAll();
    }
}

} // namespace
} // namespace shelltest
