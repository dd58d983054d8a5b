/*
 * Builds USB descriptors byte by byte for tests, in the layout of USB Audio Class 2, and turns a
 * request back into its setup packet. The unit and terminal helpers each return one complete
 * descriptor; configuration() joins such pieces and fills in the total length. Multi-byte fields
 * are written low byte first, and IDs and source links are taken as given, so a test can also
 * describe a broken topology.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include <juce_core/juce_core.h>

#include "support/LogCapture.h"
#include "usb_device/UsbRequest.h"

namespace usbtest
{

using Bytes = std::vector<uint8_t>;

using LogCapture = zeltest::LogCapture;

inline Bytes setupOf(const UacLib::UsbRequest& r)
{
    // The wire has 16 bits for the length; the casts drop anything above them.
    const auto length = r.getDataLength();
    return {r.getBmRequestType(),
            r.getBRequest(),
            static_cast<uint8_t>(r.getWValue() & 0xFF),
            static_cast<uint8_t>(r.getWValue() >> 8),
            static_cast<uint8_t>(r.getWIndex() & 0xFF),
            static_cast<uint8_t>(r.getWIndex() >> 8),
            static_cast<uint8_t>(length & 0xFF),
            static_cast<uint8_t>(length >> 8)};
}

/** A descriptor from its body, with bLength prefixed. */
inline Bytes desc(std::initializer_list<uint8_t> body)
{
    // The length counts its own byte, so a body of 8 gives 9. A body may have at most 254 bytes,
    // or the value wraps.
    Bytes bytes{static_cast<uint8_t>(body.size() + 1)};
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

/** A configuration block: the 9-byte configuration descriptor and the given descriptors. */
inline Bytes configuration(std::initializer_list<Bytes> descriptors)
{
    Bytes block{9, 2, 0, 0, 1, 1, 0, 0x80, 50};
    for (const auto& descriptor : descriptors)
        block.insert(block.end(), descriptor.begin(), descriptor.end());
    // The total covers the 9-byte header too, so it can only be written after everything has been
    // appended.
    block[2] = static_cast<uint8_t>(block.size() & 0xFF);
    block[3] = static_cast<uint8_t>(block.size() >> 8);
    return block;
}

inline Bytes audioControlInterface()
{
    // Interface 0, alternate setting 0, without endpoints. Class 1, subclass 1 and protocol 0x20
    // mark it as the audio control interface of version 2.
    return desc({4, 0, 0, 0, 1, 1, 0x20, 0});
}
// The caller works out totalLength, which by the standard covers this 9-byte header and the units
// and terminals after it.
inline Bytes audioControlHeader(uint16_t totalLength)
{
    return desc({0x24, 1, 0x00, 0x02, 0x08, static_cast<uint8_t>(totalLength & 0xFF),
                 static_cast<uint8_t>(totalLength >> 8), 0});
}
inline Bytes clockSource(uint8_t id)
{
    return desc({0x24, 10, id, 0x01, 0x07, 0, 0});
}
inline Bytes inputTerminal(uint8_t id, uint16_t type, uint8_t channels)
{
    return desc({0x24, 2, id, static_cast<uint8_t>(type & 0xFF), static_cast<uint8_t>(type >> 8), 0, 0,
                 channels, 0, 0, 0, 0, 0, 0, 0, 0});
}
inline Bytes outputTerminal(uint8_t id, uint8_t source)
{
    return desc({0x24, 3, id, 0x01, 0x03, 0, source, 0, 0, 0, 0});
}
/** A feature unit with mute and volume on the master and on each of channels channels. */
inline Bytes featureUnit(uint8_t id, uint8_t source, uint8_t channels)
{
    // The length depends on the channel count and is patched in last: 2 channels give 5 + 3 * 4 +
    // 1 = 18 bytes. With more than 61 channels it no longer fits its byte.
    Bytes bytes{0, 0x24, 6, id, source};
    // Starts at 0 for the master, so there is one more control word than channels. 0x0F sets both
    // bits of mute and both of volume, which makes them readable and writable.
    for (int c = 0; c <= channels; ++c)
        bytes.insert(bytes.end(), {0x0F, 0, 0, 0});
    bytes.push_back(0);
    bytes[0] = static_cast<uint8_t>(bytes.size());
    return bytes;
}
// The caller sizes the bitmap, one bit per pair of input and output channel: 10 inputs to 4
// outputs need 40 bits, so 5 bytes. Its bits are all set, which marks the crosspoints as
// programmable.
inline Bytes mixerUnit(uint8_t id, std::initializer_list<uint8_t> sources, uint8_t outputs,
                       uint8_t bitmapBytes)
{
    Bytes bytes{0, 0x24, 4, id, static_cast<uint8_t>(sources.size())};
    bytes.insert(bytes.end(), sources.begin(), sources.end());
    bytes.insert(bytes.end(), {outputs, 0, 0, 0, 0, 0});
    bytes.insert(bytes.end(), bitmapBytes, 0xFF);
    bytes.insert(bytes.end(), {0, 0});
    bytes[0] = static_cast<uint8_t>(bytes.size());
    return bytes;
}
inline Bytes selectorUnit(uint8_t id, uint8_t source)
{
    // One input pin, so the descriptor has 8 bytes.
    return desc({0x24, 5, id, 1, source, 0, 0});
}
inline Bytes extensionUnit(uint8_t id, uint16_t code, std::initializer_list<uint8_t> sources,
                           uint8_t channels)
{
    // The leading 0 holds the place of the length, which comes to 16 bytes plus one per source.
    Bytes bytes{0,
                0x24,
                9,
                id,
                static_cast<uint8_t>(code & 0xFF),
                static_cast<uint8_t>(code >> 8),
                static_cast<uint8_t>(sources.size())};
    bytes.insert(bytes.end(), sources.begin(), sources.end());
    bytes.insert(bytes.end(), {channels, 0, 0, 0, 0, 0, 0, 0});
    bytes[0] = static_cast<uint8_t>(bytes.size());
    return bytes;
}

/** An 18-byte device descriptor. */
inline Bytes deviceDescriptor(uint16_t vendor, uint16_t product, uint16_t release)
{
    // The three zeros near the end are string indices, so the device names no strings; the last
    // byte declares one configuration.
    return {18,
            1,
            0x00,
            0x02,
            0xEF,
            0x02,
            0x01,
            64,
            static_cast<uint8_t>(vendor & 0xFF),
            static_cast<uint8_t>(vendor >> 8),
            static_cast<uint8_t>(product & 0xFF),
            static_cast<uint8_t>(product >> 8),
            static_cast<uint8_t>(release & 0xFF),
            static_cast<uint8_t>(release >> 8),
            0,
            0,
            0,
            1};
}

} // namespace usbtest
