/*
 * Checks how UsbAudioDevice turns the audio descriptors of a USB configuration into units,
 * terminals and clocks. The topology test compares simulated products with a table of expected IDs
 * and channel counts, following source IDs from entity to entity. The parse tests build
 * configurations by hand with audioBlock, serve them through HandMade and probe odd lengths,
 * unknown sources, repeated IDs and loops. Another test damages a product's descriptors after
 * taking a reference parse. The last one covers name look-ups and needs no device.
 */
#include <gtest/gtest.h>

#include <set>

#include "UsbTestSupport.h"
#include "usb_device/UsbAudioDevice.h"
#include "usb_device/UsbDevice.h"
#include "usb_device/platform/SimulatedUsbDeviceImpl.h"

using namespace UacLib;
using usbtest::Bytes;

namespace
{

// Gets the number of entities through a member pointer and fetches them by index through at, which
// must not return null below that number. The set drops order and duplicates, so two entities
// sharing an ID look like one.
std::set<int> idsOf(const UsbAudioDevice& audio, int (UsbAudioDevice::*count)() const,
                    std::function<UacUnitBase*(unsigned)> at)
{
    std::set<int> ids;
    for (int i = 0; i < (audio.*count)(); ++i)
        ids.insert(at(static_cast<unsigned>(i))->getId());
    return ids;
}

struct ProductTopology
{
    SimulatedProduct product;
    std::set<int> clockSources;
    std::set<int> clockSelectors;
    std::set<int> extensionUnits;
    uint32_t mixerInputs, mixerOutputs;
    uint32_t analogueInputs;  // channels of the input-control unit
    uint32_t hardwareInputs;  // channels of the audio input feature unit
    uint32_t hardwareOutputs; // channels of the output feature unit
    uint32_t outputControls;  // channels of unit 59 (0: none)
    bool inputGainOnInputs;
};

// The first two rows differ only in product and clock sources: 42 and 43 give way to 44. The last
// two have the single clock 41 and no selector, which changes the clock their terminals must name.
const ProductTopology products[] = {
    {SimulatedProduct::zel16, {41, 42, 43, 45}, {40}, {58, 54, 51, 52, 62}, 34, 10, 8, 24, 28, 0, false},
    {SimulatedProduct::zel16WithoutOpticalClocks,
     {41, 44, 45},
     {40},
     {58, 54, 51, 52, 62},
     34,
     10,
     8,
     24,
     28,
     0,
     false},
    {SimulatedProduct::zel4, {41}, {}, {58, 56, 59, 51, 62}, 6, 2, 2, 2, 4, 2, false},
    {SimulatedProduct::zel8, {41}, {}, {58, 54, 59, 51, 62}, 10, 4, 4, 4, 6, 4, true},
};

// Runs the same checks for each table row. A failed ASSERT leaves the whole test function, so it
// also skips the rows that follow.
TEST(UsbAudioDeviceTopology, EverySimulatedProduct)
{
    for (const auto& p : products)
    {
        SCOPED_TRACE(SimulatedProducts::getName(p.product).toStdString());
        auto device = SimulatedUsbDeviceImpl::create(p.product);
        const UsbAudioDevice audio(device->getDevice());

        ASSERT_NE(audio.getHeader(), nullptr);
        EXPECT_EQ(audio.getHeader()->getSpecificationReleaseNumber(), 0x0200);
        EXPECT_EQ(idsOf(audio, &UsbAudioDevice::getNumClockSources,
                        [&](unsigned i) { return audio.getClockSourceAtIndex(i); }),
                  p.clockSources);
        EXPECT_EQ(idsOf(audio, &UsbAudioDevice::getNumClockSelectors,
                        [&](unsigned i) { return audio.getClockSelectorAtIndex(i); }),
                  p.clockSelectors);
        EXPECT_EQ(idsOf(audio, &UsbAudioDevice::getNumExtensionUnits,
                        [&](unsigned i) { return audio.getExtensionUnitAtIndex(i); }),
                  p.extensionUnits);
        EXPECT_EQ(audio.getNumMixerUnits(), 1);
        EXPECT_EQ(audio.getNumInputTerminals(), 2);
        EXPECT_EQ(audio.getNumOutputTerminals(), 2);
        EXPECT_EQ(audio.getNumFeatureUnits(), 3);

        // The units the root object and the models look for, by code and ID.
        auto* state = audio.getExtensionUnitWithCode(0, 62);
        ASSERT_NE(state, nullptr);
        auto* inputControl = audio.getExtensionUnitWithCode(0, 58);
        ASSERT_NE(inputControl, nullptr);
        EXPECT_EQ(inputControl->getNumOutputChannels(), p.analogueInputs);
        // Unit 54 must be found under code 1 exactly when the row lists it, and never under code
        // 0. A look-up matching the ID alone would fail here for zel16 and zel8.
        EXPECT_EQ(audio.getExtensionUnitWithCode(1, 54) != nullptr, p.extensionUnits.count(54) == 1);
        EXPECT_EQ(audio.getExtensionUnitWithCode(0, 54), nullptr);
        EXPECT_EQ(audio.getExtensionUnitWithCode(0, 56) != nullptr, p.extensionUnits.count(56) == 1);
        // Unit 59 is optional: zel4 expects 2 channels and zel8 expects 4. Where the look-up gives
        // null, the row has to say 0, so a lost unit can't pass unnoticed.
        if (auto* outputControl = audio.getExtensionUnitWithCode(0, 59))
            EXPECT_EQ(outputControl->getNumOutputChannels(), p.outputControls);
        else
            EXPECT_EQ(p.outputControls, 0u);
        // Takes out 54, the one unit with code 1: 5 - 1 = 4 remain for zel16 and zel8, while zel4
        // keeps its 5.
        EXPECT_EQ(audio.getExtensionUnitsWithCode(0).size(),
                  static_cast<int>(p.extensionUnits.size()) - (p.extensionUnits.count(54) ? 1 : 0));
        EXPECT_NE(audio.getAudioUnitWithId(51), nullptr);
        for (int id : p.clockSources)
        {
            EXPECT_NE(audio.getClockSourceWithId(static_cast<uint8_t>(id)), nullptr);
            EXPECT_EQ(audio.getUnitWithId(static_cast<uint8_t>(id)),
                      audio.getClockSourceWithId(static_cast<uint8_t>(id)));
        }
        if (!p.clockSelectors.empty())
            EXPECT_EQ(audio.getUnitWithId(40), audio.getClockSelectorAtIndex(0));

        // Mixer: sources are the input feature unit and the playback terminal.
        auto* mixer = audio.getMixerUnitAtIndex(0);
        ASSERT_NE(mixer, nullptr);
        EXPECT_EQ(mixer->getNumInputChannels(), p.mixerInputs);
        EXPECT_EQ(mixer->getNumOutputChannels(), p.mixerOutputs);
        ASSERT_EQ(mixer->getNumSources(), 2);
        EXPECT_NE(dynamic_cast<UacFeatureUnit*>(mixer->getSourceAtIndex(0)), nullptr);
        EXPECT_NE(dynamic_cast<UacInputTerminal*>(mixer->getSourceAtIndex(1)), nullptr);
        EXPECT_EQ(mixer->getSourceAtIndex(2), nullptr);
        // Controls count from 0 over inputs times outputs, so this is the last one, 34 * 10 - 1 =
        // 339 for zel16. The bitmap below has one bit per control, rounded up to whole bytes: (340
        // + 7) / 8 = 43.
        EXPECT_TRUE(mixer->getMixerControlIsWritable(p.mixerInputs * p.mixerOutputs - 1));
        EXPECT_EQ(mixer->getBMMixerControlLength(), (p.mixerInputs * p.mixerOutputs + 7) / 8);

        // The audio input feature unit: fed by the first input terminal that is not USB streaming.
        UacInputTerminal* hardwareInput = nullptr;
        for (unsigned i = 0; i < unsigned(audio.getNumInputTerminals()) && hardwareInput == nullptr; ++i)
            if (audio.getInputTerminalAtIndex(i)->getTerminalType() != UacTerminalBase::usbStreaming)
                hardwareInput = audio.getInputTerminalAtIndex(i);
        ASSERT_NE(hardwareInput, nullptr);
        UacFeatureUnit* inputFeatures = nullptr;
        UacFeatureUnit* mixFeatures = nullptr;
        // Finds the feature units by the entity that feeds them, because the table fixes neither
        // their IDs nor their order. The null checks keep the first match.
        for (unsigned i = 0; i < unsigned(audio.getNumFeatureUnits()); ++i)
        {
            auto* fu = audio.getFeatureUnitAtIndex(i);
            if (fu->getSourceId() == hardwareInput->getId() && inputFeatures == nullptr)
                inputFeatures = fu;
            if (fu->getSourceId() == mixer->getId() && mixFeatures == nullptr)
                mixFeatures = fu;
        }
        ASSERT_NE(inputFeatures, nullptr);
        EXPECT_EQ(inputFeatures->getNumOutputChannels(), p.hardwareInputs);
        // Channels count from 0, so this is the first channel. Presence and writability are
        // separate queries, and zel8 is the only row that expects them to be true.
        EXPECT_EQ(inputFeatures->getChannelControlIsWritable(0, UacFeatureUnit::inputGain),
                  p.inputGainOnInputs);
        EXPECT_EQ(inputFeatures->getChannelControlIsPresent(0, UacFeatureUnit::inputGain),
                  p.inputGainOnInputs);
        ASSERT_NE(mixFeatures, nullptr);
        EXPECT_EQ(mixFeatures->getNumOutputChannels(), p.mixerOutputs);

        // The output feature unit feeds the first output terminal (the hardware outputs).
        auto* hardwareOutput = audio.getOutputTerminalAtIndex(0);
        ASSERT_NE(hardwareOutput, nullptr);
        // Walks against the signal flow, from the terminal to the unit named as its source.
        // dynamic_cast gives null both for an ID not found and for a unit of another kind, so one
        // ASSERT covers the two.
        auto* outputFeatures =
            dynamic_cast<UacFeatureUnit*>(audio.getAudioUnitWithId(hardwareOutput->getSourceId()));
        ASSERT_NE(outputFeatures, nullptr);
        EXPECT_EQ(outputFeatures->getNumOutputChannels(), p.hardwareOutputs);
        EXPECT_TRUE(
            outputFeatures->getChannelControlIsWritable(p.hardwareOutputs - 1, UacFeatureUnit::volume));
        // With channels counted from 0 this is one past the last: for zel4, channel 3 has a volume
        // control and channel 4 has none.
        EXPECT_FALSE(outputFeatures->getChannelControlIsPresent(p.hardwareOutputs, UacFeatureUnit::volume));
        EXPECT_EQ(hardwareOutput->getTerminalType(), UacTerminalBase::speaker);
        EXPECT_EQ(hardwareInput->getTerminalType(), UacTerminalBase::microphone);
        // Terminals name the selector, 40, where there is one; without it they point straight at
        // clock source 41.
        const auto clock = p.clockSelectors.empty() ? 41 : 40;
        EXPECT_EQ(hardwareInput->getClockSourceId(), clock);
        EXPECT_EQ(hardwareOutput->getClockSourceId(), clock);

        // Clock sources carry the names the host clock is selected by.
        EXPECT_EQ(audio.getClockSourceWithId(41)->getStringDescriptorString(0x0409), "Internal");
        EXPECT_TRUE(audio.getHeader()->getStringDescriptorString(0x0409).isEmpty());
    }
}

/** A device serving one hand-made configuration 0. */
struct HandMade
{
    explicit HandMade(Bytes configuration)
        : device(usbtest::deviceDescriptor(0x3E5B, 10, 0x0124), {std::move(configuration)})
    {
    }

    SimulatedUsbDeviceImpl device;
};

// Builds an audio control interface, its class header and the entities in the given order. The
// adjustment alters only the length in the class header; the configuration's own length stays
// true, so the audio range can end early while the bytes are still there.
Bytes audioBlock(std::initializer_list<Bytes> entities, int totalLengthAdjust = 0)
{
    size_t total = 9;
    for (const auto& e : entities)
        total += e.size();
    Bytes block = usbtest::configuration(
        {usbtest::audioControlInterface(),
         usbtest::audioControlHeader(static_cast<uint16_t>(int(total) + totalLengthAdjust))});
    for (const auto& e : entities)
        block.insert(block.end(), e.begin(), e.end());
    // The entities were appended after the helper built the block, so the configuration's total
    // length is written again, low byte first: 300 bytes (0x012C) are stored as 0x2C, 0x01.
    block[2] = static_cast<uint8_t>(block.size());
    block[3] = static_cast<uint8_t>(block.size() >> 8);
    return block;
}

// An input terminal without a class header isn't collected, as the walk takes its range from that
// header. isUsbAudioDevice still says true, so it doesn't depend on the header.
TEST(UsbAudioDeviceParse, NoHeaderNoEntitiesButStillAudio)
{
    HandMade made(
        usbtest::configuration({usbtest::audioControlInterface(), usbtest::inputTerminal(2, 0x0201, 2)}));
    const UsbAudioDevice audio(made.device.getDevice());
    EXPECT_EQ(audio.getHeader(), nullptr);
    EXPECT_EQ(audio.getNumInputTerminals(), 0);
    EXPECT_TRUE(UsbAudioDevice::isUsbAudioDevice(made.device.getDevice()));
}

TEST(UsbAudioDeviceParse, WalkedRangeFollowsTheHeadersTotalLength)
{
    // wTotalLength below the header's own length visits only the header.
    HandMade tiny(audioBlock({usbtest::inputTerminal(2, 0x0201, 2)}, -20));
    // An input terminal has 17 bytes, so the header claims 9 + 17 - 20 = 6. The header starts
    // inside those 6 bytes and is taken; the terminal at offset 9 isn't.
    const UsbAudioDevice onlyHeader(tiny.device.getDevice());
    EXPECT_NE(onlyHeader.getHeader(), nullptr);
    EXPECT_EQ(onlyHeader.getNumInputTerminals(), 0);

    // wTotalLength 0 stops before anything.
    HandMade zero(usbtest::configuration({usbtest::audioControlInterface(), usbtest::audioControlHeader(0),
                                          usbtest::inputTerminal(2, 0x0201, 2)}));
    EXPECT_EQ(UsbAudioDevice(zero.device.getDevice()).getHeader(), nullptr);

    // A short header has no wTotalLength.
    HandMade shortHeader(
        usbtest::configuration({usbtest::audioControlInterface(), usbtest::desc({0x24, 1, 0, 2, 8}),
                                usbtest::inputTerminal(2, 0x0201, 2)}));
    // desc puts the length byte in front, so this header has 6 bytes, while wTotalLength would sit
    // in bytes 6 and 7. Without a range no entity is collected.
    EXPECT_EQ(UsbAudioDevice(shortHeader.device.getDevice()).getNumInputTerminals(), 0);

    // The walk stops once the lengths add up to wTotalLength.
    HandMade partial(audioBlock({usbtest::inputTerminal(2, 0x0201, 2), usbtest::clockSource(41)}, -8));
    // A clock source has 8 bytes, so the total drops from 34 to 26. That is where the input
    // terminal ends, which leaves the clock source out.
    const UsbAudioDevice first(partial.device.getDevice());
    EXPECT_EQ(first.getNumInputTerminals(), 1);
    EXPECT_EQ(first.getNumClockSources(), 0);
}

// getHeader gives the last header met, recognised here by its total of 0x1234. The clock source
// behind it is still collected, so a second header doesn't end the walk.
TEST(UsbAudioDeviceParse, ASecondHeaderReplacesTheFirst)
{
    HandMade made(audioBlock({usbtest::audioControlHeader(0x1234), usbtest::clockSource(41)}));
    const UsbAudioDevice audio(made.device.getDevice());
    ASSERT_NE(audio.getHeader(), nullptr);
    EXPECT_EQ(audio.getHeader()->getTotalLength(), 0x1234);
    EXPECT_EQ(audio.getNumClockSources(), 1);
}

// A feature unit takes its channel count from its source. The 6 passed for unit 11 therefore
// doesn't show in its result of 0, while unit 13 gets its 6 from terminal 2 by way of unit 12.
TEST(UsbAudioDeviceParse, UnlistedKindsAndSourceChains)
{
    HandMade made(audioBlock({
        usbtest::inputTerminal(2, 0x0201, 6),
        usbtest::selectorUnit(5, 2),
        usbtest::featureUnit(11, 5, 6),  // fed by the selector unit
        usbtest::featureUnit(12, 2, 6),  // fed by the terminal
        usbtest::featureUnit(13, 12, 6), // a chain of feature units
        usbtest::featureUnit(14, 99, 2), // fed by nothing known
        usbtest::extensionUnit(0x90, 0, {13, 5, 14}, 3),
        usbtest::clockSource(0x91),
    }));
    const UsbAudioDevice audio(made.device.getDevice());

    EXPECT_EQ(audio.getAudioUnitWithId(5), nullptr); // selector units are not listed
    EXPECT_EQ(dynamic_cast<UacFeatureUnit*>(audio.getAudioUnitWithId(11))->getNumOutputChannels(), 0u);
    EXPECT_EQ(dynamic_cast<UacFeatureUnit*>(audio.getAudioUnitWithId(13))->getNumOutputChannels(), 6u);
    EXPECT_EQ(dynamic_cast<UacFeatureUnit*>(audio.getAudioUnitWithId(14))->getNumOutputChannels(), 0u);

    auto* extension = audio.getExtensionUnitWithCode(0, 0x90);
    ASSERT_NE(extension, nullptr);
    EXPECT_EQ(audio.getAudioUnitWithId(0x90), extension);
    // The sum over the sources: 6 from unit 13, 0 from the unlisted selector 5 and 0 from unit 14,
    // whose own source is unknown. The output count below is the unit's own value instead.
    EXPECT_EQ(extension->getNumInputChannels(), 6u); // sources not found count 0
    EXPECT_EQ(extension->getSourceIdAtIndex(1), 5);
    EXPECT_EQ(extension->getSourceIdAtIndex(3), 0);
    EXPECT_EQ(extension->getNumOutputChannels(), 3u);
    EXPECT_NE(audio.getClockSourceWithId(0x91), nullptr);
    EXPECT_EQ(audio.getUnitWithId(0x91), audio.getClockSourceWithId(0x91));
    EXPECT_EQ(audio.getUnitWithId(0x92), nullptr);
}

// The wanted unit is the last of three: the first shares only its code, the second only its ID.
// The output counts 2, 2 and 4 show which one was found.
TEST(UsbAudioDeviceParse, ExtensionUnitLookUpNeedsCodeAndId)
{
    HandMade made(audioBlock({
        usbtest::extensionUnit(55, 1, {}, 2),
        usbtest::extensionUnit(54, 0, {}, 2),
        usbtest::extensionUnit(54, 1, {}, 4),
    }));
    const UsbAudioDevice audio(made.device.getDevice());
    auto* found = audio.getExtensionUnitWithCode(1, 54);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getNumOutputChannels(), 4u);
    EXPECT_EQ(audio.getExtensionUnitsWithCode(1).size(), 2);
    EXPECT_EQ(audio.getAudioUnitWithId(54), audio.getExtensionUnitAtIndex(1)); // the first with that ID
}

// Units 11 and 12 feed each other and 13 feeds itself, so following sources for a channel count
// would never end without a stop. Such a loop yields 0 channels.
TEST(UsbAudioDeviceParse, FeatureUnitLoopsEndInsteadOfRecursing)
{
    HandMade made(audioBlock({
        usbtest::featureUnit(11, 12, 2),
        usbtest::featureUnit(12, 11, 2),
        usbtest::featureUnit(13, 13, 2),
        usbtest::mixerUnit(20, {20, 11, 13}, 2, 1),
    }));
    const UsbAudioDevice audio(made.device.getDevice());
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(audio.getFeatureUnitAtIndex(i)->getNumOutputChannels(), 0u);
    // A mixer's output count is its own value, so naming itself as a source adds 2 without
    // following further links; 11 and 13 add 0.
    EXPECT_EQ(audio.getMixerUnitAtIndex(0)->getNumInputChannels(), 2u); // itself, 2 outputs
}

TEST(UsbAudioDeviceParse, ShortEntitiesAndNoDevice)
{
    const Bytes shortUnit{3, 0x24, 6}; // a feature unit too short for an ID
    HandMade made(audioBlock({shortUnit}));
    const UsbAudioDevice audio(made.device.getDevice());
    ASSERT_EQ(audio.getNumFeatureUnits(), 1);
    // The unit is kept although byte 3, its ID, is missing. The ID reads as 0, and the look-up
    // accepts 0 like other IDs.
    EXPECT_EQ(audio.getFeatureUnitAtIndex(0)->getId(), 0);
    EXPECT_EQ(audio.getAudioUnitWithId(0), audio.getFeatureUnitAtIndex(0));
    EXPECT_EQ(audio.getFeatureUnitAtIndex(1), nullptr);
    EXPECT_EQ(audio.getFeatureUnitAtIndex(0)->getNumOutputChannels(), 0u);

    const UsbAudioDevice none(nullptr);
    EXPECT_EQ(none.getHeader(), nullptr);
    EXPECT_EQ(none.getNumMixerUnits(), 0);
    EXPECT_FALSE(UsbAudioDevice::isUsbAudioDevice(static_cast<UsbDevice*>(nullptr)));
    EXPECT_FALSE(UsbAudioDevice::isUsbAudioDevice(static_cast<const UsbConfigurationDescriptor*>(nullptr)));

    SimulatedUsbDeviceImpl noConfigurations(usbtest::deviceDescriptor(0x3E5B, 6, 0), {});
    EXPECT_EQ(UsbAudioDevice(noConfigurations.getDevice()).getNumExtensionUnits(), 0);
    EXPECT_FALSE(UsbAudioDevice::isUsbAudioDevice(noConfigurations.getDevice()));
}

TEST(UsbAudioDeviceParse, MalformedVariantsOfEveryProduct)
{
    using Fault = SimulatedDescriptorBuilder::Fault;
    for (auto product : {SimulatedProduct::zel16, SimulatedProduct::zel4, SimulatedProduct::zel8})
        for (auto fault : {Fault::zeroLength, Fault::overrun, Fault::unitLoop, Fault::truncated})
        {
            SCOPED_TRACE(SimulatedProducts::getName(product) + " fault " + juce::String(int(fault)));
            auto device = SimulatedUsbDeviceImpl::create(product);
            // Must come before applyDescriptorFault: this parse is the reference, and one made
            // afterwards would read the damaged descriptors too.
            const UsbAudioDevice valid(device->getDevice());
            device->applyDescriptorFault(0, fault);
            const UsbAudioDevice audio(device->getDevice());

            const auto entities = [](const UsbAudioDevice& a)
            {
                return a.getNumMixerUnits() + a.getNumInputTerminals() + a.getNumOutputTerminals() +
                       a.getNumFeatureUnits() + a.getNumExtensionUnits() + a.getNumClockSources() +
                       a.getNumClockSelectors();
            };

            // The results go unused. These calls follow source IDs, and what counts is that they
            // return even when links or lengths are damaged.
            for (unsigned i = 0; i < unsigned(audio.getNumFeatureUnits()); ++i)
                audio.getFeatureUnitAtIndex(i)->getNumOutputChannels();
            for (unsigned i = 0; i < unsigned(audio.getNumMixerUnits()); ++i)
                audio.getMixerUnitAtIndex(i)->getNumInputChannels();
            for (unsigned i = 0; i < unsigned(audio.getNumExtensionUnits()); ++i)
                audio.getExtensionUnitAtIndex(i)->getNumInputChannels();

            switch (fault)
            {
            case Fault::zeroLength:
            case Fault::truncated:
                EXPECT_LT(entities(audio), entities(valid));
                break;
            case Fault::overrun:
                // Everything before the overrunning descriptor is still there; past the audio
                // control descriptors the lying wTotalLength lets streaming descriptors count as entities.
                EXPECT_GE(entities(audio), entities(valid));
                break;
            case Fault::unitLoop:
                // The loop changes links, not the number of entities. The first two feature units
                // then reach no source with a count of its own and report 0.
                EXPECT_EQ(entities(audio), entities(valid));
                EXPECT_EQ(audio.getFeatureUnitAtIndex(0)->getNumOutputChannels(), 0u);
                EXPECT_EQ(audio.getFeatureUnitAtIndex(1)->getNumOutputChannels(), 0u);
                break;
            }
        }
}

// Codes just past the end of a group, such as 0x0207 after 0x0206, must give INVALID and not a
// neighbour's name.
TEST(UacNames, TerminalTypesAndSubtypes)
{
    const std::pair<uint16_t, const char*> terminalTypes[] = {
        {0x0100, "UNDEFINED_USB"},
        {0x0101, "STREAMING"},
        {0x0102, "INVALID"},
        {0x01FF, "VENDOR_SPECIFIC"},
        {0x0201, "MICROPHONE"},
        {0x0206, "PROCESSING_MICROPHONE_ARRAY"},
        {0x0207, "INVALID"},
        {0x0307, "LFE_SPEAKER"},
        {0x0308, "INVALID"},
        {0x0405, "ECHO_CANCELLING_SPEAKERPHONE"},
        {0x0503, "DOWN_LINE_PHONE"},
        {0x0602, "DIGITAL_AUDIO_INTERFACE"},
        {0x060A, "MADI"},
        {0x060B, "INVALID"},
        {0x0700, "UNDEFINED_EMBEDDED"},
        {0x0717, "OTHER_MUSICAL_INSTRUMENT"},
        {0x0718, "INVALID"},
        {0x0000, "INVALID"},
        {0xFFFF, "INVALID"},
    };
    for (const auto& [code, name] : terminalTypes)
        EXPECT_EQ(UacTerminalBase::terminalTypeToString(code), name) << std::hex << code;

    EXPECT_EQ(UacDescriptor::subTypeToString(0), "AC_DESCRIPTOR_UNDEFINED");
    EXPECT_EQ(UacDescriptor::subTypeToString(9), "EXTENSION_UNIT");
    EXPECT_EQ(UacDescriptor::subTypeToString(13), "SAMPLE_RATE_CONVERTER");
    EXPECT_EQ(UacDescriptor::subTypeToString(14), "INVALID");

    // The value moves down by the position of the mask's lowest set bit: 0x3000000 starts at bit
    // 24, so 0x2000000 becomes 2. A zero mask has no such bit and has to give 0.
    EXPECT_EQ(UacDescriptor::shiftBMDataToControl(0x3000000, 0x3000000), 3u);
    EXPECT_EQ(UacDescriptor::shiftBMDataToControl(0x2000000, 0x3000000), 2u);
    EXPECT_EQ(UacDescriptor::shiftBMDataToControl(0xFFFFFFFF, 0), 0u);
}

} // namespace
