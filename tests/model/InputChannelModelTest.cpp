/*
 * Drives the input channels of simulated interfaces and compares what the getters say, what the
 * listeners are told and what requests reach the device. The earlier tests mostly work on a
 * MixerRig and set modes, names, polarity, gain boost and cut channel by channel. The later ones
 * go through PairFixture, where links and mutes travel out to the input-control unit and come back
 * as state words, so the state words have to be drained before a result is checked. Adding a
 * listener sends it the current values at once, so recorders are cleared before the step under
 * test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "MixerModelTestSupport.h"
#include "model/InputControlModel.h"
#include "support/LinkedPair.h"

using mixertest::MixerRig;
using mixertest::off;
using roottest::SimulatedProduct;

namespace
{

// One callback as a listener saw it. Both callback overloads are folded into this one record so
// that their relative order survives.
struct Notification
{
    InputChannelModel::Parameters parameter;
    int extra; // -1 for the three-argument callback
    juce::var value;
};

// Keeps the calls of both overloads in a single list in order of arrival. The channel pointer is
// dropped, so when one recorder listens to two channels an entry does not tell which of them sent
// it.
struct Recorder : InputChannelModel::Listener
{
    void parameterChanged(InputChannelModel*, InputChannelModel::Parameters p, const juce::var& v) override
    {
        seen.push_back({p, -1, v});
    }
    void parameterChanged(InputChannelModel*, InputChannelModel::Parameters p, int extra,
                          const juce::var& v) override
    {
        seen.push_back({p, extra, v});
    }
    // Reduces the record to the parameter kinds, with order and repeats kept, for tests that care
    // which callbacks came but not what they carried.
    std::vector<InputChannelModel::Parameters> parameters() const
    {
        std::vector<InputChannelModel::Parameters> result;
        for (const auto& n : seen)
            result.push_back(n.parameter);
        return result;
    }
    std::vector<Notification> seen;
};

// Collects the levels in dB of mixes 0 to mixes - 1 into one vector. Tests compare it with exact
// equality, without a tolerance.
std::vector<double> volumes(const InputChannelModel& channel, int mixes)
{
    std::vector<double> v;
    for (int m = 0; m < mixes; ++m)
        v.push_back(channel.getVolumeDB(m));
    return v;
}

// Does the same for the pans, where 0.0 is hard left and 0.5 is the centre.
std::vector<double> pans(const InputChannelModel& channel, int mixes)
{
    std::vector<double> v;
    for (int m = 0; m < mixes; ++m)
        v.push_back(channel.getPan(m));
    return v;
}

} // namespace

// Each case applies its modes in order to input 2, checks the levels and pans that result, and
// then finds out whether the pair is linked by changing a level and looking at the partner.
TEST(InputChannelModel, ModeSetsPansLinksAndTalkbackLevels)
{
    using M = InputChannelModel::Mode;
    struct Case
    {
        const char* what;
        std::vector<M> modes; // set on input 2 in order, input 3 following it into stereo right
        std::vector<double> levels;
        std::vector<double> panning;
        bool partnerFollows; // a level set on input 2 reaches input 3
    };
    // ZEL 8, two stereo mixes; inputs 2 and 3 start at -20 dB on both mixes.
    const Case cases[] = {
        {"mono to stereo left pans hard left and links", {M::STEREO_LEFT}, {-20, -20}, {0.0, 0.0}, true},
        {"back to mono centres and unlinks", {M::STEREO_LEFT, M::MONO}, {-20, -20}, {0.5, 0.5}, false},
        {"talkback: off the main mix, unity on the others", {M::TALKBACK}, {-128, 0}, {0.5, 0.5}, false},
        {"talkback to mono leaves every mix off", {M::TALKBACK, M::MONO}, {-128, -128}, {0.5, 0.5}, false},
        {"stereo to talkback unlinks first", {M::STEREO_LEFT, M::TALKBACK}, {-128, 0}, {0.5, 0.5}, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new rig for each case keeps the links and levels of one case from leaking into the
        // next.
        MixerRig rig(SimulatedProduct::zel8);
        auto& left = rig.input(2);
        auto& right = rig.input(3);
        left.setAllVolumesDB(-20.0);
        right.setAllVolumesDB(-20.0);

        // The test moves the partner itself after each step. For STEREO_LEFT followed by TALKBACK,
        // input 3 first becomes STEREO_RIGHT and then goes back to MONO; if it is MONO already it
        // is not touched.
        for (auto mode : c.modes)
        {
            left.setMode(mode);
            if (mode == M::STEREO_LEFT)
                right.setMode(M::STEREO_RIGHT);
            else if (right.getMode() != M::MONO)
                right.setMode(M::MONO);
        }

        // Leaving talkback does not bring back the -20 dB from before: TALKBACK followed by MONO
        // ends at -128 on both mixes, although TALKBACK alone leaves mix 1 at 0 dB.
        EXPECT_EQ(volumes(left, 2), c.levels);
        EXPECT_EQ(pans(left, 2), c.panning);
        EXPECT_EQ(volumes(right, 2), (std::vector<double>{-20, -20})) << "the partner keeps its levels";

        // The partner still stands at -20 dB here, as checked just above, so it can read -7 dB
        // only if the link carried the change over.
        left.setVolumeDB(1, -7.0);
        EXPECT_EQ(right.getVolumeDB(1) == -7.0, c.partnerFollows);
        if (c.partnerFollows)
        {
            right.setVolumeDB(0, -9.0);
            EXPECT_EQ(left.getVolumeDB(0), -9.0) << "the link runs both ways";
            EXPECT_EQ(left.getPan(0), 0.0) << "pans stay apart";
        }
    }
}

// One recorder listens to both channels, so a callback from either of them breaks the check for an
// empty record.
TEST(InputChannelModel, RefusedModesChangeAndTellNothing)
{
    MixerRig rig(SimulatedProduct::zel16);
    // Copies the definition of input 5 and changes nothing but stereoLinkable, so that the refusal
    // below comes from this flag and not from some other difference in the channel.
    auto definition = rig.input(5).getChannelDefinition();
    definition.stereoLinkable = false;
    InputChannelModel unlinkable(rig.mixer.get(), 5, definition, false);
    Recorder recorder;
    unlinkable.addListener(&recorder);
    rig.input(6).addListener(&recorder);
    recorder.seen.clear();

    for (int mode : {1, 2})
        unlinkable.setMode(static_cast<InputChannelModel::Mode>(mode));
    // Modes read from a file may be anything.
    for (int mode : {-1, -2, 4, 1000})
        rig.input(6).setMode(static_cast<InputChannelModel::Mode>(mode));
    // Setting the mode that the channel already has must be silent too: input 6 is still MONO
    // because the modes before this were refused.
    rig.input(6).setMode(InputChannelModel::MONO);

    EXPECT_EQ(unlinkable.getMode(), InputChannelModel::MONO);
    EXPECT_EQ(rig.input(6).getMode(), InputChannelModel::MONO);
    EXPECT_TRUE(recorder.seen.empty());

    // An accepted mode proves that the recorder was attached all along, so the empty record above
    // really means silence. The mode is told first and the name second, because the layout's name
    // changes with the mode. Inputs count from 0, so input 6 is "Mic 7" and its pair reads "Mic
    // 7+8".
    rig.input(6).setMode(InputChannelModel::STEREO_LEFT);
    // Must stop the test when it fails, since the lines below index both entries.
    ASSERT_EQ(recorder.seen.size(), 2u);
    EXPECT_EQ(recorder.seen[0].parameter, InputChannelModel::MODE);
    EXPECT_EQ(recorder.seen[0].extra, -1);
    EXPECT_EQ(static_cast<int>(recorder.seen[0].value), 1);
    EXPECT_EQ(recorder.seen[1].parameter, InputChannelModel::NAME);
    EXPECT_EQ(recorder.seen[1].extra, 1);
    EXPECT_EQ(recorder.seen[1].value.toString(), "Mic 7+8");
}

// Takes one pair through the layout's name, the pair name and a user's name, and back to the
// layout's name.
TEST(InputChannelModel, NamesComeFromTheLayoutUnlessTheUserGaveOne)
{
    MixerRig rig(SimulatedProduct::zel16);
    auto& left = rig.input(0);
    auto& right = rig.input(1);

    EXPECT_EQ(left.getName(), "Mic 1");
    left.setMode(InputChannelModel::STEREO_LEFT);
    right.setMode(InputChannelModel::STEREO_RIGHT);
    // Only the left side takes on the pair name, while the right side goes on calling itself "Mic
    // 2". The accessibility names of both sides are built from the left side's name plus the side.
    EXPECT_EQ(left.getName(), "Mic 1+2");
    EXPECT_EQ(right.getName(), "Mic 2");
    EXPECT_EQ(left.getAccessibilityStereoName(), "Mic 1+2 left");
    EXPECT_EQ(right.getAccessibilityStereoName(), "Mic 1+2 right");

    // A user's name replaces the pair name and also reaches the right side's accessibility name,
    // although nothing was set on the right channel.
    left.setName("Vocals");
    EXPECT_EQ(left.getName(), "Vocals");
    EXPECT_EQ(right.getAccessibilityStereoName(), "Vocals right");

    Recorder recorder;
    left.addListener(&recorder);
    recorder.seen.clear();
    // A name equal to the one the layout gives counts as no user name. If it were stored like
    // "Vocals", the channel would still be called "Mic 1+2" after going back to mono instead of
    // "Mic 1".
    left.setName("Mic 1+2");
    EXPECT_EQ(left.getName(), "Mic 1+2");
    left.setMode(InputChannelModel::MONO);
    EXPECT_EQ(left.getName(), "Mic 1") << "the pair name cleared the user's name";
    EXPECT_EQ(left.getAccessibilityStereoName(), "Mic 1");
    ASSERT_FALSE(recorder.seen.empty());
    // The first callback belongs to setName and carries the name valid at that time. Whatever the
    // later mode change tells comes after it, which is why the front of the list is checked.
    EXPECT_EQ(recorder.seen.front().parameter, InputChannelModel::NAME);
    EXPECT_EQ(recorder.seen.front().value.toString(), "Mic 1+2");
}

// Looks at each feature from four sides: the values sent on registration, the canSet getters, a
// write that fails and a write that succeeds. An input without the feature must stay quiet in all
// of them.
TEST(InputChannelModel, PolarityAndGainBoostNeedTheFeatureUnitControls)
{
    struct Case
    {
        SimulatedProduct product;
        int input;
        bool polarity, boost;
    };
    // The rows sit on both sides of an edge: on the zel16 input 23 has polarity and input 24 does
    // not, and on the zel8 input 3 has both features and input 4 has neither.
    const Case cases[] = {
        {SimulatedProduct::zel16, 0, true, false},   {SimulatedProduct::zel16, 23, true, false},
        {SimulatedProduct::zel16, 24, false, false}, {SimulatedProduct::zel8, 3, true, true},
        {SimulatedProduct::zel8, 4, false, false},   {SimulatedProduct::zel4, 0, false, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << roottest::nameOf(c.product) << " input " << c.input);
        MixerRig rig(c.product);
        auto& channel = rig.input(c.input);
        // The feature unit numbers its channels from 1 and the mixer its inputs from 0, so input 3
        // is channel 4 here.
        const auto featureChannel = static_cast<uint8_t>(c.input + 1);
        Recorder recorder;
        channel.addListener(&recorder);
        // Taken from the registration alone: a feature the input lacks is left out of the values
        // sent, rather than sent as false.
        const auto sent = recorder.parameters();
        EXPECT_EQ(std::count(sent.begin(), sent.end(), InputChannelModel::POLARITY), c.polarity ? 1 : 0);
        EXPECT_EQ(std::count(sent.begin(), sent.end(), InputChannelModel::GAIN_BOOST), c.boost ? 1 : 0);
        EXPECT_EQ(channel.canSetPolarity(), c.polarity);
        EXPECT_EQ(channel.canSetInputGainBoost(), c.boost);
        rig.clearTrace();
        recorder.seen.clear();

        // A failed write leaves the stored value and tells nothing.
        rig.device.usb->failNextRequests((c.polarity ? 1 : 0) + (c.boost ? 1 : 0));
        // As many failures were armed as there are setters that write: two on zel8 input 3, one on
        // zel16 input 0 and none on zel4. A surplus failure would be left over and spoil the
        // second round.
        channel.setPolarity(true);
        channel.setInputGainBoost(true);
        EXPECT_FALSE(channel.getPolarity());
        EXPECT_FALSE(channel.getInputGainBoost());
        EXPECT_TRUE(recorder.seen.empty());

        // The same calls again, now with working requests. Setters for a missing feature still
        // change nothing and send nothing, so the getters stay false and the trace holds no value.
        channel.setPolarity(true);
        channel.setInputGainBoost(true);
        EXPECT_EQ(channel.getPolarity(), c.polarity);
        EXPECT_EQ(channel.getInputGainBoost(), c.boost);
        // Polarity goes out as a single byte with the value 1, while the boost goes out as a word
        // with the value 2560 and not as a flag.
        EXPECT_EQ(rig.lastByte(mixertest::inputFeatureUnitId, 13, featureChannel),
                  c.polarity ? std::optional<int>(1) : std::nullopt);
        EXPECT_EQ(rig.lastWord(mixertest::inputFeatureUnitId, 11, featureChannel),
                  c.boost ? std::optional<int>(10 * 256) : std::nullopt);
        EXPECT_EQ(recorder.seen.size(), static_cast<size_t>((c.polarity ? 1 : 0) + (c.boost ? 1 : 0)));
    }
}

// Each addListener call sends the current values in a fixed order, even to a listener that is
// already registered. The second call must not add a second registration, though, or later changes
// would arrive twice.
TEST(InputChannelModel, AddingAListenerTwiceSendsTheValuesTwiceAndRegistersOnce)
{
    MixerRig rig(SimulatedProduct::zel8);
    auto& channel = rig.input(1);
    Recorder recorder;
    channel.addListener(&recorder);
    channel.addListener(&recorder);
    // Gain boost and polarity belong in this list because input 1 of the zel8 has both; an input
    // without them sends a shorter one.
    const std::vector<InputChannelModel::Parameters> current{
        InputChannelModel::NAME, InputChannelModel::SOLO,       InputChannelModel::CUT,
        InputChannelModel::MODE, InputChannelModel::GAIN_BOOST, InputChannelModel::POLARITY};
    auto twice = current;
    twice.insert(twice.end(), current.begin(), current.end());
    EXPECT_EQ(recorder.parameters(), twice);

    recorder.seen.clear();
    channel.setCut(true);
    // A single entry here is the proof of the single registration.
    EXPECT_EQ(recorder.parameters(), std::vector<InputChannelModel::Parameters>{InputChannelModel::CUT});
    channel.setCut(true);
    EXPECT_EQ(recorder.seen.size(), 1u) << "an unchanged cut tells nobody";
}

// Follows a cut from the channel to the place where it takes effect, which depends on the product,
// and then goes the other way, from a change on the hardware back to the channels.
TEST(InputChannelModel, CutAndLinkTravelThroughTheInputControlUnit)
{
    struct Case
    {
        SimulatedProduct product;
        bool cutGoesToTheUnit; // otherwise the cut silences the main mix in the software mixer
    };
    for (const auto& c : {Case{SimulatedProduct::zel16, true}, Case{SimulatedProduct::zel8, true},
                          Case{SimulatedProduct::zel4, false}})
    {
        SCOPED_TRACE(roottest::nameOf(c.product));
        roottest::InterfaceFixture fixture(c.product);
        auto& device = fixture.device;
        auto& mixer = *fixture.root->getMixer();
        auto& mic = *mixer.getInputChannel(0);
        ASSERT_NE(mixer.getInputControlModel(), nullptr);
        // Panned hard left at 0 dB, the input reaches output 0 at full level, so the crosspoint
        // read further down is 0 unless the cut has switched it off.
        mic.setPan(0, 0.0);
        mic.setVolumeDB(0, 0.0);
        device.usb->clearTrace();

        mic.setCut(true);
        fixture.drainStateWords();

        // Stays empty if no mute was sent. The high byte of wValue is the control and the low byte
        // the input, so 0x0200 is control 2, mute, on input 0; with several matches the last one
        // counts.
        std::optional<int> mute;
        for (const auto& r : device.setsTo(InputControlModel::unitId))
            if (r.wValue == 0x0200)
                mute = r.data.at(0);
        EXPECT_EQ(mute, c.cutGoesToTheUnit ? std::optional<int>(1) : std::nullopt);
        EXPECT_TRUE(mic.getCut());

        // The cut must act in one place only: where the unit mutes the input, the crosspoint stays
        // at 0 dB, and otherwise the crosspoint itself goes to off.
        EXPECT_EQ(mixertest::crosspoint(device, mixer, 0, 0), c.cutGoesToTheUnit ? 0 : off);

        // Muting and linking on the hardware reach the channels through the device's report.
        fixture.device.engine().changeOnHardware(InputControlModel::unitId, InputControlModel::MUTE, 1,
                                                 roottest::le32(1));
        fixture.device.engine().changeOnHardware(InputControlModel::unitId, InputControlModel::LINK, 0,
                                                 roottest::le32(1));
        fixture.device.engine().changeOnHardware(InputControlModel::unitId, InputControlModel::LINK, 1,
                                                 roottest::le32(1));
        fixture.drainStateWords();
        EXPECT_TRUE(mixer.getInputChannel(1)->getCut());
        EXPECT_EQ(mic.getMode(), InputChannelModel::STEREO_LEFT);
        EXPECT_EQ(mixer.getInputChannel(1)->getMode(), InputChannelModel::STEREO_RIGHT);
    }
}

namespace
{

/** Inputs 0 and 1 of a root object on a simulated interface: the first pair of analogue inputs,
    whose link and mute travel through the input-control unit. */
struct PairFixture
{
    // Drains whatever reports start-up has queued, so that a test begins with the model and the
    // device in step.
    explicit PairFixture(SimulatedProduct product) : fixture(product) { fixture.drainStateWords(); }

    MixerModel& mixer() { return *fixture.root->getMixer(); }
    InputChannelModel& left() { return *mixer().getInputChannel(0); }
    InputChannelModel& right() { return *mixer().getInputChannel(1); }
    InputControlModel& inputs() { return *mixer().getInputControlModel(); }
    // Reads the value held by the simulated device and not the model's copy, which shows whether a
    // write has really arrived.
    int onDevice(InputControlModel::InputControlParameter parameter, int input)
    {
        return fixture.device.engine().getIntValue(InputControlModel::unitId,
                                                   static_cast<std::uint8_t>(parameter),
                                                   static_cast<std::uint16_t>(input));
    }
    // Changes the link on the device side for one input. The channels follow when the caller
    // drains the state words.
    void reportLink(int input, bool linked)
    {
        fixture.device.engine().changeOnHardware(InputControlModel::unitId, InputControlModel::LINK,
                                                 static_cast<std::uint16_t>(input), roottest::le32(linked));
    }

    /** The device has reported everything, and another round of polls writes nothing. */
    void expectEchoesEnded()
    {
        // The trace is cleared after the draining, so only writes made during the four extra ticks
        // count. This catches a pair whose two sides keep answering each other's reports with new
        // writes.
        fixture.drainStateWords();
        EXPECT_EQ(fixture.device.engine().getNumQueuedStateWords(), 0);
        fixture.device.usb->clearTrace();
        for (int tick = 0; tick < 4; ++tick)
            fixture.root->getPollingTimer().tick();
        EXPECT_TRUE(fixture.device.setsTo(InputControlModel::unitId).empty());
        EXPECT_TRUE(fixture.device.setsTo(mixertest::mixerUnitId).empty());
    }

    roottest::InterfaceFixture fixture;
};

/** The order in which the two sides report their modes. */
struct ModeOrder : InputChannelModel::Listener
{
    // Overriding one overload hides the other one of the same name, which the using declaration
    // below brings back into view. The index stored is 0 for the left side and 1 for the right
    // side of the first pair.
    void parameterChanged(InputChannelModel* channel, InputChannelModel::Parameters parameter,
                          const juce::var&) override
    {
        if (parameter == InputChannelModel::MODE)
            sides.push_back(static_cast<int>(channel->getInputChannelIndex()));
    }
    using InputChannelModel::Listener::parameterChanged;
    std::vector<int> sides;
};

} // namespace

// Runs each path on each product, first linking and then unlinking, and expects the same end state
// no matter which side or which layer began the change.
TEST(InputChannelModel, LinkingOrUnlinkingOneSideOfAPairByAnyPathMovesTheWholePair)
{
    using Path = std::function<void(PairFixture&, bool)>;
    struct Case
    {
        const char* what;
        Path path;
    };
    // Each path touches one side only. The other side has to follow without help from the test.
    const Case paths[] = {
        {"the left side's mode",
         [](PairFixture& p, bool link)
         {
             p.left().setMode(link ? InputChannelModel::STEREO_LEFT : InputChannelModel::MONO);
         }},
        {"the right side's mode",
         [](PairFixture& p, bool link)
         {
             p.right().setMode(link ? InputChannelModel::STEREO_RIGHT : InputChannelModel::MONO);
         }},
        {"the left input's link reported by the device",
         [](PairFixture& p, bool link)
         {
             p.reportLink(0, link);
         }},
        {"the right input's link reported by the device",
         [](PairFixture& p, bool link)
         {
             p.reportLink(1, link);
         }},
        // As a remote "stereo" set and the ZEL 4's link button write it.
        {"the left input's link written to the device",
         [](PairFixture& p, bool link)
         {
             p.inputs().setParameter(InputControlModel::LINK, 0, link);
         }},
    };
    struct Product
    {
        SimulatedProduct product;
        bool cutOnTheUnit; // otherwise the cut silences the main mix in the software mixer
    };
    const Product products[] = {
        {SimulatedProduct::zel16, true}, {SimulatedProduct::zel8, true}, {SimulatedProduct::zel4, false}};

    for (const auto& product : products)
        for (const auto& c : paths)
        {
            SCOPED_TRACE(testing::Message() << roottest::nameOf(product.product) << ", " << c.what);
            PairFixture p(product.product);
            auto& left = p.left();
            auto& right = p.right();
            const int mixes = p.mixer().getNumStereoMixes();
            // Mic 1 muted and Mic 2 soloed before the pair is linked.
            left.setAllVolumesDB(-20.0);
            // The levels differ, and cut and solo sit on opposite sides, so the results show which
            // side won: the level comes from the right, but cut and solo come from the left.
            right.setAllVolumesDB(-30.0);
            left.setCut(true);
            right.setSolo(true, false);
            p.fixture.drainStateWords();
            ModeOrder order;
            left.addListener(&order);
            right.addListener(&order);
            // Registration has just sent a MODE for each side, which would otherwise count as part
            // of the linking.
            order.sides.clear();

            c.path(p, true);
            p.fixture.drainStateWords();

            // The list is compared whole, so each side may report its mode only once, even after
            // the device has confirmed the link and its reports have been drained.
            EXPECT_EQ(order.sides, (std::vector<int>{1, 0})) << "the right side goes first";
            EXPECT_EQ(volumes(left, mixes), std::vector<double>(static_cast<size_t>(mixes), -30.0))
                << "the left side takes the level of the right side, whose fader the stereo strip shows";
            EXPECT_TRUE(right.getCut()) << "the right side takes the left side's cut";
            EXPECT_FALSE(right.getSolo()) << "the right side takes the left side's solo";
            EXPECT_FALSE(p.mixer().getGlobalSoloStatus()) << "no solo is left that the strip does not show";
            // Without a mute in the unit, the right side's cut has to show in the software mixer,
            // where both outputs of the main mix must be off for input 1.
            if (product.cutOnTheUnit)
                EXPECT_EQ(p.onDevice(InputControlModel::MUTE, 1), 1);
            else
                for (int output : {0, 1})
                    EXPECT_EQ(mixertest::crosspoint(p.fixture.device, p.mixer(), 1, output), off);
            // Both inputs must hold the link on the device, including the one that the path did
            // not touch.
            EXPECT_EQ(p.onDevice(InputControlModel::LINK, 0), 1);
            EXPECT_EQ(p.onDevice(InputControlModel::LINK, 1), 1);
            p.expectEchoesEnded();
            zeltest::expectLinkedPair(left, right);

            order.sides.clear();
            c.path(p, false);
            p.fixture.drainStateWords();

            // Unlinking keeps the same order as linking, the right side before the left.
            EXPECT_EQ(order.sides, (std::vector<int>{1, 0}));
            EXPECT_EQ(p.onDevice(InputControlModel::LINK, 0), 0);
            EXPECT_EQ(p.onDevice(InputControlModel::LINK, 1), 0);
            p.expectEchoesEnded();
            zeltest::expectUnlinkedPair(left, right);
            // The listener is declared after the fixture and is destroyed before it, so it has to
            // leave the channels while it still exists.
            left.removeListener(&order);
            right.removeListener(&order);
        }
}

// Makes one side of a linked pair the talkback input, and checks that the pair comes apart and
// that the remaining side is an ordinary mono channel again.
TEST(InputChannelModel, TalkbackTakesOneSideOfAPairAndLeavesTheOtherAlone)
{
    struct Case
    {
        const char* what;
        int talkback;
    };
    for (const auto& c : {Case{"on the left side", 0}, Case{"on the right side", 1}})
    {
        SCOPED_TRACE(c.what);
        PairFixture p(SimulatedProduct::zel16);
        auto& talkback = *p.mixer().getInputChannel(static_cast<unsigned int>(c.talkback));
        // 1 - c.talkback is the partner's index: 0 gives 1 and 1 gives 0.
        auto& other = *p.mixer().getInputChannel(static_cast<unsigned int>(1 - c.talkback));
        const int mixes = p.mixer().getNumStereoMixes();
        p.left().setMode(InputChannelModel::STEREO_LEFT);

        p.mixer().setTalkbackInput(c.talkback);
        p.fixture.drainStateWords();
        EXPECT_EQ(talkback.getMode(), InputChannelModel::TALKBACK);
        EXPECT_EQ(other.getMode(), InputChannelModel::MONO);
        // The remaining side was panned hard to one side by the link and has to come back to the
        // centre on each mix.
        EXPECT_EQ(pans(other, mixes), std::vector<double>(static_cast<size_t>(mixes), 0.5));
        // This level would overwrite the talkback levels if the pair were still linked. They must
        // stay at -128 dB on the main mix and 0 dB on mix 1.
        other.setAllVolumesDB(-12.0);
        EXPECT_EQ(talkback.getVolumeDB(0), -128.0) << "no level link is left behind";
        EXPECT_EQ(talkback.getVolumeDB(1), 0.0);
        p.expectEchoesEnded();

        // Linking the other side leaves the talkback input where the monitor controller put it.
        other.setMode(c.talkback == 0 ? InputChannelModel::STEREO_RIGHT : InputChannelModel::STEREO_LEFT);
        // An ordinary partner would be pulled into the pair at this point; the talkback role takes
        // precedence over the link.
        EXPECT_EQ(talkback.getMode(), InputChannelModel::TALKBACK);
    }
}

// The solo starts on the left in both runs. Linking from the right must therefore fetch the left
// side's solo, and not push the right side's unsoloed state onto the left.
TEST(InputChannelModel, ALinkedRightSideTakesTheLeftSidesSoloWhicheverSideIsLinked)
{
    for (const bool fromTheRight : {false, true})
    {
        SCOPED_TRACE(fromTheRight ? "linked from the right side" : "linked from the left side");
        PairFixture p(SimulatedProduct::zel16);
        p.left().setSolo(true, false);
        p.fixture.drainStateWords();

        if (fromTheRight)
            p.right().setMode(InputChannelModel::STEREO_RIGHT);
        else
            p.left().setMode(InputChannelModel::STEREO_LEFT);
        p.fixture.drainStateWords();

        EXPECT_TRUE(p.right().getSolo());
        EXPECT_TRUE(p.left().getSolo()) << "the left side keeps its own";
    }
}
