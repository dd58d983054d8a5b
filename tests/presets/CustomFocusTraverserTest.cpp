/*
 * Walks a CustomFocusTraverser over four plain components to pin down where the keyboard focus
 * goes next, back and by default. The fixture adds the components once, in index order; the tests
 * then change visibility flags or build traversers of their own. Forward and backward steps are
 * checked apart, because being hidden matters for one and not for the other.
 */
#include <gtest/gtest.h>

#include <array>

#include "support/AssertionFreeTest.h"
#include "ui/dialogues/CustomFocusTraverser.h"

namespace
{

class CustomFocusTraverserTest : public zeltest::AssertionFreeTest
{
protected:
    CustomFocusTraverserTest()
    {
        for (auto& part : parts)
        {
            // A juce::Component starts out hidden, which would let the backward steps skip it.
            part.setVisible(true);
            order.addComponent(&part);
        }
    }

    juce::Component* at(int index) { return &parts[static_cast<size_t>(index)]; }

    std::array<juce::Component, 4> parts;
    juce::Component stranger;
    CustomFocusTraverser order;
};

} // namespace

TEST_F(CustomFocusTraverserTest, StepsForwardThroughEveryPartAndWraps)
{
    at(2)->setVisible(false); // stepping forward does not skip hidden parts
    const std::array<std::pair<int, int>, 4> steps{{{0, 1}, {1, 2}, {2, 3}, {3, 0}}};
    for (const auto& [from, to] : steps)
        EXPECT_EQ(order.getNextComponent(at(from)), at(to)) << "from " << from;

    EXPECT_EQ(order.getNextComponent(&stranger), at(0));
    EXPECT_EQ(order.getNextComponent(nullptr), at(0));
    EXPECT_EQ(order.getDefaultComponent(nullptr), at(0));
}

TEST_F(CustomFocusTraverserTest, StepsBackOverHiddenPartsButNotPastTheFirst)
{
    struct Case
    {
        const char* what;
        std::array<bool, 4> visible;
        int from;
        int expected;
    };
    // Reading the fourth row: from 3, part 2 is hidden, so the step lands on 1. In the fifth, 2, 1
    // and 0 are all hidden and 0 is still the answer, with no wrap back to 3.
    const Case cases[] = {
        {"the one before", {true, true, true, true}, 2, 1},
        {"the first wraps to the last", {true, true, true, true}, 0, 3},
        {"the last even when hidden", {true, true, true, false}, 0, 3},
        {"over a hidden one", {true, true, false, true}, 3, 1},
        {"to the first when all before are hidden", {false, false, false, true}, 3, 0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (int index = 0; index < 4; ++index)
            at(index)->setVisible(c.visible[static_cast<size_t>(index)]);
        EXPECT_EQ(order.getPreviousComponent(at(c.from)), at(c.expected));
    }

    EXPECT_EQ(order.getPreviousComponent(&stranger), at(0));
}

TEST_F(CustomFocusTraverserTest, KeepsTheFirstAddedAsDefaultAndIgnoresRepeats)
{
    // The null and the second at(1) are dropped, which leaves 1 then 0, so stepping on from 0
    // wraps to 1.
    CustomFocusTraverser built{at(1), nullptr, at(0), at(1)};
    EXPECT_EQ(built.getOrder(), (std::vector<juce::Component*>{at(1), at(0)}));
    EXPECT_EQ(built.getDefaultComponent(nullptr), at(1));
    EXPECT_EQ(built.getNextComponent(at(0)), at(1));

    CustomFocusTraverser empty;
    EXPECT_EQ(empty.getDefaultComponent(nullptr), nullptr);
    EXPECT_EQ(empty.getNextComponent(at(0)), nullptr);
    EXPECT_EQ(empty.getPreviousComponent(at(0)), nullptr);
}
