/*
 * Builds a QuorvelInterface over simulated ZEL 16, ZEL 4 and ZEL 8 devices and checks which models
 * it creates, how it polls, what its commands do and how it is torn down. A test acts on the root
 * or changes values in the device's engine, then reads the models or the trace of USB requests.
 * The trace accumulates, so it is cleared before an action whose requests are to be counted. The
 * polling tests call tick() themselves and so do not depend on real time; the destruction test
 * starts the real timer.
 */
#include <gtest/gtest.h>

#include "InterfaceTestSupport.h"
#include "model/BlendMixerModel.h"
#include "model/InputControlModel.h"
#include "model/OutputControlModel.h"
#include "model/RoutingModel.h"
#include "model/SystemModel.h"
#include "support/LogCapture.h"
#include "support/MessageLoop.h"
#include "usb_device/UacStateSynchroniser.h"

#include "model/MixerModel.h"
#include "model/MonitorControllerModel.h"

using namespace roottest;
using Definition = UacLib::SimulatedDeviceDefinition;

namespace
{

struct Built
{
    bool synchroniser, input, output, blend, system;

    bool operator==(const Built& o) const
    {
        return synchroniser == o.synchroniser && input == o.input && output == o.output && blend == o.blend &&
               system == o.system;
    }
};

void PrintTo(const Built& b, std::ostream* os)
{
    *os << "{sync " << b.synchroniser << ", input " << b.input << ", output " << b.output << ", blend "
        << b.blend << ", system " << b.system << "}";
}

Built builtBy(const QuorvelInterface& root)
{
    // The order must follow the fields of Built: they are all bool, so a swapped pair would
    // compile and compare the wrong parts.
    return {root.getStateSynchroniser() != nullptr, root.getInputControlModel() != nullptr,
            root.getOutputControlModel() != nullptr, root.getBlendMixerModel() != nullptr,
            root.getSystem() != nullptr};
}

// Uses a new info object per call, because getCommandInfo writes into the one it is given and the
// flags of a new one start at 0. A command whose flags the root leaves alone therefore reads as
// unticked and active.
juce::ApplicationCommandInfo infoFor(QuorvelInterface& root, int commandID)
{
    juce::ApplicationCommandInfo info(commandID);
    root.getCommandInfo(commandID, info);
    return info;
}

bool ticked(QuorvelInterface& root, int commandID)
{
    return (infoFor(root, commandID).flags & juce::ApplicationCommandInfo::isTicked) != 0;
}

bool active(QuorvelInterface& root, int commandID)
{
    return (infoFor(root, commandID).flags & juce::ApplicationCommandInfo::isDisabled) == 0;
}

// Calls the root's own perform directly, past the command manager and JUCE's invoke, so the result
// tells whether the root handles the id whatever its disabled flag says.
bool perform(QuorvelInterface& root, int commandID)
{
    return root.perform(juce::ApplicationCommandTarget::InvocationInfo(commandID));
}

} // namespace

TEST(QuorvelInterface, BuildsAModelOnlyForTheUnitsItsAdapterCanServe)
{
    struct Variant
    {
        const char* what;
        Definition (*make)(Definition);
    };
    const Variant standard{"as shipped", [](Definition d)
                           {
                               return d;
                           }};
    const Variant noExtensionUnits{"no extension unit (58, 59, 56 are feature units)",
                                   variant::withoutExtensionUnits};
    const Variant noStateUnit{"no state-word unit", variant::withoutStateUnit};
    const Variant oneClock{"one clock source and no unit 51", variant::withOneClockAndNoRouter};
    const Variant foreignCodes{"58, 59, 56 with another extension code", variant::withForeignExtensionCodes};

    struct Case
    {
        SimulatedProduct product;
        const Variant& variant;
        Built expected;
    };
    // Compare the rows with the standard ones, where the ZEL 16 has neither output nor blend model
    // and the ZEL 8 no blend model. Without the state unit just the synchroniser is lost; with one
    // clock and no router, just the system model. Foreign codes cost the input, output and blend
    // models, which sit on units 58, 59 and 56. With no extension unit at all, the five parts are
    // missing.
    const std::vector<Case> cases = {
        {SimulatedProduct::zel16, standard, {true, true, false, false, true}},
        {SimulatedProduct::zel4, standard, {true, true, true, true, true}},
        {SimulatedProduct::zel8, standard, {true, true, true, false, true}},
        {SimulatedProduct::zel16, noExtensionUnits, {false, false, false, false, false}},
        {SimulatedProduct::zel4, noExtensionUnits, {false, false, false, false, false}},
        {SimulatedProduct::zel8, noExtensionUnits, {false, false, false, false, false}},
        {SimulatedProduct::zel16, noStateUnit, {false, true, false, false, true}},
        {SimulatedProduct::zel4, noStateUnit, {false, true, true, true, true}},
        {SimulatedProduct::zel8, noStateUnit, {false, true, true, false, true}},
        {SimulatedProduct::zel16, oneClock, {true, true, false, false, false}},
        {SimulatedProduct::zel4, oneClock, {true, true, true, true, false}},
        {SimulatedProduct::zel8, oneClock, {true, true, true, false, false}},
        {SimulatedProduct::zel16, foreignCodes, {true, false, false, false, true}},
        {SimulatedProduct::zel4, foreignCodes, {true, false, false, false, true}},
        {SimulatedProduct::zel8, foreignCodes, {true, false, false, false, true}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(nameOf(c.product) + ", " + c.variant.what);
        InterfaceFixture fixture(c.variant.make(UacLib::SimulatedProducts::getDefinition(c.product)),
                                 productFor(c.product));
        auto& root = *fixture.root;

        EXPECT_EQ(builtBy(root), c.expected);
        EXPECT_NE(root.getMixer(), nullptr) << "every variant keeps its mixer unit";
        EXPECT_FALSE(root.getPollingTimer().isRunning()) << "the owner starts polling";
        ASSERT_NE(root.getNetworkController(), nullptr);
        EXPECT_TRUE(root.getNetworkController()->isRunning());
        EXPECT_EQ(root.getNetworkController()->getLocalNodeState().name, productFor(c.product).getName());

        // Unit 58 can still be there as a feature unit or with another extension code, so a
        // missing model also has to mean that nothing was sent to that id.
        if (!c.expected.input)
            EXPECT_TRUE(fixture.device.requestsTo(58).empty()) << "unit 58 is not the input-control unit";
        if (!c.expected.output)
            EXPECT_TRUE(fixture.device.requestsTo(59).empty());
        if (!c.expected.system)
        {
            EXPECT_EQ(root.getLoopbackRoutingSource(), (VyxTypes::RoutingSource{-1, -1}));
            EXPECT_EQ(root.getLoopbackRoutingModel(), nullptr);
        }

        // A few ticks of a running device must find everything that was built wired up safely.
        for (int tick = 0; tick < 12; ++tick)
            root.getPollingTimer().tick();
    }
}

TEST(QuorvelInterface, WithoutAStateWordTheEchoModelsArePolled)
{
    for (auto product : allProducts())
    {
        SCOPED_TRACE(nameOf(product));
        InterfaceFixture fixture(variant::withoutStateUnit(UacLib::SimulatedProducts::getDefinition(product)),
                                 productFor(product));
        auto& root = *fixture.root;
        auto& engine = fixture.device.engine();
        ASSERT_NE(root.getInputControlModel(), nullptr);

        // Changes on the hardware with no state word to announce them.
        engine.setValue(58, InputControlModel::GAIN, 1, le32(3200));
        if (root.getOutputControlModel() != nullptr)
            engine.setValue(59, OutputControlModel::MUTE, 1, le32(1));
        if (root.getBlendMixerModel() != nullptr)
            engine.setValue(56, BlendMixerModel::MONITOR_PAN, 0, le32(77));

        // Two ticks include an odd one whichever parity the count starts from, so the listeners
        // have run before the checks.
        root.getPollingTimer().tick(); // listeners run on odd ticks
        root.getPollingTimer().tick();

        EXPECT_EQ(root.getInputControlModel()->getParameter(InputControlModel::GAIN, 1), 3200);
        if (auto* output = root.getOutputControlModel())
            EXPECT_EQ(output->getParameter(OutputControlModel::MUTE, 1), 1);
        if (auto* blend = root.getBlendMixerModel())
            EXPECT_EQ(blend->getMonitorPan(), 77);

        // The clock units and the monitor controller are polled too.
        auto* monitor = root.getMixer()->getMonitorController();
        auto* optical2 = fixture.device.audio->getClockSourceWithId(SystemModel::OPTICAL_2);
        if (monitor != nullptr)
            engine.setValue(54, 0, 0, {1});
        if (optical2 != nullptr)
        {
            // Checked before the change, so that LOCKED afterwards must come from the polls.
            // Control 1 of a clock source holds its rate as four bytes and control 2 its valid
            // flag, as in USB Audio Class 2; the port is given the system's own rate.
            EXPECT_EQ(root.getSystem()->getClockStatus(SystemModel::OPTICAL_INPUT_PORT, 1),
                      SystemModel::NO_SIGNAL);
            engine.setValue(SystemModel::OPTICAL_2, 1, 0, le32(uint32_t(root.getSystem()->getSampleRate())));
            engine.setValue(SystemModel::OPTICAL_2, 2, 0, {1});
        }
        root.getPollingTimer().tick();
        root.getPollingTimer().tick();
        if (monitor != nullptr)
            EXPECT_TRUE(monitor->getMono());
        if (optical2 != nullptr)
            EXPECT_EQ(root.getSystem()->getClockStatus(SystemModel::OPTICAL_INPUT_PORT, 1),
                      SystemModel::LOCKED);
    }
}

// A device that stays on the bus but stops answering must not hold the message
// thread: while its state word goes unanswered, the models' polls and meter reads
// (each with the request layer's long time-out) are not sent at all.
TEST(QuorvelInterface, ASilentDeviceHoldsThePollsUntilItAnswersAgain)
{
    for (auto product : allProducts())
    {
        SCOPED_TRACE(nameOf(product));
        InterfaceFixture fixture(product);
        auto& timer = fixture.root->getPollingTimer();
        auto& usb = *fixture.device.usb;
        // Becomes 0 without a synchroniser, and the next line then stops the test, since the
        // checks below mean nothing without a state word.
        const auto stateUnit = fixture.root->getStateSynchroniser() != nullptr ? uint8_t(62) : uint8_t(0);
        ASSERT_EQ(stateUnit, 62);

        // The high byte of wIndex carries the unit id, 0x3E for unit 62, so shifting by 8 leaves
        // the id to compare. What is counted are the model polls and meter reads.
        const auto requestsOtherThanTheStateWord = [&]
        {
            int n = 0;
            for (const auto& r : usb.getTrace())
                n += (r.wIndex >> 8) != stateUnit ? 1 : 0;
            return n;
        };

        // Healthy: 100 ticks carry the meter reads (every 50 ms) beside the state word.
        for (int i = 0; i < 100; ++i)
            timer.tick();
        // Shows that polls do reach the trace; without this the upper bound below would also hold
        // for a root that never polls.
        EXPECT_GT(requestsOtherThanTheStateWord(), 0);

        usb.clearTrace();
        // Large enough to outlast the 1000 ticks that follow, so the device stays silent for the
        // whole loop; the call with 0 further down ends the silence.
        usb.timeOutNextRequests(1000000);
        for (int i = 0; i < 1000; ++i)
            timer.tick();
        // Only the odd ticks before the third failed read may still poll.
        EXPECT_LE(requestsOtherThanTheStateWord(), 4);

        // Answering again: the polls come back once the state word is read.
        usb.timeOutNextRequests(0);
        // Gives the state word time to be read and the polls time to resume. The trace is cleared
        // after these ticks, so the last check counts requests from steady running and not from
        // the recovery.
        for (int i = 0; i < 400; ++i)
            timer.tick();
        usb.clearTrace();
        for (int i = 0; i < 100; ++i)
            timer.tick();
        EXPECT_GT(requestsOtherThanTheStateWord(), 0);
    }
}

TEST(QuorvelInterface, ListsItsCommandsThenTheProducts)
{
    for (auto product : allProducts())
    {
        SCOPED_TRACE(nameOf(product));
        InterfaceFixture fixture(product);

        juce::Array<juce::CommandID> commands;
        fixture.root->getAllCommands(commands);

        // The product's getAllCommands appends to the array it is given, so its ids have to follow
        // the four sample-rate ids. The ZEL 4 adds none, hence its size of 4.
        juce::Array<int> expected{0x20030, 0x20031, 0x20032, 0x20033};
        productFor(product).getAllCommands(expected);
        EXPECT_EQ(commands, expected);
        if (product == SimulatedProduct::zel4)
            EXPECT_EQ(commands.size(), 4);

        // Registered with the command manager, named as the table says.
        const auto* rate = fixture.commands.getCommandForID(0x20031);
        ASSERT_NE(rate, nullptr);
        EXPECT_EQ(rate->shortName, "48KHz");
        EXPECT_EQ(rate->description, "48KHz sample rate");
        EXPECT_EQ(rate->categoryName, "Driver");
        // The root's perform still accepts this id, as the command tests below show, so being
        // handled does not mean being registered.
        EXPECT_EQ(fixture.commands.getCommandForID(0x20037), nullptr) << "registered by nobody";
    }
}

TEST(QuorvelInterface, ACommandAnotherProductNamedDifferentlyIsRegisteredAnewWithoutAnAssertion)
{
    // One manager across devices, as in the application: the ZEL 16 and the ZEL 8 name the same
    // loop-back ids differently.
    zeltest::ScopedSimulatedHostClock clock;
    // Declared outside the loop so that it outlives the roots, which are given its address, and
    // carries the registrations from one product to the next.
    juce::ApplicationCommandManager commands;
    // In debug builds JUCE asserts, and logs it, when an id is registered again with a different
    // name. The capture starts before the first root, so registrations made in a constructor are
    // included.
    zeltest::LogCapture log;
    for (auto product : {SimulatedProduct::zel16, SimulatedProduct::zel8, SimulatedProduct::zel16})
    {
        SCOPED_TRACE(nameOf(product));
        // Must come before root, which is handed its audio device: locals are destroyed in reverse
        // order, so root goes first.
        SimulatedInterface device(product);
        QuorvelInterface root(
            device.audio.get(), productFor(product), [](bool) {}, &commands);

        juce::Array<juce::CommandID> ids;
        root.getAllCommands(ids);
        for (const auto id : ids)
        {
            const auto* registered = commands.getCommandForID(id);
            ASSERT_NE(registered, nullptr) << id;
            EXPECT_EQ(registered->shortName, infoFor(root, id).shortName) << id;
        }
    }
    // The last ZEL 16 puts its own name back on 0x2003C, whereas it does not take over 0x2004A,
    // which keeps the name the ZEL 8 gave it.
    ASSERT_NE(commands.getCommandForID(0x2003C), nullptr);
    EXPECT_EQ(commands.getCommandForID(0x2003C)->shortName, "DAW 1+2");
    ASSERT_NE(commands.getCommandForID(0x2004A), nullptr) << "kept after the ZEL 8 went";
    EXPECT_EQ(commands.getCommandForID(0x2004A)->shortName, "Enable Artist Mix");
    EXPECT_EQ(log.countStartingWith("JUCE Assertion failure"), 0) << log.getLines().joinIntoString("\n");
}

TEST(QuorvelInterface, CommandTableOnTheZel16)
{
    InterfaceFixture fixture(SimulatedProduct::zel16);
    auto& root = *fixture.root;
    fixture.drainStateWords();

    struct Case
    {
        int id;
        bool handled;
    };
    for (const auto& c : std::vector<Case>{{0x20035, false},
                                           {0x20036, false},
                                           {0x20038, false},
                                           {0x20047, false},
                                           {0x20048, false},
                                           {0x20049, false},
                                           {0x2004B, false},
                                           {0x20037, true},
                                           {0x2004A, true}})
    {
        // The trace prints the id in decimal, so a failure for 0x20035 reads 131125.
        SCOPED_TRACE(c.id);
        EXPECT_EQ(perform(root, c.id), c.handled);
    }

    // Sample rate: ticked by the host's rate, set through the host clock.
    EXPECT_TRUE(ticked(root, 0x20031));
    EXPECT_FALSE(ticked(root, 0x20033));
    EXPECT_TRUE(perform(root, 0x20033));
    EXPECT_EQ(root.getCurrentSampleRate(), 96000);
    EXPECT_EQ(root.getLastSetSampleRate(), 96000);
    EXPECT_TRUE(ticked(root, 0x20033));
    EXPECT_FALSE(ticked(root, 0x20031));

    // Clock source: the preferred source is what is ticked.
    EXPECT_TRUE(ticked(root, 0x20039));
    EXPECT_TRUE(perform(root, 0x2003B));
    EXPECT_EQ(root.getSystem()->getPreferredClockSource(), SystemModel::OPTICAL_2);
    EXPECT_FALSE(ticked(root, 0x20039));
    EXPECT_TRUE(ticked(root, 0x2003B));
    EXPECT_TRUE(root.getClockSourceShouldBeTicked(45));

    // Loop-back: the input router's pair 11 starts on {0, 46}; DAW 3+4 goes out as bytes 2 and 3.
    EXPECT_TRUE(ticked(root, 0x20041));
    fixture.device.usb->clearTrace();
    EXPECT_TRUE(perform(root, 0x2003D));
    EXPECT_EQ(root.getLoopbackRoutingSource(), (VyxTypes::RoutingSource{0, 2}));
    // One set request for each side, left first. The high byte of wValue, 6, is the control and
    // the low byte the destination: 0x16 is 22 and 0x17 is 23, the two halves of pair 11. The data
    // byte is the router number, so {0, 2} goes out as 2 on the even side and 3 on the odd one.
    const auto sets = fixture.device.setsTo(52);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].wValue, 0x0616);
    EXPECT_EQ(sets[0].data, Bytes{2});
    EXPECT_EQ(sets[1].wValue, 0x0617);
    EXPECT_EQ(sets[1].data, Bytes{3});
    EXPECT_TRUE(ticked(root, 0x2003D));
    EXPECT_FALSE(ticked(root, 0x20041));
    EXPECT_TRUE(perform(root, 0x20044));
    EXPECT_EQ(root.getLoopbackRoutingSource(), (VyxTypes::RoutingSource{3, 1}));

    EXPECT_TRUE(active(root, 0x20042));

    // Stand-alone state: four zero bytes on selector 24 of the monitor controller.
    fixture.device.usb->clearTrace();
    EXPECT_TRUE(perform(root, 0x20034));
    // In 0x1800 the high byte 0x18 is the selector, 24, and the low byte is 0. The size is
    // asserted first because the checks index the list.
    const auto stored = fixture.device.setsTo(54);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].wValue, 0x1800);
    EXPECT_EQ(stored[0].data, (Bytes{0, 0, 0, 0}));

    // A source of type -1 changes nothing.
    fixture.device.usb->clearTrace();
    // {-1, 0} is also the source of the INVALID entry that a failed routing look-up returns, so
    // passing such an entry on must neither write to the router nor replace the stored {3, 1}.
    root.setLoopbackRoutingSource({-1, 0});
    EXPECT_TRUE(fixture.device.setsTo(52).empty());
    EXPECT_EQ(root.getLoopbackRoutingSource(), (VyxTypes::RoutingSource{3, 1}));
}

TEST(QuorvelInterface, CommandsWithoutTheirModelAreHandledAndDoNothing)
{
    for (auto product : allProducts())
    {
        SCOPED_TRACE(nameOf(product));
        InterfaceFixture fixture(
            variant::withOneClockAndNoRouter(UacLib::SimulatedProducts::getDefinition(product)),
            productFor(product));
        auto& root = *fixture.root;
        ASSERT_EQ(root.getSystem(), nullptr);

        fixture.device.usb->clearTrace();
        // These clock-source and loop-back commands work through the system model. With the model
        // null, perform still returns true, but the device has to be left alone and no command may
        // show a tick.
        for (int id : {0x20039, 0x2003A, 0x2003B, 0x2003C, 0x20041, 0x20042, 0x20046})
        {
            SCOPED_TRACE(id);
            EXPECT_TRUE(perform(root, id));
            EXPECT_FALSE(ticked(root, id));
        }
        EXPECT_TRUE(fixture.device.usb->getTrace().empty()) << "nothing reached the device";
        EXPECT_FALSE(root.getClockSourceShouldBeTicked(41));
        // Setting the sample rate does not need the system model, so this command keeps working.
        // It comes after the trace check, so whatever it sends is not counted there.
        EXPECT_TRUE(perform(root, 0x20030));
        EXPECT_EQ(root.getLastSetSampleRate(), 44100);
    }
}

TEST(QuorvelInterface, DestructionStopsEverythingFirst)
{
    for (auto product : allProducts())
    {
        SCOPED_TRACE(nameOf(product));
        InterfaceFixture fixture(product);
        // Destruction has to meet a timer that is really running on the message loop, so the test
        // waits until at least five ticks have passed before it goes on.
        fixture.root->getPollingTimer().start();
        ASSERT_TRUE(
            zeltest::runMessageLoopUntil([&] { return fixture.root->getPollingTimer().getTickCount() > 4; }));

        // Hardware changes still waiting to be reported when the object goes.
        fixture.device.engine().changeOnHardware(58, InputControlModel::GAIN, 0, le32(512));
        fixture.device.engine().queueStateWord(1, 0, 41);

        fixture.root.reset();
        // Counted after the reset, so requests made during destruction itself are allowed. The 40
        // ms of message loop then give a leftover timer or callback the chance to send another.
        const auto requests = fixture.device.usb->getTrace().size();
        zeltest::runMessageLoopFor(40);
        EXPECT_EQ(fixture.device.usb->getTrace().size(), requests) << "no request after destruction";

        // The device's clock units outlive the models: none may still call one of them.
        auto& audio = *fixture.device.audio;
        for (int i = 0; i < audio.getNumClockSources(); ++i)
        {
            auto* source = audio.getClockSourceAtIndex(unsigned(i));
            // Rate and valid flag are both written so that the callback has new values to read; a
            // model still registered as a listener would then be called through a dangling
            // pointer.
            fixture.device.engine().setValue(source->getId(), 1, 0, le32(96000));
            fixture.device.engine().setValue(source->getId(), 2, 0, {1});
            source->pollingTimerCallback();
        }
        for (int i = 0; i < audio.getNumClockSelectors(); ++i)
        {
            auto* selector = audio.getClockSelectorAtIndex(unsigned(i));
            fixture.device.engine().setValue(selector->getId(), 1, 0, {2});
            selector->pollingTimerCallback();
        }
    }
}

TEST(QuorvelInterface, ArtistMixCommandOnTheZel8)
{
    InterfaceFixture fixture(SimulatedProduct::zel8);
    auto& root = *fixture.root;
    ASSERT_NE(root.getMixer(), nullptr);

    EXPECT_FALSE(ticked(root, 0x2004A));
    EXPECT_TRUE(active(root, 0x20042));
    EXPECT_FALSE(active(root, 0x20043)) << "the artist mix is off";

    // Turning the artist mix on is what enables 0x20043, which was inactive a moment ago; the
    // order of the checks depends on that.
    EXPECT_TRUE(perform(root, 0x2004A));
    EXPECT_TRUE(root.getMixer()->isArtistMixEnabled());
    EXPECT_TRUE(ticked(root, 0x2004A));
    EXPECT_TRUE(active(root, 0x20043));

    // The loop-back pair of the ZEL 8 is the output router's pair 2.
    fixture.device.usb->clearTrace();
    EXPECT_TRUE(perform(root, 0x20043));
    EXPECT_TRUE(ticked(root, 0x20043));
    const auto sets = fixture.device.setsTo(51);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].wValue & 0xFF, 4);
    EXPECT_EQ(sets[1].wValue & 0xFF, 5);
}

TEST(QuorvelInterface, DeviceCommandsOnEveryProduct)
{
    struct Case
    {
        SimulatedProduct product;
        uint8_t loopbackUnit;
        int loopbackLeft;
        // Router numbers of the main mix on the loop-back pair. They agree with what the routing
        // tests expect for {1, 0}: 48 and 49 on the ZEL 16 input router, 8 and 9 on the ZEL 4, 12
        // and 13 on the ZEL 8.
        Bytes mainMixBytes;
    };
    const std::vector<Case> cases = {
        {SimulatedProduct::zel16, 52, 22, {48, 49}},
        {SimulatedProduct::zel4, 51, 2, {8, 9}},
        {SimulatedProduct::zel8, 51, 4, {12, 13}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(nameOf(c.product));
        InterfaceFixture fixture(c.product);
        auto& root = *fixture.root;
        fixture.drainStateWords();

        EXPECT_TRUE(perform(root, 0x20032));
        EXPECT_EQ(root.getCurrentSampleRate(), 88200);
        EXPECT_EQ(root.getLastSetSampleRate(), 88200);
        EXPECT_TRUE(ticked(root, 0x20032));
        EXPECT_FALSE(ticked(root, 0x20030));

        // Preferring a clock without a signal changes the preference, never the device's clock.
        fixture.device.usb->clearTrace();
        EXPECT_TRUE(perform(root, 0x2003B));
        fixture.drainStateWords();
        EXPECT_TRUE(ticked(root, 0x2003B));
        EXPECT_FALSE(ticked(root, 0x20039));
        EXPECT_TRUE(fixture.device.setsTo(40).empty());
        EXPECT_EQ(root.getSystem()->getCurrentClockSource(), SystemModel::INTERNAL);

        // The main mix to the loop-back pair: both of its destinations on its router.
        fixture.device.usb->clearTrace();
        EXPECT_TRUE(perform(root, 0x20042));
        EXPECT_EQ(root.getLoopbackRoutingSource(), (VyxTypes::RoutingSource{1, 0}));
        EXPECT_TRUE(ticked(root, 0x20042));
        const auto sets = fixture.device.setsTo(c.loopbackUnit);
        // Both sides must be written for the pair to be complete. On the ZEL 4, for example,
        // wValue is 0x0602 and then 0x0603, control 6 with destinations 2 and 3.
        ASSERT_EQ(sets.size(), 2u);
        EXPECT_EQ(sets[0].wValue, 0x0600 | c.loopbackLeft);
        EXPECT_EQ(sets[1].wValue, 0x0600 | (c.loopbackLeft + 1));
        EXPECT_EQ((Bytes{sets[0].data.at(0), sets[1].data.at(0)}), c.mainMixBytes);

        // No product has the hardware monitor mode: the software mixer mode stays in force.
        fixture.device.usb->clearTrace();
        EXPECT_TRUE(ticked(root, 0x20037));
        EXPECT_TRUE(perform(root, 0x20037));
        EXPECT_TRUE(ticked(root, 0x20037));
        EXPECT_TRUE(fixture.device.usb->getTrace().empty());

        // The stand-alone state goes only to the monitor-controller unit, where there is one.
        const bool hasMonitor = root.getMixer()->getMonitorController() != nullptr;
        EXPECT_TRUE(perform(root, 0x20034));
        EXPECT_EQ(fixture.device.setsTo(54).size(), hasMonitor ? 1u : 0u);
        // Counting the whole trace as well shows that nothing went to another unit. This relies on
        // 0x20037 having sent nothing since the trace was last cleared.
        EXPECT_EQ(fixture.device.usb->getTrace().size(), hasMonitor ? 1u : 0u);
    }
}
