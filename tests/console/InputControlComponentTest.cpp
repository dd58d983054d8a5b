/*
 * Drives the mic-pre blocks of the console's strips against simulated interfaces and follows
 * values both ways. A control moved in the view must appear as a SET request in the console's
 * trace, and a value changed on the hardware must reach the view after a poll. The first group of
 * tests shares one ZEL 8 console and one window, and clears the trace just before the action whose
 * writes it lists. The parameterised group builds a console for each case and asks the product
 * factory for strips, to see which kind of block they carry. The last test renders a whole strip
 * and looks for painted pixels where the controls should be.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "InputControlTestSupport.h"
#include "StripTestSupport.h"
#include "lnf/LnfTestSupport.h"
#include "support/ConsoleFixture.h"
#include "support/SimulatedInterface.h"
#include "support/Snapshot.h"
#include "ui/console/InputControlComponent.h"
#include "ui/console/MonoChannelComponent.h"
#include "ui/console/StereoChannelComponent.h"
#include "ui/console/StereoInputControlComponent.h"
#include "ui/console/TalkbackChannelComponent.h"
#include "widgets/WidgetTestSupport.h"

using ictest::valuesWritten;
using zeltest::le32;

namespace
{

// Trace lookups compare this with the high byte of wIndex, so requests to other units are left out
// of the results.
constexpr int unit = InputControlModel::unitId;

/** The mic-pre blocks of a simulated ZEL 8, whose four microphones have gain and 48V. */
class InputControlTest : public zeltest::AssertionFreeTest
{
protected:
    // The window does not own the blocks shown in it, so children still attached are detached
    // here, not deleted, before the members go.
    ~InputControlTest() override { window.removeAllChildren(); }

    // The index counts mixer inputs from zero, so channel(1) is the input whose knob is named for
    // Mic 2. The pointer is not checked, so the index must exist on the simulated device.
    InputChannelModel& channel(int index) { return *console.mixer().getInputChannel(index); }

    /** The device reports a new value of one input's control, as its front panel would. */
    void report(InputControlModel::InputControlParameter parameter, int input, uint32_t value)
    {
        console.engine().changeOnHardware(unit, static_cast<uint8_t>(parameter), static_cast<uint16_t>(input),
                                          le32(value));
        // The views take the device's value with the poll, so a caller may check a block as soon
        // as report returns.
        console.poll();
    }

    // Puts a block on screen so that it can be clicked. The caller keeps ownership, and the block
    // must outlive its use in the window.
    void show(juce::Component& block)
    {
        window.addAndMakeVisible(block);
        window.show();
        // Cleared last, so that requests made while the block was built and shown do not count as
        // writes of the action that follows.
        console.clearTrace();
    }

    // Declared before the window, so it is destroyed after it and the models outlive the window.
    zeltest::ConsoleFixture console{UacLib::SimulatedProduct::zel8};
    // Wide enough for the two 100 px halves of a stereo block side by side.
    widgettest::TestWindow window{200, 70};
};

// Bit 0 brings the gain knob and its caption, bit 1 the phantom button and bit 2 the instrument
// button. Phantom alone is a 46 px square; with the instrument button both shrink to 35 px and
// stack, 0 to 35 and 35 to 70, filling the block's height.
TEST_F(InputControlTest, TheCapabilityBitsChooseTheControlsAndTheirPlaces)
{
    using R = juce::Rectangle<int>;
    struct Case
    {
        uint32_t bits;
        bool phantom, instrument;
        // Compared only when the matching flag is true, so rows without a button leave them empty.
        R phantomBounds, instrumentBounds;
    };
    // The rows run in order on one living block, so controls must both appear and go away again:
    // the last row follows the one that shows them all.
    const Case cases[] = {
        {0b001, false, false, {}, {}},
        {0b011, true, false, {4, 7, 46, 46}, {}},
        {0b111, true, true, {7, 0, 35, 35}, {7, 35, 35, 35}},
        {0b000, false, false, {}, {}},
    };

    InputControlComponent block(&channel(1));
    ASSERT_EQ(block.getInputControlModel(), channel(1).getInputControlModel());
    EXPECT_EQ(block.getName(), "InputControlComponent 1");
    EXPECT_EQ(block.getGainKnob().getName(), "Mic 2 Gain slider");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "capabilities " << c.bits);
        // For 0b011 this input reports 0b011 and the next one then reports 0b100. A block that
        // listened to the wrong input would end with the instrument button alone.
        report(InputControlModel::CAPABILITIES, 1, c.bits);
        // Another input's report leaves this block alone.
        report(InputControlModel::CAPABILITIES, 2, 0b111 & ~c.bits);

        // A block built now starts from the same report.
        const auto built = std::make_unique<InputControlComponent>(&channel(1));
        // The block that lived through the changes and the freshly built one must agree on
        // everything checked here.
        for (auto* b : {&block, built.get()})
        {
            const bool knob = (c.bits & 1) != 0;
            EXPECT_EQ(b->getGainKnob().isVisible(), knob);
            EXPECT_EQ(b->getGainKnob().isAccessible(), knob);
            EXPECT_EQ(b->getGainCaption().isVisible(), knob);
            EXPECT_FALSE(b->getGainCaption().isAccessible());
            EXPECT_EQ(b->getPhantomButton().isVisible(), c.phantom);
            EXPECT_EQ(b->getPhantomButton().isAccessible(), c.phantom);
            EXPECT_EQ(b->getInstrumentButton().isVisible(), c.instrument);
            EXPECT_EQ(b->getInstrumentButton().isAccessible(), c.instrument);

            // Hidden controls have no promised place, so bounds are compared only for visible
            // ones. The caption starts at y 56, 4 px above the knob's lower edge at 60.
            if (knob)
            {
                EXPECT_EQ(b->getGainKnob().getBounds(), R(43, 0, 60, 60));
                EXPECT_EQ(b->getGainCaption().getBounds(), R(50, 56, 46, 10));
            }
            if (c.phantom)
                EXPECT_EQ(b->getPhantomButton().getBounds(), c.phantomBounds);
            if (c.instrument)
                EXPECT_EQ(b->getInstrumentButton().getBounds(), c.instrumentBounds);
        }
    }
}

// A click writes the opposite of the state shown, while the button keeps its old state until the
// device's answer arrives with a poll.
TEST_F(InputControlTest, ButtonsAskForTheOppositeAndLightOnlyWithTheDevicesAnswer)
{
    // With all three bits set both buttons are visible, so the window can hit them at their
    // centres.
    report(InputControlModel::CAPABILITIES, 2, 0b111);
    InputControlComponent block(&channel(2));
    show(block);

    auto& phantom = block.getPhantomButton();
    window.click(window.centreOf(phantom));
    EXPECT_EQ(valuesWritten(console.trace(), unit, InputControlModel::PHANTOM_POWER, 2), std::vector<int>{1});
    EXPECT_FALSE(phantom.getToggleState());
    console.poll();
    EXPECT_TRUE(phantom.getToggleState());

    // valuesWritten lists everything since the last clear; without this one the second click would
    // read {1, 0}.
    console.clearTrace();
    window.click(window.centreOf(phantom));
    EXPECT_EQ(valuesWritten(console.trace(), unit, InputControlModel::PHANTOM_POWER, 2), std::vector<int>{0});
    EXPECT_TRUE(phantom.getToggleState());
    console.poll();
    EXPECT_FALSE(phantom.getToggleState());

    // INST is bit 1 of the input's bit-state word; the other bits are kept.
    report(InputControlModel::INPUT_BIT_STATE, 2, 0b01);
    // The word 0b01 is reported before the click because the click builds on it: 0b01 with bit 1
    // added gives 0b11, where a plain 0b10 would drop bit 0.
    console.clearTrace();
    auto& instrument = block.getInstrumentButton();
    window.click(window.centreOf(instrument));
    EXPECT_EQ(valuesWritten(console.trace(), unit, InputControlModel::INPUT_BIT_STATE, 2),
              std::vector<int>{0b11});
    EXPECT_FALSE(instrument.getToggleState());
    console.poll();
    EXPECT_TRUE(instrument.getToggleState());

    // Only this input's controls were written.
    for (int other : {0, 1, 3})
    {
        // The trace was last cleared before the instrument click, so these checks cover the
        // requests made from that click on.
        EXPECT_TRUE(valuesWritten(console.trace(), unit, InputControlModel::PHANTOM_POWER, other).empty());
        EXPECT_TRUE(valuesWritten(console.trace(), unit, InputControlModel::INPUT_BIT_STATE, other).empty());
    }
}

// The wire value is in steps of 1/256 dB, so 12 dB is written as 12 * 256 = 3072.
TEST_F(InputControlTest, TheKnobWritesWholeDecibelsQuietlyAndFollowsTheDevice)
{
    InputControlComponent block(&channel(0));
    show(block);
    auto& knob = block.getGainKnob();
    auto& announcer = *console.announcer;
    // The announcer begins halted. Ending that halt by hand makes the later isHalted check show
    // the effect of the knob and not the starting state.
    announcer.timerCallback(); // the halt it starts with is over
    ASSERT_FALSE(announcer.isHalted());

    // The synchronous notification puts the write into the trace before setValue returns, so no
    // message loop is needed.
    knob.setValue(12.0, juce::sendNotificationSync);
    EXPECT_EQ(valuesWritten(console.trace(), unit, InputControlModel::GAIN, 0), std::vector<int>{3072});
    // The echo of the user's own turn is not spoken.
    EXPECT_TRUE(announcer.isHalted());
    EXPECT_EQ(announcer.getTimerInterval(), AccessibilityModelAnnouncer::haltMs);

    knob.setValue(-8.0, juce::sendNotificationSync);
    knob.setValue(50.0, juce::sendNotificationSync);
    // -8 dB is -2048, or 0xFFFFF800 as a 32-bit word. The helper gathers the bytes into a uint32_t
    // and casts it to int, so the value comes out negative only if all four bytes were sent.
    EXPECT_EQ(valuesWritten(console.trace(), unit, InputControlModel::GAIN, 0),
              (std::vector<int>{3072, -8 * 256, 50 * 256}));

    // Half a decibel from the device rounds up on the knob, and nothing goes back.
    console.clearTrace();
    report(InputControlModel::GAIN, 0, 3200);
    // 3200 / 256 is 12.5, shown as 13.
    EXPECT_EQ(knob.getValue(), 13.0);
    report(InputControlModel::GAIN, 0, static_cast<uint32_t>(-5 * 256));
    EXPECT_EQ(knob.getValue(), -5.0);
    // anySet counts a SET to any unit or control, so it also catches a knob that would send its
    // rounded value back to the device.
    EXPECT_FALSE(ictest::anySet(console.trace()));
}

TEST_F(InputControlTest, AChannelTheUnitDoesNotServeGetsAnEmptyBlock)
{
    // Mixer input 4 is the first playback channel; the unit serves the four microphones.
    auto& playback = channel(4);
    // The playback channel does have a model; what rules it out is an index beyond the model's
    // input count. Both facts are asserted first, as an empty block would prove little without
    // them.
    ASSERT_NE(playback.getInputControlModel(), nullptr);
    ASSERT_GE(static_cast<int>(playback.getInputChannelIndex()),
              playback.getInputControlModel()->getInputCount());

    InputControlComponent block(&playback);
    show(block);
    // Input 3 is the last one served. Its full capabilities must not give controls to a block that
    // belongs to another channel.
    report(InputControlModel::CAPABILITIES, 3, 0b111);
    EXPECT_EQ(block.getInputControlModel(), nullptr);
    // An empty block keeps the usual 100 by 70 size.
    EXPECT_EQ(block.getBounds(), juce::Rectangle<int>(0, 0, 100, 70));
    EXPECT_EQ(block.getNumChildComponents(), 0);
}

// Linking two channels does not mirror their mic-pre controls: each half writes to its own input,
// the left to 0 and the right to 1.
TEST_F(InputControlTest, AStereoBlockHasOneHalfPerChannel)
{
    striptest::linkPair(channel(0), channel(1));
    StereoInputControlComponent pair(&channel(0), &channel(1));
    show(pair);
    EXPECT_EQ(pair.getBounds(), juce::Rectangle<int>(0, 0, 200, 70));
    EXPECT_EQ(pair.getLeft().getBounds(), juce::Rectangle<int>(0, 0, 100, 70));
    // Bounds are relative to the pair, so the right half begins where the left one's 100 px end.
    EXPECT_EQ(pair.getRight().getBounds(), juce::Rectangle<int>(100, 0, 100, 70));

    window.click(window.centreOf(pair.getRight().getPhantomButton()));
    pair.getLeft().getGainKnob().setValue(20.0, juce::sendNotificationSync);
    EXPECT_EQ(valuesWritten(console.trace(), unit, InputControlModel::PHANTOM_POWER, 1), std::vector<int>{1});
    EXPECT_TRUE(valuesWritten(console.trace(), unit, InputControlModel::PHANTOM_POWER, 0).empty());
    EXPECT_EQ(valuesWritten(console.trace(), unit, InputControlModel::GAIN, 0), std::vector<int>{20 * 256});
    EXPECT_TRUE(valuesWritten(console.trace(), unit, InputControlModel::GAIN, 1).empty());

    // Titles carry the side and follow a new name.
    channel(0).setName("Keys");
    // Both channels carry the same name, so the side word is what tells the titles apart.
    channel(1).setName("Keys");
    EXPECT_EQ(pair.getLeft().getGainKnob().getTitle(), "Keys left gain");
    EXPECT_EQ(pair.getLeft().getPhantomButton().getTitle(), "Keys left phantom power");
    EXPECT_EQ(pair.getRight().getGainKnob().getTitle(), "Keys right gain");
    EXPECT_EQ(pair.getRight().getInstrumentButton().getTitle(), "Keys right instrument select");
}

// Which strips the factories give a mic-pre block, and which kind.

enum class Device
{
    zel16,
    zel8,
    zel4,
    /** A ZEL 8 without its input-control unit. */
    zel8WithoutInputControl
};

// The expected outcome of a case; mono and stereo also choose the type the strip's custom
// component is cast to.
enum class Block
{
    none,
    mono,
    stereo
};

// The right channel comes before the left: {zel8, 5, 4, stereo} means left input 4 and right input
// 5.
struct FactoryBlockCase
{
    Device device;
    /** -1 for a mono strip; -2 for a talkback strip of the left channel. */
    int right;
    int left;
    Block block;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FactoryBlockCase.
void PrintTo(const FactoryBlockCase& c, std::ostream* os)
{
    *os << "device " << static_cast<int>(c.device) << " left " << c.left << " right " << c.right;
}

// ZEL 8 leaves the switch by break and shares the final return, which also gives the function a
// result for a value outside the enum.
UacLib::SimulatedDeviceDefinition definitionOf(Device device)
{
    using P = UacLib::SimulatedProduct;
    switch (device)
    {
    case Device::zel16:
        return UacLib::SimulatedProducts::getDefinition(P::zel16);
    case Device::zel4:
        return UacLib::SimulatedProducts::getDefinition(P::zel4);
    case Device::zel8:
        break;
    case Device::zel8WithoutInputControl:
    {
        // An own copy is edited, so the stock ZEL 8 definition stays whole for other cases.
        auto definition = UacLib::SimulatedProducts::getDefinition(P::zel8);
        auto& entities = definition.entities;
        // remove_if only moves the kept entities forward; erase then drops the leftover tail.
        entities.erase(std::remove_if(entities.begin(), entities.end(),
                                      [](const auto& entity) { return entity.name == "Input Control"; }),
                       entities.end());
        return definition;
    }
    }
    return UacLib::SimulatedProducts::getDefinition(P::zel8);
}

class FactoryBlockTest : public zeltest::AssertionFreeTest,
                         public testing::WithParamInterface<FactoryBlockCase>
{
};

TEST_P(FactoryBlockTest, TheProductDecidesWhichStripsGetTheBlock)
{
    const auto& c = GetParam();
    zeltest::ConsoleFixture console(definitionOf(c.device));
    auto& mixer = console.mixer();
    auto* left = mixer.getInputChannel(c.left);
    // Both negative markers give a null right channel, so linking is skipped for mono and talkback
    // strips.
    auto* right = c.right >= 0 ? mixer.getInputChannel(c.right) : nullptr;
    if (right != nullptr)
        striptest::linkPair(*left, *right);

    // A hidden strip goes through the same choice of block; only its layout and alpha differ.
    for (const bool visible : {false, true})
    {
        auto strip = c.right == -2
                         ? console.productFactory().buildModernTalkbackStrip(1, visible, left)
                         : console.productFactory().buildModernChannelStrip(1, visible, left, right);
        ASSERT_NE(strip, nullptr);
        auto* custom = strip->getCustomComponent();
        switch (c.block)
        {
        case Block::none:
            EXPECT_EQ(custom, nullptr);
            break;
        case Block::mono:
        {
            // The cast gives null for a component of another type, and the assertion stops the
            // case before the pointer is used.
            auto* block = dynamic_cast<InputControlComponent*>(custom);
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(block->getChannel(), c.left);
            break;
        }
        case Block::stereo:
        {
            auto* block = dynamic_cast<StereoInputControlComponent*>(custom);
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(block->getRight().getChannel(), c.right);
            break;
        }
        }
        if (custom == nullptr)
            continue;
        // The block takes the strip's bottom when shown and no room at all when hidden.
        EXPECT_TRUE(strip->isParentOf(custom));
        // A hidden block remains a child at the strip's full width and is made invisible by zero
        // alpha.
        EXPECT_EQ(custom->getAlpha(), visible ? 1.0f : 0.0f);
        EXPECT_EQ(custom->getWidth(), strip->getWidth());
        if (visible)
            EXPECT_EQ(custom->getBottom(), strip->getHeight() - ModernChannelStripComponent::bottomMargin);
    }
}

// Input 4 of the ZEL 8 shows the difference between strip kinds: the linked channel strip on 4 and
// 5 gets a stereo block, while the talkback strip on 4 gets none.
INSTANTIATE_TEST_SUITE_P(
    Products, FactoryBlockTest,
    testing::Values(
        // Strips: every channel of a device with the unit, the served ones and the others alike.
        FactoryBlockCase{Device::zel16, -1, 0, Block::mono},
        FactoryBlockCase{Device::zel16, 1, 0, Block::stereo},
        FactoryBlockCase{Device::zel16, -1, 12, Block::mono},
        FactoryBlockCase{Device::zel8, -1, 3, Block::mono},
        FactoryBlockCase{Device::zel8, 5, 4, Block::stereo},
        FactoryBlockCase{Device::zel4, -1, 0, Block::none}, FactoryBlockCase{Device::zel4, 1, 0, Block::none},
        FactoryBlockCase{Device::zel8WithoutInputControl, -1, 0, Block::none},
        FactoryBlockCase{Device::zel8WithoutInputControl, 1, 0, Block::none},
        // Talkback strips: the ZEL 16 whenever the unit is there, the ZEL 8 only for served inputs.
        FactoryBlockCase{Device::zel16, -2, 0, Block::mono},
        FactoryBlockCase{Device::zel16, -2, 12, Block::mono},
        FactoryBlockCase{Device::zel8, -2, 2, Block::mono},
        FactoryBlockCase{Device::zel8, -2, 4, Block::none},
        FactoryBlockCase{Device::zel8WithoutInputControl, -2, 0, Block::none},
        FactoryBlockCase{Device::zel4, -2, 0, Block::none}));

} // namespace

namespace
{

class InputControlSnapshotTest : public zeltest::AssertionFreeTest
{
};

TEST_F(InputControlSnapshotTest, AZel16StripShowsItsMicPreAtTheBottom)
{
    zeltest::ConsoleFixture console(UacLib::SimulatedProduct::zel16);
    auto* mic = console.mixer().getInputChannel(0);
    // Both values are on the device before the strip exists, so the new block has to start from
    // what the model already holds.
    console.engine().changeOnHardware(unit, InputControlModel::PHANTOM_POWER, 0, le32(1));
    console.engine().changeOnHardware(unit, InputControlModel::GAIN, 0, le32(30 * 256));
    console.poll();

    auto strip = console.productFactory().buildModernChannelStrip(0, true, mic, nullptr);
    ASSERT_NE(strip, nullptr);
    auto* block = dynamic_cast<InputControlComponent*>(strip->getCustomComponent());
    ASSERT_NE(block, nullptr);
    // The block ends at y 562 + 70 = 632, leaving the strip's bottom margin below it.
    EXPECT_EQ(block->getBounds(), juce::Rectangle<int>(0, 562, 100, 70));
    EXPECT_EQ(block->getGainKnob().getValue(), 30.0);
    EXPECT_TRUE(block->getPhantomButton().getToggleState());

    const auto image = zeltest::writeSnapshot(*strip, "zel16-strip-mic-pre");
    // Sampled near the block's lower right corner, at x 98 and y 68 inside it, clear of the
    // controls, to stand for unpainted background.
    const auto background = juce::Colour(zeltest::pixelArgb(image, 98, 630));
    for (auto* control :
         std::initializer_list<juce::Component*>{&block->getPhantomButton(), &block->getInstrumentButton(),
                                                 &block->getGainKnob(), &block->getGainCaption()})
    {
        SCOPED_TRACE(control->getName().toStdString());
        // The image is of the whole strip, so each control's bounds are converted from block to
        // strip coordinates first.
        EXPECT_TRUE(lnftest::hasInk(image, strip->getLocalArea(block, control->getBounds()), background));
    }
}

} // namespace
