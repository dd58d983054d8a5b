/*
 * Turns a table of simulated entities into the byte blocks a USB Audio Class 2 device would
 * return, and registers the matching controls and memory blocks with the engine in the same pass.
 * A one-shot Builder walks the entities in order, and each one yields a descriptor while it adds
 * its name to a shared string table and its controls to the engine. Terminals of the USB streaming
 * type also become streaming interfaces, numbered after the audio control interface. The strings
 * are therefore copied out last, once every name has its index. A separate entry point damages a
 * finished configuration block in a chosen way, finding its targets by walking the descriptor
 * lengths.
 */
#include "usb_device/platform/SimulatedDescriptorBuilder.h"

#include <algorithm>
#include <functional>

#include "usb_device/UacDescriptor.h"
#include "usb_device/UacTerminalBase.h"
#include "usb_device/UsbDescriptor.h"

namespace UacLib
{

namespace
{

using Bytes = std::vector<uint8_t>;

constexpr uint8_t csInterface = UsbDescriptor::classSpecificInterfaceType;
constexpr uint16_t usbStreaming = UacTerminalBase::usbStreaming;

// Writes the low 16 bits, low byte first. Higher bits are dropped, so sizes passed in must stay
// below 65536.
void putWord(Bytes& bytes, uint32_t value)
{
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void putDword(Bytes& bytes, uint32_t value)
{
    putWord(bytes, value & 0xFFFF);
    putWord(bytes, value >> 16);
}

// Gives the value in exactly width bytes, low byte first: 48000 (0xBB80) at width 4 becomes 80 BB
// 00 00. The width must not exceed 4, because a 32-bit value cannot be shifted by 32 or more.
Bytes littleEndian(uint32_t value, int width)
{
    Bytes bytes;
    for (int i = 0; i < width; ++i)
        bytes.push_back(static_cast<uint8_t>((value >> (8 * i)) & 0xFF));
    return bytes;
}

/** Prefixes a descriptor body with its bLength. */
Bytes descriptor(std::initializer_list<uint8_t> head, const Bytes& tail = {})
{
    // The first byte holds the place of the length, which counts itself and is filled in once the
    // body is complete. A descriptor must stay within 255 bytes to fit it.
    Bytes bytes{0};
    bytes.insert(bytes.end(), head.begin(), head.end());
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    bytes[0] = static_cast<uint8_t>(bytes.size());
    return bytes;
}

void append(Bytes& block, const Bytes& bytes)
{
    block.insert(block.end(), bytes.begin(), bytes.end());
}

// Holds the state of a single build. It keeps references to the definition and the engine, so both
// must outlive it, and build() is meant to run once because it registers controls as it goes.
class Builder
{
public:
    Builder(const SimulatedDeviceDefinition& definition_, SimulatedControlEngine& engine_)
        : definition(definition_), engine(engine_)
    {
        // The map points into the definition's own entities, which must not be moved or resized
        // meanwhile. If two rows share an ID, emplace keeps the first.
        for (const auto& entity : definition.entities)
            byId.emplace(entity.id, &entity);
    }

    SimulatedDeviceImage build()
    {
        SimulatedDeviceImage image;

        // These come before the device descriptor, which embeds the three indices. Being first,
        // they get 1, 2 and 3 when all are non-empty and different.
        manufacturerIndex = addString(definition.manufacturer);
        productIndex = addString(definition.productName);
        serialIndex = addString(definition.serialNumber);

        image.deviceDescriptor = buildDeviceDescriptor();
        image.configurations.push_back(buildAudioConfiguration());
        image.configurations.push_back(buildFallbackConfiguration());
        // Copied only now, because building the audio configuration adds the entity names.
        image.strings = strings;

        if (definition.stateUnitId != 0)
            engine.setStateWordControl(definition.stateUnitId, definition.stateSelector);
        for (const auto unitId : definition.echoingUnitIds)
            engine.echoHostSetsOn(unitId);
        if (definition.trimora.unitId != 0)
            engine.addTrimora(definition.trimora);

        return image;
    }

private:
    // Returns 0, the USB value for no string, when the text is empty, and reuses the index of an
    // equal text. New indices are the map's size plus one, which works because nothing is ever
    // removed; one byte allows 255 strings.
    uint8_t addString(const juce::String& text)
    {
        if (text.isEmpty())
            return 0;
        for (const auto& [index, existing] : strings)
            if (existing == text)
                return index;
        const auto index = static_cast<uint8_t>(strings.size() + 1);
        strings[index] = text;
        return index;
    }

    // Finds how many channels leave an entity by following first sources upstream until one states
    // its own count. A feature unit behind a selector whose first pin is an 8-channel input
    // terminal gives 8. An unknown ID, including 0 for a missing source, gives 0, and the depth
    // limit ends a chain that loops back on itself.
    uint32_t channelsOf(uint8_t id, int depth = 0) const
    {
        const auto it = byId.find(id);
        if (it == byId.end() || depth > 32)
            return 0;

        const auto& entity = *it->second;
        switch (entity.kind)
        {
        case SimulatedEntityKind::inputTerminal:
        case SimulatedEntityKind::mixerUnit:
        case SimulatedEntityKind::extensionUnit:
            return entity.channels;
        case SimulatedEntityKind::featureUnit:
        case SimulatedEntityKind::selectorUnit:
            return entity.sources.empty() ? 0 : channelsOf(entity.sources.front(), depth + 1);
        case SimulatedEntityKind::clockSource:
        case SimulatedEntityKind::clockSelector:
        case SimulatedEntityKind::outputTerminal:
            break;
        }
        return 0;
    }

    Bytes buildDeviceDescriptor() const
    {
        // Written without descriptor() because the size is fixed at 18 bytes. The final byte is
        // the number of configurations and must match the blocks build() adds.
        Bytes bytes{18, UsbDescriptor::deviceType};
        putWord(bytes, 0x0200);
        bytes.insert(bytes.end(), {0xEF, 0x02, 0x01, 64}); // composite device with an association
        putWord(bytes, definition.vendorId);
        putWord(bytes, definition.productId);
        putWord(bytes, definition.releaseNumber);
        bytes.insert(bytes.end(), {manufacturerIndex, productIndex, serialIndex, 2});
        return bytes;
    }

    // Returns one entity's descriptor and, as side effects, stores its name and registers its
    // controls and memory, so it must run once per entity.
    Bytes buildEntity(const SimulatedEntity& e)
    {
        const auto nameIndex = addString(e.name);
        const auto pins = static_cast<uint8_t>(e.sources.size());
        const Bytes sources(e.sources.begin(), e.sources.end());

        for (const auto& control : e.controls)
            engine.addControl(e.id, control);
        for (const auto& block : e.memory)
            engine.addMemory(e.id, block);

        switch (e.kind)
        {
        case SimulatedEntityKind::clockSource:
        {
            static const Bytes rates = []
            {
                Bytes r;
                // The count must match the list of rates below. Each rate is a minimum, maximum
                // and resolution triple; equal ends with resolution 0 denote a single discrete
                // rate, and the whole answer is 2 + 4 × 12 = 50 bytes.
                putWord(r, 4);
                for (uint32_t rate : {44100u, 48000u, 88200u, 96000u})
                {
                    putDword(r, rate);
                    putDword(r, rate);
                    putDword(r, 0);
                }
                return r;
            }();
            // A clock type of 0 in the low two bits means an external clock. Its validity control
            // starts at 0, while internal clocks start valid.
            const bool internal = (e.clockAttributes & 0x03) != 0;
            engine.addControl(e.id, {1, 4, 1, littleEndian(48000, 4), rates});
            engine.addControl(e.id, {2, 1, 1, {static_cast<uint8_t>(internal ? 1 : 0)}, {}});
            engine.addControl(e.id, {0xFF, 4, 1, {}, {}});
            return descriptor(
                {csInterface, UacDescriptor::clockSource, e.id, e.clockAttributes, 0x07, 0, nameIndex});
        }
        case SimulatedEntityKind::clockSelector:
        case SimulatedEntityKind::selectorUnit:
        {
            // Both select pin 1 at first and share one layout; only the subtype differs.
            engine.addControl(e.id, {1, 1, 1, {1}, {}});
            auto tail = sources;
            tail.insert(tail.end(), {0x03, nameIndex});
            const uint8_t subtype = e.kind == SimulatedEntityKind::clockSelector
                                        ? UacDescriptor::clockSelector
                                        : UacDescriptor::selectorUnit;
            return descriptor({csInterface, subtype, e.id, pins}, tail);
        }
        case SimulatedEntityKind::inputTerminal:
        {
            Bytes tail{static_cast<uint8_t>(e.terminalType & 0xFF), static_cast<uint8_t>(e.terminalType >> 8),
                       0, e.clockId, e.channels};
            putDword(tail, 0);
            tail.insert(tail.end(), {0, 0, 0, nameIndex});
            return descriptor({csInterface, UacDescriptor::inputTerminal, e.id}, tail);
        }
        case SimulatedEntityKind::outputTerminal:
        {
            // Source 0 is no entity's ID in USB audio, so it stands for an unconnected terminal.
            const uint8_t source = e.sources.empty() ? 0 : e.sources.front();
            return descriptor({csInterface, UacDescriptor::outputTerminal, e.id,
                               static_cast<uint8_t>(e.terminalType & 0xFF),
                               static_cast<uint8_t>(e.terminalType >> 8), 0, source, e.clockId, 0, 0,
                               nameIndex});
        }
        case SimulatedEntityKind::mixerUnit:
        {
            // A mixer's inputs are the channels of all its pins together, so two 8-channel sources
            // give 16 inputs, and with 4 outputs 64 crosspoints.
            uint32_t inputs = 0;
            for (auto source : e.sources)
                inputs += channelsOf(source);
            const auto crosspoints = inputs * e.channels;

            // Every crosspoint is programmable: the first inputs × outputs bits are set.
            Bytes bitmap((crosspoints + 7) / 8, 0);
            // Bits fill from the top of each byte. With 20 crosspoints the bitmap takes 3 bytes,
            // FF FF F0. The descriptor is 13 bytes plus pins plus bitmap, and that sum has to fit
            // the one-byte length.
            for (uint32_t bit = 0; bit < crosspoints; ++bit)
                bitmap[bit / 8] = static_cast<uint8_t>(bitmap[bit / 8] | (0x80 >> (bit % 8)));

            // Levels are signed 1/256 dB words. The start value 0x8000 is the lowest, and the
            // single range runs from there to 0x0600, +6 dB, in steps of 0x0080, 0.5 dB.
            engine.addControl(e.id,
                              {1, 2, 256, {0x00, 0x80}, {0x01, 0x00, 0x00, 0x80, 0x00, 0x06, 0x80, 0x00}});
            // The offsets 0 to 3 select blocks and are not byte positions, as the first block is
            // normally longer than one byte. 16 inputs and 4 outputs give sizes 32, 8, 16 and 4.
            engine.addMemory(e.id, {0, inputs * 2});
            engine.addMemory(e.id, {1, uint32_t(e.channels) * 2});
            engine.addMemory(e.id, {2, inputs});
            engine.addMemory(e.id, {3, e.channels});

            auto tail = sources;
            tail.push_back(e.channels);
            putDword(tail, 0);
            tail.push_back(0);
            append(tail, bitmap);
            tail.insert(tail.end(), {0, nameIndex});
            return descriptor({csInterface, UacDescriptor::mixerUnit, e.id, pins}, tail);
        }
        case SimulatedEntityKind::featureUnit:
        {
            constexpr uint32_t masterControls = 0x0000000F; // mute and volume, host-programmable
            const auto channels = channelsOf(e.sources.empty() ? 0 : e.sources.front());
            const auto allControls = masterControls | e.featureChannelControls;

            for (uint8_t selector = 1; selector <= 16; ++selector)
            {
                // Each control has two bits, at 2 × (selector - 1). The lower one is set for both
                // read-only and programmable controls, so testing it finds either; selector 11 is
                // bit 20.
                if ((allControls & (1u << (2 * (selector - 1)))) == 0)
                    continue;

                const bool isLevel = selector == 2 || selector == 11; // volume, input gain: 1/256 dB words
                // One more than the audio channels, because channel 0 is the master: 8 channels
                // answer on 0 to 8.
                SimulatedControl control{selector,
                                         static_cast<uint8_t>(isLevel ? 2 : 1),
                                         static_cast<uint16_t>(channels + 1),
                                         {},
                                         {}};
                if (selector == 2)
                    control.range = {0x01, 0x00, 0x00, 0x80,
                                     0x00, 0x00, 0x80, 0x00}; // -128..0 dB, 0.5 dB steps
                engine.addControl(e.id, control);
            }

            // The master's bitmap comes first, then one for each channel. The total is 10 + 4 ×
            // channels bytes, 42 for 8 channels, so 61 channels is the most one length byte can
            // describe.
            Bytes tail{e.sources.empty() ? uint8_t(0) : e.sources.front()};
            putDword(tail, masterControls);
            for (uint32_t channel = 0; channel < channels; ++channel)
                putDword(tail, e.featureChannelControls);
            tail.push_back(nameIndex);
            return descriptor({csInterface, UacDescriptor::featureUnit, e.id}, tail);
        }
        case SimulatedEntityKind::extensionUnit:
        {
            Bytes tail{static_cast<uint8_t>(e.extensionCode & 0xFF),
                       static_cast<uint8_t>(e.extensionCode >> 8), pins};
            append(tail, sources);
            tail.push_back(e.channels);
            putDword(tail, 0);
            tail.insert(tail.end(), {0, 0x03, nameIndex});
            return descriptor({csInterface, UacDescriptor::extensionUnit, e.id}, tail);
        }
        }
        return {};
    }

    // A USB streaming terminal that needs its own interface; capture means data flows from the
    // device to the host.
    struct Stream
    {
        uint8_t terminalId;
        bool capture;
        uint8_t channels;
    };

    Bytes buildStreamingInterface(const Stream& stream, uint8_t interfaceNumber,
                                  uint8_t endpointAddress) const
    {
        // Room for 13 frames of 4-byte samples. At 96000 Hz a high-speed microframe carries 12,
        // leaving one spare. 8 channels need 416 bytes; 20 would need 1040 and are capped at 1024,
        // the high-speed limit for one transaction.
        const auto maxPacket = std::min<uint32_t>(stream.channels * 4u * 13u, 1024u);

        Bytes block;
        // Setting 0 has no endpoint, so an idle stream reserves no bandwidth; setting 1 carries
        // the audio.
        append(block, descriptor({UsbDescriptor::interfaceType, interfaceNumber, 0, 0, 1, 2, 0x20, 0}));
        append(block, descriptor({UsbDescriptor::interfaceType, interfaceNumber, 1, 1, 1, 2, 0x20, 0}));

        Bytes general{stream.terminalId, 0, 1};
        putDword(general, 1); // PCM
        general.push_back(stream.channels);
        putDword(general, 0);
        general.push_back(0);
        append(block, descriptor({csInterface, 1}, general));
        append(block, descriptor({csInterface, 2, 1, 4, 24})); // type I, 4-byte slots, 24 bits

        // Isochronous in both cases: capture is asynchronous, playback adaptive. Neither setting
        // declares a feedback endpoint, in keeping with the endpoint count of 1 above.
        Bytes endpoint{endpointAddress, static_cast<uint8_t>(stream.capture ? 0x05 : 0x09)};
        putWord(endpoint, maxPacket);
        endpoint.push_back(1);
        append(block, descriptor({UsbDescriptor::endpointType}, endpoint));
        append(block, descriptor({UsbDescriptor::classSpecificEndpointType, 1, 0, 0, 0, 0, 0}));
        return block;
    }

    static Bytes buildDfuInterface(uint8_t interfaceNumber)
    {
        Bytes block = descriptor({UsbDescriptor::interfaceType, interfaceNumber, 0, 0, 0xFE,
                                  SimulatedDescriptorBuilder::dfuInterfaceSubclass, 1, 0});
        Bytes functional{0x0D}; // can download, manifestation tolerant, will detach
        putWord(functional, 1000);
        putWord(functional, 64);
        putWord(functional, 0x0110);
        append(block, descriptor({0x21}, functional));
        return block;
    }

    // Puts the 9-byte header before the body, its total length covering both. The interface count
    // must equal the distinct interface numbers in the body; alternate settings do not add to it.
    static Bytes finishConfiguration(Bytes body, uint8_t interfaces, uint8_t value)
    {
        Bytes block{9, UsbDescriptor::configurationType};
        putWord(block, static_cast<uint32_t>(body.size() + 9));
        block.insert(block.end(), {interfaces, value, 0, 0x80, 250});
        append(block, body);
        return block;
    }

    Bytes buildAudioConfiguration()
    {
        // Built before the header, whose total length has to include every entity descriptor.
        Bytes entities;
        std::vector<Stream> streams;

        for (const auto& e : definition.entities)
        {
            append(entities, buildEntity(e));

            // Directions are seen from inside the device: a USB input terminal is where host
            // playback enters, and a USB output terminal is where capture leaves.
            if (e.kind == SimulatedEntityKind::inputTerminal && e.terminalType == usbStreaming)
                streams.push_back({e.id, false, e.channels});
            if (e.kind == SimulatedEntityKind::outputTerminal && e.terminalType == usbStreaming)
                streams.push_back(
                    {e.id, true,
                     static_cast<uint8_t>(channelsOf(e.sources.empty() ? 0 : e.sources.front()))});
        }

        Bytes header{0x00, 0x02, SimulatedDescriptorBuilder::audioFunctionCategoryIoBox};
        putWord(header, static_cast<uint32_t>(9 + entities.size()));
        header.push_back(0);

        const auto streamCount = static_cast<uint8_t>(streams.size());

        Bytes body;
        // The association spans the audio control interface and the streams but not the
        // firmware-update interface. Two streams give audio interfaces 0 to 2, firmware update on
        // 3, and 4 in total.
        append(body, descriptor({UsbDescriptor::interfaceAssociationType, 0,
                                 static_cast<uint8_t>(1 + streamCount), 1, 0, 0x20, productIndex}));
        append(body, descriptor({UsbDescriptor::interfaceType, 0, 0, 0, 1, 1, 0x20, 0}));
        append(body, descriptor({csInterface, UacDescriptor::header}, header));
        append(body, entities);

        uint8_t outEndpoint = 0x01;
        uint8_t inEndpoint = 0x81;
        // Only the chosen counter advances, so playback, capture, playback get endpoints 0x01,
        // 0x81 and 0x02.
        for (uint8_t i = 0; i < streamCount; ++i)
            append(body, buildStreamingInterface(streams[i], static_cast<uint8_t>(1 + i),
                                                 streams[i].capture ? inEndpoint++ : outEndpoint++));

        append(body, buildDfuInterface(static_cast<uint8_t>(1 + streamCount)));
        return finishConfiguration(std::move(body), static_cast<uint8_t>(2 + streamCount), 1);
    }

    static Bytes buildFallbackConfiguration()
    {
        Bytes body = descriptor({UsbDescriptor::interfaceType, 0, 0, 0, 0xFF, 0, 0, 0});
        append(body, buildDfuInterface(1));
        return finishConfiguration(std::move(body), 2, 2);
    }

    const SimulatedDeviceDefinition& definition;
    SimulatedControlEngine& engine;
    std::map<uint8_t, const SimulatedEntity*> byId;
    std::map<uint8_t, juce::String> strings;
    uint8_t manufacturerIndex = 0;
    uint8_t productIndex = 0;
    uint8_t serialIndex = 0;
};

/** Calls visitor(offset) for each descriptor after the configuration header that fits the block. */
void walk(const Bytes& block, const std::function<void(size_t)>& visitor)
{
    if (block.empty())
        return;
    // Starts past the configuration header. A zero length would never advance and an overlong one
    // would lead outside the block, so either ends the walk.
    for (size_t offset = block[0];
         offset < block.size() && block[offset] != 0 && block[offset] <= block.size() - offset;
         offset += block[offset])
        visitor(offset);
}

bool isAudioControl(const Bytes& block, size_t offset, uint8_t subtype)
{
    // The length test makes the type, subtype and ID bytes readable. Offsets must come from
    // walk(), which has checked that the descriptor fits.
    return block[offset] > 3 && block[offset + 1] == csInterface && block[offset + 2] == subtype;
}

} // namespace

SimulatedDeviceImage SimulatedDescriptorBuilder::build(const SimulatedDeviceDefinition& definition,
                                                       SimulatedControlEngine& engine)
{
    return Builder(definition, engine).build();
}

std::vector<uint8_t> SimulatedDescriptorBuilder::withFault(std::vector<uint8_t> block, Fault fault)
{
    // All offsets are gathered before any byte changes, since a damaged length would cut the walk
    // short. A fault whose target is absent leaves the block as it was.
    std::vector<size_t> featureUnits, mixerUnits, all;
    size_t headerOffset = 0;
    walk(block,
         [&](size_t offset)
         {
             all.push_back(offset);
             if (isAudioControl(block, offset, UacDescriptor::featureUnit))
                 featureUnits.push_back(offset);
             if (isAudioControl(block, offset, UacDescriptor::mixerUnit))
                 mixerUnits.push_back(offset);
             // Keeps the first match, because streaming descriptors later in the block share the
             // type byte and also use subtype 1. Offset 0 can mean not found, as walk() never
             // visits it.
             if (headerOffset == 0 && isAudioControl(block, offset, UacDescriptor::header))
                 headerOffset = offset;
         });

    switch (fault)
    {
    case Fault::zeroLength:
        if (!featureUnits.empty())
            block[featureUnits.front()] = 0;
        break;
    case Fault::overrun:
        if (headerOffset != 0 && block[headerOffset] >= 8)
            block[headerOffset + 6] = block[headerOffset + 7] = 0xFF;
        if (!all.empty())
            block[all.back()] = 0xFF;
        break;
    case Fault::unitLoop:
        if (featureUnits.size() >= 2)
        {
            // Byte 3 is a unit's ID and byte 4 a feature unit's source. Units 10 and 11 end up
            // with sources 11 and 10.
            block[featureUnits[0] + 4] = block[featureUnits[1] + 3];
            block[featureUnits[1] + 4] = block[featureUnits[0] + 3];
        }
        // A mixer has its pin count in byte 4 and its first source in byte 5, so it needs at least
        // one pin to feed itself.
        if (!mixerUnits.empty() && block[mixerUnits[0]] > 5 && block[mixerUnits[0] + 4] > 0)
            block[mixerUnits[0] + 5] = block[mixerUnits[0] + 3];
        break;
    case Fault::truncated:
        block.resize(block.size() / 2);
        break;
    }

    return block;
}

} // namespace UacLib
