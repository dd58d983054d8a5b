/*
 * Starts the program with or without a simulated device, waits until the window carrying the menus
 * has the keyboard focus, then presses Ctrl+Q and expects one quit request at the host.
 */
#include "DesktopFixture.h"
#include "app/NoDeviceWindow.h"

namespace desktoptest
{
namespace
{

struct ShortcutCase
{
    // Ends up in the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    bool withDevice;
};

// Found by argument-dependent lookup, so it must stay in ShortcutCase's namespace; otherwise
// GoogleTest prints the parameter's bytes.
void PrintTo(const ShortcutCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShortcutsTest : public DesktopFixture, public ::testing::WithParamInterface<ShortcutCase>
{
protected:
    /** The window that shows the menus: the mixer with a device, the small window without. */
    juce::Component* windowShowingTheMenus()
    {
        if (GetParam().withDevice)
            return windows().getWindow(VyxTypes::MAIN_WINDOW);
        return windows().getNoDeviceWindow();
    }
};

TEST_P(ShortcutsTest, CtrlQFromTheKeyboardQuitsInTheWindowShowingIt)
{
    if (GetParam().withDevice)
        bus->attach(SimulatedProduct::zel16);
    start();
    auto* window = windowShowingTheMenus();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitUntilSettled(*window));
    // The key goes to whichever window has the focus, so pressing it earlier could miss this one.
    ASSERT_TRUE(waitFor([&] { return window->getPeer() != nullptr && window->getPeer()->isFocused(); }));

    display.pressKey('q', true);
    EXPECT_TRUE(waitFor([&] { return host.quitRequests == 1; }));
}

INSTANTIATE_TEST_SUITE_P(Windows, ShortcutsTest,
                         ::testing::Values(ShortcutCase{"noDeviceWindow", false},
                                           ShortcutCase{"productWindow", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace desktoptest
