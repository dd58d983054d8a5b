/*
 * Decodes OSC messages and bundles from a byte buffer, with each read bounded by a movable end,
 * limit. An element narrows limit to its own size, picks message or bundle by its first byte, and
 * puts the outer limit back when done; bundles recurse through readElement(). Malformed input
 * throws and leaves the position wherever reading had got to.
 */
#include "network/QuorvelOSCInputStream.h"

#include "utility/Utf8.h"

#include <cstring>

namespace network
{

namespace
{
constexpr std::size_t paddingAfter(std::size_t numBytes) noexcept
{
    // Zeros needed to reach a multiple of four: 5 bytes need 3. For 8 bytes the inner term is 4,
    // which the outer mask turns into 0.
    return (4 - (numBytes & 3)) & 3;
}

// Being noreturn, it can end the default case of readElementWithKnownSize() without a return
// value.
[[noreturn]] void fail(const char* text)
{
    throw juce::OSCFormatError(text);
}
} // namespace

QuorvelOSCInputStream::QuorvelOSCInputStream(const void* data, std::size_t numBytes)
    : juce::MemoryInputStream(data, numBytes, false), bytes(static_cast<const std::uint8_t*>(data)),
      limit(numBytes)
{
}

std::size_t QuorvelOSCInputStream::bytesLeft() noexcept
{
    const auto pos = position();
    // The comparison keeps the unsigned subtraction from wrapping when the position lies past
    // limit.
    return pos < limit ? limit - pos : 0;
}

const std::uint8_t* QuorvelOSCInputStream::current() noexcept
{
    return bytes + position();
}

void QuorvelOSCInputStream::advance(std::size_t numBytes)
{
    // Callers check the length first; the assertion only backs them up in debug builds.
    jassert(numBytes <= bytesLeft());
    setPosition(static_cast<juce::int64>(position() + numBytes));
}

// The caller must have checked that four bytes are left. The bytes 00 00 01 02 give 258, whatever
// the byte order of the machine.
std::uint32_t QuorvelOSCInputStream::readBigEndian32()
{
    const auto* p = current();
    const auto value = (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) |
                       (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
    advance(4);
    return value;
}

juce::int32 QuorvelOSCInputStream::readInt32()
{
    if (bytesLeft() < 4)
        fail("OSC input stream exhausted while reading int32");
    return static_cast<juce::int32>(readBigEndian32());
}

float QuorvelOSCInputStream::readFloat32()
{
    if (bytesLeft() < 4)
        fail("OSC input stream exhausted while reading float");
    const auto bits = readBigEndian32();
    float value = 0.0f;
    // Copying the bits avoids an aliasing violation; 0x3F800000 becomes 1.0f.
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

juce::String QuorvelOSCInputStream::readString()
{
    const auto left = bytesLeft();
    // Even an empty string takes four bytes, its NUL and three padding zeros.
    if (left < 4)
        fail("OSC input stream exhausted while reading string");

    const auto* start = reinterpret_cast<const char*>(current());
    // The search stops at the end of the current element, so a NUL belonging to later data is not
    // taken for this string's.
    const auto* nul = static_cast<const char*>(std::memchr(start, 0, left));
    if (nul == nullptr)
        fail("OSC input stream exhausted before finding null terminator of string");

    const auto length = static_cast<std::size_t>(nul - start);
    // Names read here end up in the state files, so only well-formed text gets through.
    if (!isValidUtf8(start, length))
        fail("OSC input stream format error: invalid UTF-8 in string");

    auto text = juce::String::fromUTF8(start, static_cast<int>(length));
    // The NUL counts towards the padding: "/abc" has 4 characters, 5 bytes with its NUL, then 3
    // zeros, so 8 in all.
    advance(length + 1);
    readPaddingZeros(length + 1);
    return text;
}

// Takes the length of the item just read, not the stream position, and rejects padding that is cut
// short or not zero.
void QuorvelOSCInputStream::readPaddingZeros(std::size_t bytesRead)
{
    const auto numZeros = paddingAfter(bytesRead);
    if (bytesLeft() < numZeros)
        fail("OSC input stream format error: missing padding zeros");

    const auto* p = current();
    for (std::size_t i = 0; i < numZeros; ++i)
        if (p[i] != 0)
            fail("OSC input stream format error: missing padding zeros");
    advance(numZeros);
}

juce::OSCTypeList QuorvelOSCInputStream::readTypeTagString()
{
    static constexpr const char* exhausted = "OSC input stream exhausted while reading type tag string";
    if (bytesLeft() < 4)
        fail(exhausted);
    if (*current() != ',')
        fail("OSC input stream format error: expected type tag string");
    advance(1);

    juce::OSCTypeList types;
    for (;;)
    {
        if (bytesLeft() == 0)
            fail(exhausted);
        const auto tag = static_cast<char>(*current());
        advance(1);
        if (tag == 0)
            break;
        if (tag != 'i' && tag != 'f' && tag != 's' && tag != 'b' && tag != 'r')
            fail("OSC input stream format error: encountered unsupported type tag");
        types.add(tag);
    }

    // The 2 stands for the comma and the NUL. One tag makes 3 bytes and needs one zero; two tags
    // make 4 and need none.
    readPaddingZeros(static_cast<std::size_t>(types.size()) + 2);
    return types;
}

juce::OSCArgument QuorvelOSCInputStream::readArgument(juce::OSCType type)
{
    switch (type)
    {
    case 'b':
        return juce::OSCArgument(readBlob());
    case 'f':
        return juce::OSCArgument(readFloat32());
    case 'i':
        return juce::OSCArgument(readInt32());
    case 's':
        return juce::OSCArgument(readString());
    default:
        throw juce::OSCInternalError("OSC input stream: internal error while reading message argument");
    }
}

juce::MemoryBlock QuorvelOSCInputStream::readBlob()
{
    if (bytesLeft() < 4)
        fail("OSC input stream exhausted while reading blob");

    // Read as signed, so a length with the top bit set shows up as negative.
    const auto declared = static_cast<juce::int32>(readBigEndian32());
    if (declared < 0)
        fail("OSC input stream format error: negative blob size");

    const auto numBytes = static_cast<std::size_t>(declared);
    // Checked before the block is created, so a wrong length allocates nothing. The length leaves
    // out the padding: a 5-byte blob takes 4 + 5 + 3 = 12 bytes.
    if (numBytes > bytesLeft())
        fail("OSC input stream exhausted before reaching end of blob");

    juce::MemoryBlock blob(current(), numBytes);
    advance(numBytes);
    readPaddingZeros(numBytes);
    return blob;
}

juce::OSCMessage QuorvelOSCInputStream::readMessage()
{
    juce::OSCMessage message{juce::OSCAddressPattern(readString())};

    // The type tags alone tell how to read the arguments that follow. A message without arguments
    // still needs its type tag string, a lone comma with padding.
    const auto types = readTypeTagString();
    for (const auto type : types)
        message.addArgument(readArgument(type));
    return message;
}

juce::OSCTimeTag QuorvelOSCInputStream::readTimeTag()
{
    if (bytesLeft() < 8)
        fail("OSC input stream exhausted while reading time tag");
    // Two separate statements fix the order of the reads; within one expression the compiler could
    // evaluate either half first.
    const std::uint64_t high = readBigEndian32();
    const std::uint64_t low = readBigEndian32();
    return juce::OSCTimeTag((high << 32) | low);
}

juce::OSCBundle QuorvelOSCInputStream::readBundle(std::size_t maxBytesToRead)
{
    static constexpr char header[8] = {'#', 'b', 'u', 'n', 'd', 'l', 'e', 0};

    // Eight bytes of header string plus eight of time tag, the size of an empty bundle.
    if (bytesLeft() < 16)
        fail("OSC input stream exhausted while reading bundle");
    if (std::memcmp(current(), header, sizeof(header)) != 0)
        fail("OSC input stream format error: bundle does not start with string '#bundle'");
    // bundleDepth counts the bundles around this one, so eight levels are read and a ninth is
    // refused. This bounds the recursion.
    if (bundleDepth >= maxBundleDepth)
        fail("OSC input stream format error: bundles nested too deeply");
    advance(sizeof(header));

    juce::OSCBundle bundle(readTimeTag());
    // Counts the header and time tag already consumed, since maxBytesToRead covers them too.
    std::size_t bytesRead = 16;

    ++bundleDepth;
    while (bytesLeft() > 0 && bytesRead < maxBytesToRead)
    {
        const auto start = position();
        bundle.addElement(readElement());
        // The difference includes the element's four-byte size word as well as its content.
        bytesRead += position() - start;
    }
    --bundleDepth;

    return bundle;
}

juce::OSCBundle::Element QuorvelOSCInputStream::readElement()
{
    if (bytesLeft() < 4)
        fail("OSC input stream exhausted while reading bundle element size");

    // The size does not count its own four bytes. It is unsigned, so a value with the top bit set
    // is very large and fails the check against the bytes left.
    const auto size = readBigEndian32();
    if (size < 4)
        fail("OSC input stream format error: invalid bundle element size");
    return readElementWithKnownSize(size);
}

juce::OSCBundle::Element QuorvelOSCInputStream::readElementWithKnownSize(std::size_t numBytes)
{
    if (numBytes > bytesLeft())
        fail("OSC input stream exhausted while reading bundle element content");
    if (numBytes == 0)
        fail("OSC input stream: invalid bundle element content");

    // Everything inside this element is read against its own end, never beyond it.
    const auto outerLimit = limit;
    // The check above keeps the new end within the outer one. At position 24 with limit 100, an
    // element of 20 bytes moves limit to 44 until the element is done.
    limit = position() + numBytes;

    // The destructor puts the outer limit back on a return and on an exception alike.
    struct RestoreLimit
    {
        std::size_t& limit;
        std::size_t value;
        ~RestoreLimit() { limit = value; }
    } restore{limit, outerLimit};

    // At least one byte is there to look at, since a size of zero was refused above.
    switch (*current())
    {
    case '/':
        return juce::OSCBundle::Element(readMessageWithCheckedSize(numBytes));
    case '#':
        return juce::OSCBundle::Element(readBundleWithCheckedSize(numBytes));
    default:
        fail("OSC input stream: invalid bundle element content");
    }
}

juce::OSCMessage QuorvelOSCInputStream::readMessageWithCheckedSize(std::size_t numBytes)
{
    const auto start = position();
    auto message = readMessage();
    // A message that ends before its element does is refused, so no stray bytes are skipped
    // unnoticed.
    if (position() - start != numBytes)
        fail("OSC input stream format error: wrong element content size encountered while reading");
    return message;
}

juce::OSCBundle QuorvelOSCInputStream::readBundleWithCheckedSize(std::size_t numBytes)
{
    const auto start = position();
    // An element takes at least 8 bytes, so the lower bound still reaches the last one: in a
    // 36-byte bundle the bound is 32, and a 20-byte element at offset 16 is read. Up to four stray
    // bytes at the end stay unread and fail the size check below. The condition avoids unsigned
    // wrap for tiny sizes.
    auto bundle = readBundle(numBytes >= 4 ? numBytes - 4 : 0);
    if (position() - start != numBytes)
        fail("OSC input stream format error: wrong element content size encountered while reading");
    return bundle;
}

bool QuorvelOSCInputStream::isValidUtf8(const char* text, std::size_t numBytes) noexcept
{
    return utility::Utf8::isWellFormed(text, numBytes);
}

} // namespace network
