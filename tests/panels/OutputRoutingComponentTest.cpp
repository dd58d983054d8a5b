/*
 * Builds output routing pages on a simulated device and checks the pairs they list, the place of
 * headings and rows, and how rows react when a pair changes mode. Tests change a pair through its
 * model; its row then needs a new height, which is animated on a showing page and taken at once
 * otherwise. Tests of the animation install manual time before the change, then advance it and run
 * the animator's timer by hand. The animator is one shared instance, so the fixture clears it
 * after each test.
 */
#include <gtest/gtest.h>

#include "panels/RoutingViewsTestSupport.h"
#include "support/Snapshot.h"
#include "ui/console/OutputRoutingComponent.h"
#include "ui/console/StereoRoutingComponent.h"
#include "ui/controls/IlluminatedButton.h"
#include "ui/controls/ModernToggleButton.h"
#include "utility/AnimationClock.h"
#include "utility/FlexItemAnimator.h"

using namespace routingtest;
using Types = std::vector<VyxTypes::OutputChannelType>;

namespace
{

const Types analogue{VyxTypes::LINE_OUTPUT, VyxTypes::PHONE_OUTPUT, VyxTypes::HEADPHONE_OUTPUT};
const Types digital{VyxTypes::DIGITAL_OUTPUT};

class OutputRoutingComponentTest : public RoutingFixture
{
protected:
    // The animator outlives the test, so its animations are cancelled while the rows they move
    // still exist. The page goes next, before the console whose system model it was given.
    ~OutputRoutingComponentTest() override
    {
        animator().cancelAllAnimations(false);
        page.reset();
    }

    // Without channels the page takes every pair of the given types. A second call destroys the
    // earlier page, so references from the first call dangle.
    OutputRoutingComponent& makePage(const Types& types,
                                     std::optional<std::vector<int>> channels = std::nullopt)
    {
        page = std::make_unique<OutputRoutingComponent>(&system(), types, std::move(channels));
        page->setBounds(0, 0, 600, 420);
        return *page;
    }

    /** Each row's pair (its left destination) and the names it shows, as "<left>|<right>". */
    std::vector<std::pair<int, juce::String>> rowsOf(const OutputRoutingComponent& p)
    {
        std::vector<std::pair<int, juce::String>> result;
        for (int i = 0; i < p.getNumRows(); ++i)
        {
            auto* row = p.getRow(i);
            result.push_back({row->getModel()->getLeftDestination(),
                              row->getSelector(0).getLabel() + "|" + row->getSelector(1).getLabel()});
        }
        return result;
    }

    static utility::FlexItemAnimator& animator() { return *utility::FlexItemAnimator::getInstance(); }

    std::unique_ptr<OutputRoutingComponent> page;
};

} // namespace

TEST_F(OutputRoutingComponentTest, PagesHoldThePairsOfTheirTypesNumberedPastTheHeadphones)
{
    using Rows = std::vector<std::pair<int, juce::String>>;
    struct Case
    {
        const char* what;
        Types types;
        std::optional<std::vector<int>> channels;
        Rows rows;
    };
    // Channels count from the first output of the type: digital starts at destination 12, so
    // channel 8 is destination 20. The number shown skips the four headphone destinations 8 to 11,
    // which makes destination 12 output 12 - 4 + 1 = 9. In stereo the left selector shows both
    // numbers and the right one its own; headphone rows leave both empty.
    const std::vector<Case> cases = {
        {"analogue",
         analogue,
         std::nullopt,
         {{0, "1 + 2|2"}, {2, "3 + 4|4"}, {4, "5 + 6|6"}, {6, "7 + 8|8"}, {8, "|"}, {10, "|"}}},
        {"digital 1-8",
         digital,
         std::vector<int>{0, 2, 4, 6},
         {{12, "9 + 10|10"}, {14, "11 + 12|12"}, {16, "13 + 14|14"}, {18, "15 + 16|16"}}},
        {"digital 9-16",
         digital,
         std::vector<int>{8, 10, 12, 14},
         {{20, "17 + 18|18"}, {22, "19 + 20|20"}, {24, "21 + 22|22"}, {26, "23 + 24|24"}}},
        {"digital, two pairs at 96 kHz",
         digital,
         std::vector<int>{0, 8},
         {{12, "9 + 10|10"}, {20, "17 + 18|18"}}},
        {"every digital pair",
         digital,
         std::nullopt,
         {{12, "9 + 10|10"},
          {14, "11 + 12|12"},
          {16, "13 + 14|14"},
          {18, "15 + 16|16"},
          {20, "17 + 18|18"},
          {22, "19 + 20|20"},
          {24, "21 + 22|22"},
          {26, "23 + 24|24"}}},
        {"headphones alone", {VyxTypes::HEADPHONE_OUTPUT}, std::nullopt, {{8, "|"}, {10, "|"}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rowsOf(makePage(c.types, c.channels)), c.rows);
        EXPECT_EQ(page->getName(), "Output Routing Component");
    }
    // The trace is not cleared between cases, so this one check covers all of them.
    EXPECT_TRUE(writes().empty()) << "building a page wrote to the device";
}

TEST_F(OutputRoutingComponentTest, HeadingsNameTheSourcesAboveTheirToggleColumns)
{
    struct Case
    {
        const char* what;
        Types types;
        std::optional<std::vector<int>> channels;
    };
    const Case cases[] = {
        {"analogue", analogue, std::nullopt},
        {"digital 1-8", digital, std::vector<int>{0, 2, 4, 6}},
        {"digital 9-16", digital, std::vector<int>{8, 10, 12, 14}},
    };
    // In the order of Source, so one index picks the text, the heading and the toggle below it.
    const char* const texts[sourceCount] = {"MAIN\nMIX", "ALT\nSPK", "CUE\nA",   "CUE\nB",
                                            "CUE\nC",    "CUE\nD",   "DAW\nTHRU"};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto& p = makePage(c.types, c.channels);
        ASSERT_EQ(p.getNumHeadings(), sourceCount);
        auto& left = p.getRow(0)->getSelector(0);
        for (int i = 0; i < sourceCount; ++i)
        {
            SCOPED_TRACE(i);
            const auto& heading = *p.getHeading(i);
            EXPECT_EQ(heading.getText(), texts[i]);
            EXPECT_EQ(heading.getName(), juce::String(texts[i]) + " Component");
            EXPECT_FALSE(heading.isAccessible());
            EXPECT_EQ(heading.findColour(juce::Label::textColourId), juce::Colours::white);
            // Two-line names use the whole band above the rows.
            EXPECT_EQ(heading.getY(), 0);
            EXPECT_EQ(heading.getBottom(), 60);

            // Toggle bounds are relative to their selector and heading bounds to the page, so they
            // are converted before comparing. One pixel of slack allows for rounding.
            const auto toggle = p.getLocalArea(&left, left.getToggle(i)->getBounds());
            EXPECT_NEAR(heading.getBounds().getCentreX(), toggle.getCentreX(), 1);
            EXPECT_NEAR(heading.getWidth(), toggle.getWidth(), 1);
        }
        EXPECT_EQ(p.getRow(0)->getY(), 60);
    }
}

TEST_F(OutputRoutingComponentTest, APageWithoutPairsIsEmpty)
{
    // Taking the channels from the output router leaves the system model without stereo outputs.
    // This console is separate from the fixture's and must outlive the pages built on emptySystem.
    auto definition = UacLib::SimulatedProducts::getDefinition(UacLib::SimulatedProduct::zel16);
    for (auto& entity : definition.entities)
        if (entity.kind == UacLib::SimulatedEntityKind::extensionUnit && entity.id == outputRouterUnit)
            entity.channels = 0;
    zeltest::ConsoleFixture routerless(definition);
    auto* emptySystem = routerless.interface().getSystem();
    ASSERT_NE(emptySystem, nullptr);
    ASSERT_EQ(emptySystem->getNumStereoOutputs(), 0);

    struct Case
    {
        const char* what;
        SystemModel* system;
        Types types;
    };
    const std::vector<Case> cases = {
        {"no stereo outputs", emptySystem, analogue},
        {"no pair of the type", &system(), {VyxTypes::PHONE_OUTPUT}},
        {"no system model", nullptr, analogue},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        OutputRoutingComponent empty(c.system, c.types);
        empty.setBounds(0, 0, 600, 400);
        // This height is less than the 60 pixel heading band, so the layout also runs with no room
        // left for rows.
        empty.setBounds(0, 0, 20, 10);
        EXPECT_EQ(empty.getNumRows(), 0);
        EXPECT_EQ(empty.getNumHeadings(), 0);
        EXPECT_EQ(empty.getNumChildComponents(), 0);
    }
}

TEST_F(OutputRoutingComponentTest, ARowChangingViewAnimatesItsHeightAndTheRowsBelowFollow)
{
    utility::AnimationClock::ManualTime time;
    auto& p = makePage(analogue);
    p.setVisible(true);
    // A component is showing only when it is visible and on the desktop; otherwise the row would
    // jump to its new height without animating.
    p.addToDesktop(0);
    ASSERT_TRUE(p.isShowing());

    auto& row = *p.getRow(1);
    auto& below = *p.getRow(2);
    EXPECT_EQ(row.getBounds(), juce::Rectangle<int>(0, 94, 600, 34));
    EXPECT_EQ(below.getY(), 128);

    // Two sources put the pair in dual mono even when they are equal, and that view needs two rows
    // of 34.
    pairAt(2).setSource(source(cueB), source(cueB));
    EXPECT_TRUE(animator().isAnimating());

    time.advance(250);
    animator().timerCallback();
    // Any height strictly between the two is accepted, so the check does not depend on the easing
    // curve. The row below has to follow at this step too, not just at the end.
    EXPECT_GT(row.getHeight(), 34);
    EXPECT_LT(row.getHeight(), 68);
    EXPECT_EQ(below.getY(), row.getBottom());

    // 250 + 260 = 510 in total, by which the animation has to be over.
    time.advance(260);
    animator().timerCallback();
    EXPECT_FALSE(animator().isAnimating());
    EXPECT_EQ(row.getBounds(), juce::Rectangle<int>(0, 94, 600, 68));
    EXPECT_EQ(below.getY(), 128 + 34);
    EXPECT_EQ(p.getRow(5)->getY(), 60 + 5 * 34 + 34);

    // A single source means stereo again, so the row shrinks; one step of 510 covers the whole
    // animation.
    pairAt(2).setSource(source(cueB));
    time.advance(510);
    animator().timerCallback();
    EXPECT_FALSE(animator().isAnimating());
    EXPECT_EQ(row.getHeight(), 34);
    EXPECT_EQ(below.getY(), 128);
    p.removeFromDesktop();
}

TEST_F(OutputRoutingComponentTest, APageOffScreenTakesTheNewHeightAtOnce)
{
    auto& p = makePage(analogue);
    // The page is on no desktop, so the change has to be complete when setSource returns, without
    // a timer callback.
    ASSERT_FALSE(p.isShowing());
    pairAt(0).setSource(source(cueA), source(cueB));
    EXPECT_FALSE(animator().isAnimating()) << "an animation ran on a page nobody sees";
    EXPECT_EQ(p.getRow(0)->getHeight(), 68);
    EXPECT_EQ(p.getRow(1)->getY(), 60 + 68);
}

TEST_F(OutputRoutingComponentTest, ResizingTheWindowMidwayKeepsTheRowsAsWideAsThePage)
{
    utility::AnimationClock::ManualTime time;
    auto& p = makePage(analogue);
    p.setVisible(true);
    p.addToDesktop(0);
    pairAt(0).setSource(source(cueA), source(cueB));
    time.advance(100);
    animator().timerCallback();

    // The row is partly grown here. The rest of the animation may change its height only: putting
    // back the width of 600 it started with would leave it narrower than the page.
    p.setSize(800, 420);
    time.advance(600);
    animator().timerCallback();
    for (int i = 0; i < p.getNumRows(); ++i)
        EXPECT_EQ(p.getRow(i)->getWidth(), 800) << i;
    EXPECT_EQ(p.getRow(0)->getHeight(), 68);
    p.removeFromDesktop();
}

TEST_F(OutputRoutingComponentTest, AnaloguePageSnapshot)
{
    auto& p = makePage(analogue);
    // Six rows take 6 * 34 = 204 below the headings' 60 and the dual mono pair adds 34, so 298 of
    // the 340 are used. The page is not showing, so no animation has to finish before the
    // snapshot.
    p.setSize(600, 340);
    pairAt(0).setSource(source(mainMix));
    pairAt(2).setSource(source(cueA), source(cueB));
    pairAt(4).setSource(source(dawThru));
    pairAt(8).setSource(source(cueC));

    // The panel draws the page on its inset colour.
    juce::Component panel;
    panel.setSize(p.getWidth(), p.getHeight());
    panel.addAndMakeVisible(p);
    struct Background : juce::Component
    {
        void paint(juce::Graphics& g) override
        {
            g.fillAll(CustomLookAndFeel::findOwnColour(*this, CustomColourIds::insetBackgroundColourId));
        }
    } background;
    background.setBounds(panel.getLocalBounds());
    panel.addAndMakeVisible(background);
    background.toBack();

    const auto image = zeltest::writeSnapshot(panel, "routing-analogue-page");
    // The lit toggles' dots: MAIN MIX on outputs 1 + 2, CUE A and CUE B on 3 and 4.
    const auto dot = [&](int row, int side, Source s)
    {
        // Source values double as toggle indices. The centre is converted to the panel's
        // coordinates because the image shows the whole panel.
        auto& toggle = *p.getRow(row)->getSelector(side).getToggle(s);
        const auto centre = panel.getLocalArea(&toggle, toggle.getLocalBounds()).getCentre();
        return zeltest::pixelArgb(image, centre.x, centre.y);
    };
    // Pixels have to match this colour exactly. The unlit CUE A on row 0 shows that the match is
    // not a colour all toggles share.
    const auto on = ZelLookAndFeel().findColour(CustomColourIds::toggleOnColourId).getARGB();
    EXPECT_EQ(dot(0, 0, mainMix), on);
    EXPECT_NE(dot(0, 0, cueA), on);
    EXPECT_EQ(dot(1, 0, cueA), on);
    EXPECT_EQ(dot(1, 1, cueB), on);
    EXPECT_EQ(dot(2, 0, dawThru), on);
    EXPECT_EQ(dot(4, 0, cueC), on);
    p.setVisible(false);
    panel.removeAllChildren();
}
