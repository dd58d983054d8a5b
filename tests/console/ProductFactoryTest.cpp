/*
 * Checks which windows the product factory builds for each simulated product, and that a built
 * window can be shown, titled and closed. Each table row names a product, a window id and the
 * expected kind. The test builds a console for that product, passes its window definition to the
 * factory, and stops early where no window is expected. Otherwise it goes on to show the window
 * and press its close button.
 */
#include <gtest/gtest.h>

#include "app/ConsoleWindow.h"
#include "app/FixedSizeWindow.h"
#include "products/ProductDefinition.h"
#include "support/AssertionFreeTest.h"
#include "support/ConsoleFixture.h"

namespace
{

enum class Kind
{
    none,
    console,
    fixed
};

struct WindowCase
{
    UacLib::SimulatedProduct product;
    VyxTypes::GUI_WINDOW_ID id;
    Kind kind;
    // Compared only when a window is built; rows of kind none return before the title is read.
    const char* title;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to print the parameter,
// so a failing row is named by product and window id.
void PrintTo(const WindowCase& c, std::ostream* os)
{
    *os << UacLib::SimulatedProducts::getName(c.product) << " window " << static_cast<int>(c.id);
}

class FactoryWindowTest : public zeltest::AssertionFreeTest, public testing::WithParamInterface<WindowCase>
{
};

TEST_P(FactoryWindowTest, EachProductBuildsOnlyItsOwnWindows)
{
    const auto& c = GetParam();
    zeltest::ConsoleFixture console(c.product);
    const auto& definition = console.interface().getProductDefinition().getWindowDefinition(c.id);
    // Captured by reference in the close callback, so it is declared before the window and
    // outlives it.
    int closed = 0;

    auto window = console.productFactory().buildWindow(c.id, definition, nullptr, VyxTypes::GUI_STYLE_ZEL,
                                                       [&] { ++closed; });
    switch (c.kind)
    {
    case Kind::none:
        EXPECT_EQ(window, nullptr);
        return;
    case Kind::console:
        EXPECT_NE(dynamic_cast<ConsoleWindow*>(window.get()), nullptr);
        break;
    case Kind::fixed:
        EXPECT_NE(dynamic_cast<FixedSizeWindow*>(window.get()), nullptr);
        break;
    }
    // A null window has already failed the cast check above, but that check does not stop the
    // test; this one does, before the pointer is used.
    ASSERT_NE(window, nullptr);
    // Off the desktop until the window manager has placed it and shows it.
    EXPECT_FALSE(window->isOnDesktop());
    window->showInPlace();
    EXPECT_TRUE(window->isShowing());
    EXPECT_EQ(window->getName(), c.title);

    // The close button runs the caller's callback and nothing else.
    window->closeButtonPressed();
    EXPECT_EQ(closed, 1);
    window.reset();
}

using UacLib::SimulatedProduct;

// Every product is paired with the same four ids. The same id can give different kinds: the main
// window is a console on zel16 and zel8 but a fixed-size window on zel4.
INSTANTIATE_TEST_SUITE_P(
    Products, FactoryWindowTest,
    testing::Values(
        WindowCase{SimulatedProduct::zel16, VyxTypes::MAIN_WINDOW, Kind::console, "ZEL Mixer"},
        WindowCase{SimulatedProduct::zel16, VyxTypes::SYSTEM_PANEL_WINDOW, Kind::fixed, "SYSTEM PANEL"},
        WindowCase{SimulatedProduct::zel16, VyxTypes::LOOPBACK_MIXER_WINDOW, Kind::none, ""},
        WindowCase{SimulatedProduct::zel16, VyxTypes::PRESET_MANAGER_WINDOW, Kind::none, ""},
        WindowCase{SimulatedProduct::zel8, VyxTypes::MAIN_WINDOW, Kind::console, "ZEL Mixer"},
        WindowCase{SimulatedProduct::zel8, VyxTypes::SYSTEM_PANEL_WINDOW, Kind::none, ""},
        WindowCase{SimulatedProduct::zel8, VyxTypes::LOOPBACK_MIXER_WINDOW, Kind::none, ""},
        WindowCase{SimulatedProduct::zel8, VyxTypes::PRESET_MANAGER_WINDOW, Kind::none, ""},
        WindowCase{SimulatedProduct::zel4, VyxTypes::MAIN_WINDOW, Kind::fixed, "ZEL Control"},
        WindowCase{SimulatedProduct::zel4, VyxTypes::SYSTEM_PANEL_WINDOW, Kind::none, ""},
        WindowCase{SimulatedProduct::zel4, VyxTypes::LOOPBACK_MIXER_WINDOW, Kind::console,
                   "ZEL Loop-back Mixer"},
        WindowCase{SimulatedProduct::zel4, VyxTypes::PRESET_MANAGER_WINDOW, Kind::fixed, "ZEL Presets"}));

} // namespace
