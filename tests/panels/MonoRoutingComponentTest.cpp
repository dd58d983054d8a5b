/*
 * Checks a row of source toggles for one output or output pair. The mode and the headphones flag
 * decide which toggles are offered, and a second call decides which of those the keyboard and
 * screen readers can reach. A click does not light a toggle: it reports the wanted source through
 * a callback, which the fixture collects in requests, and the lights follow setRoute. Choosing DAW
 * THRU goes through a warning box first, answered here from a prepared list.
 */
#include <gtest/gtest.h>

#include "panels/RoutingViewsTestSupport.h"
#include "ui/controls/IlluminatedButton.h"

using namespace routingtest;

namespace
{

class MonoRoutingComponentTest : public RoutingFixture
{
protected:
    // The callback writes to the fixture's requests, so the selector must not outlive the fixture;
    // the tests hold it as a local. The width of 470 is 50 for the number plus seven columns of
    // 60.
    std::unique_ptr<MonoRoutingComponent> makeSelector(const juce::String& label, bool headphones)
    {
        auto selector = std::make_unique<MonoRoutingComponent>(
            label, definitions(),
            [this](juce::Component* from, VyxTypes::RoutingSource s) {
                requests.push_back({from, s});
            },
            VyxTypes::GUI_STYLE_ZEL, headphones);
        selector->setBounds(0, 0, 470, 20);
        return selector;
    }

    /** Which toggles show, and which of them a screen reader or the keyboard can reach. */
    static std::vector<Source> shown(const MonoRoutingComponent& selector)
    {
        // isVisible reads the toggle's own flag, so this works though the selector is not put on
        // screen.
        return sourcesWhere(selector, [](const ModernToggleButton& toggle) { return toggle.isVisible(); });
    }

    static std::vector<Source> reachable(const MonoRoutingComponent& selector)
    {
        return sourcesWhere(selector,
                            [](const ModernToggleButton& toggle)
                            {
                                // The three flags have to agree. A toggle with only some of them
                                // set fails the check, for instance one that takes the keyboard
                                // focus while hidden from screen readers.
                                const bool all = toggle.isAccessible() && toggle.getWantsKeyboardFocus() &&
                                                 toggle.isToggleable();
                                const bool any = toggle.isAccessible() || toggle.getWantsKeyboardFocus() ||
                                                 toggle.isToggleable();
                                EXPECT_EQ(all, any) << toggle.getTitle() << " half reachable";
                                return all;
                            });
    }

    std::vector<std::pair<juce::Component*, VyxTypes::RoutingSource>> requests;
};

const std::vector<Source> everySource{mainMix, altSpeakers, cueA, cueB, cueC, cueD, dawThru};
const std::vector<Source> dualMonoSources{cueA, cueB, cueC, cueD, dawThru};
const std::vector<Source> headphoneSources{mainMix, altSpeakers, cueA, cueB, cueC, cueD};
// Dual mono drops the main mix and the alt speakers, headphones drop DAW THRU; with both, just the
// four cues remain.
const std::vector<Source> cues{cueA, cueB, cueC, cueD};

} // namespace

TEST_F(MonoRoutingComponentTest, ModeAndOutputChooseTheTogglesOfferedAlongAnyPathOfModes)
{
    struct Case
    {
        const char* what;
        bool headphones;
        std::vector<RoutingModel::Mode> modes;
        std::vector<Source> offered;
    };
    // The returns to stereo show that toggles hidden by dual mono come back, and the repeated
    // stereo that setting the same mode twice changes nothing.
    const std::vector<Case> cases = {
        {"line output, stereo", false, {}, everySource},
        {"line output, dual mono", false, {RoutingModel::DUAL_MONO}, dualMonoSources},
        {"line output, back to stereo", false, {RoutingModel::DUAL_MONO, RoutingModel::STEREO}, everySource},
        {"headphones, stereo", true, {}, headphoneSources},
        {"headphones, dual mono", true, {RoutingModel::DUAL_MONO}, cues},
        {"headphones, back to stereo",
         true,
         {RoutingModel::DUAL_MONO, RoutingModel::STEREO},
         headphoneSources},
        {"headphones, stereo twice", true, {RoutingModel::STEREO, RoutingModel::STEREO}, headphoneSources},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto selector = makeSelector("1", c.headphones);
        for (auto mode : c.modes)
            selector->setMode(mode);
        EXPECT_EQ(shown(*selector), c.offered);
        EXPECT_EQ(reachable(*selector), c.offered);
    }
}

TEST_F(MonoRoutingComponentTest, OnlyTheLeftSelectorIsReachableInStereoViewAndHiddenTogglesNeverAre)
{
    for (const bool headphones : {false, true})
    {
        SCOPED_TRACE(headphones ? "headphones" : "line output");
        // The right selector of a row stays in dual mono: it shows only in dual-mono view.
        auto right = makeSelector("2", headphones);
        right->setMode(RoutingModel::DUAL_MONO);
        const auto offered = headphones ? cues : dualMonoSources;

        // The arguments are stereo view and the selector's place in the row, 0 for left and 1 for
        // right. In stereo view the right one keeps its toggles visible but none can be reached.
        right->updateToggleButtonsAccessibleState(true, 1);
        EXPECT_EQ(shown(*right), offered);
        EXPECT_TRUE(reachable(*right).empty());

        // Leaving stereo view brings back only the offered toggles, not the ones the mode hides.
        right->updateToggleButtonsAccessibleState(false, 1);
        EXPECT_EQ(reachable(*right), offered);

        auto left = makeSelector("1 + 2", headphones);
        left->updateToggleButtonsAccessibleState(true, 0);
        EXPECT_EQ(reachable(*left), headphones ? headphoneSources : everySource);
    }
}

TEST_F(MonoRoutingComponentTest, TitlesNameTheOutputsAndTheSourceOnOneLine)
{
    auto selector = makeSelector("1 + 2", false);
    selector->updateToggleButtonsAccessibleState(true, 0);
    EXPECT_EQ(selector->getToggle(mainMix)->getTitle(), "Outputs 1 + 2 routing to MAIN MIX");
    EXPECT_EQ(selector->getToggle(dawThru)->getTitle(), "Outputs 1 + 2 routing to DAW THRU");

    selector->setLabel("1");
    // The stereo flag also picks the wording: Outputs when true, Output when false. The label is
    // set before this call, so the titles read below carry the new one.
    selector->updateToggleButtonsAccessibleState(false, 0);
    EXPECT_EQ(selector->getToggle(cueA)->getTitle(), "Output 1 routing to CUE A");
    EXPECT_EQ(selector->getIdLabel().getButtonText(), "1");
}

TEST_F(MonoRoutingComponentTest, AnEmptyLabelHidesTheNumber)
{
    auto numbered = makeSelector("3", false);
    EXPECT_TRUE(numbered->getIdLabel().isVisible());
    EXPECT_FALSE(numbered->getIdLabel().isEnabled());

    auto unnumbered = makeSelector("", true);
    EXPECT_FALSE(unnumbered->getIdLabel().isVisible());
    unnumbered->setLabel("9");
    EXPECT_TRUE(unnumbered->getIdLabel().isVisible());
    numbered->setLabel("");
    EXPECT_FALSE(numbered->getIdLabel().isVisible());
}

TEST_F(MonoRoutingComponentTest, SetRouteLightsOneToggleAndAnyDirectPlaybackLightsDawThru)
{
    struct Case
    {
        const char* what;
        VyxTypes::RoutingSource route;
        std::vector<Source> lit;
    };
    // The first number of a route is the kind of source and the second its index: {3, 1} is the
    // second cue mix and {3, 7} an eighth that has no toggle. Both playback routes light the same
    // toggle.
    const std::vector<Case> cases = {
        {"main mix", {1, 0}, {mainMix}},   {"cue B", {3, 1}, {cueB}},
        {"playback 1", {0, 0}, {dawThru}}, {"playback 6", {0, 5}, {dawThru}},
        {"no source", {4, 0}, {}},         {"a cue mix the product lacks", {3, 7}, {}},
    };
    // One selector takes all the routes in turn, so each case also shows that the previous light
    // went out.
    auto selector = makeSelector("1", false);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        selector->setRoute(c.route);
        EXPECT_EQ(lit(*selector), c.lit);
    }
    EXPECT_TRUE(requests.empty()) << "a report asked for a route";
}

TEST_F(MonoRoutingComponentTest, LayoutGivesTheNumberFiftyPixelsAndTheSourcesEqualColumns)
{
    auto selector = makeSelector("1", false);
    EXPECT_EQ(selector->getIdLabel().getBounds(), juce::Rectangle<int>(0, 0, 50, 20));
    EXPECT_EQ(selector->getRouteButtonsXoffset(), 50);
    // Seven columns share the 420 pixels beside the number, 60 each, and the last runs from 410 to
    // 470.
    EXPECT_EQ(selector->getRouteButtonWidth(), 60);
    for (int i = 0; i < selector->getNumToggles(); ++i)
        EXPECT_EQ(selector->getToggle(i)->getBounds(), juce::Rectangle<int>(50 + 60 * i, 0, 60, 20));
    EXPECT_EQ(selector->getIdLabelCentrePoint(), juce::Point<int>(25, 10));

    // Too narrow for the number: nothing gets a negative size.
    selector->setBounds(80, 7, 30, 20);
    EXPECT_EQ(selector->getIdLabel().getBounds(), juce::Rectangle<int>(0, 0, 30, 20));
    for (int i = 0; i < selector->getNumToggles(); ++i)
        EXPECT_EQ(selector->getToggle(i)->getWidth(), 0);
    // The centre point is in the parent's coordinates: 80 + 30 / 2 = 95 and 7 + 20 / 2 = 17. With
    // the origin at 0, as above, this would not show.
    EXPECT_EQ(selector->getIdLabelCentrePoint(), juce::Point<int>(95, 17));
}

TEST_F(MonoRoutingComponentTest, ASourceIsRequestedAtOnceButDawThruOnlyWithConsent)
{
    auto selector = makeSelector("1", false);
    clickNow(*selector->getToggle(cueC));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].first, selector.get());
    EXPECT_EQ(requests[0].second, source(cueC));
    EXPECT_TRUE(dialogues.boxes.empty());
    EXPECT_TRUE(lit(*selector).empty()) << "a click lit its own toggle";

    struct Case
    {
        int answer;
        bool routes;
    };
    // Only OK consents: a box ended by code (an unplug, a hide request) is no consent.
    for (const auto& c : std::vector<Case>{{1, true}, {0, false}, {-1, false}, {-2, false}})
    {
        SCOPED_TRACE(c.answer);
        requests.clear();
        dialogues.boxes.clear();
        dialogues.answers = {c.answer};
        clickNow(*selector->getToggle(dawThru));
        ASSERT_EQ(dialogues.boxes.size(), 1u);
        EXPECT_EQ(dialogues.boxes[0], loudnessBox());
        ASSERT_EQ(requests.size(), c.routes ? 1u : 0u);
        if (c.routes)
            EXPECT_EQ(requests[0].second, source(dawThru));
    }
}

TEST_F(MonoRoutingComponentTest, ASelectorDeletedWhileTheWarningIsOpenRequestsNothing)
{
    auto selector = makeSelector("1", false);
    // Runs while the box is open and deletes the selector, after which OK still comes back. The
    // answer must then neither touch the selector nor make a request.
    dialogues.whileOpen = [&]
    {
        selector.reset();
    };
    dialogues.answers = {1};
    // Fetched before the click, which deletes the selector; the pointer dangles afterwards and is
    // not used again.
    auto* toggle = selector->getToggle(dawThru);
    clickNow(*toggle);
    EXPECT_EQ(dialogues.boxes.size(), 1u);
    EXPECT_EQ(selector, nullptr);
    EXPECT_TRUE(requests.empty());
}
