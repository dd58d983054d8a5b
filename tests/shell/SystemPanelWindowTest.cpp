/*
 * Drives the system panel through the mixer window's settings button: a click opens the panel in a
 * window of its own, and closing that window turns the button off again. The opening, the closing
 * and both changes of the button are awaited on the message loop, so none of them has to happen
 * inside the call that causes it.
 */
#include "ShellTestSupport.h"

#include "app/ConsoleWindow.h"
#include "app/FixedSizeWindow.h"
#include "support/ComponentSearch.h"
#include "ui/console/SystemComponent.h"
#include "ui/controls/IlluminatedButton.h"

namespace shelltest
{
namespace
{

using SystemPanelWindowTest = ShellFixture;

TEST_F(SystemPanelWindowTest, SettingsOpensTheSystemPanelAndClosingItDarkensTheButton)
{
    bus->attach(SimulatedProduct::zel16);
    start();
    auto* mixer = windows().getWindow(VyxTypes::MAIN_WINDOW);
    ASSERT_NE(mixer, nullptr);
    auto* settings = zeltest::findNamed<juce::Button>(*mixer, "Settings Button");
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->isShowing());
    // Without this the wait after the click could end at once on a panel that was open already.
    ASSERT_EQ(windows().getWindow(VyxTypes::SYSTEM_PANEL_WINDOW), nullptr);

    settings->triggerClick();
    ASSERT_TRUE(zeltest::runMessageLoopUntil(
        [this] { return windows().getWindow(VyxTypes::SYSTEM_PANEL_WINDOW) != nullptr; }));
    auto* panelWindow = dynamic_cast<FixedSizeWindow*>(windows().getWindow(VyxTypes::SYSTEM_PANEL_WINDOW));
    ASSERT_NE(panelWindow, nullptr);
    auto* panel = dynamic_cast<SystemComponent*>(panelWindow->getWindowContentComponent());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getWidth(), SystemComponent::minimumWidth);
    EXPECT_EQ(panel->getHeight(), SystemComponent::minimumHeight);
    // The panel sets the window's limits and lets it be resized within them.
    EXPECT_TRUE(panelWindow->isResizable());
    ASSERT_NE(panelWindow->getConstrainer(), nullptr);
    // The constrainer limits the whole window, while the panel's minimum is that of the content
    // alone, so the left and right borders are added before comparing.
    EXPECT_EQ(panelWindow->getConstrainer()->getMinimumWidth(),
              SystemComponent::minimumWidth + panelWindow->getContentComponentBorder().getLeftAndRight());
    EXPECT_TRUE(zeltest::runMessageLoopUntil([settings] { return settings->getToggleState(); }));

    panelWindow->closeButtonPressed();
    EXPECT_TRUE(zeltest::runMessageLoopUntil(
        [this] { return windows().getWindow(VyxTypes::SYSTEM_PANEL_WINDOW) == nullptr; }));
    EXPECT_TRUE(zeltest::runMessageLoopUntil([settings] { return !settings->getToggleState(); }));
    EXPECT_FALSE(settings->getToggleState());
}

} // namespace
} // namespace shelltest
