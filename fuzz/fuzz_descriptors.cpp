// Arbitrary bytes as one configuration descriptor block: the sub-descriptor walk
// and the audio-class topology parse, with every accessor the system uses on it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <juce_core/juce_core.h>

#include "support/SilentLogger.h"
#include "usb_device/UsbAudioDevice.h"
#include "usb_device/UsbConfigurationDescriptor.h"
#include "usb_device/platform/SimulatedUsbDeviceImpl.h"

using namespace UacLib;

namespace
{

// Reads the block at descriptor level, before any audio-class parsing. The results are dropped
// throughout; the point is that each accessor runs on the given bytes.
void walk(const UsbConfigurationDescriptor& configuration)
{
    const auto count = configuration.getNumDescriptors();
    // Runs one index past the count on purpose, so the out-of-range look-up is tried too, even on
    // a block with no descriptors. The result is therefore tested before use.
    for (int i = 0; i <= count; ++i)
        if (auto sub = configuration.getDescriptorAtIndex(static_cast<uint32_t>(i)))
            (void)sub->getType();

    // The array owns the descriptors put into it and deletes them on return.
    juce::OwnedArray<UsbInterfaceDescriptor> interfaces;
    configuration.getInterfaceDescriptors(interfaces);
    for (auto* interface : interfaces)
        (void)(interface->getInterfaceClass() + interface->getNumEndpoints());
    (void)configuration.getInterfaceDescriptor(0);
    (void)configuration.getInterfaceAssociationDescriptor();
    (void)UsbAudioDevice::isUsbAudioDevice(&configuration);
}

// The accessors shared by all unit and terminal types, called from each loop in parse().
void exercise(const UacUnitBase& unit)
{
    (void)unit.getId();
    (void)unit.getSubTypeString();
    (void)unit.getStringDescriptorIndex();
}

// Visits the parsed entities kind by kind, then looks them up by id and by extension code, and
// ends with one device request. Entities at an index below their count are used unchecked, while
// the header and the first mixer unit may be missing and are tested.
void parse(UsbAudioDevice& audio)
{
    if (auto* header = audio.getHeader())
        (void)header->getTotalLength();

    for (unsigned i = 0; i < unsigned(audio.getNumInputTerminals()); ++i)
    {
        auto* t = audio.getInputTerminalAtIndex(i);
        exercise(*t);
        (void)(t->getNumOutputChannels() + t->getClockSourceId() + t->getChannelConfig());
        (void)t->getTerminalTypeString();
        (void)t->getControlIsWritable(UacInputTerminal::connector);
    }

    // The source id comes from the input and may name no unit at all, so the look-up's result is
    // not dereferenced.
    for (unsigned i = 0; i < unsigned(audio.getNumOutputTerminals()); ++i)
    {
        auto* t = audio.getOutputTerminalAtIndex(i);
        exercise(*t);
        (void)audio.getAudioUnitWithId(t->getSourceId());
        (void)t->getControlIsPresent(UacOutputTerminal::overload);
    }

    for (unsigned i = 0; i < unsigned(audio.getNumFeatureUnits()); ++i)
    {
        auto* f = audio.getFeatureUnitAtIndex(i);
        exercise(*f);
        const auto channels = f->getNumOutputChannels();
        // Channel 0 is the master channel, hence the inclusive bound: 2 channels ask for 0, 1 and
        // 2. The count comes from the input, so the loop stops after 255.
        for (uint32_t c = 0; c <= channels && c < 256; ++c)
            (void)f->getChannelControlIsWritable(static_cast<int>(c), UacFeatureUnit::phaseInverter);
        (void)f->getGlobalControlIsPresent(UacFeatureUnit::volume);
    }

    for (unsigned i = 0; i < unsigned(audio.getNumMixerUnits()); ++i)
    {
        auto* m = audio.getMixerUnitAtIndex(i);
        exercise(*m);
        const auto inputs = m->getNumInputChannels();
        const auto outputs = m->getNumOutputChannels();
        (void)m->getChannelConfig();
        // One bit per mixer control: a 3-byte field gives numbers 0 to 23. The cap keeps a large
        // length from slowing each run.
        const auto bits = m->getBMMixerControlLength() * 8;
        for (uint32_t k = 0; k < bits && k < 4096; ++k)
            (void)m->getMixerControlIsWritable(k);
        (void)m->getMixerControlIsWritable(inputs, outputs);
        (void)m->calculateMixerControlNumber(static_cast<uint8_t>(inputs), static_cast<uint8_t>(outputs));
        (void)m->getControlIsPresent(UacMixerUnit::cluster);
    }

    for (unsigned i = 0; i < unsigned(audio.getNumExtensionUnits()); ++i)
    {
        auto* x = audio.getExtensionUnitAtIndex(i);
        exercise(*x);
        (void)(x->getNumInputChannels() + x->getNumOutputChannels() + x->getExtensionCode());
        for (uint32_t s = 0; s < x->getNumSources(); ++s)
            (void)x->getSourceAtIndex(s);
        (void)x->getControlIsWritable(UacExtensionUnit::enable);
    }

    for (unsigned i = 0; i < unsigned(audio.getNumClockSources()); ++i)
        exercise(*audio.getClockSourceAtIndex(i));
    for (unsigned i = 0; i < unsigned(audio.getNumClockSelectors()); ++i)
        exercise(*audio.getClockSelectorAtIndex(i));

    // Tries every possible id, used or not. The counter is an int because a uint8_t would wrap
    // from 255 to 0 and never end the loop.
    for (int id = 0; id < 256; ++id)
        (void)audio.getUnitWithId(static_cast<uint8_t>(id));
    (void)audio.getExtensionUnitWithCode(0, 62);
    (void)audio.getExtensionUnitsWithCode(1);

    // One request through the parsed entities, as the models would send it.
    if (auto* mixer = audio.getMixerUnitAtIndex(0))
        (void)mixer->getVolumeMin();
}

} // namespace

// The entry point libFuzzer calls with each input. The same bytes go two ways: directly into a
// configuration descriptor for walk(), then as the only configuration of a simulated device, whose
// parsed topology goes to parse().
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static zeltest::SilentLogger silent;

    if (size > 0xFFFF) // a configuration block's wTotalLength is 16 bits
        return 0;

    const UsbConfigurationDescriptor configuration(nullptr, data, static_cast<uint32_t>(size));
    walk(configuration);

    // Fixed for all inputs and built once, so the configuration block is the only thing that
    // varies.
    static const std::vector<uint8_t> deviceDescriptor{18,   1,    0x00, 0x02, 0xEF, 0x02, 0x01, 64, 0x5B,
                                                       0x3E, 0x0A, 0x00, 0x30, 0x01, 0,    0,    0,  1};
    // The device gets its own copy of the bytes. It is declared before the audio object, so it is
    // destroyed after it, and it is opened before the parse and the request at the end of parse().
    SimulatedUsbDeviceImpl device(deviceDescriptor, {std::vector<uint8_t>(data, data + size)});
    device.getDevice()->open();
    UsbAudioDevice audio(device.getDevice());
    parse(audio);
    return 0;
}
