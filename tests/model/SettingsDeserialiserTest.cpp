/*
 * Feeds settings XML to each product's deserialiser on a simulated interface and checks what the
 * models, and in places the engine, hold afterwards. The XML is either written by hand, to leave
 * values out, contradict itself or carry unusable numbers, or saved from the same device and
 * loaded again after its state was disturbed. restore() and TalkbackDevice::load() apply an
 * element and then drain the device's state words, so the checks come after that. Most tests first
 * set values that differ from the expected result, which lets them tell a restored value from an
 * untouched one.
 */
#include <gtest/gtest.h>

#include <functional>

#include "model/BlendMixerModel.h"
#include "model/InputChannelModel.h"
#include "model/InputControlModel.h"
#include "model/MixerModel.h"
#include "model/MixerOutputChannelModel.h"
#include "model/MonitorControllerModel.h"
#include "model/RoutingModel.h"
#include "model/SystemModel.h"
#include "products/SettingsDeserialiser.h"
#include "products/SettingsSerialiser.h"
#include "support/LinkedPair.h"
#include "support/SimulatedQuorvelInterface.h"
#include "support/TalkbackTestSupport.h"
#include "support/TestAudioSystem.h"

namespace
{

using UacLib::SimulatedProduct;

// A parse failure returns from this helper only, since ASSERT_NE is a plain return. The calling
// test is marked as failed but carries on with a device that was not changed.
void restore(zeltest::SimulatedQuorvelInterface& device, const char* xml)
{
    auto element = juce::parseXML(xml);
    ASSERT_NE(element, nullptr) << xml;
    device.product->buildSettingsDeserialiser(&device.get())->deserialiseDeviceSettings(*element, false);
    device.drainStateWords();
}

/** A simulated interface whose external talkback sees only a fake sound system, so a talkback
    input on a host-playback channel touches no real card. */
struct TalkbackDevice
{
    // The fake audio goes in before a test can choose a talkback input. It needs the monitor
    // controller, so the device has to exist first.
    explicit TalkbackDevice(SimulatedProduct product) : device(product)
    {
        zeltest::installTalkbackAudio(audio, monitor());
    }

    MixerModel& mixer() { return *device.get().getMixer(); }
    MonitorControllerModel& monitor() { return *mixer().getMonitorController(); }

    // Takes the modes of the whole mixer in channel order, so that one comparison also catches a
    // load that disturbs a channel outside the pair under test.
    std::vector<InputChannelModel::Mode> modes()
    {
        std::vector<InputChannelModel::Mode> result;
        for (unsigned int i = 0; i < mixer().getNumInputChannels(); ++i)
            result.push_back(mixer().getInputChannel(i)->getMode());
        return result;
    }

    void setMode(unsigned int channel, InputChannelModel::Mode mode)
    {
        mixer().getInputChannel(channel)->setMode(mode);
    }

    // The caller owns the element, which stays as it was saved whatever the device does next. This
    // is what lets a test change the modes and then load the earlier state.
    std::unique_ptr<juce::XmlElement> save()
    {
        auto element = std::make_unique<juce::XmlElement>("device");
        device.product->buildSettingsSerialiser(&device.get())->serialiseDeviceSettings(*element);
        return element;
    }

    void load(const juce::XmlElement& element)
    {
        device.product->buildSettingsDeserialiser(&device.get())->deserialiseDeviceSettings(element, false);
        device.drainStateWords();
    }

    // Declared before the device so that it is destroyed after it, because the device's monitor
    // controller has been handed this audio system.
    zeltest::TestAudioSystem audio;
    zeltest::SimulatedQuorvelInterface device;
};

} // namespace

// A pair that talkback has broken up must be joined again by a load. Talkback starts on channel 0
// with 26 and 27 paired, moves to 26, and has to return to 0 with both halves of the pair back in
// their stereo modes.
TEST(SettingsDeserialiser, Zel16PresetLoadedWhileTalkbackHoldsHalfAPairRestoresThePair)
{
    TalkbackDevice zel16(SimulatedProduct::zel16);
    zel16.load(*juce::parseXML(R"(<device><mixer>
        <input channel="0" mode="3"/><input channel="26" mode="1"/><input channel="27" mode="2"/>
        <monitor-controller talkback-input="0"/></mixer></device>)"));
    ASSERT_EQ(zel16.mixer().getInputChannel(26)->getMode(), InputChannelModel::STEREO_LEFT);
    // The file and the mode list are taken at the same moment, so the list is exactly what the
    // load has to bring back.
    const auto preset = zel16.save();
    const auto saved = zel16.modes();

    // Taking the left half for talkback leaves no pair: channel 26 turns to TALKBACK and its
    // partner 27 falls back to MONO. The two assertions make sure the load really starts from that
    // state.
    zel16.monitor().setTalkbackInput(26);
    ASSERT_EQ(zel16.mixer().getInputChannel(26)->getMode(), InputChannelModel::TALKBACK);
    ASSERT_EQ(zel16.mixer().getInputChannel(27)->getMode(), InputChannelModel::MONO);

    zel16.load(*preset);

    EXPECT_EQ(zel16.mixer().getInputChannel(26)->getMode(), InputChannelModel::STEREO_LEFT);
    EXPECT_EQ(zel16.mixer().getInputChannel(27)->getMode(), InputChannelModel::STEREO_RIGHT);
    EXPECT_EQ(zel16.modes(), saved);
    // The monitor controller and the mixer each report a talkback input, and the two must agree
    // after a load.
    EXPECT_EQ(zel16.monitor().getTalkbackInput(), 0);
    EXPECT_EQ(zel16.mixer().getTalkbackInput(), 0);
    EXPECT_EQ(zel16.mixer().getLinkedChannelForInput(26), zel16.mixer().getInputChannel(27));
}

// Runs prepare, save, change and load for each case, then expects the modes from the time of
// saving. The changes are chosen so that restoring channels one by one meets talkback or a newer
// pair in the way.
TEST(SettingsDeserialiser, EveryChannelComesBackInItsSavedModeWhateverTheTalkbackInputDid)
{
    using Mode = InputChannelModel::Mode;
    struct Case
    {
        const char* name;
        SimulatedProduct product;
        /** Before saving: the modes and the talkback input to keep. */
        std::function<void(TalkbackDevice&)> prepare;
        /** After saving: what is changed before the load. */
        std::function<void(TalkbackDevice&)> change;
        // When false, only the modes are compared after the load and the talkback input is left
        // out of the check.
        bool fileHoldsTalkback;
    };
    const Case cases[] = {
        {"ZEL 16: talkback moved onto a saved pair", SimulatedProduct::zel16,
         [](TalkbackDevice& d)
         {
             // Saved with 26 and 27 paired and talkback on 2. The change puts talkback on the
             // pair's right half and links 4 and 5, so the load has to free 27, split the new pair
             // and move talkback back.
             d.setMode(26, Mode::STEREO_LEFT);
             d.setMode(27, Mode::STEREO_RIGHT);
             d.monitor().setTalkbackInput(2);
         },
         [](TalkbackDevice& d)
         {
             d.monitor().setTalkbackInput(27);
             d.setMode(4, Mode::STEREO_LEFT);
             d.setMode(5, Mode::STEREO_RIGHT);
         },
         true},
        {"ZEL 16: saved talkback on a channel now in a pair", SimulatedProduct::zel16,
         [](TalkbackDevice& d) { d.monitor().setTalkbackInput(8); },
         [](TalkbackDevice& d)
         {
             // Talkback is switched off first so that channel 8 is free to become the left half of
             // a pair. The load must then break that pair to give channel 8 back to talkback.
             d.monitor().setTalkbackInput(-1);
             d.setMode(8, Mode::STEREO_LEFT);
             d.setMode(9, Mode::STEREO_RIGHT);
         },
         true},
        {"ZEL 16: saved without talkback, loaded with it on a pair's left side", SimulatedProduct::zel16,
         [](TalkbackDevice& d)
         {
             // The saved talkback input is -1, meaning none. Loading must therefore switch
             // talkback off again, not merely leave it alone, before channels 0 and 1 can be a
             // pair.
             d.setMode(0, Mode::STEREO_LEFT);
             d.setMode(1, Mode::STEREO_RIGHT);
             d.monitor().setTalkbackInput(-1);
         },
         [](TalkbackDevice& d) { d.monitor().setTalkbackInput(0); }, true},
        {"ZEL 8: talkback moved onto a saved pair", SimulatedProduct::zel8,
         [](TalkbackDevice& d)
         {
             d.setMode(6, Mode::STEREO_LEFT);
             d.setMode(7, Mode::STEREO_RIGHT);
             d.monitor().setTalkbackInput(0);
         },
         [](TalkbackDevice& d)
         {
             d.monitor().setTalkbackInput(6);
             d.setMode(2, Mode::STEREO_LEFT);
             d.setMode(3, Mode::STEREO_RIGHT);
         },
         false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TalkbackDevice d(c.product);
        c.prepare(d);
        d.device.drainStateWords();
        const auto savedModes = d.modes();
        const auto savedTalkback = d.monitor().getTalkbackInput();
        const auto preset = d.save();

        c.change(d);
        d.device.drainStateWords();
        // Without this check, a change that did nothing would let the comparison after the load
        // pass without testing anything.
        ASSERT_NE(d.modes(), savedModes) << "the change must touch the modes";

        d.load(*preset);
        EXPECT_EQ(d.modes(), savedModes);
        if (c.fileHoldsTalkback)
        {
            EXPECT_EQ(d.monitor().getTalkbackInput(), savedTalkback);
            EXPECT_EQ(d.mixer().getTalkbackInput(), savedTalkback);
        }
    }
}

// When the two halves of a pair disagree in the file, the left one decides. Here the left side is
// linked, cut and muted and the right side is none of these, yet both sides must end up linked,
// cut and muted.
TEST(SettingsDeserialiser, AFileThatLinkedOnlyTheLeftSideRestoresTheWholePair)
{
    // As saved when a pair was linked from its left input alone: the right side mono, centred,
    // sounding and unlinked on the device.
    const char* mixer = R"(<mixer>
        <input channel="0" mode="1" name="Mic 1+2" cut="1"><mix index="0" volume="-10.00" pan="0.00"/><mix index="1" volume="-14.00" pan="0.00"/></input>
        <input channel="1" mode="0" name="Mic 2" cut="0"><mix index="0" volume="-10.00" pan="0.50"/><mix index="1" volume="-14.00" pan="0.50"/></input>
      </mixer>)";
    const char* inputs = R"(<inputs>
        <input index="0" phantom="0" gain="0" mute="1" link="1"/><input index="1" phantom="0" gain="0" mute="0" link="0"/>
      </inputs>)";
    struct Case
    {
        SimulatedProduct product;
        bool withMixerModes; // the ZEL 4 keeps the link in its preamplifier settings only
        bool linkedBefore;
    };
    // The ZEL 16 and ZEL 8 run from both starting states, because an existing link must survive
    // the right side's mode="0" just as a missing one must be created by the left side's mode="1".
    const Case cases[] = {
        {SimulatedProduct::zel16, true, false}, {SimulatedProduct::zel16, true, true},
        {SimulatedProduct::zel8, true, false},  {SimulatedProduct::zel8, true, true},
        {SimulatedProduct::zel4, false, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << UacLib::SimulatedProducts::getName(c.product)
                                        << (c.linkedBefore ? ", linked before" : ", unlinked before"));
        zeltest::SimulatedQuorvelInterface device(c.product);
        auto& model = *device.get().getMixer();
        auto& left = *model.getInputChannel(0);
        auto& right = *model.getInputChannel(1);
        if (c.linkedBefore)
            left.setMode(InputChannelModel::STEREO_LEFT);
        device.drainStateWords();

        // The raw pointer belongs to a temporary string that lives until this statement ends,
        // which is long enough because restore parses it before returning.
        restore(
            device,
            (juce::String("<device>") + (c.withMixerModes ? mixer : "") + inputs + "</device>").toRawUTF8());

        zeltest::expectLinkedPair(left, right);
        // The ZEL 4 file has no mixer element and so no cut attribute, but both of its sides must
        // read as cut as well.
        EXPECT_TRUE(left.getCut());
        EXPECT_TRUE(right.getCut());
        // Reads link and mute from the simulated engine instead of the models, so a pair that is
        // joined only in the mixer model does not pass. The file gave input 1 a 0 for both.
        auto& engine = device.engine();
        for (int input : {0, 1})
        {
            EXPECT_EQ(engine.getIntValue(InputControlModel::unitId, InputControlModel::LINK,
                                         static_cast<std::uint16_t>(input)),
                      1)
                << input;
            EXPECT_EQ(engine.getIntValue(InputControlModel::unitId, InputControlModel::MUTE,
                                         static_cast<std::uint16_t>(input)),
                      1)
                << input;
        }
    }

    // A file that has both sides mono still splits a linked pair.
    zeltest::SimulatedQuorvelInterface device(SimulatedProduct::zel16);
    auto& model = *device.get().getMixer();
    // The counterpart of the cases above: the left side now says mono and unlinked too, so the
    // rule that favours a linked left side must not keep the pair together.
    model.getInputChannel(0)->setMode(InputChannelModel::STEREO_LEFT);
    restore(device, R"(<device><mixer><input channel="0" mode="0"/><input channel="1" mode="0"/></mixer>
        <inputs><input index="0" link="0"/><input index="1" link="0"/></inputs></device>)");
    zeltest::expectUnlinkedPair(*model.getInputChannel(0), *model.getInputChannel(1));
}

// A value missing from the file is set to a default and not left as it was. A routing that cannot
// be restored is different: it keeps the source the pair had before.
TEST(SettingsDeserialiser, Zel16FillsWhatTheFileLeavesOutWithItsDefaults)
{
    zeltest::SimulatedQuorvelInterface device(SimulatedProduct::zel16);
    auto& system = *device.get().getSystem();
    auto& mixer = *device.get().getMixer();
    // One input port and one output port are moved to ADAT, since the file names no optical mode
    // and both must be seen to return to S/PDIF.
    system.setOpticalInputMode(0, SystemModel::ADAT);
    system.setOpticalOutputMode(1, SystemModel::ADAT);
    mixer.getInputChannel(24)->setVolumeDB(0, -40.0);
    mixer.getInputChannel(20)->setVolumeDB(0, -40.0);
    auto& pair = *system.getStereoOutputRouting(2);
    // Routing models are looked up by channel and the file counts pairs, so channel 2 here is
    // index="1" in the XML below.
    pair.setSource({VyxTypes::ROUTING_CUE_MIX, 3});

    restore(device, R"(<device>
        <system><routing index="1" mode="mono" left-source="cuea" right-source="main-speakers"/></system>
        <mixer><input channel="24" mode="1"><mix index="0"/></input><input channel="20"><mix index="0"/></input></mixer>
      </device>)");

    for (int port = 0; port < 2; ++port)
    {
        EXPECT_EQ(system.getOpticalInputMode(port), SystemModel::SPDIF) << "a missing mode is S/PDIF";
        EXPECT_EQ(system.getOpticalOutputMode(port), SystemModel::SPDIF);
    }
    // The defaults differ by channel: for the same empty mix element, channel 24 goes to 0 dB and
    // channel 20 to -128 dB. Both stood at -40 dB, so neither result can be a leftover.
    EXPECT_EQ(mixer.getInputChannel(24)->getVolumeDB(0), 0.0);
    EXPECT_EQ(mixer.getInputChannel(24)->getPan(0), 0.0) << "hard left in stereo-left mode";
    EXPECT_EQ(mixer.getInputChannel(20)->getVolumeDB(0), -128.0);
    EXPECT_EQ(mixer.getInputChannel(20)->getPan(0), 0.5);
    EXPECT_EQ(pair.getMode(), RoutingModel::STEREO)
        << "a dual-mono pair fed by the main speakers is not restored";
    EXPECT_EQ(pair.getLeftRoutingSource(), (VyxTypes::RoutingSource{VyxTypes::ROUTING_CUE_MIX, 3}));
}

// Neither the setMode call nor the mode="0" in the file may leave channel 3 mono, as it is the
// right half of a fixed pair.
TEST(SettingsDeserialiser, Zel4KeepsItsHostPlaybackPairsLinked)
{
    zeltest::SimulatedQuorvelInterface device(SimulatedProduct::zel4);
    auto& channel = *device.get().getMixer()->getInputChannel(3);
    channel.setMode(InputChannelModel::MONO);

    restore(device, R"(<device><mixer><input channel="3" name="x" mode="0"/></mixer></device>)");

    EXPECT_EQ(channel.getMode(), InputChannelModel::STEREO_RIGHT);
}

// The file lists mix 1 before mix 0 on purpose. If the artist mix were still following the main
// mix while the mixes are read, the -10 dB written last would replace the -30 dB already set on
// mix 1.
TEST(SettingsDeserialiser, Zel8EnablesTheArtistMixBeforeTheMixes)
{
    zeltest::SimulatedQuorvelInterface device(SimulatedProduct::zel8);
    auto& mixer = *device.get().getMixer();
    ASSERT_FALSE(mixer.isArtistMixEnabled());

    restore(device, R"(<device><mixer artistMixEnabled="1">
        <input channel="0" mode="0"><mix index="1" volume="-30.00" pan="0.50"/><mix index="0" volume="-10.00" pan="0.50"/></input>
      </mixer></device>)");

    EXPECT_TRUE(mixer.isArtistMixEnabled());
    EXPECT_EQ(mixer.getInputChannel(0)->getVolumeDB(0), -10.0);
    EXPECT_EQ(mixer.getInputChannel(0)->getVolumeDB(1), -30.0)
        << "the artist mix no longer follows the main mix";
}

// Each value is judged on its own, so a bad one does not take its element down with it. A finite
// number outside the range is clamped, while nan, an infinity or an unknown word is skipped and
// the previous value stays.
TEST(SettingsDeserialiser, AHostileFileIsClampedOrSkippedValueByValue)
{
    zeltest::SimulatedQuorvelInterface device(SimulatedProduct::zel16);
    auto& quorvel = device.get();
    auto& mixer = *quorvel.getMixer();
    auto& monitor = *mixer.getMonitorController();
    auto& system = *quorvel.getSystem();
    // These values are set beforehand as markers. A skipped entry must leave them in place, so a
    // reset to a default or a clamp to a limit would show up in the checks.
    mixer.getInputChannel(12)->setVolumeDB(0, -20.0);
    mixer.getOutputChannel(4)->setVolume(-7.0, false);
    monitor.setMonoMode(MonitorControllerModel::MONO_LEFT);
    monitor.setDimAttenuation(-20.0);
    system.setOpticalInputMode(0, SystemModel::ADAT);
    const auto loopback = quorvel.getLoopbackRoutingSource();

    restore(device, R"(<device>
      <mixer>
        <input channel="x" name="skipped"/>
        <input channel="1.5" name="skipped"/>
        <input channel="12" mode="7" name="Guitar"><mix index="0" volume="nan" pan="0.25"/><mix index="9" volume="0"/></input>
        <input channel="13" mode="abc" name="Bass"><mix index="0" volume="1e9" pan="-inf"/></input>
        <input channel="14" mode="-3" cut="1"><mix index="x" volume="0"/><mix index="1" volume="-1e400" pan="1e308"/></input>
        <output channel="4" volume="inf" name="CUE"/>
        <output channel="99" volume="0" name="nobody"/>
        <monitor-controller dim-attenuation="inf" talkback-input="2147483648" alt-monitor-trim="-1e9" mono-mode="99"/>
      </mixer>
      <system optical-input-1-mode="toslink" preferred-clock="optical2">
        <routing index="-1" mode="stereo" source="cueb"/>
        <routing index="99999999999" mode="stereo" source="cueb"/>
        <routing index="1" mode="stereo" source="cuec"/>
      </system>
      <inputs><input index="0" gain="1e30" mute="x"/><input index="1" gain="-1e30"/><input index="8" gain="0"/></inputs>
      <routing><loop-back type="0" index="2147483647"/></routing>
    </device>)");

    // The lambdas capture by reference and run only in the loop at the end, after the load.
    // EXPECT_TRUE lets the remaining rules be tested when one fails, and the text names the rule
    // that broke.
    const struct
    {
        const char* what;
        std::function<bool()> holds;
    } checks[] = {
        {"a channel that is no number skips its element",
         [&]
         {
             // Channel "1.5" is the reason for looking at channel 1: if the number were cut down
             // to 1, that channel would be renamed.
             return mixer.getInputChannel(1)->getName() != "skipped";
         }},
        {"an unknown mode leaves the mode, the rest restores",
         [&]
         {
             return mixer.getInputChannel(12)->getMode() == InputChannelModel::MONO &&
                    mixer.getInputChannel(12)->getName() == "Guitar";
         }},
        {"a non-numeric mode leaves the mode",
         [&]
         {
             return mixer.getInputChannel(13)->getName() == "Bass";
         }},
        {"a non-finite volume is skipped, its pan applies",
         [&]
         {
             // Both attributes sit in the same mix element: nan leaves the earlier -20 dB alone,
             // while the pan of 0.25 beside it is still applied.
             return mixer.getInputChannel(12)->getVolumeDB(0) == -20.0 &&
                    mixer.getInputChannel(12)->getPan(0) == 0.25;
         }},
        {"a huge volume is clamped",
         [&]
         {
             // 1e9 is finite, so it is held to the top of the range, 6 dB.
             return mixer.getInputChannel(13)->getVolumeDB(0) == 6.0;
         }},
        {"an infinite pan is skipped",
         [&]
         {
             return mixer.getInputChannel(13)->getPan(0) == 0.5;
         }},
        {"a huge pan is clamped",
         [&]
         {
             // 1e308 still fits a double and is clamped to 1.0. The volume beside it, -1e400, is
             // too large for one.
             return mixer.getInputChannel(14)->getPan(1) == 1.0;
         }},
        {"a flag after skipped mixes still applies",
         [&]
         {
             return mixer.getInputChannel(14)->getCut();
         }},
        {"a mix beyond the mixer is skipped",
         [&]
         {
             // The file's mix index 9 must not end up on a mix that exists, so mix 4 is expected
             // to stand at -128 dB still.
             return mixer.getInputChannel(12)->getVolumeDB(4) == -128.0;
         }},
        {"an infinite output volume is skipped, its name applies",
         [&]
         {
             return mixer.getOutputChannel(4)->getVolume() == -7.0 &&
                    mixer.getOutputChannel(4)->getName() == "CUE";
         }},
        {"a non-finite dim attenuation is skipped",
         [&]
         {
             return monitor.getDimAttenuation() == -20.0;
         }},
        {"a huge trim is clamped",
         [&]
         {
             return monitor.getAltMonTrim() == -12.0;
         }},
        {"an unknown mono mode is skipped",
         [&]
         {
             return monitor.getMonoMode() == MonitorControllerModel::MONO_LEFT;
         }},
        {"a talkback input past the mixer is ignored",
         [&]
         {
             // 2147483648 is one more than a signed 32-bit integer can hold. It must neither wrap
             // to some channel nor be clamped to the last one, so the input stays at -1.
             return monitor.getTalkbackInput() == -1;
         }},
        {"an unknown optical mode leaves the port",
         [&]
         {
             // An unknown word is treated differently from a missing attribute: "toslink" keeps
             // ADAT, whereas the ports the file does not mention go to S/PDIF.
             return system.getOpticalInputMode(0) == SystemModel::ADAT;
         }},
        {"the other ports take their default",
         [&]
         {
             return system.getOpticalOutputMode(0) == SystemModel::SPDIF;
         }},
        {"a routing pair that exists is restored",
         [&]
         {
             // Index 1 in the file is the pair starting at channel 2, and "cuec" is cue mix 2,
             // counting from 0 for "cuea".
             return system.getStereoOutputRouting(2)->getLeftRoutingSource() ==
                    VyxTypes::RoutingSource{VyxTypes::ROUTING_CUE_MIX, 2};
         }},
        {"pairs the router lacks are skipped",
         [&]
         {
             // Neither -1 nor 99999999999 may be clamped or wrapped to pair 0, which would then
             // play "cueb" instead of the main mix.
             return system.getStereoOutputRouting(0)->getLeftRoutingSource().type ==
                    VyxTypes::ROUTING_MAIN_MIX;
         }},
        {"the clock still restores",
         [&]
         {
             return system.getPreferredClockSource() == SystemModel::OPTICAL_2;
         }},
        {"a huge gain is held to the preamplifier's range",
         [&]
         {
             // Gain is stored in steps of 1/256, so the limits of 50 and -8 read back as 12800 and
             // -2048.
             return quorvel.getInputControlModel()->getParameter(InputControlModel::GAIN, 0) == 50 * 256 &&
                    quorvel.getInputControlModel()->getParameter(InputControlModel::GAIN, 1) == -8 * 256;
         }},
        {"a loop-back source past any router is skipped",
         [&]
         {
             // The index is the largest signed 32-bit value, so it passes as a number and has to
             // be refused by the range of sources instead.
             return quorvel.getLoopbackRoutingSource() == loopback;
         }},
    };
    for (const auto& check : checks)
        EXPECT_TRUE(check.holds()) << check.what;
}

// One value lies above the range and one below it, so both ends are exercised: 100000 is held to
// 127 and -5 to 0.
TEST(SettingsDeserialiser, Zel4BlendValuesAreHeldToTheKnobsRanges)
{
    zeltest::SimulatedQuorvelInterface device(SimulatedProduct::zel4);
    restore(device, R"(<device><blend-mixer blend="100000" monitor-pan="-5"/></device>)");
    EXPECT_EQ(device.get().getBlendMixerModel()->getInputDawBlend(), 127);
    EXPECT_EQ(device.get().getBlendMixerModel()->getMonitorPan(), 0);
}
