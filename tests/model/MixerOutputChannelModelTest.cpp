/*
 * Tests the mix outputs of a simulated device: their volume, name, remote control and first report
 * to a listener. A volume set on one output is clamped, written to the device and copied to the
 * other output of its stereo pair, while a name stays with the output it was given to. Remote
 * requests go in as OSC messages, and the replies are collected by a recording sender that is
 * flushed before each request, so that only the answers to it are examined.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "MixerModelTestSupport.h"
#include "network/QuorvelRemoteCommand.h"

using mixertest::MixerRig;
using roottest::SimulatedProduct;

namespace
{

// Keeps the notifications in order of arrival, so it serves both for counting one parameter and
// for comparing a whole sequence.
struct VolumeCounter : MixerOutputChannelModel::Listener
{
    void parameterChanged(MixerOutputChannelModel*, MixerOutputChannelModel::Parameter p,
                          const juce::var& v) override
    {
        seen.push_back({p, v});
    }
    int count(MixerOutputChannelModel::Parameter p) const
    {
        int n = 0;
        for (const auto& s : seen)
            n += s.first == p ? 1 : 0;
        return n;
    }
    std::vector<std::pair<MixerOutputChannelModel::Parameter, juce::var>> seen;
};

/** The mix-output volume word last written, by global output. */
std::optional<int> outputWord(const MixerRig& rig, int output)
{
    // The device counts the feature unit's channels from 1 here, so output 4 is read back from
    // channel 5.
    return rig.lastWord(mixertest::mixFeatureUnitId, 2, static_cast<uint8_t>(output + 1));
}

} // namespace

// Outputs pair up as 0 and 1, 2 and 3 and so on, and the table starts from either side of a pair.
// One notification on each side shows that the copy to the partner does not come back to the
// sender.
TEST(MixerOutputChannelModel, VolumeIsClampedWrittenAndCopiedToThePartnerOnce)
{
    struct Case
    {
        SimulatedProduct product;
        int output;
        double volume;
        double stored;
        int partner;
    };
    const Case cases[] = {
        {SimulatedProduct::zel16, 4, 3.0, 0.0, 5},    {SimulatedProduct::zel16, 5, -300.0, -128.0, 4},
        {SimulatedProduct::zel8, 0, -10.5, -10.5, 1}, {SimulatedProduct::zel4, 1, -20.0, -20.0, 0},
        {SimulatedProduct::zel16, 9, -0.5, -0.5, 8},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << roottest::nameOf(c.product) << " output " << c.output);
        MixerRig rig(c.product);
        VolumeCounter self, partner;
        rig.output(c.output).addListener(&self);
        rig.output(c.partner).addListener(&partner);
        self.seen.clear();
        partner.seen.clear();

        rig.output(c.output).setVolume(c.volume, false);

        EXPECT_EQ(rig.output(c.output).getVolume(), c.stored);
        EXPECT_EQ(rig.output(c.partner).getVolume(), c.stored);
        EXPECT_EQ(self.count(MixerOutputChannelModel::VOLUME), 1);
        EXPECT_EQ(partner.count(MixerOutputChannelModel::VOLUME), 1);
        EXPECT_EQ(outputWord(rig, c.output), mixertest::deviceWord(c.stored));
        EXPECT_EQ(outputWord(rig, c.partner), mixertest::deviceWord(c.stored));

        // Not a number: refused, nothing written.
        rig.clearTrace();
        rig.output(c.output).setVolume(std::numeric_limits<double>::quiet_NaN(), false);
        EXPECT_EQ(rig.output(c.output).getVolume(), c.stored);
        EXPECT_TRUE(rig.device.setsTo(mixertest::mixFeatureUnitId).empty());
    }
}

TEST(MixerOutputChannelModel, AnOutputWithoutPartnerFollowsNobody)
{
    // A mixer unit with three outputs: one stereo mix, and a third output without partner.
    auto definition = UacLib::SimulatedProducts::getDefinition(SimulatedProduct::zel8);
    // This edits a local copy of the definition, and it has to happen before the rig is built from
    // it.
    for (auto& entity : definition.entities)
        if (entity.id == mixertest::mixerUnitId)
            entity.channels = 3;
    MixerRig rig(definition, SimulatedProduct::zel8);

    ASSERT_EQ(rig.mixer->getNumOutputChannels(), 3);
    // An odd output count is rounded down: three outputs make one stereo mix, and the third output
    // belongs to none.
    EXPECT_EQ(rig.mixer->getNumStereoMixes(), 1);
    EXPECT_EQ(rig.mixer->getNumCueMixes(), 0);
    rig.output(2).setVolume(-6.0, false);
    EXPECT_EQ(rig.output(2).getVolume(), -6.0);
    EXPECT_EQ(rig.output(1).getVolume(), 0.0);
}

TEST(MixerOutputChannelModel, NamesFallBackToThePairName)
{
    MixerRig rig(SimulatedProduct::zel16);
    auto& cue = rig.output(3);
    VolumeCounter listener;
    cue.addListener(&listener);
    listener.seen.clear();

    EXPECT_EQ(cue.getName(), "CUE A");
    cue.setName("Drummer");
    EXPECT_EQ(cue.getName(), "Drummer");
    EXPECT_EQ(cue.getAccessibilityStereoName(), "Drummer right");
    // Renaming output 3 leaves output 2, the left side of the same pair, with the default pair
    // name.
    EXPECT_EQ(rig.output(2).getAccessibilityStereoName(), "CUE A left");

    cue.setName({});
    EXPECT_EQ(cue.getName(), "CUE A");
    ASSERT_EQ(listener.count(MixerOutputChannelModel::NAME), 2);
    // Clearing the name reports the restored default and not the empty text that was passed in.
    EXPECT_EQ(listener.seen.back().second.toString(), "CUE A");
}

// A refused request is answered as well: the echo carries the value still in force, so a remote
// control that already shows its own request can return to it. For example, text sent as a level
// leaves -30 dB and echoes -30 dB. A level may come as a float or an integer, and 5 is clamped to
// 0 dB.
TEST(MixerOutputChannelModel, RemoteChangesAreCheckedAndEchoed)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* what;
        int output;
        juce::OSCArgument value;
        const char* parameter;
        double volume;  // after the request
        juce::var echo; // what the peers are told
    };
    // Every output starts at -30 dB.
    const Case cases[] = {
        {"the main mix refuses a level", 0, juce::OSCArgument(-20.0f), "level", -30.0, -30.0},
        {"a cue mix takes a level", 2, juce::OSCArgument(-20.0f), "level", -20.0, -20.0},
        {"a level above the range is clamped", 2, juce::OSCArgument(5), "level", 0.0, 0.0},
        {"a level that is text is refused", 2, juce::OSCArgument(juce::String("loud")), "level", -30.0,
         -30.0},
        {"a level that is not a number is refused", 2, juce::OSCArgument(nan), "level", -30.0, -30.0},
        {"an infinite level is refused", 3, juce::OSCArgument(-inf), "level", -30.0, -30.0},
        {"a name", 2, juce::OSCArgument(juce::String("Drums")), "name", -30.0, juce::String("Drums")},
        {"an empty name restores the default one", 2, juce::OSCArgument(juce::String()), "name", -30.0,
         juce::String("CUE A")},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        MixerRig rig(SimulatedProduct::zel16);
        auto controller = roottest::makeIdleController();
        roottest::RecordingSender sender(*controller);
        rig.mixer->setOSCSender(&sender);
        for (int g = 0; g < rig.mixer->getNumOutputChannels(); ++g)
            rig.output(g).setVolume(-30.0, true);
        // Drops the messages caused by setting the starting levels, which could be mistaken for
        // the echo.
        sender.flush();

        auto& output = rig.output(c.output);
        const auto address = output.getAddresses().front().address.toString();
        juce::OSCMessage message{juce::OSCAddressPattern(address), juce::String("set"),
                                 juce::String(c.parameter)};
        message.addArgument(c.value);
        output.netMessageReceived(network::QuorvelRemoteCommand(message, 1), 0, 7);

        EXPECT_EQ(output.getVolume(), c.volume);
        const auto sent = sender.flush();
        bool echoed = false;
        // Other messages may be sent along with the echo, so the loop picks those for this address
        // and parameter. The size is tested before the arguments are indexed, and each match must
        // carry the expected value.
        for (const auto& m : sent)
            if (m.address == address && m.arguments.size() == 3 && m.arguments[1].toString() == c.parameter)
            {
                echoed = true;
                EXPECT_EQ(m.arguments[0].toString(), "set");
                EXPECT_EQ(m.arguments[2], c.echo);
            }
        EXPECT_TRUE(echoed);
    }
}

TEST(MixerOutputChannelModel, GetAnswersLevelAndName)
{
    MixerRig rig(SimulatedProduct::zel8);
    auto controller = roottest::makeIdleController();
    roottest::RecordingSender sender(*controller);
    rig.mixer->setOSCSender(&sender);
    rig.output(1).setVolume(-12.0, false);
    sender.flush();

    // The address counts outputs from 1 in two digits, so output 1 of the model is mix02.
    juce::OSCMessage message{juce::OSCAddressPattern("/mixer/output/mix02"), juce::String("get")};
    rig.output(1).netMessageReceived(network::QuorvelRemoteCommand(message, 1), 0, 7);

    const auto sent = sender.flush();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].address, "/mixer/output/mix02");
    EXPECT_EQ(sent[0].arguments[1].toString(), "level");
    EXPECT_EQ(static_cast<double>(sent[0].arguments[2]), -12.0);
    EXPECT_EQ(sent[1].arguments[1].toString(), "name");
    // No name has been set, so the answer holds the default name of the pair.
    EXPECT_EQ(sent[1].arguments[2].toString(), "OUTPUTS 1+2");
}

TEST(MixerOutputChannelModel, ANewListenerIsSentItsCurrentValuesInOrder)
{
    // ZEL 8: outputs 2 and 3 are the switchable artist mix.
    MixerRig rig(SimulatedProduct::zel8);
    auto& artist = rig.output(2);
    ASSERT_EQ(artist.getMixType(), VyxTypes::ARTIST_MIX_OUTPUT);
    artist.setVolume(-12.0, false);
    artist.setName("Drummer");
    artist.setMeterValue(-3.0);
    artist.setPeakStatus(MixerModel::PEAK_CLIP);
    rig.mixer->setArtistMixEnable(true);

    // Registered only after the values are set, and not cleared afterwards, because the first
    // report is what is tested here.
    VolumeCounter listener;
    artist.addListener(&listener);

    using P = MixerOutputChannelModel::Parameter;
    const std::vector<std::pair<P, juce::var>> expected{{MixerOutputChannelModel::PEAK_STATUS, 2},
                                                        {MixerOutputChannelModel::METER, -3.0},
                                                        {MixerOutputChannelModel::VOLUME, -12.0},
                                                        {MixerOutputChannelModel::NAME, "Drummer"},
                                                        {MixerOutputChannelModel::ARTIST_MIX_ENABLED, true}};
    EXPECT_EQ(listener.seen, expected);
    artist.removeListener(&listener);
}
