/*
 * Checks the mixer model on simulated interfaces, comparing the model's own state with the
 * requests that reached the device. Tests act through the model's channels, mixes and monitor
 * controller, then read the last word or byte written to a control from the request trace. A
 * control that was not written yields no value, which differs from a written zero. Tests driven by
 * case tables build a new rig for each case, so solo, talkback and trace state cannot carry over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "MixerModelTestSupport.h"

using mixertest::MixerRig;
using mixertest::off;
using roottest::SimulatedProduct;

namespace
{

// Counts solo changes and peak clears separately, so a test can tell one notification from
// several.
struct SoloCounter : MixerModel::Listener
{
    void globalSoloStatusChanged() override { ++changes; }
    void clearPeaks() override { ++clears; }
    int changes = 0;
    int clears = 0;
};

// The word expected at one input and one global output, in 1/256 dB. Outputs 2m and 2m + 1 are the
// left and right sides of stereo mix m.
struct Crosspoint
{
    int input;
    int output;
    int word;
};

} // namespace

TEST(MixerModel, BuildsChannelsAndMixesFromTheProductAndTheMixerUnit)
{
    struct Case
    {
        SimulatedProduct product;
        int inputs, outputs, stereoMixes, cueMixes, analogueInputs;
        bool monitor;
        const char* firstInputName;
        const char* lastOutputAddress;
    };
    // Each stereo mix takes two outputs and the first is the main mix, so ten outputs give five
    // stereo mixes and four cues.
    const Case cases[] = {
        {SimulatedProduct::zel16, 34, 10, 5, 4, 8, true, "Mic 1", "/mixer/output/mix10"},
        {SimulatedProduct::zel4, 6, 2, 1, 0, 2, false, "MIC 1", "/mixer/output/mix02"},
        {SimulatedProduct::zel8, 10, 4, 2, 1, 4, true, "MIC 1", "/mixer/output/mix04"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(roottest::nameOf(c.product));
        MixerRig rig(c.product);
        auto& mixer = *rig.mixer;

        EXPECT_EQ(mixer.getNumInputChannels(), c.inputs);
        EXPECT_EQ(mixer.getNumOutputChannels(), c.outputs);
        EXPECT_EQ(mixer.getNumStereoMixes(), c.stereoMixes);
        EXPECT_EQ(mixer.getNumCueMixes(), c.cueMixes);
        EXPECT_EQ(mixer.getNumChannelsOfType(VyxTypes::ANALOGUE_INPUT), c.analogueInputs);
        EXPECT_EQ(mixer.getMonitorController() != nullptr, c.monitor);
        ASSERT_NE(mixer.getAudioInputFeatureUnit(), nullptr);
        EXPECT_EQ(mixer.getAudioInputFeatureUnit()->getId(), mixertest::inputFeatureUnitId);
        EXPECT_EQ(rig.input(0).getName(), c.firstInputName);
        // The highest mix index already has a node at the silent floor, while the index after it
        // has none.
        EXPECT_EQ(rig.input(0).getMixerNode(c.stereoMixes - 1)->getVolumeDB(), -128.0);
        EXPECT_EQ(rig.input(0).getMixerNode(c.stereoMixes), nullptr);

        ASSERT_EQ(mixer.getOSCNode().getChildren().size(), static_cast<size_t>(c.outputs));
        EXPECT_EQ(rig.output(0).getAddresses().front().address.toString(), "/mixer/output/mix01");
        EXPECT_EQ(rig.output(c.outputs - 1).getAddresses().front().address.toString(), c.lastOutputAddress);
        EXPECT_EQ(mixer.getOSCNode().getAddresses().front().address.toString(), "/mixer");

        // Lookups past the ends answer nothing instead of reading beyond a table.
        EXPECT_EQ(mixer.getInputChannel(static_cast<unsigned int>(c.inputs)), nullptr);
        EXPECT_EQ(mixer.getOutputChannel(static_cast<unsigned int>(c.outputs)), nullptr);
        EXPECT_EQ(mixer.getMixerUnit(static_cast<unsigned int>(c.outputs)), nullptr);
        EXPECT_EQ(mixer.getMonoChannelName(1000), juce::String());
        EXPECT_EQ(mixer.getStereoChannelName(static_cast<unsigned int>(c.inputs + c.outputs)),
                  juce::String());
        EXPECT_EQ(mixer.getMonoChannelName(0), c.firstInputName);

        // Building the channels writes no crosspoint.
        EXPECT_TRUE(rig.device.setsTo(mixertest::mixerUnitId).empty());
    }
}

TEST(MixerModel, CrosspointsFollowLevelPanCutSoloTalkbackLinksAndTheArtistMix)
{
    // Both sides of a centred node get the same word, so one constant serves left and right
    // outputs.
    const int centre = mixertest::nodeWord(0.0, 0.5, true);
    ASSERT_EQ(centre, mixertest::nodeWord(0.0, 0.5, false));
    // Levels are sent in steps of 1/256 dB, so -10 dB is the word -2560.
    const int minus10 = -10 * 256;

    struct Case
    {
        const char* what;
        SimulatedProduct product;
        std::function<void(MixerRig&)> act;
        std::vector<Crosspoint> expected;
    };
    const Case cases[] = {
        {"a hard-left level",
         SimulatedProduct::zel16,
         [](MixerRig& r)
         {
             // Pan 0.0 is hard left: output 0 gets the whole -2560 and output 1 gets the off word,
             // -32768.
             r.input(3).setPan(0, 0.0);
             r.input(3).setVolumeDB(0, -10.0);
         },
         {{3, 0, minus10}, {3, 1, off}}},
        {"cut on a DAW input silences every mix",
         SimulatedProduct::zel16,
         [](MixerRig& r)
         {
             // The level is raised first because a node still at -128 dB would look silent even
             // without the cut.
             r.input(24).setAllVolumesDB(0.0);
             r.input(24).setCut(true);
         },
         {{24, 0, off}, {24, 1, off}, {24, 2, off}, {24, 3, off}}},
        {"cut then uncut restores the level",
         SimulatedProduct::zel8,
         [](MixerRig& r)
         {
             // Cutting must leave the stored level alone: uncutting writes 0 dB to the left
             // outputs 0 and 2 again, while the hard-left pan keeps 1 and 3 off.
             r.input(4).setAllPans(0.0);
             r.input(4).setAllVolumesDB(0.0);
             r.input(4).setCut(true);
             r.input(4).setCut(false);
         },
         {{4, 0, 0}, {4, 1, off}, {4, 2, 0}, {4, 3, off}}},
        {"cut where the mute acts on the main mix only",
         SimulatedProduct::zel4,
         [](MixerRig& r)
         {
             // This product has a single stereo mix, so outputs 0 and 1 cover everything the cut
             // can reach.
             r.input(2).setVolumeDB(0, -10.0);
             r.input(2).setPan(0, 0.0);
             r.input(2).setCut(true);
         },
         {{2, 0, off}, {2, 1, off}}},
        {"solo silences the other inputs on the main mix only",
         SimulatedProduct::zel8,
         [](MixerRig& r)
         {
             // Both inputs are raised, so input 5 being off at output 0 can only come from the
             // solo on input 4. Its word 0 at output 2 shows that the cue is spared.
             for (int i : {4, 5})
             {
                 r.input(i).setAllPans(0.0);
                 r.input(i).setAllVolumesDB(0.0);
             }
             r.input(4).setSolo(true, true);
         },
         {{4, 0, 0}, {5, 0, off}, {5, 2, 0}, {4, 2, 0}}},
        {"unsoloing brings the main mix back",
         SimulatedProduct::zel8,
         [](MixerRig& r)
         {
             // Input 5 is never soloed itself; its main mix word has to be rewritten when the solo
             // on input 4 ends.
             r.input(5).setAllPans(0.0);
             r.input(5).setAllVolumesDB(0.0);
             r.input(4).setSolo(true, true);
             r.input(4).setSolo(false, true);
         },
         {{5, 0, 0}, {5, 2, 0}}},
        {"a talkback input is off the main mix and at unity on the cues",
         SimulatedProduct::zel16,
         [](MixerRig& r) { r.mixer->setTalkbackInput(2); },
         {{2, 0, off}, {2, 1, off}, {2, 2, centre}, {2, 3, centre}, {2, 8, centre}, {2, 9, centre}}},
        {"a stereo pair follows the left channel's level, each keeping its pan",
         SimulatedProduct::zel16,
         [](MixerRig& r)
         {
             // Only input 0 is given a level, yet input 1 gets -2560 on the right. No pan is set
             // here either: the two modes place the channels hard left and hard right.
             r.input(0).setMode(InputChannelModel::STEREO_LEFT);
             r.input(1).setMode(InputChannelModel::STEREO_RIGHT);
             r.input(0).setVolumeDB(0, -10.0);
         },
         {{0, 0, minus10}, {0, 1, off}, {1, 0, off}, {1, 1, minus10}}},
        {"artist mix off: the second mix takes the main mix's level and pan",
         SimulatedProduct::zel8,
         [](MixerRig& r)
         {
             // Level and pan are set before the switch, so turning the artist mix off must itself
             // rewrite outputs 2 and 3.
             r.input(6).setPan(0, 0.0);
             r.input(6).setVolumeDB(0, -10.0);
             r.mixer->setArtistMixEnable(false);
         },
         {{6, 2, minus10}, {6, 3, off}}},
        {"artist mix off: the second mix follows later changes",
         SimulatedProduct::zel8,
         [](MixerRig& r)
         {
             // The reverse order checks that later changes are passed on. Pan 1.0 moves the level
             // to the right side, output 3.
             r.mixer->setArtistMixEnable(false);
             r.input(6).setPan(0, 1.0);
             r.input(6).setVolumeDB(0, -10.0);
         },
         {{6, 2, off}, {6, 3, minus10}}},
        {"artist mix on: the second mix keeps its own level",
         SimulatedProduct::zel8,
         [](MixerRig& r)
         {
             // The second mix keeps the -10 dB it took over while the artist mix was off. The
             // later -20 dB then reaches only output 0, as -5120.
             r.input(6).setPan(0, 0.0);
             r.input(6).setVolumeDB(0, -10.0);
             r.mixer->setArtistMixEnable(false);
             r.mixer->setArtistMixEnable(true);
             r.input(6).setVolumeDB(0, -20.0);
         },
         {{6, 0, -20 * 256}, {6, 2, minus10}}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        MixerRig rig(c.product);
        c.act(rig);
        for (const auto& x : c.expected)
        {
            SCOPED_TRACE(testing::Message() << "input " << x.input << " output " << x.output);
            const auto word = rig.crosspoint(x.input, x.output);
            // An assertion, because the word is dereferenced next and is empty when the crosspoint
            // was not written.
            ASSERT_TRUE(word.has_value());
            EXPECT_EQ(*word, x.word);
        }
    }
}

TEST(MixerModel, ExclusiveSoloOnInputsAndCuesIsMutuallyExclusive)
{
    MixerRig rig(SimulatedProduct::zel16);
    SoloCounter counter;
    rig.mixer->addListener(&counter);
    // The second registration must have no effect, or each change below would count twice.
    rig.mixer->addListener(&counter);
    auto& monitor = rig.monitor();

    // The control byte is the cue's index plus one, with 0 for no cue: cue 1 sends 2 and cue 2
    // sends 3.
    monitor.setCueSolo(1, true, false);
    ASSERT_TRUE(monitor.getCueSolo(1));
    EXPECT_EQ(rig.lastByte(mixertest::monitorUnitId, 21, 0), 2);

    // An exclusive input solo also ends a cue solo, both in the monitor model and on the device.
    rig.input(3).setSolo(true, true);
    EXPECT_FALSE(monitor.getCueSolo(1));
    EXPECT_EQ(rig.lastByte(mixertest::monitorUnitId, 21, 0), 0);
    EXPECT_TRUE(rig.mixer->getGlobalSoloStatus());
    EXPECT_EQ(counter.changes, 1);

    // The solo moves from input 3 to 5. A moment without any solo in between must not reach the
    // listeners.
    rig.input(5).setSolo(true, true);
    EXPECT_FALSE(rig.input(3).getSolo());
    EXPECT_TRUE(rig.input(5).getSolo());
    EXPECT_EQ(counter.changes, 1) << "still soloed: no change to report";

    // A non-exclusive solo adds to the others.
    rig.input(7).setSolo(true, false);
    EXPECT_TRUE(rig.input(5).getSolo());

    // Both input solos end at once but are reported as one change. The global status covers inputs
    // only, so it turns false although cue 2 is soloed.
    monitor.setCueSolo(2, true, true);
    EXPECT_FALSE(rig.input(5).getSolo());
    EXPECT_FALSE(rig.input(7).getSolo());
    EXPECT_FALSE(rig.mixer->getGlobalSoloStatus());
    EXPECT_TRUE(monitor.getCueSolo(2));
    EXPECT_EQ(counter.changes, 2);
    EXPECT_EQ(rig.lastByte(mixertest::monitorUnitId, 21, 0), 3);

    // With a single stereo mix there is no cue to clear.
    MixerRig small(SimulatedProduct::zel4);
    // This product has no monitor controller, so exclusive solo must work among the inputs without
    // one.
    small.input(0).setSolo(true, true);
    small.input(1).setSolo(true, true);
    EXPECT_FALSE(small.input(0).getSolo());
    EXPECT_TRUE(small.mixer->getGlobalSoloStatus());
}

TEST(MixerModel, TalkbackInputMovesBetweenChannelsAndRefusesIndexesThatNameNone)
{
    MixerRig rig(SimulatedProduct::zel16);
    auto& mixer = *rig.mixer;

    rig.input(4).setMode(InputChannelModel::STEREO_LEFT);
    rig.input(5).setMode(InputChannelModel::STEREO_RIGHT);
    // Talkback takes one half of a stereo pair, which must not leave the other half in a stereo
    // mode.
    mixer.setTalkbackInput(4);
    EXPECT_EQ(rig.input(4).getMode(), InputChannelModel::TALKBACK);
    EXPECT_EQ(rig.input(5).getMode(), InputChannelModel::MONO) << "the former partner is set to mono first";

    // 34 is the first index past the 34 inputs. -2 is refused too, since only -1 means no talkback
    // input. A refused call keeps the earlier choice.
    for (int refused : {34, 1000, -2})
    {
        mixer.setTalkbackInput(refused);
        EXPECT_EQ(mixer.getTalkbackInput(), 4) << refused;
    }

    mixer.setTalkbackInput(6);
    EXPECT_EQ(rig.input(4).getMode(), InputChannelModel::MONO);
    EXPECT_EQ(rig.input(6).getMode(), InputChannelModel::TALKBACK);

    mixer.setTalkbackInput(-1);
    EXPECT_EQ(mixer.getTalkbackInput(), -1);
    EXPECT_EQ(rig.input(6).getMode(), InputChannelModel::MONO);
    // Talkback had put the cues at unity, so releasing the channel must bring them back to
    // silence.
    EXPECT_EQ(rig.input(6).getVolumeDB(1), -128.0);
}

TEST(MixerModel, ArtistMixSwitchExistsOnlyWhereTheProductHasIt)
{
    MixerRig rack(SimulatedProduct::zel16);
    // Without the artist mix feature the request is ignored and no output is ever disabled.
    rack.mixer->setArtistMixEnable(true);
    EXPECT_FALSE(rack.mixer->isArtistMixEnabled());
    // The range includes one index below and one above the real outputs; both answer enabled.
    for (int g = -1; g <= rack.mixer->getNumOutputChannels(); ++g)
        EXPECT_TRUE(rack.mixer->isMixEnabled(g)) << g;

    MixerRig zel8(SimulatedProduct::zel8);
    auto& mixer = *zel8.mixer;
    // Outputs 2 and 3 form the second stereo mix, which is disabled until the artist mix is
    // switched on.
    EXPECT_TRUE(mixer.isMixEnabled(1));
    EXPECT_FALSE(mixer.isMixEnabled(2));
    EXPECT_FALSE(mixer.isMixEnabled(3));
    EXPECT_TRUE(mixer.isMixEnabled(4)) << "past the last output";
    mixer.toggleArtistMixEnable();
    EXPECT_TRUE(mixer.isArtistMixEnabled());
    EXPECT_TRUE(mixer.isMixEnabled(2));
    EXPECT_TRUE(zel8.output(3).isArtistMixEnabled());
    EXPECT_EQ(zel8.output(2).getMixType(), VyxTypes::ARTIST_MIX_OUTPUT);
}

TEST(MixerModel, MeterTickReadsLevelsAndClipFlagsWithMem)
{
    struct Case
    {
        const char* what;
        int replyLimitCount = 0; // the next IN transfers answer at most replyLimit bytes
        uint32_t replyLimit = 0;
        int failures = 0; // the next requests fail
        double input0, input1, output0;
        MixerModel::PeakStatus input1Peak, output1Peak;
    };
    // Levels are 16-bit words with 65535 as full scale, so 32768 reads as about -6.02 dB.
    const double half = 20.0 * std::log10(32768.0 / 65535.0);
    // None of the prepared replies produces this value, so a meter still showing it was not
    // updated.
    const double before = -50.0;
    // With one-byte replies only the low byte of 65535 arrives, giving 255 or about -48.2 dB, and
    // the clip byte at index 1 is missing. The single failure hits the first request, the input
    // levels, so outputs and clip flags still update.
    const Case cases[] = {
        {"full replies", 0, 0, 0, 0.0, half, 0.0, MixerModel::PEAK_CLIP, MixerModel::PEAK_CLIP},
        {"a short level reply reads the rest as silence", 1, 2, 0, 0.0, -128.0, 0.0, MixerModel::PEAK_CLIP,
         MixerModel::PEAK_CLIP},
        {"short replies read missing clip bytes as no clip", 4, 1, 0, 20.0 * std::log10(255.0 / 65535.0),
         -128.0, 20.0 * std::log10(255.0 / 65535.0), MixerModel::PEAK_NO_CLIP, MixerModel::PEAK_NO_CLIP},
        {"a failed read keeps what was shown", 0, 0, 1, before, before, 0.0, MixerModel::PEAK_CLIP,
         MixerModel::PEAK_CLIP},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        MixerRig rig(SimulatedProduct::zel8);
        auto& engine = rig.engine();
        // Levels take two bytes per channel, low byte first, and clip flags one: ten inputs need
        // 20 and 10 bytes, four outputs 8 and 4.
        std::vector<uint8_t> inputLevels(20, 0), outputLevels(8, 0), inputClips(10, 0), outputClips(4, 0);
        inputLevels[0] = inputLevels[1] = 0xFF; // 65535: 0 dB
        inputLevels[3] = 0x80;                  // 32768
        outputLevels[0] = outputLevels[1] = 0xFF;
        inputClips[1] = 1;
        // Any non-zero flag has to count as a clip, not just 1.
        outputClips[1] = 7;
        ASSERT_TRUE(engine.setMemory(mixertest::mixerUnitId, 0, inputLevels));
        ASSERT_TRUE(engine.setMemory(mixertest::mixerUnitId, 1, outputLevels));
        ASSERT_TRUE(engine.setMemory(mixertest::mixerUnitId, 2, inputClips));
        ASSERT_TRUE(engine.setMemory(mixertest::mixerUnitId, 3, outputClips));

        // Stale values are planted so that a reset, an update and an untouched channel can be told
        // apart afterwards.
        for (int i : {0, 1})
        {
            rig.input(i).setMeterValue(before);
            rig.input(i).setPeakStatus(MixerModel::PEAK_CLIP);
        }
        rig.output(1).setPeakStatus(MixerModel::PEAK_CLIP);
        // Requests made while the rig was built must not count among the four checked below. The
        // faults are armed after this point, so they strike the meter reads.
        rig.clearTrace();
        if (c.replyLimitCount > 0)
            rig.device.usb->shortenNextReplies(c.replyLimitCount, c.replyLimit);
        rig.device.usb->failNextRequests(c.failures);

        rig.mixer->updateMeters();

        EXPECT_NEAR(rig.input(0).getMeterValue(), c.input0, 1e-9);
        EXPECT_NEAR(rig.input(1).getMeterValue(), c.input1, 1e-9);
        EXPECT_NEAR(rig.output(0).getMeterValue(), c.output0, 1e-9);
        EXPECT_EQ(rig.input(1).getPeakStatus(), c.input1Peak);
        EXPECT_EQ(rig.input(0).getPeakStatus(), MixerModel::PEAK_NO_CLIP);
        EXPECT_EQ(rig.output(1).getPeakStatus(), c.output1Peak);
        // A level word of zero shows the floor of -128 dB, as its logarithm has no finite value.
        EXPECT_EQ(rig.input(9).getMeterValue(), -128.0);

        // Four GET MEM requests to the first mixer unit: offset, length.
        const auto requests = rig.device.requestsTo(mixertest::mixerUnitId);
        // Four requests are expected even when the first fails, so one failed read must not stop
        // the others.
        ASSERT_EQ(requests.size(), 4u);
        const std::pair<int, int> expected[] = {{0, 20}, {1, 8}, {2, 10}, {3, 4}};
        for (size_t k = 0; k < 4; ++k)
        {
            EXPECT_EQ(requests[k].bmRequestType, 0xA1);
            EXPECT_EQ(requests[k].bRequest, 3);
            EXPECT_EQ(requests[k].wValue, expected[k].first);
            EXPECT_EQ(requests[k].wIndex, mixertest::mixerUnitId << 8);
            EXPECT_EQ(requests[k].wLength, expected[k].second);
        }
    }
}

TEST(MixerModel, ClearingPeaksTellsTheListenersAndClearsEveryChannel)
{
    MixerRig rig(SimulatedProduct::zel8);
    SoloCounter counter;
    rig.mixer->addListener(&counter);
    rig.input(2).setPeakStatus(MixerModel::PEAK_CLIP);
    rig.output(3).setPeakStatus(MixerModel::PEAK_CLIP);

    // The request starts at one input but must clear all inputs and outputs, through a single
    // notification.
    rig.input(2).clearAllPeaks();

    EXPECT_EQ(counter.clears, 1);
    for (int i = 0; i < rig.mixer->getNumInputChannels(); ++i)
        EXPECT_EQ(rig.input(i).getPeakStatus(), MixerModel::PEAK_CLEARED);
    for (int g = 0; g < rig.mixer->getNumOutputChannels(); ++g)
        EXPECT_EQ(rig.output(g).getPeakStatus(), MixerModel::PEAK_CLEARED);
}

TEST(MixerModel, OddAndNumerousMixerOutputs)
{
    struct Case
    {
        const char* what;
        uint8_t unitOutputs;
        int stereoMixes, outputModels;
        int mixWritten, mixNotWritten; // -1: none to check
    };
    // The ZEL 16's layout names ten mix outputs, so at most ten get models.
    const Case cases[] = {
        {"an odd output count leaves the last output without a partner", 9, 4, 9, 3, -1},
        {"mixes from the ninth on never reach the device", 19, 9, 10, 7, 8},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto definition = UacLib::SimulatedProducts::getDefinition(SimulatedProduct::zel16);
        // Only the unit's output count changes. The product layout stays as it is, so the two
        // disagree and the model has to cope with both.
        for (auto& entity : definition.entities)
            if (entity.kind == UacLib::SimulatedEntityKind::mixerUnit)
                entity.channels = c.unitOutputs;
        MixerRig rig(definition, SimulatedProduct::zel16);
        auto& mixer = *rig.mixer;

        EXPECT_EQ(mixer.getNumStereoMixes(), c.stereoMixes);
        EXPECT_EQ(mixer.getNumCueMixes(), c.stereoMixes - 1);
        ASSERT_EQ(mixer.getNumOutputChannels(), c.outputModels);

        // With nine outputs the last index is 8, whose partner 9 does not exist. Output 7 belongs
        // to the pair 6 and 7 and must keep its volume. With ten outputs the last index is odd and
        // that check is skipped.
        const int last = c.outputModels - 1;
        rig.output(last).setVolume(-20.0, false);
        EXPECT_EQ(rig.output(last).getVolume(), -20.0);
        if (last % 2 == 0)
            EXPECT_EQ(rig.output(last - 1).getVolume(), 0.0) << "only the pair's own partner follows";

        auto& input = rig.input(3);
        input.setAllPans(0.0);
        input.setAllVolumesDB(-10.0);
        // Hard left puts the level on the mix's even output: mix 3 is output 6 and mix 7 is output
        // 14, both expecting -2560.
        EXPECT_EQ(rig.crosspoint(3, 2 * c.mixWritten), -10 * 256);
        if (c.mixNotWritten >= 0)
        {
            // Mix 8 still has a node that remembers its level; only the write to output 16 is held
            // back.
            ASSERT_NE(input.getMixerNode(c.mixNotWritten), nullptr);
            EXPECT_EQ(input.getVolumeDB(c.mixNotWritten), -10.0);
            EXPECT_FALSE(rig.crosspoint(3, 2 * c.mixNotWritten).has_value());
        }
    }
}

TEST(MixerModel, PerMixOperationsRefuseAMixThatDoesNotExist)
{
    MixerRig rig(SimulatedProduct::zel8);
    auto& input = rig.input(2);
    const int mixes = rig.mixer->getNumStereoMixes();

    // This product has two stereo mixes, so 2 is the first index past the end. Setters do nothing
    // there, and getters answer silence and centre pan.
    for (int mix : {-1, mixes, mixes + 1, 1000})
    {
        SCOPED_TRACE(mix);
        input.setVolumeDB(mix, 0.0);
        input.setPan(mix, 0.0);
        EXPECT_EQ(input.getMixerNode(mix), nullptr);
        EXPECT_EQ(input.getVolumeDB(mix), -128.0);
        EXPECT_EQ(input.getPan(mix), 0.5);
    }
    EXPECT_TRUE(rig.device.setsTo(mixertest::mixerUnitId).empty());
    // The real mixes must be unchanged too, which rules out a bad index being clamped onto one of
    // them.
    for (int mix = 0; mix < mixes; ++mix)
        EXPECT_EQ(input.getVolumeDB(mix), -128.0);
}
