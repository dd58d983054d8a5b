/*
 * Tests one mix master panel at a time on a simulated device: its starting state, level knob,
 * naming, selection by mouse and collapsed and expanded layouts. A rig looks up the left and right
 * outputs of a mix type, builds the panel on them, shows it in a window and clears the request
 * trace, so a test sees only the traffic it causes. Level changes are checked both ways: knob
 * moves are looked for in the trace, and device or model changes are looked for on the knob. After
 * a change of view state a test must resize the panel to its requested height and let the
 * transition settle before it reads final bounds.
 */
#include <memory>

#include <gtest/gtest.h>

#include "MixMasterTestSupport.h"
#include "model/OutputControlModel.h"
#include "model/QuorvelInterface.h"
#include "support/AssertionFreeTest.h"
#include "support/ConsoleFixture.h"
#include "ui/console/MixMasterComponent.h"
#include "widgets/WidgetTestSupport.h"

namespace
{

using R = juce::Rectangle<int>;
using Product = UacLib::SimulatedProduct;

/** One panel of a simulated device in a window of its own, built as the master section would. */
struct MixMasterRig
{
    // Leaves the panel null and the window hidden when the product has no mix of that type, so a
    // test that may meet this asserts on the panel first.
    MixMasterRig(Product product, int type, bool withOutputControl = true) : console(product)
    {
        left = mmtest::leftOutputOf(console.mixer(), type);
        if (left == nullptr)
            return;
        right = mmtest::rightOutputOf(console.mixer(), left);
        // Passing false hides the output control even on a product that has one, which sends the
        // panel down the mix-output route.
        outputControl = withOutputControl ? console.interface().getOutputControlModel() : nullptr;
        panel = std::make_unique<MixMasterComponent>(left, right, console.mixer().getMonitorController(),
                                                     outputControl);
        // The panel only reports the height it wants; whoever holds it has to apply that height.
        panel->setSize(MixMasterComponent::width, panel->getRequestedHeight());
        window.addAndMakeVisible(*panel);
        window.show();
        // The announcer starts halted; a test must see the halts the panel asks for.
        console.announcer->timerCallback();
        // Drops the requests sent during set-up, so later counts start from zero.
        console.clearTrace();
    }

    // The panel leaves the window and is deleted first, while the window and the models it was
    // given still exist.
    ~MixMasterRig()
    {
        window.removeAllChildren();
        panel.reset();
    }

    // Declared first and so destroyed last: the outputs below point into its mixer.
    zeltest::ConsoleFixture console;
    // As large as an expanded panel, 218 by 253; a collapsed one covers the top 100 px.
    widgettest::TestWindow window{218, 253};
    // Borrowed from the console's mixer, not owned; stays null if the mix type is not found.
    MixerOutputChannelModel* left = nullptr;
    MixerOutputChannelModel* right = nullptr;
    OutputControlModel* outputControl = nullptr;
    std::unique_ptr<MixMasterComponent> panel;
};

class MixMasterComponentTest : public zeltest::AssertionFreeTest
{
};

// Keeps a knob that exists apart from a knob that shows. The collapsed cue mix of the ZEL 16 must
// return one from getLevelKnob while its slider is still hidden.
TEST_F(MixMasterComponentTest, StartsInItsStateWithAKnobOnlyWhereTheLevelCanBeSet)
{
    struct Case
    {
        Product product;
        int type;
        bool knob;
        MixMasterView::State state;
        int height;
    };
    const Case cases[] = {
        // The ZEL 16 has no output control: only its cue mixes have a level of their own.
        {Product::zel16, VyxTypes::MAIN_MIX_OUTPUT, false, MixMasterView::expanded, 253},
        {Product::zel16, VyxTypes::CUE_MIX_OUTPUT, true, MixMasterView::collapsed, 100},
        {Product::zel4, VyxTypes::LOOPBACK_MIX_OUTPUT, false, MixMasterView::collapsed, 100},
        {Product::zel8, VyxTypes::MAIN_MIX_OUTPUT, true, MixMasterView::expanded, 253},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "product " << (int)c.product << ", type " << c.type);
        MixMasterRig rig(c.product, c.type);
        // A failed ASSERT returns from the whole test, so the remaining cases are not run.
        ASSERT_NE(rig.panel, nullptr);
        auto& panel = *rig.panel;
        EXPECT_EQ(panel.getViewState(), c.state);
        EXPECT_EQ(panel.getRequestedHeight(), c.height);
        EXPECT_EQ(panel.getLevelKnob() != nullptr, c.knob);
        EXPECT_EQ(panel.getMixName(), rig.left->getName());

        auto* knob = mmtest::childNamed(panel, "Mix Master Level Slider");
        ASSERT_TRUE(mmtest::settle(panel));
        // For the ZEL 16 cue mix this expects true && false, hence hidden; for the ZEL 8 main mix
        // true && true, hence visible.
        EXPECT_EQ(knob != nullptr && knob->isVisible(), c.knob && c.state == MixMasterView::expanded);
        auto* type = mmtest::childNamed<juce::Label>(panel, "Mix Type Label");
        ASSERT_NE(type, nullptr);
        // The loop-back mix also reads MIX MASTER; only the cue type has its own wording.
        EXPECT_EQ(type->getText(), c.type == VyxTypes::CUE_MIX_OUTPUT ? "CUE MASTER" : "MIX MASTER");
        // At rest nothing ticks.
        EXPECT_FALSE(panel.getTransition().isFading());
        EXPECT_FALSE(panel.getTransition().getSequencer().isTimerRunning());
    }
}

// Each case fixes the route: with output control the value must appear at that unit, without it in
// the output model and on volume selector 2 of some unit.
TEST_F(MixMasterComponentTest, TheKnobWritesInQuartersOfAHundredthThroughOutputControlOrMixOutput)
{
    struct Case
    {
        Product product;
        int type;
        bool outputControl;
    };
    // -10.5 dB in 1/256 dB.
    constexpr int written = -2688;
    for (const auto& c : {Case{Product::zel8, VyxTypes::MAIN_MIX_OUTPUT, true},
                          Case{Product::zel16, VyxTypes::CUE_MIX_OUTPUT, false},
                          Case{Product::zel8, VyxTypes::ARTIST_MIX_OUTPUT, true}})
    {
        SCOPED_TRACE(testing::Message() << "product " << (int)c.product << ", type " << c.type);
        MixMasterRig rig(c.product, c.type, c.outputControl);
        ASSERT_NE(rig.panel, nullptr);
        auto* knob = rig.panel->getLevelKnob();
        ASSERT_NE(knob, nullptr);
        // The announcer has to be running here, or finding it halted after the move would prove
        // nothing.
        ASSERT_FALSE(rig.console.announcer->isHalted());

        // The synchronous notification runs the knob's listeners before setValue returns, so the
        // trace can be read straight away.
        knob->setValue(-10.5, juce::sendNotificationSync);
        EXPECT_TRUE(rig.console.announcer->isHalted());

        const auto channel = rig.left->getChannelIndex();
        if (c.outputControl)
        {
            // Comparing with a one-element vector also fails on a second write to this channel.
            EXPECT_EQ(mmtest::signedValuesWritten(rig.console.trace(), OutputControlModel::unitId,
                                                  OutputControlModel::VOLUME, channel),
                      std::vector<int>{written});
        }
        else
        {
            EXPECT_DOUBLE_EQ(rig.left->getVolume(), -10.5);
            // The mix output's feature unit, volume control (2), on the output's unit channel.
            std::vector<int> volumes;
            // Unit -1 switches off the unit filter in signedValuesWritten, and channels 0 to 32
            // are searched in turn, so the test needs to know neither the unit id nor the channel.
            for (int unitChannel = 0; unitChannel <= 32; ++unitChannel)
                for (auto v : mmtest::signedValuesWritten(rig.console.trace(), -1, 2, unitChannel))
                    volumes.push_back(v);
            // The number of writes is left open: at least one must exist, and each must carry the
            // same value.
            EXPECT_FALSE(volumes.empty());
            for (auto v : volumes)
                EXPECT_EQ(v, written);
        }
    }
}

// Covers both routes in separate blocks, so the first rig is gone before the second is built.
TEST_F(MixMasterComponentTest, EchoesMoveTheKnobWithoutWritingOrHaltingTheAnnouncer)
{
    {
        SCOPED_TRACE("output-control report");
        MixMasterRig rig(Product::zel8, VyxTypes::MAIN_MIX_OUTPUT);
        ASSERT_NE(rig.panel->getLevelKnob(), nullptr);
        rig.console.engine().changeOnHardware(OutputControlModel::unitId, OutputControlModel::VOLUME,
                                              static_cast<uint16_t>(rig.left->getChannelIndex()),
                                              mmtest::le32(-20 * 256 - 128));
        // Cleared between the change on the hardware and the poll that delivers it, so the count
        // below covers only the reaction to the report.
        rig.console.clearTrace();
        rig.console.poll();
        // The report carries -20 * 256 - 128 = -5248, and -5248 / 256 gives -20.5 dB.
        EXPECT_DOUBLE_EQ(rig.panel->getLevelKnob()->getValue(), -20.5);
        EXPECT_EQ(mmtest::setRequestCount(rig.console.trace()), 0);
        EXPECT_FALSE(rig.console.announcer->isHalted());

        // Another channel's report leaves the knob alone.
        rig.console.engine().changeOnHardware(OutputControlModel::unitId, OutputControlModel::VOLUME,
                                              static_cast<uint16_t>(rig.left->getChannelIndex() + 2),
                                              mmtest::le32(-40 * 256));
        rig.console.poll();
        // The second report was for the channel two above the left output, beyond this pair's
        // right one, so its -40 dB must not arrive here.
        EXPECT_DOUBLE_EQ(rig.panel->getLevelKnob()->getValue(), -20.5);
    }
    {
        SCOPED_TRACE("mix output volume report");
        MixMasterRig rig(Product::zel16, VyxTypes::CUE_MIX_OUTPUT);
        ASSERT_NE(rig.panel->getLevelKnob(), nullptr);
        // What the model itself sends for a volume, with no panel's part in it.
        rig.left->setVolume(-30.0, false);
        // The number of requests for this first change is the measure for the second change below.
        const auto modelWrites = mmtest::setRequestCount(rig.console.trace());
        rig.console.clearTrace();
        // Ends any halt, so the check at the end of the block starts from a running announcer.
        rig.console.announcer->timerCallback();

        rig.left->setVolume(-12.0, false);
        EXPECT_DOUBLE_EQ(rig.panel->getLevelKnob()->getValue(), -12.0);
        EXPECT_EQ(mmtest::setRequestCount(rig.console.trace()), modelWrites);
        EXPECT_FALSE(rig.console.announcer->isHalted());
    }
}

TEST_F(MixMasterComponentTest, OnlyACollapsedPanelAsksToBeShownAndOnlyOnce)
{
    MixMasterRig rig(Product::zel16, VyxTypes::CUE_MIX_OUTPUT);
    auto& panel = *rig.panel;
    int requests = 0;
    panel.setMixNodeViewReqHandler([&] { ++requests; });
    ASSERT_TRUE(mmtest::settle(panel));

    // The strip of the bar below the name: the panel itself, not one of its children.
    const juce::Point<int> onPanel{100, 94};
    // y = 94 lies in the gap between the name, which ends at 88, and the level line, which starts
    // at 98.
    ASSERT_EQ(panel.getComponentAt(onPanel), &panel);
    rig.window.click(onPanel);
    EXPECT_EQ(requests, 1);

    panel.setViewState(MixMasterView::expanded);
    panel.setSize(MixMasterComponent::width, panel.getRequestedHeight());
    ASSERT_TRUE(mmtest::settle(panel));
    rig.window.click({100, 240});
    // Asking directly must be ignored as well while the panel is expanded, so the count stays at
    // 1.
    panel.makeActiveMix();
    EXPECT_EQ(requests, 1);
}

// The points follow the collapsed layout: the icon spans x 144 to 165 and y 39 to 60, so (155, 50)
// hits it; the level line fills the last two rows, so y = 99 hits it; x = 4 lies left of the name,
// which starts at 10.
TEST_F(MixMasterComponentTest, APressOnAnyPartOfTheCollapsedBarSelectsTheMix)
{
    MixMasterRig rig(Product::zel16, VyxTypes::CUE_MIX_OUTPUT);
    // The name label covers most of the bar; the type label is hidden there and shows when expanded.
    mmtest::expectPressesSelectOnlyTheCollapsedMix(rig.window, *rig.panel, *rig.left, *rig.right,
                                                   "MIX MASTER",
                                                   {{"name", {60, 25}, "MIX MASTER"},
                                                    {"type label's place", {60, 50}, "MIX MASTER"},
                                                    {"loop-back icon", {155, 50}, "LB Indicator component"},
                                                    {"level line", {100, 99}, "Modern Meter Component"},
                                                    {"margin", {4, 50}, "panel"}});
}

TEST_F(MixMasterComponentTest, TheNameTakesSixteenAllowedCharactersAndRenamesBothOutputs)
{
    MixMasterRig rig(Product::zel16, VyxTypes::CUE_MIX_OUTPUT);
    // "MIX MASTER" is the component's name, not its text, so the lookup works for a cue mix and
    // whatever the mix is called.
    auto* label = mmtest::childNamed<juce::Label>(*rig.panel, "MIX MASTER");
    ASSERT_NE(label, nullptr);

    mmtest::typeName(*label, "Drums<>{}#~ and bass and more");
    // Forbidden characters go before the cut to sixteen: "Drums and bass and more" is shortened to
    // "Drums and bass a". Cutting first would have left only "Drums and ".
    EXPECT_EQ(rig.left->getName(), "Drums and bass a");
    EXPECT_EQ(rig.right->getName(), "Drums and bass a");
    EXPECT_EQ(rig.panel->getMixName(), "Drums and bass a");

    // A report renames the panel and retitles its controls.
    rig.left->setName("Cue A");
    // Only the left output was renamed, which is enough: the panel follows the left one.
    EXPECT_EQ(rig.panel->getMixName(), "Cue A");
    EXPECT_EQ(rig.panel->getLevelKnob()->getTitle(), "Cue A master volume");
}

TEST_F(MixMasterComponentTest, CollapsingEndsInTheComputedBarAndExpandingRestoresThePanel)
{
    struct Case
    {
        Product product;
        int type;
        // Expected bounds in the collapsed bar; an empty solo rectangle means that no solo button
        // may be visible.
        R solo, icon;
    };
    // The cue mix has a solo button, which pushes the icon left; the main mix has none.
    for (const auto& c :
         {Case{Product::zel16, VyxTypes::MAIN_MIX_OUTPUT, {}, {181, 39, 22, 22}},
          Case{Product::zel16, VyxTypes::CUE_MIX_OUTPUT, {174, 32, 34, 34}, {144, 39, 22, 22}}})
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        MixMasterRig rig(c.product, c.type);
        auto& panel = *rig.panel;
        ASSERT_TRUE(mmtest::settle(panel));
        // The cue mix starts collapsed, so it is expanded first and both cases then go through a
        // real collapse.
        if (panel.getViewState() == MixMasterView::collapsed)
        {
            panel.setViewState(MixMasterView::expanded);
            panel.setSize(MixMasterComponent::width, panel.getRequestedHeight());
            ASSERT_TRUE(mmtest::settle(panel));
        }

        panel.setViewState(MixMasterView::collapsed);
        // The move has to count as running at once, before the resize; otherwise settle could
        // return too early.
        EXPECT_TRUE(panel.isAnimating());
        panel.setSize(MixMasterComponent::width, panel.getRequestedHeight());
        ASSERT_TRUE(mmtest::settle(panel));
        ASSERT_EQ(panel.getBounds(), R(0, 0, 218, 100));

        auto* name = mmtest::childNamed(panel, "MIX MASTER");
        auto* bar = dynamic_cast<ModernMeterComponent*>(
            panel.getTransition().getComponent(MixMasterTransition::levelLine));
        auto* icon = panel.getTransition().getComponent(MixMasterTransition::loopBackIcon);
        auto* left = panel.getTransition().getComponent(MixMasterTransition::leftMeter);
        // The name ends at 10 + 164 = 174, just where the cue mix's solo button begins; the main
        // mix keeps the same width here.
        EXPECT_EQ(name->getBounds(), R(10, 10, 164, 78));
        EXPECT_EQ(bar->getBounds(), R(0, 98, 218, 2));
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->getAlpha(), 1.0f);
        EXPECT_EQ(icon->getBounds(), c.icon);
        EXPECT_FALSE(left->isVisible());
        // A missing or hidden button is accepted only if the case expects none, so a lost cue solo
        // button fails.
        if (auto* solo = mmtest::childNamed(panel, "Master Solo Button");
            solo != nullptr && solo->isVisible())
            EXPECT_EQ(solo->getBounds(), c.solo);
        else
            EXPECT_TRUE(c.solo.isEmpty());
        if (auto* knob = panel.getLevelKnob())
            EXPECT_FALSE(knob->isVisible());
        EXPECT_FALSE(panel.getTransition().isFading());

        panel.setViewState(MixMasterView::expanded);
        panel.setSize(MixMasterComponent::width, panel.getRequestedHeight());
        ASSERT_TRUE(mmtest::settle(panel));
        // Without a solo button the name takes the full width less 10 px at each side, 218 - 20 =
        // 198; with one it stays at 164.
        EXPECT_EQ(name->getBounds(), R(10, 10, c.solo.isEmpty() ? 198 : 164, 34));
        EXPECT_EQ(left->getBounds(), R(172, 56, 18, 163));
        EXPECT_TRUE(left->isVisible());
        EXPECT_EQ(left->getAlpha(), 1.0f);
        EXPECT_FALSE(bar->isVisible());
        if (auto* knob = panel.getLevelKnob())
        {
            EXPECT_TRUE(knob->isVisible());
            EXPECT_EQ(knob->getAlpha(), 1.0f);
            EXPECT_EQ(knob->getBounds(), R(36, 82, 110, 110));
        }
        // The name has faded into the mix's colour.
        EXPECT_EQ(name->findColour(juce::Label::textColourId), panel.getOutputColour());
    }
}

// Uses the main mix because it starts expanded, with both labels at 198 px; they must shrink to
// 163 when the icon appears, and choosing the same source a second time must not be spoken again.
TEST_F(MixMasterComponentTest, BecomingTheLoopBackSourceIsAnnouncedOnceAndNarrowsTheExpandedLabels)
{
    MixMasterRig rig(Product::zel16, VyxTypes::MAIN_MIX_OUTPUT);
    ASSERT_NE(rig.panel, nullptr);
    mmtest::expectLoopBackSourceNarrowsLabelsAndIsAnnouncedOnce(rig.console, *rig.panel, "MIX MASTER");
}

} // namespace
