// A mixer window at rest with silent meters runs no clock of its own: every fade, glide and
// glow that opening the window started comes to an end, and device polls that change nothing
// start none again.

#include <gtest/gtest.h>

#include "console/MasterSectionTestSupport.h"
#include "console/ModernWindowContentTestSupport.h"
#include "support/AssertionFreeTest.h"
#include "support/MessageLoop.h"
#include "ui/console/MasterSectionComponent.h"
#include "utility/FlexItemAnimator.h"

namespace
{

using contenttest::Console;
using UacLib::SimulatedProduct;

/** The path of every component under `parent` whose own timer is running. */
void collectTicking(juce::Component& parent, const juce::String& path, juce::StringArray& ticking)
{
    for (auto* child : parent.getChildren())
    {
        const auto childPath =
            path + "/" +
            (child->getName().isNotEmpty() ? child->getName() : juce::String(typeid(*child).name()));
        if (auto* timer = dynamic_cast<juce::Timer*>(child); timer != nullptr && timer->isTimerRunning())
            ticking.add(childPath);
        collectTicking(*child, childPath, ticking);
    }
}

juce::StringArray tickingUnder(juce::Component& root)
{
    juce::StringArray ticking;
    if (auto* timer = dynamic_cast<juce::Timer*>(&root); timer != nullptr && timer->isTimerRunning())
        ticking.add(root.getName());
    collectTicking(root, root.getName(), ticking);
    return ticking;
}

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

class MixerIdleTest : public zeltest::AssertionFreeTest,
                      public ::testing::WithParamInterface<SimulatedProduct>
{
};

TEST_P(MixerIdleTest, AWindowAtRestWithSilentMetersRunsNoClock)
{
    Console console(GetParam());
    console.openWindow(&console.fixture.productFactory());
    ASSERT_TRUE(console.settle());
    auto& content = console.content();

    const auto atRest = [&]
    {
        return tickingUnder(content).isEmpty() && !anythingMoving(content);
    };
    const auto pollAndTick = [&]
    {
        for (int i = 0; i < 10; ++i)
        {
            console.fixture.poll();
            console.fixture.stepMeters();
        }
    };

    // The first reads fill the readouts once; then everything comes to rest.
    pollAndTick();
    EXPECT_TRUE(zeltest::runMessageLoopUntil(atRest, 5000)) << tickingUnder(content).joinIntoString(", ");

    // Reads that bring nothing new start nothing.
    pollAndTick();
    EXPECT_TRUE(tickingUnder(content).isEmpty()) << tickingUnder(content).joinIntoString(", ");
    zeltest::runMessageLoopFor(120);
    EXPECT_TRUE(atRest()) << tickingUnder(content).joinIntoString(", ");
}

INSTANTIATE_TEST_SUITE_P(Products, MixerIdleTest,
                         ::testing::Values(SimulatedProduct::zel16, SimulatedProduct::zel8),
                         [](const auto& info)
                         { return info.param == SimulatedProduct::zel16 ? "zel16" : "zel8"; });

} // namespace
