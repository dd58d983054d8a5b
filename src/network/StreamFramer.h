#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "usb_device/QuorvelUsbIds.h"

namespace network
{

/** The framing of messages in a TCP stream, and an incremental reader of it.

    Each message travels as: the magic number and the body size, both 32-bit
    little-endian (the outer frame), then the body: the payload length and the
    magic number, both 32-bit big-endian (the message header), then the payload.

    The reader takes the stream in chunks of any size and delivers only complete
    frame bodies. A body over maximumBodySize is skipped without being stored; a
    wrong magic number or a body size of closingBodySize or more is an error that
    ends the stream (the connection is closed). */
class StreamFramer
{
public:
    static constexpr std::uint32_t magicNumber = UacLib::quorvelVendorId;
    static constexpr std::size_t frameHeaderSize = 8;
    static constexpr std::size_t messageHeaderSize = 8;
    static constexpr std::uint32_t maximumBodySize = 65535;
    static constexpr std::uint32_t closingBodySize = 16u * 1024u * 1024u;

    enum class Status
    {
        ok,
        wrongMagicNumber,
        frameTooLarge
    };

    using FrameCallback = std::function<void(const std::uint8_t* body, std::size_t size)>;

    StreamFramer();

    /** Appends the complete frame of a payload to the output. */
    static void appendFrame(const std::uint8_t* payload, std::size_t size, std::vector<std::uint8_t>& output);

    /** The payload inside a frame body; false for a body shorter than the message header. */
    static bool getPayload(const std::uint8_t* body, std::size_t bodySize, const std::uint8_t*& payload,
                           std::size_t& payloadSize);

    /** Consumes the bytes, calling onFrame for every body completed by them.
        After an error, further input is ignored and the error is returned again. */
    Status feed(const std::uint8_t* data, std::size_t size, const FrameCallback& onFrame);

    Status getStatus() const noexcept { return status; }
    /** True when no frame has been started but not finished. */
    bool isBetweenFrames() const noexcept { return headerFill == 0; }

private:
    Status status = Status::ok;
    std::uint8_t header[frameHeaderSize] = {};
    std::size_t headerFill = 0;
    std::uint32_t bodySize = 0;
    std::uint32_t bodyFill = 0;
    bool skippingBody = false;
    std::unique_ptr<std::uint8_t[]> body;
};

} // namespace network
