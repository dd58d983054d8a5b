/*
 * Checks a mixer node's volume and pan from outside: the stored values, the change callback, the
 * listeners and the links to other nodes. Adding a listener makes the node report its current
 * values at once, so tests that look at later events clear the recorder after registering. The pan
 * tests go on to turn the node's left and right levels into the bytes a device receives.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "model/MixerNode.h"
#include "usb_device/UacUnitBase.h"

namespace
{
// Equality is exact on the double, so an event holding NaN would not even compare equal to itself.
struct Event
{
    MixerNodeNs::Parameters parameter;
    double value;
    bool operator==(const Event& other) const { return parameter == other.parameter && value == other.value; }
};

struct NodeRecorder : MixerNode::Listener
{
    std::vector<Event> events;
    void parameterChanged(MixerNode*, MixerNodeNs::Parameters parameter, const juce::var& value) override
    {
        events.push_back({parameter, static_cast<double>(value)});
    }
};

/** A node with a counted change callback. */
struct CountedNode
{
    // Declared before the node, so it is already zero should the node call back while it is being
    // built.
    int changes = 0;
    // The callback captures this, so a copied or moved CountedNode would go on counting into the
    // original object.
    MixerNode node{[this] { ++changes; }, -128.0, 0.5};
};

/** The two data bytes of the crosspoint's SET CUR request (1/256 dB, little-endian). */
std::array<std::uint8_t, 2> crosspointBytes(double dB)
{
    // The unsigned word keeps the sign out of the shift: -6.0 dB is -1536 steps, the word 0xFA00,
    // sent as 0x00, 0xFA.
    const auto word = static_cast<std::uint16_t>(UacLib::UacUnitBase::decibelsToDeviceValue(dB));
    return {static_cast<std::uint8_t>(word & 0xFF), static_cast<std::uint8_t>(word >> 8)};
}
} // namespace

// Each input goes to both setters, whose ranges differ: volume keeps -128 to 6 dB, pan keeps 0 to
// 1. So 1.5 is stored unchanged as a volume but becomes 1.0 as a pan. A clamped value still calls
// back.
TEST(MixerNode, SettersClampAndRejectNonFiniteValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double input;
        double storedVolume;
        double storedPan;
    };
    // Starting from volume -20 dB and pan 0.25; non-finite input leaves the node untouched.
    const Case cases[] = {
        {10.0, 6.0, 1.0}, {-200.0, -128.0, 0.0}, {1.5, 1.5, 1.0},    {-0.5, -0.5, 0.0},
        {0.7, 0.7, 0.7},  {nan, -20.0, 0.25},    {inf, -20.0, 0.25}, {-inf, -20.0, 0.25},
    };
    for (const auto& c : cases)
    {
        CountedNode counted;
        auto& node = counted.node;
        node.setVolumeDB(-20.0);
        node.setPan(0.25);
        counted.changes = 0;

        node.setVolumeDB(c.input);
        node.setPan(c.input);
        EXPECT_EQ(node.getVolumeDB(), c.storedVolume) << "input " << c.input;
        EXPECT_EQ(node.getPan(), c.storedPan) << "input " << c.input;
        EXPECT_EQ(counted.changes, std::isfinite(c.input) ? 2 : 0) << "input " << c.input;
    }
}

// The values set here are the ones CountedNode starts with. An early return for unchanged values
// would break this test.
TEST(MixerNode, SettingTheSameValueStillTellsEveryone)
{
    CountedNode counted;
    NodeRecorder recorder;
    counted.node.addListener(&recorder);
    recorder.events.clear();

    counted.node.setVolumeDB(-128.0);
    counted.node.setPan(0.5);
    EXPECT_EQ(counted.changes, 2);
    EXPECT_EQ(recorder.events, (std::vector<Event>{{MixerNodeNs::Volume, -128.0}, {MixerNodeNs::Pan, 0.5}}));
}

// A side's level is the volume plus that side's pan attenuation, with a floor of -128 dB. Volume 6
// at hard left leaves 6 - 128 = -122 dB on the right; volume -10 at hard right would give -138 dB
// on the left and stops at -128.
TEST(MixerNode, PanLawGivesTheCrosspointLevelsAndDeviceWords)
{
    struct Case
    {
        double volume;
        double pan;
        double left;
        double right;
        std::array<std::uint8_t, 2> leftBytes;
        std::array<std::uint8_t, 2> rightBytes;
    };
    const Case cases[] = {
        {0.0, 0.5, -6.0, -6.0, {0x00, 0xFA}, {0x00, 0xFA}},      // centre: -6.0 dB each side
        {0.0, 0.0, 0.0, -128.0, {0x00, 0x00}, {0x00, 0x80}},     // hard left
        {0.0, 1.0, -128.0, 0.0, {0x00, 0x80}, {0x00, 0x00}},     // hard right
        {6.0, 0.0, 6.0, -122.0, {0x00, 0x06}, {0x00, 0x86}},     // the top of the range stays in it
        {-10.0, 1.0, -128.0, -10.0, {0x00, 0x80}, {0x00, 0xF6}}, // the floor clamps at -128
        {-10.0, 0.5, -16.0, -16.0, {0x00, 0xF0}, {0x00, 0xF0}},
        {-128.0, 0.5, -128.0, -128.0, {0x00, 0x80}, {0x00, 0x80}}, // off stays off whatever the pan
        {-128.0, 0.0, -128.0, -128.0, {0x00, 0x80}, {0x00, 0x80}},
    };
    for (const auto& c : cases)
    {
        MixerNode node([] {}, -128.0, 0.5);
        node.setVolumeDB(c.volume);
        node.setPan(c.pan);
        double left = 0.0, right = 0.0;
        node.getDbValues(left, right);

        EXPECT_NEAR(left, c.left, 1e-6) << "volume " << c.volume << " pan " << c.pan;
        EXPECT_NEAR(right, c.right, 1e-6) << "volume " << c.volume << " pan " << c.pan;
        EXPECT_EQ(crosspointBytes(left), c.leftBytes) << "volume " << c.volume << " pan " << c.pan;
        EXPECT_EQ(crosspointBytes(right), c.rightBytes) << "volume " << c.volume << " pan " << c.pan;
    }
}

TEST(MixerNode, PanLawIsSymmetricAndItsGainsMatchTheLevels)
{
    MixerNode node([] {}, 0.0, 0.5);
    double centreLeft = 0.0, centreRight = 0.0;
    node.calculatePanAttenuation(centreLeft, centreRight);
    EXPECT_DOUBLE_EQ(centreLeft, centreRight);
    // This is a linear gain, not decibels: 10^(-6/20) is about 0.501187, so the centre is -6 dB
    // and not a gain of one half.
    EXPECT_NEAR(centreLeft, 0.501187, 1e-6);

    for (double pan : {0.1, 0.3, 0.45})
    {
        double l1 = 0.0, r1 = 0.0, l2 = 0.0, r2 = 0.0;
        node.setPan(pan);
        node.getDbValues(l1, r1);
        node.setPan(1.0 - pan);
        node.getDbValues(l2, r2);
        EXPECT_NEAR(l1, r2, 1e-9) << "pan " << pan;
        EXPECT_NEAR(r1, l2, 1e-9) << "pan " << pan;
        // Both pans of a swapped law would still mirror each other; this check catches exchanged
        // sides, as the first pan lies left of centre.
        EXPECT_GT(l1, r1) << "pan " << pan;
    }
}

// The two links form a cycle. One callback and one event on each side show that b does not send
// the change round again.
TEST(MixerNode, InputChannelLinksEchoOnceAndStop)
{
    CountedNode a, b;
    NodeRecorder recorderA, recorderB;
    a.node.addInputChannelLink(&b.node);
    b.node.addInputChannelLink(&a.node);
    a.node.addListener(&recorderA);
    b.node.addListener(&recorderB);
    a.changes = b.changes = 0;
    recorderA.events.clear();
    recorderB.events.clear();

    a.node.setVolumeDB(-10.0);
    EXPECT_EQ(b.node.getVolumeDB(), -10.0);
    EXPECT_EQ(a.changes, 1);
    EXPECT_EQ(b.changes, 1);
    EXPECT_EQ(recorderA.events, (std::vector<Event>{{MixerNodeNs::Volume, -10.0}}));
    EXPECT_EQ(recorderB.events, (std::vector<Event>{{MixerNodeNs::Volume, -10.0}}));

    // Pan stays each side's own.
    a.node.setPan(0.0);
    EXPECT_EQ(b.node.getPan(), 0.5);
    EXPECT_EQ(b.changes, 1);
}

TEST(MixerNode, MixBusLinksFollowVolumeAndPanButGoNoFurther)
{
    CountedNode main, artist, artistPartner;
    main.node.setVolumeDB(-3.0);
    main.node.setPan(0.2);
    artist.node.addInputChannelLink(&artistPartner.node);

    main.node.addMixBusLink(&artist.node);
    EXPECT_EQ(artist.node.getVolumeDB(), -3.0);
    EXPECT_EQ(artist.node.getPan(), 0.2);
    EXPECT_EQ(artistPartner.node.getVolumeDB(), -3.0); // a followed volume crosses a stereo pair

    // The follower's own mix-bus links are not told.
    CountedNode further;
    // Adding the link copies the artist's current -3.0 dB at once, which is why that value, and
    // not -128, is expected below.
    artist.node.addMixBusLink(&further.node);
    further.changes = 0;
    main.node.setVolumeDB(-7.0);
    EXPECT_EQ(artist.node.getVolumeDB(), -7.0);
    EXPECT_EQ(further.node.getVolumeDB(), -3.0);
    EXPECT_EQ(further.changes, 0);

    main.node.removeMixBusLink(&artist.node);
    main.node.setPan(0.9);
    EXPECT_EQ(artist.node.getPan(), 0.2);
}

TEST(MixerNode, AddingTwiceResendsWithoutRegisteringTwice)
{
    CountedNode counted;
    counted.node.setVolumeDB(-12.0);
    counted.node.setPan(0.75);
    NodeRecorder recorder;
    counted.node.addListener(nullptr);
    counted.node.addListener(&recorder);
    counted.node.addListener(&recorder);
    const std::vector<Event> current{{MixerNodeNs::Volume, -12.0}, {MixerNodeNs::Pan, 0.75}};
    // Each registration sends volume, then pan, so the same listener hears four events although it
    // is held once.
    EXPECT_EQ(recorder.events, (std::vector<Event>{current[0], current[1], current[0], current[1]}));

    recorder.events.clear();
    counted.node.setPan(0.5);
    EXPECT_EQ(recorder.events, (std::vector<Event>{{MixerNodeNs::Pan, 0.5}}));

    counted.node.removeListener(&recorder);
    counted.node.setPan(0.4);
    EXPECT_EQ(recorder.events.size(), 1u);
}

TEST(MixerNode, FollowedValuesThatAreNotFiniteAreIgnored)
{
    CountedNode counted;
    counted.node.parameterChanged(MixerNodeNs::Volume, std::numeric_limits<double>::quiet_NaN());
    counted.node.parameterChanged(MixerNodeNs::Pan, std::numeric_limits<double>::infinity());
    // 1.0 lies within both the volume and the pan range, so only the check of the parameter itself
    // can reject this call.
    counted.node.parameterChanged(static_cast<MixerNodeNs::Parameters>(7), 1.0);
    EXPECT_EQ(counted.node.getVolumeDB(), -128.0);
    EXPECT_EQ(counted.node.getPan(), 0.5);
    EXPECT_EQ(counted.changes, 0);
}
