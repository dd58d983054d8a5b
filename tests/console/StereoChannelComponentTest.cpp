/*
 * Checks a strip that drives two linked channels as one. The fixture links the first two channels,
 * builds the strip on mix node 1 and empties the transfer trace, so a test sees only the writes it
 * causes. Shared controls such as the fader, solo, mute and name must reach both models, while
 * each pan knob and meter belongs to one side. A separate table-driven test checks the layout on
 * devices with different input features, without a window.
 */
#include <set>

#include <gtest/gtest.h>

#include "StripTestSupport.h"
#include "model/InputControlModel.h"
#include "support/ConsoleFixture.h"
#include "ui/console/StereoChannelComponent.h"
#include "widgets/WidgetTestSupport.h"

using striptest::crosspointsOf;
using striptest::crosspointWrites;
using striptest::InputFeatures;

namespace
{

/** The linked MIC 1+2 pair of a simulated ZEL 8 as a stereo strip in a window. */
class StereoStripTest : public zeltest::AssertionFreeTest
{
protected:
    // The pair is linked before the strip is built on it. Clearing the trace comes last, since
    // linking and building may themselves write to the device.
    StereoStripTest()
    {
        striptest::linkPair(left, right);
        strip = std::make_unique<StereoChannelComponent>(1, false, &left, &right, true);
        window.addAndMakeVisible(*strip);
        window.show();
        console.clearTrace();
    }

    ~StereoStripTest() override
    {
        // The window does not own the strip, so it lets go of it before the strip is destroyed.
        window.removeAllChildren();
        strip.reset();
    }

    InputChannelModel& channel(int index) { return *console.mixer().getInputChannel(index); }

    /** The input channels whose name the trace shows written as text. */
    std::set<int> channelsNamed(const juce::String& name) const
    {
        std::set<int> named;
        const char* bytes = name.toRawUTF8();
        // The name is expected on the wire with its terminating zero, hence the extra byte: "Kick"
        // would be five bytes.
        const std::vector<uint8_t> expected(bytes, bytes + name.getNumBytesAsUTF8() + 1);
        for (const auto& record : console.trace())
            if (record.bmRequestType == 0x21 && (record.wValue >> 8) == InputControlModel::INPUT_NAME &&
                record.data == expected)
                named.insert(record.wValue & 0xFF);
        return named;
    }

    // Members are initialised in this order: left and right are looked up through the console, so
    // it has to come first.
    zeltest::ConsoleFixture console{UacLib::SimulatedProduct::zel8};
    InputChannelModel& left = channel(0);
    InputChannelModel& right = channel(1);
    widgettest::TestWindow window{200, 640};
    std::unique_ptr<StereoChannelComponent> strip;
};

TEST_F(StereoStripTest, TheOneFaderSetsBothSidesAndEachKnobItsOwnPan)
{
    // Gives the other mix a distinct level, to show later that the fader leaves it alone. The
    // trace is cleared again so that this write is not counted.
    left.getMixerNode(0)->setVolumeDB(-4.0);
    console.clearTrace();

    strip->getFader().setValue(-12.0, juce::sendNotificationSync);

    auto both = crosspointsOf(console.mixer(), left, 1);
    both.merge(crosspointsOf(console.mixer(), right, 1));
    // The sets must be equal, so a write to another mix or channel fails the test just as a
    // missing one does.
    EXPECT_EQ(crosspointWrites(console.trace(), console.mixer()), both);
    EXPECT_EQ(left.getMixerNode(1)->getVolumeDB(), -12.0);
    EXPECT_EQ(right.getMixerNode(1)->getVolumeDB(), -12.0);
    EXPECT_EQ(left.getMixerNode(0)->getVolumeDB(), -4.0);

    strip->getLeftControls().panKnob.setValue(0.3, juce::sendNotificationSync);
    EXPECT_EQ(left.getMixerNode(1)->getPan(), 0.3);
    // The right pan still holds 1.0, its value from before either knob was moved.
    EXPECT_EQ(right.getMixerNode(1)->getPan(), 1.0);
    strip->getRightControls().panKnob.setValue(0.8, juce::sendNotificationSync);
    EXPECT_EQ(right.getMixerNode(1)->getPan(), 0.8);
    EXPECT_EQ(left.getMixerNode(1)->getPan(), 0.3);
}

TEST_F(StereoStripTest, SoloKeepsThePairTogetherAndClearsOthersOnlyWithTheCommandKey)
{
    for (const bool command : {false, true})
    {
        SCOPED_TRACE(command ? "command-click" : "plain click");
        // The command-click pass needs both sides off again, or the click would turn the pair's
        // solo off instead of on.
        left.setSolo(false, false);
        right.setSolo(false, false);
        channel(2).setSolo(true, false);

        window.click(window.centreOf(strip->getSoloButton()),
                     command ? juce::ModifierKeys::commandModifier : juce::ModifierKeys());

        EXPECT_TRUE(left.getSolo());
        EXPECT_TRUE(right.getSolo());
        EXPECT_TRUE(strip->getSoloButton().getToggleState());
        EXPECT_EQ(channel(2).getSolo(), !command);
    }

    window.click(window.centreOf(strip->getMuteButton()));
    EXPECT_TRUE(left.getCut());
    EXPECT_TRUE(right.getCut());
    EXPECT_TRUE(strip->getMuteButton().getToggleState());
}

TEST_F(StereoStripTest, ATypedNameIsCutToTheAllowedSixteenAndWrittenToBothChannels)
{
    auto& label = strip->getNameStrip().getScribbleStrip();
    label.showEditor();
    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE(editor, nullptr);
    // Empties the editor so the new text does not join the old name. The name then goes in through
    // insertTextAtCaret, because TextEditor applies its input filter there and not in setText.
    editor->setText({}, false);
    editor->insertTextAtCaret("Vocals#Room12345678");
    // False keeps the typed text; true would discard it.
    label.hideEditor(false);

    // The # is dropped first and does not count towards the limit: 18 characters remain and the
    // first 16 are kept. Cutting before filtering would leave only 15.
    const juce::String expected("VocalsRoom123456");
    EXPECT_EQ(left.getName(), expected);
    EXPECT_EQ(right.getName(), expected);
    EXPECT_EQ(channelsNamed(expected), (std::set<int>{0, 1}));

    EXPECT_EQ(strip->getNameStrip().getText(), expected);
    EXPECT_EQ(strip->getLeftControls().panKnob.getTitle(), expected + " left pan");
    EXPECT_EQ(strip->getRightControls().panKnob.getTitle(), expected + " right pan");
    EXPECT_EQ(strip->getFader().getTitle(), expected + " fader");
    EXPECT_EQ(strip->getSoloButton().getTitle(), expected + " solo");
}

TEST_F(StereoStripTest, EachSideFeedsItsOwnMeterAndEitherClearsAll)
{
    right.setPeakStatus(MixerModel::PEAK_CLIP);
    EXPECT_FALSE(strip->getMeter().getMeter(0)->isClipped());
    EXPECT_TRUE(strip->getMeter().getMeter(1)->isClipped());

    left.setPeakStatus(MixerModel::PEAK_CLIP);
    EXPECT_TRUE(strip->getMeter().getMeter(0)->isClipped());

    // An alt-click on one cell asks for every channel of the mixer.
    channel(4).setPeakStatus(MixerModel::PEAK_CLIP);
    // Called on the right cell, yet the left cell and an unrelated channel must clear as well.
    strip->getMeter().getMeter(1)->clearClipIndicator(true);
    EXPECT_EQ(channel(4).getPeakStatus(), MixerModel::PEAK_CLEARED);
    EXPECT_FALSE(strip->getMeter().getMeter(0)->isClipped());
    EXPECT_FALSE(strip->getMeter().getMeter(1)->isClipped());
}

TEST_F(StereoStripTest, TheRightChannelsOwnReportsDoNotReachTheSharedButtons)
{
    // The shared mute button and name strip follow the left model, so a change made only on the
    // right must not show in them.
    right.setCut(true);
    EXPECT_FALSE(strip->getMuteButton().getToggleState());
    right.setName("Other");
    EXPECT_EQ(strip->getNameStrip().getText(), left.getName());
}

struct StereoRowCase
{
    InputFeatures features;
    int leftBoost, leftPolarity, rightBoost, rightPolarity; // slot x in the row, -1 when absent
};

class StereoRowTest : public zeltest::AssertionFreeTest, public testing::WithParamInterface<StereoRowCase>
{
};

TEST_P(StereoRowTest, SidesPackFromTheirOwnEdge)
{
    const auto& c = GetParam();
    striptest::Zel8Variant device(c.features);
    striptest::linkPair(device.channel(0), device.channel(1));
    StereoChannelComponent strip(0, false, &device.channel(0), &device.channel(1), true);
    strip.createAnalogueButtons();

    auto& row = strip.getAnalogueButtonRow();
    EXPECT_EQ(row.getBounds(), juce::Rectangle<int>(0, 55, 200, 30));
    const auto slotOf = [&row](juce::Component& button)
    {
        // The position is relative to the row, which starts at x 0 and so matches the strip.
        // isVisible reads the button's own flag, which works although this strip is in no window.
        return row.isParentOf(&button) && button.isVisible() ? button.getX() : -1;
    };
    EXPECT_EQ(slotOf(strip.getLeftControls().boostButton), c.leftBoost);
    EXPECT_EQ(slotOf(strip.getLeftControls().polarityButton), c.leftPolarity);
    EXPECT_EQ(slotOf(strip.getRightControls().boostButton), c.rightBoost);
    EXPECT_EQ(slotOf(strip.getRightControls().polarityButton), c.rightPolarity);

    // Two knobs side by side under the row; the link button goes under them.
    EXPECT_EQ(strip.getLeftControls().panKnob.getBounds(), juce::Rectangle<int>(4, 105, 92, 92));
    EXPECT_EQ(strip.getRightControls().panKnob.getBounds(), juce::Rectangle<int>(104, 105, 92, 92));
    EXPECT_EQ(strip.getStereoLinkButtonVerticalPosition(), 217);
    // The same vertical split as in a mono strip with row, solo and mute: 299 plus 333 ends at
    // 632, 8 above the bottom.
    EXPECT_EQ(strip.getFaderGroup().getBounds(), juce::Rectangle<int>(0, 299, 200, 333));
    EXPECT_EQ(strip.getFader().getBounds(), juce::Rectangle<int>(100, 0, 100, 333));
    EXPECT_FALSE(strip.getLeftControls().fader.isShowing());
}

// With both features the four buttons stand 50 apart. With polarity alone, the left button moves
// to 0 while the right one stays at 150; with boost alone they start at 0 and 100.
INSTANTIATE_TEST_SUITE_P(Cases, StereoRowTest,
                         testing::Values(StereoRowCase{InputFeatures::polarityAndBoost, 0, 50, 100, 150},
                                         StereoRowCase{InputFeatures::polarityOnly, -1, 0, -1, 150},
                                         StereoRowCase{InputFeatures::boostOnly, 0, -1, 100, -1},
                                         StereoRowCase{InputFeatures::none, -1, -1, -1, -1}));

} // namespace
