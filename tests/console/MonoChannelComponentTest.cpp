/*
 * Checks how a one-channel strip of a simulated ZEL 8 lays itself out and how it exchanges state
 * with its channel model. The layout test runs a table of device features and expected pixel
 * bounds against a strip that is in no window. The other tests share a fixture holding a console
 * and a window: they drive the strip or the model and check what the other side, or the strip
 * itself, then reports. The loopback tests also count the messages that reach the console's sink.
 */
#include <gtest/gtest.h>

#include "StripTestSupport.h"
#include "support/ConsoleFixture.h"
#include "ui/console/LoopBackIndicator.h"
#include "ui/console/MonoChannelComponent.h"
#include "widgets/WidgetTestSupport.h"

using striptest::boundsIn;
using striptest::InputFeatures;

namespace
{

struct MonoLayoutCase
{
    InputFeatures features;
    bool analogueRow;
    bool soloAndMute;
    juce::Rectangle<int> boost, polarity;
    // Pixels in a strip 100 wide and 640 high. The test derives the pan knob and the solo and mute
    // positions from linkButtonY, so a change to it moves those expectations too.
    int groupHeight, linkButtonY;
};

class MonoStripLayoutTest : public zeltest::AssertionFreeTest,
                            public testing::WithParamInterface<MonoLayoutCase>
{
};

TEST_P(MonoStripLayoutTest, RowsAndFaderGroupShareTheHeight)
{
    const auto& c = GetParam();
    striptest::Zel8Variant device(c.features);
    MonoChannelComponent strip(0, false, &device.channel(0), c.soloAndMute);
    if (c.analogueRow)
        strip.createAnalogueButtons();

    auto& controls = strip.getControls();
    EXPECT_EQ(boundsIn(strip, controls.boostButton), c.boost);
    EXPECT_EQ(boundsIn(strip, controls.polarityButton), c.polarity);
    // The row takes its band even with nothing in it.
    EXPECT_EQ(boundsIn(strip, strip.getAnalogueButtonRow()),
              c.analogueRow ? juce::Rectangle<int>(0, 55, 100, 30) : juce::Rectangle<int>());
    EXPECT_EQ(strip.getFaderGroup().getHeight(), c.groupHeight);
    // The bottom is fixed at 632, so the group gives up height to whatever stands above it: 363
    // without the analogue row, 333 with its 30 pixels.
    EXPECT_EQ(strip.getFaderGroup().getBottom(), 640 - 8);
    EXPECT_EQ(strip.getStereoLinkButtonVerticalPosition(), c.linkButtonY);
    // The knob's centre lies 66 above the link button position: 217 gives a centre at y 151 and a
    // knob from 105 to 197.
    EXPECT_EQ(controls.panKnob.getBounds(),
              juce::Rectangle<int>(92, 92).withCentre({50, c.linkButtonY - 66}));

    EXPECT_EQ(strip.isParentOf(&strip.getSoloButton()), c.soloAndMute);
    EXPECT_EQ(strip.isParentOf(&strip.getMuteButton()), c.soloAndMute);
    if (c.soloAndMute)
    {
        // The solo and mute band starts 25 below the link button position and is 57 high. Integer
        // division puts the 28-high buttons 14 pixels into it, so 217 gives 256. Without the band
        // the fader group grows by those 57 pixels, from 333 to 390.
        const int top = c.linkButtonY + 25 + (57 - 28) / 2;
        EXPECT_EQ(strip.getSoloButton().getBounds(), juce::Rectangle<int>(10, top, 40, 28));
        EXPECT_EQ(strip.getMuteButton().getBounds(), juce::Rectangle<int>(50, top, 40, 28));
    }
}

// Stands for the bounds of a button the strip does not have: an empty rectangle at the origin.
const juce::Rectangle<int> none;

// A lone boost button widens to the full 100 pixels, while a lone polarity button stays in the
// right half.
INSTANTIATE_TEST_SUITE_P(
    Cases, MonoStripLayoutTest,
    testing::Values(
        MonoLayoutCase{
            InputFeatures::polarityAndBoost, true, true, {0, 55, 50, 30}, {50, 55, 50, 30}, 333, 217},
        MonoLayoutCase{InputFeatures::boostOnly, true, true, {0, 55, 100, 30}, none, 333, 217},
        MonoLayoutCase{InputFeatures::polarityOnly, true, true, none, {50, 55, 50, 30}, 333, 217},
        MonoLayoutCase{InputFeatures::none, true, true, none, none, 333, 217},
        MonoLayoutCase{InputFeatures::polarityAndBoost, false, true, none, none, 363, 187},
        MonoLayoutCase{
            InputFeatures::polarityAndBoost, true, false, {0, 55, 50, 30}, {50, 55, 50, 30}, 390, 217},
        MonoLayoutCase{InputFeatures::none, false, false, none, none, 420, 187}));

/** A mono strip of a simulated ZEL 8 channel in a window, with solo and mute. */
class MonoStripTest : public zeltest::AssertionFreeTest
{
protected:
    InputChannelModel& channel(int index) { return *console.mixer().getInputChannel(index); }

    void show(MonoChannelComponent& strip)
    {
        window.addAndMakeVisible(strip);
        window.show();
    }

    zeltest::ConsoleFixture console{UacLib::SimulatedProduct::zel8};
    widgettest::TestWindow window{100, 640};
};

TEST_F(MonoStripTest, SoloIsExclusiveOnlyWithTheCommandKey)
{
    for (const bool command : {false, true})
    {
        SCOPED_TRACE(command ? "command-click" : "plain click");
        // The console lives through both passes, so the solo states left by the first one have to
        // be set again.
        channel(0).setSolo(false, false);
        channel(2).setSolo(true, false);
        MonoChannelComponent strip(0, false, &channel(0), true);
        show(strip);

        window.click(window.centreOf(strip.getSoloButton()),
                     command ? juce::ModifierKeys::commandModifier : juce::ModifierKeys());

        EXPECT_TRUE(channel(0).getSolo());
        EXPECT_TRUE(strip.getSoloButton().getToggleState());
        // A plain click leaves the other channel's solo on; a command-click turns it off.
        EXPECT_EQ(channel(2).getSolo(), !command);
        window.removeChildComponent(&strip);
    }
}

TEST_F(MonoStripTest, MuteAndNameGoToTheModelAndFollowIt)
{
    MonoChannelComponent strip(0, false, &channel(1), true);
    show(strip);

    window.click(window.centreOf(strip.getMuteButton()));
    EXPECT_TRUE(channel(1).getCut());
    EXPECT_TRUE(strip.getMuteButton().getToggleState());
    // The opposite direction: the model changes and the button has to follow without a click.
    channel(1).setCut(false);
    EXPECT_FALSE(strip.getMuteButton().getToggleState());

    // The synchronous notification runs the listeners before setText returns, so the model can be
    // read on the next line.
    strip.getNameStrip().getScribbleStrip().setText("Kick", juce::sendNotificationSync);
    EXPECT_EQ(channel(1).getName(), "Kick");

    // A name changed elsewhere retitles every control.
    channel(1).setName("Snare");
    EXPECT_EQ(strip.getNameStrip().getText(), "Snare");
    EXPECT_EQ(strip.getControls().panKnob.getTitle(), "Snare pan");
    EXPECT_EQ(strip.getControls().fader.getTitle(), "Snare fader");
    EXPECT_EQ(strip.getControls().polarityButton.getTitle(), "Snare polarity");
    EXPECT_EQ(strip.getControls().boostButton.getTitle(), "Snare +10dB boost");
    EXPECT_EQ(strip.getSoloButton().getTitle(), "Snare solo");
    EXPECT_EQ(strip.getMuteButton().getTitle(), "Snare mute");
}

TEST_F(MonoStripTest, TheMixViewMovesStripeAndControlsTogether)
{
    MonoChannelComponent strip(1, false, &channel(0), true);
    EXPECT_EQ(strip.getControls().getCurrentNode(), channel(0).getMixerNode(1));
    EXPECT_FALSE(strip.getColourStripe().isFading());

    strip.setMixNodeView(0);
    EXPECT_EQ(strip.getControls().getCurrentNode(), channel(0).getMixerNode(0));
    EXPECT_TRUE(strip.getColourStripe().isFading());
    // The stripe is still fading here, so the test compares the colour it is heading for.
    EXPECT_EQ(strip.getColourStripe().getTargetColour(), strip.findColour(CustomColourIds::mix1ColourId));
}

TEST_F(MonoStripTest, ANewLoopbackSourceIsAnnouncedOnce)
{
    auto* routing = console.interface().getLoopbackRoutingModel();
    ASSERT_NE(routing, nullptr);
    const auto daw = [](int index)
    {
        return VyxTypes::RoutingSource{VyxTypes::ROUTING_DIRECT, index};
    };
    // Start from a pair that does not include the strip's channel, so that the indicator begins
    // hidden and the later move onto it is a real change.
    routing->setSource(daw(2));

    // The second DAW channel: the pair starting at it or at the channel before.
    auto& mac2 = channel(5);
    ASSERT_EQ(mac2.getInputType(), VyxTypes::DAW_INPUT);
    MonoChannelComponent strip(0, false, &mac2, true);
    show(strip);
    auto* indicator = strip.getLoopBackIndicator();
    ASSERT_NE(indicator, nullptr);
    EXPECT_FALSE(indicator->isVisible());

    // Both pairs, 0 and 1 then 1 and 2, contain the channel with index 1. Only the first call
    // brings it into the source, so one message is expected after two changes.
    routing->setSource(daw(0));
    routing->setSource(daw(1));
    EXPECT_EQ(console.sink.texts(), juce::StringArray("New loopback source is " + mac2.getName()));
    EXPECT_TRUE(indicator->isVisible());

    routing->setSource(daw(2));
    EXPECT_FALSE(indicator->isVisible());
    // Having left the source, the channel enters it again, which counts as new and adds the second
    // message.
    routing->setSource(daw(1));
    EXPECT_EQ(console.sink.spoken.size(), 2u);
}

TEST_F(MonoStripTest, AStripBuiltOnTheSourceDoesNotAnnounceIt)
{
    auto* routing = console.interface().getLoopbackRoutingModel();
    ASSERT_NE(routing, nullptr);
    // Set before the strip exists: the strip must show the indicator from the start but treat this
    // source as already known.
    routing->setSource({VyxTypes::ROUTING_DIRECT, 0});

    MonoChannelComponent strip(0, false, &channel(5), true);
    show(strip);
    EXPECT_TRUE(strip.getLoopBackIndicator()->isVisible());

    routing->setSource({VyxTypes::ROUTING_DIRECT, 1});
    EXPECT_TRUE(console.sink.spoken.empty());
}

} // namespace
