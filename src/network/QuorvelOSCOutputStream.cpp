/*
 * Serialises an OSC message into a NetworkStream as address string, type tag string and argument
 * values, in that order. writeMessage() drives the other writers, which can also be called singly.
 * Padded sizes are worked out and passed to requireSpace() before an element's first byte is
 * written. Nothing is buffered here, so the stream's write position carries the progress from one
 * element to the next.
 */
#include "network/QuorvelOSCOutputStream.h"

#include <cstring>
#include <limits>

#include "network/QuorvelNetworkException.h"

namespace network
{

namespace
{
// The outer mask turns 4 into 0 for sizes that are already aligned: 5 bytes need 3 more, 8 bytes
// need none.
constexpr std::size_t paddingAfter(std::size_t numBytes) noexcept
{
    return (4 - (numBytes & 3)) & 3;
}

bool hasValueBytes(juce::OSCType type) noexcept
{
    return type == 'b' || type == 'f' || type == 'i' || type == 's';
}

void requireWritableTypes(const juce::OSCTypeList& types)
{
    // A tag without its value would leave a packet that no reader accepts.
    for (const auto type : types)
        if (!hasValueBytes(type))
            throw QuorvelNetworkException(QuorvelOSCOutputStream::unsupportedTypeText);
}
} // namespace

const char* const QuorvelOSCOutputStream::unsupportedTypeText = "unsupported OSC argument type";

void QuorvelOSCOutputStream::requireSpace(std::size_t numBytes) const
{
    if (numBytes > stream.getSpaceLeft())
        throw QuorvelNetworkException(NetworkStream::tooSmallText);
}

// numBytes must not exceed 4, the size of the zero array. Callers ask for at most one terminator
// plus 3 bytes of padding.
void QuorvelOSCOutputStream::writePadding(std::size_t numBytes)
{
    static constexpr std::uint8_t zeros[4] = {};
    stream.write(zeros, numBytes);
}

void QuorvelOSCOutputStream::writeMessage(const juce::OSCMessage& message)
{
    juce::OSCTypeList types;
    types.ensureStorageAllocated(message.size());
    for (const auto& argument : message)
        types.add(argument.getType());
    // Checked before the address goes out, so a refused message leaves nothing behind.
    requireWritableTypes(types);

    // From here on space is checked element by element. An argument that does not fit throws with
    // the address, the tags and the earlier arguments already in the stream, so the caller has to
    // discard them.
    writeString(message.getAddressPattern().toString());
    writeTypeTagString(types);

    for (const auto& argument : message)
        writeArgument(argument);
}

void QuorvelOSCOutputStream::writeTypeTagString(const juce::OSCTypeList& types)
{
    requireWritableTypes(types);
    const auto numTypes = static_cast<std::size_t>(types.size());
    // The comma and the terminator add two bytes. Two tags therefore fill 4 bytes exactly, while
    // three tags take 5 and are padded to 8.
    const auto unpadded = numTypes + 2;
    requireSpace(unpadded + paddingAfter(unpadded));

    const char comma = ',';
    stream.write(&comma, 1);
    if (numTypes > 0)
        stream.write(types.begin(), numTypes);
    writePadding(1 + paddingAfter(unpadded));
}

void QuorvelOSCOutputStream::writeArgument(const juce::OSCArgument& argument)
{
    switch (argument.getType())
    {
    case 'b':
        writeBlob(argument.getBlob());
        break;
    case 'f':
        writeFloat32(argument.getFloat32());
        break;
    case 'i':
        writeInt32(argument.getInt32());
        break;
    case 's':
        writeString(argument.getString());
        break;
    // writeMessage() has checked the types before it gets here, but a direct call can still bring
    // another one.
    default:
        throw QuorvelNetworkException(unsupportedTypeText);
    }
}

void QuorvelOSCOutputStream::writeString(const juce::String& text)
{
    const auto* utf8 = text.toRawUTF8();
    const auto numBytes = std::strlen(utf8);
    // The terminator counts before padding, so "abc" takes 4 bytes, "abcd" takes 8 and an empty
    // text is written as 4 zeros.
    const auto unpadded = numBytes + 1;
    requireSpace(unpadded + paddingAfter(unpadded));

    stream.write(utf8, numBytes);
    writePadding(1 + paddingAfter(unpadded));
}

void QuorvelOSCOutputStream::writeInt32(juce::int32 value)
{
    requireSpace(4);
    // Shifting an unsigned copy puts the highest byte first whatever the host's byte order: 258
    // goes out as 0, 0, 1, 2.
    const auto bits = static_cast<std::uint32_t>(value);
    const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(bits >> 24),
                                   static_cast<std::uint8_t>(bits >> 16),
                                   static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits)};
    stream.write(bytes, 4);
}

void QuorvelOSCOutputStream::writeFloat32(float value)
{
    std::uint32_t bits = 0;
    static_assert(sizeof(bits) == sizeof(value));
    // Copies the bit pattern instead of converting the number: 1.0f is 0x3F800000 and goes out as
    // 3F 80 00 00.
    std::memcpy(&bits, &value, sizeof(bits));
    writeInt32(static_cast<juce::int32>(bits));
}

void QuorvelOSCOutputStream::writeBlob(const juce::MemoryBlock& blob)
{
    const auto numBytes = blob.getSize();
    // The length field is a signed 32-bit number, so a larger size could not be stated in it. The
    // error text is the same as for a full stream.
    if (numBytes > static_cast<std::size_t>(std::numeric_limits<juce::int32>::max()))
        throw QuorvelNetworkException(NetworkStream::tooSmallText);
    // Count, data and padding are checked together, so the count is never written without its
    // data. A blob of 5 bytes needs 4 + 5 + 3 = 12, an empty one just the 4 of the count.
    requireSpace(4 + numBytes + paddingAfter(numBytes));

    writeInt32(static_cast<juce::int32>(numBytes));
    if (numBytes > 0)
        stream.write(blob.getData(), numBytes);
    writePadding(paddingAfter(numBytes));
}

} // namespace network
