/*
 * Writes and reads length-prefixed frames in a byte stream. appendFrame() builds one for sending,
 * while feed() collects incoming bytes and hands each stored body to a callback, which can use
 * getPayload() to step over the inner header. Progress is kept in headerFill and bodyFill between
 * calls, so a frame may be split at any byte. One instance therefore serves one stream, with its
 * chunks fed in order.
 */
#include "network/StreamFramer.h"

#include <algorithm>
#include <cstring>

namespace network
{

namespace
{
// Shifting out single bytes gives the same result whatever the host's byte order.
void appendLittleEndian(std::uint32_t value, std::vector<std::uint8_t>& output)
{
    for (int i = 0; i < 4; ++i)
        output.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void appendBigEndian(std::uint32_t value, std::vector<std::uint8_t>& output)
{
    for (int i = 3; i >= 0; --i)
        output.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint32_t readLittleEndian(const std::uint8_t* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}
} // namespace

// One buffer of the largest stored size is allocated up front, so feed() never has to grow it.
StreamFramer::StreamFramer() : body(new std::uint8_t[maximumBodySize]) {}

// A payload of 100 bytes adds 116: the outer size field says 108, the inner one 100. The size plus
// the inner header must fit in 32 bits.
void StreamFramer::appendFrame(const std::uint8_t* payload, std::size_t size,
                               std::vector<std::uint8_t>& output)
{
    output.reserve(output.size() + frameHeaderSize + messageHeaderSize + size);
    appendLittleEndian(magicNumber, output);
    appendLittleEndian(static_cast<std::uint32_t>(size + messageHeaderSize), output);
    appendBigEndian(static_cast<std::uint32_t>(size), output);
    appendBigEndian(magicNumber, output);
    output.insert(output.end(), payload, payload + size);
}

bool StreamFramer::getPayload(const std::uint8_t* frameBody, std::size_t frameBodySize,
                              const std::uint8_t*& payload, std::size_t& payloadSize)
{
    // The message header's length and magic number are not compared: only the outer frame delimits.
    if (frameBodySize < messageHeaderSize)
        return false;
    // The payload points into the caller's body and is not a copy. A body of exactly 8 bytes gives
    // an empty payload.
    payload = frameBody + messageHeaderSize;
    payloadSize = frameBodySize - messageHeaderSize;
    return true;
}

StreamFramer::Status StreamFramer::feed(const std::uint8_t* data, std::size_t size,
                                        const FrameCallback& onFrame)
{
    while (status == Status::ok && size > 0)
    {
        // headerFill stays at 8 while a body is being read, so later chunks skip this block and
        // continue the body.
        if (headerFill < frameHeaderSize)
        {
            const auto count = std::min(size, frameHeaderSize - headerFill);
            std::memcpy(header + headerFill, data, count);
            headerFill += count;
            data += count;
            size -= count;
            if (headerFill < frameHeaderSize)
                break;

            if (readLittleEndian(header) != magicNumber)
            {
                status = Status::wrongMagicNumber;
                break;
            }
            bodySize = readLittleEndian(header + 4);
            if (bodySize >= closingBodySize)
            {
                status = Status::frameTooLarge;
                break;
            }
            bodyFill = 0;
            // A body of 70000 bytes is counted and consumed but neither stored nor delivered, and
            // the next frame is read normally.
            skippingBody = bodySize > maximumBodySize;
            if (bodySize == 0)
            {
                // An empty body ends here without a callback. If the chunk ended at this point,
                // the frame would otherwise stay open until more bytes came.
                headerFill = 0;
                continue;
            }
        }

        const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(size, bodySize - bodyFill));
        if (!skippingBody)
            std::memcpy(body.get() + bodyFill, data, count);
        bodyFill += count;
        data += count;
        size -= count;

        if (bodyFill == bodySize)
        {
            // Reset before the callback, so isBetweenFrames() is already true inside it. The body
            // pointer is good only during the call, as the next frame reuses the buffer.
            headerFill = 0;
            if (!skippingBody && onFrame)
                onFrame(body.get(), bodySize);
        }
    }
    return status;
}

} // namespace network
