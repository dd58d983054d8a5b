/*
 * Runs the whole stack, from model and network controller down to USB requests, against simulated
 * products, with no hardware attached. The fixture puts a product on a simulated bus, opens it and
 * builds the model on top; the tests then drive it from three sides: model setters, changes made
 * on the simulated hardware, and OSC messages from a loopback peer. Results are checked in the
 * model, in the device's stored values and in the trace of control requests. Model, poller and
 * network meet on the message loop, so a test has to let that loop run before it checks anything
 * that arrives asynchronously. Clearing the trace just before an action confines the later checks
 * to that action's requests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>

#include "E2eTestSupport.h"
#include "model/BlendMixerModel.h"
#include "model/InputChannelModel.h"
#include "model/InputControlModel.h"
#include "model/MixerModel.h"
#include "model/MixerNode.h"
#include "model/MixerOutputChannelModel.h"
#include "model/QuorvelInterface.h"
#include "model/RoutingModel.h"
#include "model/SaveRestore.h"
#include "model/SystemModel.h"
#include "network/NetworkController.h"
#include "products/Defaults.h"
#include "products/ProductDictionary.h"
#include "products/SettingsSerialiser.h"
#include "products/factories/ProductFactory.h"
#include "support/LinkedPair.h"
#include "support/MessageLoop.h"
#include "support/SimulatedInterface.h"
#include "support/SimulatedQuorvelInterface.h"
#include "support/TemporaryConfigHome.h"
#include "usb_device/UsbAudioDevice.h"
#include "usb_device/UsbDevices.h"
#include "usb_device/platform/SimulatedUsbBus.h"

using zeltest::le32;

namespace
{

// Unit ids as they appear in the first part of a ControlKey and in calls on the simulated engine.
constexpr int mixerUnitId = 20;
constexpr int mixFeatureUnitId = 21;
constexpr int volumeSelector = 2;
constexpr int inputControlUnitId = 58;
constexpr int nameSelector = InputControlModel::INPUT_NAME;

// What differs between the products as far as these tests care. The flags switch on the steps and
// expectations for features that a product has or keeps in its settings.
struct ProductCase
{
    UacLib::SimulatedProduct product;
    /** A mono input on the main mix whose crosspoints no other input shares. */
    unsigned int faderChannel;
    /** A mix output whose volume the device settings keep; -1 when they keep none. */
    int changedOutput;
    // Whether the saved mixer section holds the channel's mode and cut; without it only the
    // preamplifier section is checked.
    bool keepsCut;
    bool keepsSystemSettings;
    bool keepsLoopbackSource;
    bool hasBlendMixer;
    bool hasArtistMix;
    VyxTypes::RoutingSource defaultLoopback;
};

// Test names may hold only letters, digits and underscores, so the dashes have to go from the
// product name.
std::string nameOf(const ::testing::TestParamInfo<ProductCase>& info)
{
    auto name = UacLib::SimulatedProducts::getName(info.param.product).removeCharacters("-");
    return name.toStdString();
}

// Filled by position, so a new field in ProductCase must be added to each row in the same place.
// The zel4 row, for example, reads: fader channel 1, no kept output (-1), none of the three kept
// settings, a blend mixer, no artist mix, loopback source {0, 2}.
const ProductCase products[] = {
    {UacLib::SimulatedProduct::zel16, 12, 2, true, true, true, false, false, {0, 0}},
    {UacLib::SimulatedProduct::zel16WithoutOpticalClocks, 12, 2, true, true, true, false, false, {0, 0}},
    {UacLib::SimulatedProduct::zel4, 1, -1, false, false, false, true, false, {0, 2}},
    {UacLib::SimulatedProduct::zel8, 2, 2, true, false, true, false, true, {0, 4}},
};

/** One simulated product on a simulated bus, connected the way the shell connects it. */
class EndToEnd : public ::testing::TestWithParam<ProductCase>
{
protected:
    // Builds the stack from the bottom up, because each layer is handed the one below it. A failed
    // assertion ends the set-up early and skips the test body, but TearDown still runs.
    void SetUp() override
    {
        // Both switches come before the model is built, so that its network and clock start out in
        // test mode.
        zeltest::keepNetworkOnLoopback();
        zeltest::useSimulatedHostClock();
        ASSERT_TRUE(settingsHome.folder.isDirectory());

        // Ownership of the bus moves to the device registry on the next lines; the raw pointer is
        // kept to attach the product.
        auto owned = std::make_unique<UacLib::SimulatedUsbBus>();
        bus = owned.get();
        devices = UacLib::UsbDevices::createForTesting(std::move(owned));
        simulated = bus->attach(GetParam().product);

        const auto found = devices->getDevices(simulated->getVid(), simulated->getPid());
        ASSERT_EQ(found.size(), 1);
        handle = found.getFirst();
        product = ProductDictionary::getInstance()->getProductDefinition(handle);
        ASSERT_NE(product, nullptr);
        ASSERT_EQ(handle->open(), 0);
        ASSERT_TRUE(UacLib::UsbAudioDevice::isUsbAudioDevice(handle));
        audio = std::make_unique<UacLib::UsbAudioDevice>(handle);
        quorvel = std::make_unique<QuorvelInterface>(audio.get(), *product, [](bool) {});
        ASSERT_NE(quorvel->getMixer(), nullptr);
        ASSERT_NE(quorvel->getInputControlModel(), nullptr);
    }

    // Takes the layers down from the top: the model uses the audio device, which uses the handle,
    // which comes from the registry. The handle may be null when SetUp stopped early, and the
    // model may already be gone when a test reset it itself.
    void TearDown() override
    {
        // The shell's order on unplugging, with the polling clock still running.
        quorvel.reset();
        audio.reset();
        if (handle != nullptr)
            handle->close();
        UacLib::UsbDevices::deleteInstance();
    }

    // Refers to the live engine. Assigning the result to a plain object takes a snapshot, as the
    // preset test does.
    UacLib::SimulatedControlEngine& engine() { return simulated->getControlEngine(); }

    void restoreFactoryDefaults()
    {
        auto factory = product->build(quorvel.get());
        auto defaults = factory->buildDefaults();
        ASSERT_NE(defaults, nullptr);
        defaults->restore();
    }

    /** Polls until the hardware has reported everything it queued, and a little longer. */
    void settle()
    {
        // An empty queue only shows that the words were fetched; the extra 30 ms give the message
        // loop time to deliver what follows from them.
        EXPECT_TRUE(zeltest::runMessageLoopUntil([this] { return engine().getNumQueuedStateWords() == 0; }));
        zeltest::runMessageLoopFor(30);
    }

    /** A controlling node on loopback, connected and known to the network controller. */
    std::unique_ptr<e2etest::LoopbackPeer> connectPeer(std::uint64_t nodeId)
    {
        auto& network = *quorvel->getNetworkController();
        EXPECT_TRUE(network.isRunning());
        auto peer = std::make_unique<e2etest::LoopbackPeer>(network.getTcpPort(), nodeId);
        EXPECT_TRUE(peer->isConnected());
        // An open socket is not enough: the controller must also have handled the announcement and
        // listed the node as connected, which needs the message loop to run.
        EXPECT_TRUE(zeltest::runMessageLoopUntil(
            [&]
            {
                auto* node = network.getNodeManager().getNode(nodeId);
                return node != nullptr && node->isConnected();
            }));
        return peer;
    }

    // The settings as one XML string, so that two complete states can be compared with a single
    // ==.
    juce::String serialise() const
    {
        juce::XmlElement device("device");
        product->buildSettingsSerialiser(quorvel.get())->serialiseDeviceSettings(device);
        return device.toString();
    }

    // As the first member it is destroyed last, so the temporary settings folder outlasts the
    // model and the device objects.
    zeltest::TemporaryConfigHome settingsHome;
    // The raw pointers from here to product are borrowed. Bus, registry and simulated device are
    // not to be used after TearDown has deleted the registry instance.
    UacLib::SimulatedUsbBus* bus = nullptr;
    UacLib::UsbDevices* devices = nullptr;
    UacLib::SimulatedUsbDeviceImpl* simulated = nullptr;
    UacLib::UsbDevice* handle = nullptr;
    const ProductDefinition* product = nullptr;
    std::unique_ptr<UacLib::UsbAudioDevice> audio;
    std::unique_ptr<QuorvelInterface> quorvel;
};

// Notes gain changes as (channel, raw value) in order of arrival, with 256 raw units to the dB.
// Other parameters are ignored, so their notifications cannot upset an exact comparison.
struct InputControlRecorder : InputControlModel::Listener
{
    void parameterChanged(InputControlModel*, InputControlModel::InputControlParameter parameter, int channel,
                          const juce::var& value) override
    {
        if (parameter == InputControlModel::GAIN)
            gains.push_back({channel, static_cast<int>(value)});
    }
    std::vector<std::pair<int, int>> gains;
};

} // namespace

// Compares the restore request by request, so a changed order or an extra write fails just as a
// wrong value does.
TEST_P(EndToEnd, FactoryDefaultsSendExactlyTheGoldenRequests)
{
    // Drops the requests made during SetUp, which do not belong in the golden file.
    simulated->clearTrace();
    restoreFactoryDefaults();

    const auto lines = e2etest::describe(simulated->getTrace());
    const auto fileName = "defaults-" + UacLib::SimulatedProducts::getName(GetParam().product) + ".txt";
    // The actual lines are passed in too, because golden writes them to the file in update mode.
    EXPECT_EQ(lines, e2etest::golden(fileName, lines));

    auto& mixer = *quorvel->getMixer();
    EXPECT_EQ(quorvel->getLoopbackRoutingSource(), GetParam().defaultLoopback);
    if (GetParam().keepsSystemSettings)
        EXPECT_EQ(quorvel->getSystem()->getPreferredClockSource(), SystemModel::INTERNAL);
    if (GetParam().hasArtistMix)
    {
        EXPECT_FALSE(mixer.isArtistMixEnabled());
        for (unsigned int output = 2; output < 4; ++output)
            EXPECT_EQ(mixer.getOutputChannel(output)->getVolume(), -128.0) << "artist output " << output;
    }
    if (GetParam().hasBlendMixer)
    {
        // The blend mixer is checked only once the device's reports have come back through the
        // message loop.
        settle();
        EXPECT_EQ(quorvel->getBlendMixerModel()->getInputDawBlend(), 127);
        EXPECT_EQ(quorvel->getBlendMixerModel()->getMonitorPan(), 50);
    }
}

// Follows one running session through all its sources of change. The steps build on each other:
// the peer first reads the gain that the hardware step left behind, then sets a new one.
TEST_P(EndToEnd, ScreenHardwareMetersAndRemoteControlMeetInTheModel)
{
    restoreFactoryDefaults();
    quorvel->getPollingTimer().start();
    settle();

    // A fader moved on screen is written to both crosspoints of the mix at once.
    auto& channel = *quorvel->getMixer()->getInputChannel(GetParam().faderChannel);
    // From here the trace holds only what the fader move causes.
    simulated->clearTrace();
    channel.setVolumeDB(0, -10.0);
    EXPECT_EQ(channel.getVolumeDB(0), -10.0);
    // The expected levels come from the mixer node rather than from the -10 dB directly, since
    // each side has its own level.
    double left = 0.0, right = 0.0;
    channel.getMixerNode(0)->getDbValues(left, right);
    const auto writes = e2etest::lastWrites(simulated->getTrace());
    auto* unit = audio->getMixerUnitAtIndex(0);
    for (auto [output, dB] : {std::pair{0, left}, std::pair{1, right}})
    {
        // Levels travel as signed 16-bit numbers in 1/256 dB: -10.0 becomes -2560, or 0xF600, sent
        // as 00 then F6. The step through the signed type matters, as converting a negative double
        // straight to an unsigned type is undefined.
        const auto raw = static_cast<std::uint16_t>(static_cast<std::int16_t>(dB * 256.0));
        const auto cn = unit->calculateMixerControlNumber(static_cast<std::uint8_t>(GetParam().faderChannel),
                                                          static_cast<std::uint8_t>(output));
        const auto found = writes.find({mixerUnitId, 1, cn});
        ASSERT_NE(found, writes.end()) << "crosspoint of output " << output;
        EXPECT_EQ(found->second, (e2etest::Bytes{static_cast<std::uint8_t>(raw & 0xFF),
                                                 static_cast<std::uint8_t>(raw >> 8)}));
    }

    // A gain knob turned on the hardware reaches the model through the state word.
    InputControlRecorder recorder;
    auto& inputs = *quorvel->getInputControlModel();
    inputs.addListener(&recorder);
    // Starts the record empty, so that the exact comparison below covers the hardware change
    // alone.
    recorder.gains.clear();
    ASSERT_TRUE(engine().changeOnHardware(inputControlUnitId, InputControlModel::GAIN, 0, le32(10 * 256)));
    EXPECT_TRUE(zeltest::runMessageLoopUntil(
        [&] { return inputs.getParameter(InputControlModel::GAIN, 0) == 2560; }));
    // Exactly one entry: a repeated notification for the same turn would fail here.
    EXPECT_EQ(recorder.gains, (std::vector<std::pair<int, int>>{{0, 2560}}));

    // Meters: a full-scale word on input 0 reads 0 dB on its channel and on the preamplifier.
    std::vector<std::uint8_t> levels(static_cast<size_t>(2 * quorvel->getMixer()->getNumInputChannels()), 0);
    // Each input has a two-byte word; the first becomes 0xFFFF. The others stay zero, which reads
    // as -128 dB, as the check on input 1 shows.
    levels[0] = levels[1] = 0xFF;
    ASSERT_TRUE(engine().setMemory(mixerUnitId, 0, levels));
    EXPECT_TRUE(zeltest::runMessageLoopUntil(
        [&]
        {
            return quorvel->getMixer()->getInputChannel(0)->getMeterValue() == 0.0 &&
                   inputs.getMeterLevel(0) == 0.0;
        }));
    EXPECT_EQ(quorvel->getMixer()->getInputChannel(1)->getMeterValue(), -128.0);

    // A controlling node on loopback asks for the parameter descriptions, reads and sets the gain.
    const auto connected = connectPeer(0x7001);
    auto& peer = *connected;
    std::vector<juce::String> received;
    // Runs the message loop and gathers the peer's incoming lines until the condition holds. Lines
    // pile up in received, so it is cleared before each new question to keep old answers from
    // counting.
    auto receive = [&](std::function<bool()> done)
    {
        return zeltest::runMessageLoopUntil(
            [&]
            {
                for (auto& line : peer.takeOsc())
                    received.push_back(line);
                return done();
            });
    };
    auto has = [&](const juce::String& line)
    {
        return std::find(received.begin(), received.end(), line) != received.end();
    };
    // Compares the number after the last space. Exact equality works because 10 and 12.5 have
    // exact float representations.
    auto gainReported = [&](float gain)
    {
        return std::any_of(received.begin(), received.end(),
                           [gain](const juce::String& line)
                           {
                               return line.startsWith("/input/analogue01 set gain ") &&
                                      line.fromLastOccurrenceOf(" ", false, false).getFloatValue() == gain;
                           });
    };

    peer.sendOsc("/input/analogue01", "info");
    EXPECT_TRUE(receive([&] { return has("/input/analogue01 info stereo stereo 0 1 1"); }));
    EXPECT_TRUE(std::any_of(received.begin(), received.end(),
                            [](const juce::String& line)
                            { return line.startsWith("/input/analogue01 info gain Gain"); }));

    received.clear();
    peer.sendOsc("/input/analogue01", "get");
    EXPECT_TRUE(receive([&] { return gainReported(10.0f); }));

    received.clear();
    peer.sendOsc("/input/analogue01", "set", "gain", 12.5f);
    // 12.5 dB times 256 is 3200. The model, the device's stored value and the report to the peer
    // are checked in turn.
    EXPECT_TRUE(
        zeltest::runMessageLoopUntil([&] { return inputs.getParameter(InputControlModel::GAIN, 0) == 3200; }))
        << "written to the device and echoed back";
    EXPECT_EQ(engine().getIntValue(inputControlUnitId, InputControlModel::GAIN, 0), 3200);
    EXPECT_TRUE(receive([&] { return gainReported(12.5f); }));
    // Has to happen before the model is reset below, because inputs refers to an object inside it.
    inputs.removeListener(&recorder);

    // Torn down with the clock running: nothing reaches the device afterwards.
    ASSERT_TRUE(quorvel->getPollingTimer().isRunning());
    quorvel.reset();
    const auto requestsAfterTearDown = simulated->getTrace().size();
    // A change that a surviving poller would pick up; 50 ms of message loop give it the chance to
    // do so, and the trace must not grow.
    engine().changeOnHardware(inputControlUnitId, InputControlModel::GAIN, 1, le32(256));
    zeltest::runMessageLoopFor(50);
    EXPECT_EQ(simulated->getTrace().size(), requestsAfterTearDown);
}

TEST_P(EndToEnd, ARemoteStereoSetOnOneInputLinksTheWholePairAndTheStateKeepsIt)
{
    restoreFactoryDefaults();
    quorvel->getPollingTimer().start();
    settle();
    auto& mixer = *quorvel->getMixer();
    auto& left = *mixer.getInputChannel(0);
    auto& right = *mixer.getInputChannel(1);
    const auto peer = connectPeer(0x7002);
    std::vector<juce::String> received;
    const auto receivedLine = [&](const juce::String& line)
    {
        return zeltest::runMessageLoopUntil(
            [&]
            {
                for (auto& taken : peer->takeOsc())
                    received.push_back(taken);
                return std::find(received.begin(), received.end(), line) != received.end();
            });
    };

    // The mute is set before the link, on the first input only, so a cut on the second input can
    // only have come across with the link.
    peer->sendOsc("/input/analogue01", "set", "mute", 1.0f);
    EXPECT_TRUE(zeltest::runMessageLoopUntil([&] { return left.getCut(); }));
    peer->sendOsc("/input/analogue01", "set", "stereo", 1.0f);
    EXPECT_TRUE(receivedLine("/input/analogue02 set stereo 1")) << "the other input's link reaches the peers";
    settle();

    zeltest::expectLinkedPair(left, right);
    EXPECT_TRUE(right.getCut());
    settle();

    const auto state = juce::parseXML(serialise());
    ASSERT_NE(state, nullptr);
    // Finds the entry for the second input, index 1 counted from zero, within the named group. The
    // default of -1 keeps entries without the attribute from matching. The result points into
    // state and is valid only as long as that is.
    const auto findInput = [&state](const char* group, const char* key) -> juce::XmlElement*
    {
        if (auto* parent = state->getChildByName(group))
            for (auto* input : parent->getChildWithTagNameIterator("input"))
                if (input->getIntAttribute(key, -1) == 1)
                    return input;
        return nullptr;
    };
    if (GetParam().keepsCut)
    {
        auto* saved = findInput("mixer", "channel");
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->getIntAttribute("mode"), InputChannelModel::STEREO_RIGHT);
        EXPECT_EQ(saved->getIntAttribute("cut"), 1);
    }
    auto* preamp = findInput("inputs", "index");
    ASSERT_NE(preamp, nullptr);
    EXPECT_EQ(preamp->getIntAttribute("link"), 1);
    if (!product->inputMuteCutsMainMixOnly()) // otherwise the cut stays in the software mixer
        EXPECT_EQ(preamp->getIntAttribute("mute"), 1);

    // Forgets the earlier lines, so the unlink must be reported anew.
    received.clear();
    peer->sendOsc("/input/analogue01", "set", "stereo", 0.0f);
    EXPECT_TRUE(receivedLine("/input/analogue02 set stereo 0"));
    settle();
    zeltest::expectUnlinkedPair(left, right);
}

// Saves a preset, changes as much as the product keeps, restores, and then compares both the
// serialised model and the device's values with those at the time of saving.
TEST_P(EndToEnd, APresetRestoresExactlyWhatWasSaved)
{
    const auto& param = GetParam();
    restoreFactoryDefaults();
    quorvel->getPollingTimer().start();
    settle();
    // Moves the state away from the factory defaults first; otherwise a restore that merely reset
    // to defaults would pass.
    quorvel->getMixer()->getInputChannel(param.faderChannel)->setVolumeDB(0, -10.0);
    engine().changeOnHardware(inputControlUnitId, InputControlModel::GAIN, 0, le32(10 * 256));
    settle();

    SaveRestore presets(quorvel.get(), nullptr, *product);
    ASSERT_TRUE(presets.savePreset("E2E Preset"));
    const auto saved = serialise();
    // A copy, not a reference: it holds the device's values at saving time while the live engine
    // changes.
    const UacLib::SimulatedControlEngine savedDevice = engine();

    // Change what the device settings keep, on screen and on the hardware.
    simulated->clearTrace();
    auto& mixer = *quorvel->getMixer();
    auto& fader = *mixer.getInputChannel(param.faderChannel);
    fader.setVolumeDB(0, -20.0);
    fader.setPan(0, 0.25);
    if (param.keepsCut)
        fader.setCut(true);
    // 30 dB on the second input, set through the model, so that changes from the software side and
    // the hardware side are both covered.
    quorvel->getInputControlModel()->setParameter(InputControlModel::GAIN, 1, 30 * 256);
    engine().changeOnHardware(inputControlUnitId, InputControlModel::PHANTOM_POWER, 0, le32(1));
    if (param.changedOutput >= 0)
        mixer.getOutputChannel(static_cast<unsigned int>(param.changedOutput))->setVolume(-10.0, false);
    if (param.keepsLoopbackSource)
        quorvel->setLoopbackRoutingSource({VyxTypes::ROUTING_DIRECT, 2});
    if (param.keepsSystemSettings)
    {
        auto& system = *quorvel->getSystem();
        system.setOpticalInputMode(0, SystemModel::SPDIF);
        system.setOpticalOutputMode(1, SystemModel::SPDIF);
        system.getStereoOutputRouting(2)->setSource({VyxTypes::ROUTING_CUE_MIX, 2});
        system.getStereoOutputRouting(4)->setSource({VyxTypes::ROUTING_CUE_MIX, 0},
                                                    {VyxTypes::ROUTING_DIRECT, 0});
        system.setPreferredClockSource(SystemModel::OPTICAL_2);
    }
    if (param.hasBlendMixer)
        quorvel->getBlendMixerModel()->setInputDawBlend(64);
    if (param.hasArtistMix)
        mixer.setArtistMixEnable(true);
    settle();
    // The controls written during the changes. They are checked again after the restore, whether
    // or not the restore wrote them.
    const auto changed = e2etest::lastWrites(simulated->getTrace());
    // Without a visible difference here the equality after the restore would prove nothing.
    ASSERT_NE(serialise(), saved);

    simulated->clearTrace();
    ASSERT_TRUE(presets.restorePreset("E2E Preset"));
    // Copied before the message loop runs again, so it holds the requests made within
    // restorePreset itself and none from later polling.
    const auto restoreTrace = simulated->getTrace();
    settle();

    EXPECT_EQ(serialise(), saved) << "serialise, restore and serialise again";

    // Every control the restore writes ends at its value when the preset was saved (the names are
    // written from the model, the device had none), and everything changed since is back.
    const auto restored = e2etest::lastWrites(restoreTrace);
    for (const auto& [key, value] : restored)
    {
        const auto [unit, selector, channelNumber] = key;
        if (unit == inputControlUnitId && selector == nameSelector)
            continue;
        EXPECT_EQ(value,
                  savedDevice.getValue(static_cast<std::uint8_t>(unit), static_cast<std::uint8_t>(selector),
                                       static_cast<std::uint16_t>(channelNumber)))
            << "unit " << unit << " selector " << selector << " channel " << channelNumber;
    }
    // Catches what the loop above cannot: a control that was changed but that the restore never
    // wrote. It reads the live engine, not the trace.
    for (const auto& [key, value] : changed)
    {
        const auto [unit, selector, channelNumber] = key;
        const auto u = static_cast<std::uint8_t>(unit);
        const auto s = static_cast<std::uint8_t>(selector);
        const auto c = static_cast<std::uint16_t>(channelNumber);
        EXPECT_EQ(engine().getValue(u, s, c), savedDevice.getValue(u, s, c))
            << "changed and not restored: unit " << unit << " selector " << selector << " channel "
            << channelNumber;
    }

    // A control is written more than once only where the setters order it: a crosspoint is rewritten
    // by every level and pan of its mix (and by the stereo partner's level), a mix output by its
    // partner's volume, and an analogue input's mute and link by the mixer channel's cut and mode as
    // well as by the preamplifier settings. Everything else is written once.
    std::map<e2etest::ControlKey, int> writeCounts;
    std::size_t sets = 0;
    // Counts each SET request, stalled ones and those other than CUR included, so the total can
    // exceed what lastWrites sees.
    for (const auto& r : restoreTrace)
        if (r.bmRequestType == 0x21)
        {
            ++sets;
            ++writeCounts[{r.wIndex >> 8, r.wValue >> 8, r.wValue & 0xFF}];
        }
    const auto analogueInputs = quorvel->getInputControlModel()->getInputCount();
    for (const auto& [key, count] : writeCounts)
    {
        const auto [unit, selector, channelNumber] = key;
        const bool crosspoint = unit == mixerUnitId && selector == 1;
        const bool mixOutput = unit == mixFeatureUnitId && selector == volumeSelector;
        // Only channels below the analogue input count are exempt; mute or link on a higher
        // channel must still be written once.
        const bool preampFollowsChannel =
            unit == inputControlUnitId &&
            (selector == InputControlModel::MUTE || selector == InputControlModel::LINK) &&
            channelNumber < analogueInputs;
        if (!crosspoint && !mixOutput && !preampFollowsChannel)
            EXPECT_EQ(count, 1) << "unit " << unit << " selector " << selector << " channel "
                                << channelNumber;
    }
    // For information only; no expectation depends on these numbers.
    std::cout << "[ restore ] " << sets << " control requests to " << restored.size()
              << " distinct controls\n";
}

// Runs each of the four tests once per row of products, 16 in all, with the product's name as
// suffix.
INSTANTIATE_TEST_SUITE_P(Products, EndToEnd, ::testing::ValuesIn(products), nameOf);
