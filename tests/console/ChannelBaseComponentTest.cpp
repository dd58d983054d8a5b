/*
 * Drives the channel controls of a simulated mixer and compares three views of a setting: the
 * control on screen, the model, and the requests the device recorded. Both fixtures build a
 * console, take its first input channel, bind a set of controls to it and put them in a test
 * window, so clicks arrive on visible components. The tests act from one side, by a click, a
 * control value or a model call, and check the others. Where writes are counted, the trace is
 * cleared just before the action.
 */
#include <gtest/gtest.h>

#include "StripTestSupport.h"
#include "support/ConsoleFixture.h"
#include "ui/console/ChannelBaseComponent.h"
#include "widgets/WidgetTestSupport.h"

using striptest::crosspointsOf;
using striptest::crosspointWrites;

namespace
{

/** The channel controls of the first input of a simulated ZEL 16 (five stereo mixes; polarity but
    no +10 dB boost), shown in a window so they can be clicked. */
class ChannelBaseTest : public zeltest::AssertionFreeTest
{
protected:
    ChannelBaseTest()
    {
        window.addAndMakeVisible(controls.fader);
        window.addAndMakeVisible(controls.panKnob);
        window.addAndMakeVisible(controls.polarityButton);
        window.addAndMakeVisible(controls.boostButton);
        controls.fader.setBounds(10, 10, 40, 200);
        controls.panKnob.setBounds(60, 10, 60, 60);
        controls.polarityButton.setBounds(60, 80, 50, 30);
        controls.boostButton.setBounds(60, 120, 50, 30);
        window.show();
    }

    // Dereferences the lookup directly, so a test may only ask for mixes the channel has; the
    // first test asserts that there are at least three before it uses mix 2.
    MixerNode& node(int mix) { return *channel.getMixerNode(mix); }

    // Declaration order matters: the channel is looked up in the console, the controls are bound
    // to the channel, and the window, declared last, is destroyed first while the controls it
    // shows still exist.
    zeltest::ConsoleFixture console{UacLib::SimulatedProduct::zel16};
    InputChannelModel& channel = *console.mixer().getInputChannel(0);
    ChannelBaseComponent controls{&channel};
    widgettest::TestWindow window{200, 240};
};

TEST_F(ChannelBaseTest, ControlsFollowTheViewedMixAndWriteOnlyItsCrosspoints)
{
    ASSERT_GE(console.mixer().getNumStereoMixes(), 3);
    node(0).setVolumeDB(-10.0);
    node(2).setVolumeDB(-30.0);
    node(2).setPan(0.2);
    EXPECT_EQ(controls.fader.getValue(), -10.0);

    controls.setMixMasterView(2);
    EXPECT_EQ(controls.getCurrentNode(), &node(2));
    EXPECT_EQ(controls.fader.getValue(), -30.0);
    EXPECT_EQ(controls.panKnob.getValue(), 0.2);

    // The set-up above wrote to the device too; clearing the trace leaves just the writes caused
    // by the two control moves.
    console.clearTrace();
    controls.fader.setValue(-20.0, juce::sendNotificationSync);
    controls.panKnob.setValue(0.75, juce::sendNotificationSync);

    EXPECT_EQ(crosspointWrites(console.trace(), console.mixer()), crosspointsOf(console.mixer(), channel, 2));
    EXPECT_EQ(node(2).getVolumeDB(), -20.0);
    EXPECT_EQ(node(2).getPan(), 0.75);
    // Mix 0 keeps the -10 dB it was given, and its pan is still 0.5, which this test did not set.
    EXPECT_EQ(node(0).getVolumeDB(), -10.0);
    EXPECT_EQ(node(0).getPan(), 0.5);
}

TEST_F(ChannelBaseTest, AChangeMadeElsewhereMovesTheControlsWithoutWritingBack)
{
    controls.setMixMasterView(1);
    console.clearTrace();

    node(1).setVolumeDB(-6.0);
    node(1).setPan(0.0);

    EXPECT_EQ(controls.fader.getValue(), -6.0);
    EXPECT_EQ(controls.panKnob.getValue(), 0.0);
    // The model's own writes only: one left and one right crosspoint per change.
    EXPECT_EQ(striptest::countCrosspointWrites(console.trace(), console.mixer()), 4);

    // The mix no longer viewed does not reach the controls.
    node(0).setVolumeDB(3.0);
    EXPECT_EQ(controls.fader.getValue(), -6.0);
}

TEST_F(ChannelBaseTest, AMixTheChannelLacksKeepsTheCurrentBinding)
{
    controls.setMixMasterView(1);
    // The number of mixes is itself the first index past the end; 99 and -1 lie out of range on
    // either side.
    for (int missing : {console.mixer().getNumStereoMixes(), 99, -1})
    {
        controls.setMixMasterView(missing);
        EXPECT_EQ(controls.getCurrentNode(), &node(1)) << missing;
    }

    // Keeping the node pointer is not enough: the binding must still work both ways, control to
    // model and model to control.
    controls.fader.setValue(-3.0, juce::sendNotificationSync);
    EXPECT_EQ(node(1).getVolumeDB(), -3.0);
    node(1).setVolumeDB(-9.0);
    EXPECT_EQ(controls.fader.getValue(), -9.0);
}

TEST_F(ChannelBaseTest, AltClickResetsTheViewedCrosspointAndAPlainClickDoesNot)
{
    controls.setMixMasterView(2);
    node(2).setVolumeDB(-40.0);
    node(2).setPan(0.1);
    node(0).setVolumeDB(-12.0);

    // Both values differ from what a reset gives, 0 dB and 0.5, so a reset by a plain click would
    // show here.
    window.click(window.centreOf(controls.fader));
    window.click(window.centreOf(controls.panKnob));
    EXPECT_EQ(node(2).getVolumeDB(), -40.0);
    EXPECT_EQ(node(2).getPan(), 0.1);

    window.click(window.centreOf(controls.fader), juce::ModifierKeys::altModifier);
    EXPECT_EQ(node(2).getVolumeDB(), 0.0);
    EXPECT_EQ(controls.fader.getValue(), 0.0);
    EXPECT_EQ(node(2).getPan(), 0.1);

    window.click(window.centreOf(controls.panKnob), juce::ModifierKeys::altModifier);
    EXPECT_EQ(node(2).getPan(), 0.5);
    EXPECT_EQ(controls.panKnob.getValue(), 0.5);

    // Mix 0 is not viewed, so its -12 dB survives both resets.
    EXPECT_EQ(node(0).getVolumeDB(), -12.0);
}

TEST_F(ChannelBaseTest, PolarityShowsWhatTheDeviceTook)
{
    ASSERT_TRUE(channel.canSetPolarity());

    // A write the device refuses leaves the button as the model is.
    console.device.usb->failNextRequests(1);
    window.click(window.centreOf(controls.polarityButton));
    EXPECT_FALSE(channel.getPolarity());
    EXPECT_FALSE(controls.polarityButton.getToggleState());
    // back() needs an entry, so an empty trace ends the test here.
    ASSERT_FALSE(console.trace().empty());
    EXPECT_EQ(console.trace().back().outcome, UacLib::SimulatedRequestRecord::Outcome::failed);

    // The one arranged failure is spent, so the same click now gets through and turns polarity on.
    window.click(window.centreOf(controls.polarityButton));
    EXPECT_TRUE(channel.getPolarity());
    EXPECT_TRUE(controls.polarityButton.getToggleState());

    // The same from the device side: the report sets the button without a write.
    console.clearTrace();
    channel.setPolarity(false);
    EXPECT_FALSE(controls.polarityButton.getToggleState());
}

TEST_F(ChannelBaseTest, BoostWithoutTheControlIsInert)
{
    // The test needs an input without the boost; on one that has it, the click below would be
    // expected to write.
    ASSERT_FALSE(channel.canSetInputGainBoost());
    EXPECT_TRUE(controls.boostButton.getButtonText().isEmpty());

    console.clearTrace();
    window.click(window.centreOf(controls.boostButton));
    EXPECT_FALSE(channel.getInputGainBoost());
    EXPECT_FALSE(controls.boostButton.getToggleState());
    EXPECT_TRUE(console.trace().empty());
}

/** The first microphone of a simulated ZEL 8 has the boost; the device may refuse the write. */
class ChannelBoostTest : public zeltest::AssertionFreeTest
{
protected:
    ChannelBoostTest()
    {
        window.addAndMakeVisible(controls.boostButton);
        controls.boostButton.setBounds(10, 10, 50, 30);
        window.show();
    }

    zeltest::ConsoleFixture console{UacLib::SimulatedProduct::zel8};
    InputChannelModel& channel = *console.mixer().getInputChannel(0);
    ChannelBaseComponent controls{&channel};
    widgettest::TestWindow window{100, 60};
};

TEST_F(ChannelBoostTest, BoostShowsWhatTheDeviceTook)
{
    ASSERT_TRUE(channel.canSetInputGainBoost());
    EXPECT_EQ(controls.boostButton.getButtonText(), "10\ndB");

    // One request is refused: the first click leaves model and button off, the second turns both
    // on.
    console.device.usb->failNextRequests(1);
    window.click(window.centreOf(controls.boostButton));
    EXPECT_FALSE(channel.getInputGainBoost());
    EXPECT_FALSE(controls.boostButton.getToggleState());

    window.click(window.centreOf(controls.boostButton));
    EXPECT_TRUE(channel.getInputGainBoost());
    EXPECT_TRUE(controls.boostButton.getToggleState());
}

} // namespace
