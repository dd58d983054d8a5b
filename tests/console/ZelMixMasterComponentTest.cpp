/*
 * Runs the master panel against a simulated console and checks its heights, layout, clicks, level
 * knob and rebuild requests. The fixture takes the output models from the console's mixer, hosts
 * the panels in one window and drives them by commands, presses, knob moves and changes made on
 * the simulated hardware. Results are read back from component bounds and visibility, from the
 * console's trace of requests and from the announcer's halted state. The trace and the halt
 * outlast a single step, so a test clears them before the step it wants to judge.
 */
#include <memory>

#include <gtest/gtest.h>

#include "MixMasterTestSupport.h"
#include "model/OutputControlModel.h"
#include "model/QuorvelInterface.h"
#include "support/AssertionFreeTest.h"
#include "support/ConsoleFixture.h"
#include "ui/console/ZelMixMasterComponent.h"
#include "widgets/WidgetTestSupport.h"

namespace
{

using R = juce::Rectangle<int>;

/** A ZEL 8 with its panels, built as its master section builds them, each in a window. */
class ZelMixMasterTest : public zeltest::AssertionFreeTest
{
protected:
    ZelMixMasterTest()
    {
        // The announcer starts halted; a test must see the halts a panel asks for.
        console.announcer->timerCallback();
    }

    ~ZelMixMasterTest() override
    {
        // The panels leave the window and are deleted here, while the window and the console whose
        // models they were given still exist.
        window.removeAllChildren();
        panels.clear();
    }

    MixerOutputChannelModel* leftOf(int type) { return mmtest::leftOutputOf(console.mixer(), type); }

    // Adds a panel for the given mix type at the end of `panels` and returns it. The reference
    // outlives later calls because the vector holds pointers, but it dangles once `panels` is
    // cleared. Passing false for `withOutputControl` hands the panel a null control, which moves
    // its knob to another level source or removes it.
    ZelMixMasterComponent& build(int type, bool withOutputControl = true)
    {
        auto* left = leftOf(type);
        EXPECT_NE(left, nullptr);
        panels.push_back(std::make_unique<ZelMixMasterComponent>(
            left, mmtest::rightOutputOf(console.mixer(), left), console.mixer().getMonitorController(),
            withOutputControl ? console.interface().getOutputControlModel() : nullptr));
        auto& panel = *panels.back();
        // The panel only states the height it wants; whoever holds it has to apply that height.
        panel.setSize(ZelMixMasterComponent::width, panel.getRequestedHeight());
        window.addAndMakeVisible(panel);
        window.show();
        // Drops whatever building the panel sent, so a test counts only the requests that follow.
        console.clearTrace();
        return panel;
    }

    // Performs the command that flips the flag, so a second call restores the first state. A
    // failed assertion leaves this helper only, not the calling test.
    void toggleArtistMix()
    {
        const juce::ApplicationCommandTarget::InvocationInfo info(QuorvelInterface::artistMixEnable);
        ASSERT_TRUE(console.interface().perform(info));
    }

    // Does the owner's part after a view change: setViewState() alters the requested height, and
    // this applies it.
    void resizeToRequest(ZelMixMasterComponent& panel)
    {
        panel.setSize(ZelMixMasterComponent::width, panel.getRequestedHeight());
    }

    // Declared first and so destroyed last: the panels hold pointers to models that belong to the
    // console.
    zeltest::ConsoleFixture console{UacLib::SimulatedProduct::zel8};
    // As wide as a panel and as high as the tallest one here, the expanded panel with the artist
    // mix enabled.
    widgettest::TestWindow window{218, 253};
    std::vector<std::unique_ptr<ZelMixMasterComponent>> panels;
};

// With the artist mix off, an expanded main panel asks for 232 px; with it on, for 253 px, 21 px
// more. Collapsed panels ask for 80 px either way.
TEST_F(ZelMixMasterTest, HeightsFollowTheMixAndTheArtistMixFlagAtConstruction)
{
    auto& main = build(VyxTypes::MAIN_MIX_OUTPUT);
    auto& artist = build(VyxTypes::ARTIST_MIX_OUTPUT);
    ASSERT_TRUE(leftOf(VyxTypes::MAIN_MIX_OUTPUT)->isLinkable());
    EXPECT_EQ(main.getViewState(), MixMasterView::expanded);
    EXPECT_EQ(main.getRequestedHeight(), 232);
    EXPECT_EQ(artist.getViewState(), MixMasterView::collapsed);
    EXPECT_EQ(artist.getRequestedHeight(), 80);
    EXPECT_TRUE(artist.isInactiveArtistMix());
    main.setViewState(MixMasterView::collapsed);
    EXPECT_EQ(main.getRequestedHeight(), 80);

    // The flag is read at construction, so the old panels are dropped and new ones built after the
    // toggle. `main` and `artist` must not be used past this point.
    window.removeAllChildren();
    panels.clear();
    toggleArtistMix();
    auto& enabledMain = build(VyxTypes::MAIN_MIX_OUTPUT);
    auto& enabledArtist = build(VyxTypes::ARTIST_MIX_OUTPUT);
    EXPECT_EQ(enabledMain.getRequestedHeight(), 253);
    EXPECT_FALSE(enabledArtist.isInactiveArtistMix());
    EXPECT_EQ(enabledArtist.getRequestedHeight(), 80);
    enabledArtist.setViewState(MixMasterView::expanded);
    EXPECT_EQ(enabledArtist.getRequestedHeight(), 253);
    EXPECT_EQ(mmtest::childNamed<juce::Label>(enabledArtist, "Mix Type Label")->getText(), "ARTIST MIX");
    EXPECT_EQ(mmtest::childNamed<juce::Label>(enabledMain, "Mix Type Label")->getText(), "MASTER MIX");
}

TEST_F(ZelMixMasterTest, TogglingTheArtistMixAsksEveryPanelBuiltOnTheOldFlagToRebuildOnce)
{
    auto& main = build(VyxTypes::MAIN_MIX_OUTPUT);
    build(VyxTypes::ARTIST_MIX_OUTPUT);
    int mainRequests = 0;
    main.setRebuildComponentsHandler([&] { ++mainRequests; });
    // The owner may delete the panel from inside the handler.
    int artistRequests = 0;
    panels[1]->setRebuildComponentsHandler(
        [&]
        {
            ++artistRequests;
            // The emptied slot stays in the vector as null, which the check below relies on; the
            // next build() therefore lands at index 2.
            window.removeChildComponent(panels[1].get());
            panels[1].reset();
        });

    toggleArtistMix();
    EXPECT_EQ(mainRequests, 1);
    EXPECT_EQ(artistRequests, 1);
    EXPECT_EQ(panels[1], nullptr);

    // The flag going back before the owner rebuilt changes nothing: the request stands.
    toggleArtistMix();
    EXPECT_EQ(mainRequests, 1);

    // A panel built on the current flag hears the same report without asking.
    auto& fresh = build(VyxTypes::ARTIST_MIX_OUTPUT);
    int freshRequests = 0;
    fresh.setRebuildComponentsHandler([&] { ++freshRequests; });
    // Two toggles have brought the flag back to off, so this reports the value `fresh` was built
    // with.
    console.mixer().setArtistMixEnable(false);
    EXPECT_EQ(freshRequests, 0);
}

TEST_F(ZelMixMasterTest, AnInactiveArtistMixIgnoresClicksAndShowsItsSmallKnob)
{
    auto& artist = build(VyxTypes::ARTIST_MIX_OUTPUT);
    int requests = 0;
    artist.setMixNodeViewReqHandler([&] { ++requests; });
    ASSERT_TRUE(mmtest::settle(artist));

    // The point lies above the children, which start at y = 10, so the click reaches the panel
    // itself. The assertion below guards that, since a click caught by a child would prove
    // nothing.
    const juce::Point<int> onPanel{100, 5};
    ASSERT_EQ(artist.getComponentAt(onPanel), &artist);
    window.click(onPanel);
    artist.makeActiveMix();
    EXPECT_EQ(requests, 0);

    auto* knob = artist.getLevelKnob();
    ASSERT_NE(knob, nullptr);
    EXPECT_TRUE(knob->isVisible());
    EXPECT_EQ(knob->getAlpha(), 1.0f);
    // The bar's area less the solo button's 34 px, then 64 px for the knob.
    EXPECT_EQ(knob->getBounds(), R(110, 10, 64, 58));
    // The name gets the rest of the bar: 198 - 34 - 64 = 100 px from x = 10, which puts the knob
    // at x = 110.
    EXPECT_EQ(mmtest::childNamed(artist, "MASTER MIX")->getBounds(), R(10, 10, 100, 58));
    EXPECT_FALSE(artist.getTransition().getComponent(MixMasterTransition::loopBackIcon)->isVisible());
    EXPECT_FALSE(artist.getTransition().getComponent(MixMasterTransition::levelLine)->isVisible());
    EXPECT_TRUE(artist.getTransition().getComponent(MixMasterTransition::levelHistory)->isVisible());
    auto* name = mmtest::childNamed<juce::Label>(artist, "MASTER MIX");
    EXPECT_TRUE(name->getFont().isBold());
    EXPECT_EQ(name->getFont().getHeight(), 24.0f);
}

TEST_F(ZelMixMasterTest, APressOnAnyPartOfTheCollapsedBarSelectsTheMix)
{
    toggleArtistMix();
    auto& artist = build(VyxTypes::ARTIST_MIX_OUTPUT);
    auto* left = leftOf(VyxTypes::ARTIST_MIX_OUTPUT);
    // Each row gives a spot, a point and what is expected there. At (60, 50) that is the name,
    // because the type label is hidden in a collapsed bar; y = 79 falls on the 2 px level line at
    // the bottom edge.
    mmtest::expectPressesSelectOnlyTheCollapsedMix(
        window, artist, *left, *mmtest::rightOutputOf(console.mixer(), left), "MASTER MIX",
        {{"name", {60, 20}, "MASTER MIX"},
         {"type label's place", {60, 50}, "MASTER MIX"},
         {"level line", {100, 79}, "Modern Meter Component"},
         {"margin", {4, 40}, "panel"}});
}

TEST_F(ZelMixMasterTest, TheKnobWritesThroughTheOutputControlAndFollowsItsReports)
{
    constexpr int written = -2688; // -10.5 dB in 1/256 dB
    auto& panel = build(VyxTypes::MAIN_MIX_OUTPUT);
    auto* left = leftOf(VyxTypes::MAIN_MIX_OUTPUT);
    auto* knob = panel.getLevelKnob();
    ASSERT_NE(knob, nullptr);
    knob->setValue(-10.5, juce::sendNotificationSync);
    EXPECT_TRUE(console.announcer->isHalted());
    // The list must hold exactly one value: one knob move makes one write on the left channel,
    // without repeats.
    EXPECT_EQ(mmtest::signedValuesWritten(console.trace(), OutputControlModel::unitId,
                                          OutputControlModel::VOLUME, left->getChannelIndex()),
              std::vector<int>{written});

    // Ends the halt that the knob move asked for, so the last halt check speaks for the hardware
    // report alone.
    console.announcer->timerCallback();
    // The device counts in 1/256 dB, so -6 dB is -1536, sent as four little-endian bytes.
    console.engine().changeOnHardware(OutputControlModel::unitId, OutputControlModel::VOLUME,
                                      static_cast<uint16_t>(left->getChannelIndex()), mmtest::le32(-6 * 256));
    console.clearTrace();
    console.poll();
    EXPECT_DOUBLE_EQ(knob->getValue(), -6.0);
    // A report must move the knob without being written back, or the panel would echo each
    // hardware change to the device.
    EXPECT_EQ(mmtest::setRequestCount(console.trace()), 0);
    EXPECT_FALSE(console.announcer->isHalted());

    // Without an output control a main mix has no level of its own to show.
    EXPECT_EQ(build(VyxTypes::MAIN_MIX_OUTPUT, false).getLevelKnob(), nullptr);
}

/** The ZEL 8 has no cue mix: the panel's mix-output path is checked on a ZEL 16 cue mix. */
class ZelMixMasterOnCueMixTest : public zeltest::AssertionFreeTest
{
protected:
    zeltest::ConsoleFixture console{UacLib::SimulatedProduct::zel16};
};

TEST_F(ZelMixMasterOnCueMixTest, WithoutAnOutputControlTheKnobWritesTheMixOutputAndFollowsItsReports)
{
    auto* left = mmtest::leftOutputOf(console.mixer(), VyxTypes::CUE_MIX_OUTPUT);
    ASSERT_NE(left, nullptr);
    ZelMixMasterComponent panel(left, mmtest::rightOutputOf(console.mixer(), left),
                                console.mixer().getMonitorController(), nullptr);
    // This fixture does not end the starting halt in its constructor, so it is done here before
    // the knob is moved.
    console.announcer->timerCallback();
    auto* knob = panel.getLevelKnob();
    ASSERT_NE(knob, nullptr);

    console.clearTrace();
    knob->setValue(-10.5, juce::sendNotificationSync);
    EXPECT_TRUE(console.announcer->isHalted());
    EXPECT_DOUBLE_EQ(left->getVolume(), -10.5);
    EXPECT_GT(mmtest::setRequestCount(console.trace()), 0);

    console.announcer->timerCallback();
    // Changes the model directly, as opposed to the knob: the knob must follow, and no halt may be
    // asked for.
    left->setVolume(-3.0, false);
    EXPECT_DOUBLE_EQ(knob->getValue(), -3.0);
    EXPECT_FALSE(console.announcer->isHalted());
}

TEST_F(ZelMixMasterTest, CollapsingEndsInTheComputedEightyPixelBar)
{
    auto& main = build(VyxTypes::MAIN_MIX_OUTPUT);
    ASSERT_TRUE(mmtest::settle(main));
    auto& t = main.getTransition();

    main.setViewState(MixMasterView::collapsed);
    resizeToRequest(main);
    ASSERT_TRUE(mmtest::settle(main));
    EXPECT_EQ(main.getBounds().getHeight(), 80);
    // The name fills the bar inside 10 px margins and above the 2 px line: 218 - 20 = 198 wide and
    // 80 - 2 - 20 = 58 high.
    EXPECT_EQ(mmtest::childNamed(main, "MASTER MIX")->getBounds(), R(10, 10, 198, 58));
    EXPECT_EQ(t.getComponent(MixMasterTransition::levelLine)->getBounds(), R(0, 78, 218, 2));
    EXPECT_TRUE(t.getComponent(MixMasterTransition::levelLine)->isVisible());
    // Centred in the bar's height: 30 + 20 / 2 = 40, half of 80.
    EXPECT_EQ(t.getComponent(MixMasterTransition::loopBackIcon)->getBounds(), R(178, 30, 20, 20));
    EXPECT_FALSE(t.getComponent(MixMasterTransition::leftMeter)->isVisible());
    EXPECT_FALSE(mmtest::childNamed(main, "Mix Type Label")->isVisible());
    EXPECT_FALSE(main.getLevelKnob()->isVisible());
    // A settled panel leaves neither a fade nor the sequencer's timer running.
    EXPECT_FALSE(t.isFading());
    EXPECT_FALSE(t.getSequencer().isTimerRunning());

    // The way back has to undo what collapsing hid: the meters, the type label and the knob, which
    // must also regain full opacity.
    main.setViewState(MixMasterView::expanded);
    resizeToRequest(main);
    ASSERT_TRUE(mmtest::settle(main));
    EXPECT_EQ(main.getBounds().getHeight(), 232);
    EXPECT_EQ(mmtest::childNamed(main, "MASTER MIX")->getBounds().getHeight(), 34);
    EXPECT_EQ(t.getComponent(MixMasterTransition::rightMeter)->getBounds(), R(190, 56, 18, 163));
    EXPECT_TRUE(t.getComponent(MixMasterTransition::rightMeter)->isVisible());
    EXPECT_TRUE(mmtest::childNamed(main, "Mix Type Label")->isVisible());
    EXPECT_EQ(main.getLevelKnob()->getBounds(), R(36, 82, 110, 110));
    EXPECT_EQ(main.getLevelKnob()->getAlpha(), 1.0f);
    // Only an enabled artist mix shows its history.
    EXPECT_FALSE(t.getComponent(MixMasterTransition::levelHistory)->isVisible());
    EXPECT_FALSE(t.getComponent(MixMasterTransition::levelLine)->isVisible());
}

TEST_F(ZelMixMasterTest, BecomingTheLoopBackSourceIsAnnouncedOnceAndNarrowsTheLabels)
{
    auto& main = build(VyxTypes::MAIN_MIX_OUTPUT);
    ASSERT_NO_FATAL_FAILURE(
        mmtest::expectLoopBackSourceNarrowsLabelsAndIsAnnouncedOnce(console, main, "MASTER MIX"));
    // The icon fades in over time, so the message loop has to run until it is fully opaque.
    ASSERT_TRUE(zeltest::runMessageLoopUntil(
        [&] {
            return main.getTransition().getComponent(MixMasterTransition::loopBackIcon)->getAlpha() == 1.0f;
        }));
}

} // namespace
