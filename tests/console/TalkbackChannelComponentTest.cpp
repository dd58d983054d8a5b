/*
 * Tests the talkback strip against a simulated console: what it shows in each mix, how TB follows
 * and drives the monitor controller's talkback, and how a rename reaches the titles. The fixture
 * sets the channel to talkback mode before it builds the strip, then empties the trace, so its
 * tests start with no recorded writes. A device change travels from the simulated engine through a
 * poll to the model and the strip, while a click travels the other way and leaves a write in the
 * trace. The last two tests remove the monitor controller and expect a strip without TB.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "InputControlTestSupport.h"
#include "console/ModernWindowContentTestSupport.h"
#include "model/MonitorControllerModel.h"
#include "products/SettingsDeserialiser.h"
#include "support/ConsoleFixture.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"
#include "ui/console/TalkbackChannelComponent.h"
#include "usb_device/UacXUQuorvelMonitorController.h"
#include "widgets/WidgetTestSupport.h"

using ictest::valuesWritten;
using zeltest::pixelArgb;

namespace
{

constexpr int monitorUnit = MonitorControllerModel::unitId;
constexpr int talkbackSelector = 7;

/** A talkback strip of MIC 2 of a simulated ZEL 8, in a window. */
class TalkbackStripTest : public zeltest::AssertionFreeTest
{
protected:
    TalkbackStripTest()
    {
        // The mode is set before the strip exists, and the trace is emptied last, so that writes
        // from this preparation can't be mistaken for the strip's own.
        mic.setMode(InputChannelModel::TALKBACK);
        strip = std::make_unique<TalkbackChannelComponent>(0, false, &mic, monitor);
        window.addAndMakeVisible(*strip);
        window.show();
        console.clearTrace();
    }

    ~TalkbackStripTest() override
    {
        window.removeAllChildren();
        strip.reset();
    }

    /** The colour in the middle of the microphone's capsule as the strip paints it. */
    juce::uint32 capsuleColour(const juce::String& snapshot)
    {
        // TB's light glides to its state; the picture shows where it ends.
        auto& tb = strip->getTalkbackButton();
        // The glow ends at exactly 1.0 when TB is on and 0.0 when it is off, so the floats can be
        // compared for equality. A snapshot taken before that could catch a colour in between.
        const float glow = tb.getToggleState() ? 1.0f : 0.0f;
        zeltest::runMessageLoopUntil([&] { return tb.getGlowLevel() == glow; });
        const auto image = zeltest::writeSnapshot(*strip, snapshot);
        // The point (50, 140) is on the centre line of the 100 pixel wide strip, inside the icon's
        // area of x 25 to 75 and y 126 to 176.
        return pixelArgb(image, 50, 140);
    }

    // Declared first because mic and monitor are taken from it, and so destroyed last, after the
    // strip that points at both.
    zeltest::ConsoleFixture console{UacLib::SimulatedProduct::zel8};
    InputChannelModel& mic = *console.mixer().getInputChannel(1);
    MonitorControllerModel* monitor = console.mixer().getMonitorController();
    widgettest::TestWindow window{100, 640};
    std::unique_ptr<TalkbackChannelComponent> strip;
};

TEST_F(TalkbackStripTest, TheMainMixShowsTheMicrophoneAndTheCueMixesThePanAndFader)
{
    using R = juce::Rectangle<int>;
    ASSERT_NE(monitor, nullptr);
    ASSERT_NE(strip->getMicrophoneIcon(), nullptr);
    EXPECT_EQ(strip->getName(), "Talkback Channel");
    auto& controls = strip->getControls();

    struct Case
    {
        int mix;
        bool faderShown;
        int meterX, meterWidth;
    };
    // The main mix comes twice so that the way back from a cue mix is tested too: the meter must
    // return from x 8, width 31 to x 27, width 45.
    for (const auto& c : {Case{0, false, 27, 45}, Case{1, true, 8, 31}, Case{0, false, 27, 45}})
    {
        SCOPED_TRACE(testing::Message() << "mix " << c.mix);
        strip->setMixNodeView(c.mix);
        EXPECT_EQ(strip->isFaderShown(), c.faderShown);
        EXPECT_EQ(controls.fader.isVisible(), c.faderShown);
        EXPECT_EQ(controls.panKnob.isVisible(), c.faderShown);
        EXPECT_EQ(strip->getMicrophoneIcon()->isVisible(), !c.faderShown);
        EXPECT_EQ(controls.getCurrentNode(), mic.getMixerNode(c.mix));

        // Alone in the main mix the meter stands wider in the middle.
        EXPECT_EQ(strip->getMeter().getX(), c.meterX);
        EXPECT_EQ(strip->getMeter().getWidth(), c.meterWidth);
        EXPECT_EQ(strip->getFaderGroup().getBounds(), R(0, 300, 100, 332));
        EXPECT_EQ(controls.panKnob.getBounds(), R(4, 105, 92, 92));
        EXPECT_EQ(strip->getTalkbackButton().getBounds(), R(30, 257, 40, 29));
        EXPECT_EQ(strip->getTalkbackCaption().getBounds(), R(0, 224, 100, 50));
        EXPECT_EQ(strip->getStereoLinkButtonVerticalPosition(), 217);
    }

    // The microphone is drawn in the middle of the pan area.
    const auto icon = strip->getMicrophoneIcon()->getBoundsInParent();
    // One pixel of slack on each side allows for rounding of the icon's bounds. The height check
    // below rules out an icon that lies inside the area but is far too small.
    EXPECT_TRUE(R(25, 126, 50, 50).expanded(1).contains(icon)) << icon.toString();
    EXPECT_GT(icon.getHeight(), 40);
}

TEST_F(TalkbackStripTest, TalkbackFromTheHardwareLightsTbAndTheMicrophoneWithoutAWrite)
{
    EXPECT_FALSE(strip->getTalkbackButton().getToggleState());
    EXPECT_EQ(capsuleColour("zel8-talkback-off"), TalkbackChannelComponent::microphoneOffColour);

    for (const bool on : {true, false})
    {
        SCOPED_TRACE(on ? "on" : "off");
        // The change is made on the simulated device, so the model and the strip learn of it only
        // when the console polls.
        console.engine().changeOnHardware(monitorUnit, talkbackSelector, 0, {static_cast<uint8_t>(on)});
        console.poll();
        EXPECT_EQ(monitor->getTalkback(), on);
        EXPECT_EQ(strip->getTalkbackButton().getToggleState(), on);
        EXPECT_EQ(capsuleColour(on ? "zel8-talkback-on" : "zel8-talkback-off-again"),
                  on ? 0xffffffffu : TalkbackChannelComponent::microphoneOffColour);
        EXPECT_FALSE(ictest::anySet(console.trace()));
    }
}

TEST_F(TalkbackStripTest, TbSwitchesTheMonitorControllersTalkback)
{
    auto& tb = strip->getTalkbackButton();
    window.click(window.centreOf(tb));
    // The trace isn't cleared between the two clicks, so this list grows: {1} after the first
    // click, {1, 0} after the second.
    EXPECT_EQ(valuesWritten(console.trace(), monitorUnit, talkbackSelector, 0), std::vector<int>{1});
    EXPECT_TRUE(monitor->getTalkback());
    EXPECT_TRUE(tb.getToggleState());

    // Modifier keys make no other click of it.
    window.click(window.centreOf(tb), juce::ModifierKeys::commandModifier);
    EXPECT_EQ(valuesWritten(console.trace(), monitorUnit, talkbackSelector, 0), (std::vector<int>{1, 0}));
    EXPECT_FALSE(monitor->getTalkback());
    EXPECT_FALSE(tb.getToggleState());
}

TEST_F(TalkbackStripTest, ANewNameRetitlesTbButTheMeterKeepsItsOwn)
{
    EXPECT_EQ(strip->getTalkbackButton().getTitle(), "MIC 2 talkback");
    auto& clip = strip->getMeter().getMeter(0)->getClipButton();
    const auto meterTitle = clip.getTitle();
    EXPECT_EQ(meterTitle, "MIC 2 talkback clipping indicator");

    // The synchronous notification carries the new text to the model before setText returns, so
    // the name can be checked without running the message loop.
    strip->getNameStrip().getScribbleStrip().setText("Producer", juce::sendNotificationSync);
    EXPECT_EQ(mic.getName(), "Producer");
    EXPECT_EQ(strip->getTalkbackButton().getTitle(), "Producer talkback");
    EXPECT_EQ(clip.getTitle(), meterTitle);

    mic.setName("Booth");
    EXPECT_EQ(strip->getNameStrip().getText(), "Booth");
    EXPECT_EQ(strip->getTalkbackButton().getTitle(), "Booth talkback");
    EXPECT_EQ(clip.getTitle(), meterTitle);
}

/** A ZEL 8 that lacks the monitor-controller unit. */
UacLib::SimulatedDeviceDefinition zel8WithoutMonitorController()
{
    auto definition = UacLib::SimulatedProducts::getDefinition(UacLib::SimulatedProduct::zel8);
    auto& entities = definition.entities;
    entities.erase(std::remove_if(entities.begin(), entities.end(),
                                  [](const auto& entity) { return entity.name == "Monitor Controller"; }),
                   entities.end());
    return definition;
}

class TalkbackWithoutMonitorTest : public zeltest::AssertionFreeTest
{
};

TEST_F(TalkbackWithoutMonitorTest, AStripWithoutMonitorControllerHidesTb)
{
    zeltest::ConsoleFixture console(zel8WithoutMonitorController());
    ASSERT_EQ(console.mixer().getMonitorController(), nullptr);
    auto& mic = *console.mixer().getInputChannel(0);

    TalkbackChannelComponent strip(0, false, &mic, nullptr);
    widgettest::TestWindow window{100, 640};
    window.addAndMakeVisible(strip);
    window.show();
    console.clearTrace();

    EXPECT_FALSE(strip.getTalkbackButton().isVisible());
    EXPECT_EQ(strip.getMonitorController(), nullptr);
    // Where TB would be, a click reaches nothing that writes.
    window.click({50, 270});
    // The click at (50, 270) falls within the bounds TB has in the layout test, x 30 to 70 and y
    // 257 to 286.
    EXPECT_FALSE(ictest::anySet(console.trace()));
    window.removeAllChildren();
}

TEST_F(TalkbackWithoutMonitorTest, ASavedTalkbackChannelOpensOnAZel8WithoutMonitorController)
{
    contenttest::Console console(zel8WithoutMonitorController());
    auto& fixture = console.fixture;
    // Channel 1 in the saved settings is index 1 in the model, and mode 3 loads as TALKBACK. The
    // assertion before the window opens checks both.
    const auto device = juce::parseXML(R"(<device><mixer><input channel="1" mode="3"/></mixer></device>)");
    ASSERT_NE(device, nullptr);
    fixture.device.product->buildSettingsDeserialiser(&fixture.interface())
        ->deserialiseDeviceSettings(*device, true);
    fixture.device.drainStateWords();
    ASSERT_EQ(fixture.mixer().getInputChannel(1)->getMode(), InputChannelModel::TALKBACK);

    console.openWindow(&fixture.productFactory());
    ASSERT_TRUE(console.settle());

    auto* container = console.content().getContainer(VyxTypes::ANALOGUE_INPUT, 0);
    ASSERT_NE(container, nullptr);
    // The cast gives null if the container built another kind of strip for the channel that was
    // loaded in talkback mode.
    auto* strip = dynamic_cast<TalkbackChannelComponent*>(container->getSecondStrip());
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->getTalkbackButton().isVisible());
    EXPECT_TRUE(strip->isShowing());
}

} // namespace
