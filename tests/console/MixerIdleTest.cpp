// A mixer window or the ZEL 4's control panel at rest with silent meters runs no clock of its own:
// every fade, glide and glow that opening the window started comes to an end, the first focus is
// placed or waits for the window to become active without polling, and device polls that change
// nothing start none again.

#include <gtest/gtest.h>

#include "app/FixedSizeWindow.h"
#include "console/MasterSectionTestSupport.h"
#include "console/ModernWindowContentTestSupport.h"
#include "support/AssertionFreeTest.h"
#include "support/MessageLoop.h"
#include "support/RunningClocks.h"
#include "ui/console/MasterSectionComponent.h"
#include "ui/console/ZelSystemComponent.h"
#include "ui/controls/MeterTimer.h"
#include "utility/FlexItemAnimator.h"

namespace
{

using contenttest::Console;
using UacLib::SimulatedProduct;

bool anythingMoving(juce::Component& root)
{
    if (juce::Desktop::getInstance().getAnimator().isAnimating())
        return true;
    if (auto* section = dynamic_cast<MasterSectionComponent*>(
            dynamic_cast<ModernWindowContent&>(root).getMasterSection()))
    {
        auto& box = section->getFlexBox();
        for (int i = 0; i < box.flexBox.items.size(); ++i)
            if (utility::FlexItemAnimator::getInstance()->isAnimating(&box, i))
                return true;
    }
    return false;
}

/** Reads that fill the views once and then bring nothing new: nothing may keep a clock going. The
    meter clock counts too: silent meters and rings leave it resting. */
void expectComesToRestAndStays(zeltest::ConsoleFixture& fixture, juce::Component& root,
                               const std::function<bool()>& moving)
{
    // The meter clock runs as in the program, not held still as the fixture holds it for stepping.
    auto& clock = *MeterTimer::getInstance();
    clock.setMetersActive(true);
    ASSERT_TRUE(clock.areMetersActive());

    const auto ticking = [&]
    {
        auto names = zeltest::runningClocksUnder(root);
        if (clock.isRunning())
            names.add("the meter clock");
        return names;
    };
    const auto atRest = [&]
    {
        return ticking().isEmpty() && !moving();
    };
    const auto pollAndTick = [&]
    {
        for (int i = 0; i < 10; ++i)
        {
            fixture.poll();
            fixture.stepMeters();
        }
    };

    // The first reads fill the readouts once; then everything comes to rest.
    pollAndTick();
    EXPECT_TRUE(zeltest::runMessageLoopUntil(atRest)) << ticking().joinIntoString(", ");

    // Reads that bring nothing new start nothing.
    pollAndTick();
    EXPECT_TRUE(ticking().isEmpty()) << ticking().joinIntoString(", ");
    zeltest::runMessageLoopFor(120);
    EXPECT_TRUE(atRest()) << ticking().joinIntoString(", ");
}

class MixerIdleTest : public zeltest::AssertionFreeTest,
                      public ::testing::WithParamInterface<SimulatedProduct>
{
};

TEST_P(MixerIdleTest, AWindowAtRestWithSilentMetersRunsNoClock)
{
    Console console(GetParam());
    auto window = console.fixture.productFactory().buildWindow(VyxTypes::MAIN_WINDOW, console.definition(),
                                                               nullptr, VyxTypes::GUI_STYLE_ZEL, nullptr);
    ASSERT_NE(window, nullptr);
    // As the window manager shows it.
    window->showInPlace();

    // The ZEL 4's control panel: its knobs show their values when it opens, then their rings.
    if (auto* panel = dynamic_cast<FixedSizeWindow*>(window.get()))
    {
        ASSERT_NE(dynamic_cast<ZelSystemComponent*>(panel->getWindowContentComponent()), nullptr);
        expectComesToRestAndStays(console.fixture, *panel->getWindowContentComponent(),
                                  [] { return juce::Desktop::getInstance().getAnimator().isAnimating(); });
        return;
    }

    console.window.reset(dynamic_cast<ConsoleWindow*>(window.release()));
    ASSERT_NE(console.window, nullptr);
    ASSERT_TRUE(console.settle());
    auto& content = console.content();
    expectComesToRestAndStays(console.fixture, content, [&] { return anythingMoving(content); });
}

INSTANTIATE_TEST_SUITE_P(Products, MixerIdleTest,
                         ::testing::Values(SimulatedProduct::zel16, SimulatedProduct::zel8,
                                           SimulatedProduct::zel4),
                         [](const auto& info)
                         { return UacLib::SimulatedProducts::getName(info.param).toStdString(); });

} // namespace
