/*
 * Checks the OSC wire format in both directions, byte by byte. The writer tests serialise messages
 * into a fixed-size buffer and compare the result with bytes assembled by hand from padded and
 * bytesOf, so an error shared by writer and reader cannot hide. The reader tests feed hand-made or
 * encoded bytes to the input stream and check the decoded elements or the exact error text. The
 * last test follows a received message from its network stream into the message object and a copy
 * of it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "OscTestSupport.h"
#include "network/NetworkStream.h"
#include "network/QuorvelNetworkException.h"
#include "network/QuorvelOSCInputStream.h"
#include "network/QuorvelOSCMessage.h"
#include "network/QuorvelOSCOutputStream.h"

using network::QuorvelOSCInputStream;
using network::QuorvelOSCMessage;
using osctest::Bytes;
using osctest::bytesOf;

namespace
{

// Returns just the bytes written, not the whole buffer: the stream's total size marks the end. An
// exception from the message passes through to the caller.
Bytes serialise(const QuorvelOSCMessage& message, std::uint32_t capacity = 65000)
{
    network::NetworkMessage buffer(capacity);
    auto stream = network::NetworkStream::forWriting(buffer);
    message.serialise(stream);
    return Bytes(buffer.getData(), buffer.getData() + stream.getTotalSize());
}

// Builds an OSC string by hand: the text, one terminating zero, then zeros up to a multiple of
// four. The terminator is added before the size is tested, so "gain" with its 4 bytes becomes 8,
// while "get" becomes 4.
Bytes padded(const std::string& text)
{
    Bytes bytes(text.begin(), text.end());
    bytes.push_back(0);
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
    return bytes;
}

// The left operand is taken by value, so the bytes are appended to a copy and the expected parts
// can be chained in one expression.
Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// For input that must be one whole message. A decoding error is thrown out of this helper and ends
// the calling test.
juce::OSCMessage readOne(const Bytes& bytes)
{
    QuorvelOSCInputStream input(bytes.data(), bytes.size());
    const auto element = input.readElementWithKnownSize(bytes.size());
    EXPECT_TRUE(element.isMessage());
    return element.getMessage();
}

} // namespace

TEST(QuorvelOSCWriter, RequestsAndRepliesHaveTheirExactBytes)
{
    // "/input" "get": 8 + 4 + 4 bytes.
    EXPECT_EQ(serialise(QuorvelOSCMessage(juce::OSCAddressPattern("/input"), "get")),
              padded("/input") + padded(",s") + padded("get"));
    EXPECT_EQ(serialise(QuorvelOSCMessage(juce::OSCAddressPattern("/input"), "get")).size(), 16u);

    // "set" "gain" 12.5: 20 + 8 + 4 + 8 + 4 bytes, the float big-endian.
    QuorvelOSCMessage set(juce::OSCAddressPattern("/input/analogue01"), "set", "gain");
    set.addValue(12.5);
    const auto setBytes = serialise(set);
    EXPECT_EQ(setBytes.size(), 44u);
    // 12.5 is 1.5625 x 2^3, which as a 32-bit float is 0x41480000, sent with the highest byte
    // first.
    EXPECT_EQ(setBytes, padded("/input/analogue01") + padded(",ssf") + padded("set") + padded("gain") +
                            bytesOf({0x41, 0x48, 0x00, 0x00}));

    // A parameter description: address, "info", name, label, minimum, maximum, step.
    QuorvelOSCMessage info(juce::OSCAddressPattern("/input/analogue01"), "info", "gain", "Gain");
    info.addValue(-8.0);
    info.addValue(50.0);
    info.addValue(0.5);
    // The three floats are -8.0 (0xC1000000), 50.0 (0x42480000) and 0.5 (0x3F000000). The tag
    // string ",sssfff" has 7 characters, so with its terminator it fills exactly 8 bytes.
    EXPECT_EQ(serialise(info), padded("/input/analogue01") + padded(",sssfff") + padded("info") +
                                   padded("gain") + padded("Gain") +
                                   bytesOf({0xC1, 0, 0, 0, 0x42, 0x48, 0, 0, 0x3F, 0, 0, 0}));

    // A child entry: address, "info", model name.
    EXPECT_EQ(serialise(QuorvelOSCMessage(juce::OSCAddressPattern("/input/analogue02"), "info", "MIC 2")),
              padded("/input/analogue02") + padded(",ss") + padded("info") + padded("MIC 2"));

    // A message without arguments still carries a type tag string, the lone comma padded to 4
    // bytes. "/default" has 8 characters, so its terminator pushes it to 12.
    EXPECT_EQ(serialise(QuorvelOSCMessage()), padded("/default") + padded(","));
}

TEST(QuorvelOSCWriter, ValuesAreEncodedByKind)
{
    struct Case
    {
        juce::var value;
        Bytes expected;
    };
    // The kind of the var picks the tag. A double goes out as a 32-bit float, while a bool and an
    // int64 both go out as a 32-bit int, so true becomes 1. The -2 shows that negative ints are
    // sent in two's complement.
    const Case cases[] = {
        {0.5, padded(",f") + bytesOf({0x3F, 0x00, 0x00, 0x00})},
        {true, padded(",i") + bytesOf({0, 0, 0, 1})},
        {-2, padded(",i") + bytesOf({0xFF, 0xFF, 0xFF, 0xFE})},
        {juce::int64(7), padded(",i") + bytesOf({0, 0, 0, 7})},
        {"MAIN", padded(",s") + padded("MAIN")},
    };
    for (const auto& c : cases)
    {
        QuorvelOSCMessage message;
        // The address is replaced after default construction, so that the expected bytes begin
        // with the short "/a".
        message.getOutgoingMessage().setAddressPattern("/a");
        message.addValue(c.value);
        EXPECT_EQ(serialise(message), padded("/a") + c.expected) << c.value.toString();
    }
}

TEST(QuorvelOSCWriter, ElementsArePaddedByTheirByteCount)
{
    struct Case
    {
        juce::String text;
        std::size_t bytes;
    };
    // Padding must follow the UTF-8 byte count. Two two-byte characters make 4 bytes and need 8
    // with the terminator; counting characters would give 4 and cut the string. An empty string
    // still takes 4 bytes for its terminator.
    const Case cases[] = {
        {"", 4},
        {"abc", 4},
        {"abcd", 8},
        {juce::String::fromUTF8("\xc3\xa9\xc3\xa9"), 8}, // two characters, four bytes
        {juce::String::fromUTF8("a\xc3\xa9"), 4},        // two characters, three bytes
    };
    for (const auto& c : cases)
    {
        network::NetworkMessage buffer(64);
        auto stream = network::NetworkStream::forWriting(buffer);
        network::QuorvelOSCOutputStream(stream).writeString(c.text);
        EXPECT_EQ(stream.getTotalSize(), c.bytes) << c.text;
    }

    for (int numTags = 0; numTags <= 7; ++numTags)
    {
        network::NetworkMessage buffer(64);
        auto stream = network::NetworkStream::forWriting(buffer);
        juce::OSCTypeList tags;
        for (int i = 0; i < numTags; ++i)
            tags.add('i');
        network::QuorvelOSCOutputStream(stream).writeTypeTagString(tags);
        // The comma, the tags and one zero are rounded up to a multiple of four. Two tags make 1 +
        // 2 + 1 = 4 bytes, three make 5 and take 8, six make exactly 8, and seven make 9 and take
        // 12.
        const std::size_t expected = numTags <= 2 ? 4 : numTags <= 6 ? 8 : 12;
        EXPECT_EQ(stream.getTotalSize(), expected) << numTags << " tags";
    }
}

TEST(QuorvelOSCWriter, AMessageThatDoesNotFitRaisesBeforeWritingTheElement)
{
    QuorvelOSCMessage message(juce::OSCAddressPattern("/input/analogue01"), "set", "gain");
    message.addValue(12.5);

    // 30 lies between the end of the type tags at 28 and the end of "set" at 32, so the failure
    // comes in the middle of the message, at the first argument.
    network::NetworkMessage buffer(30);
    auto stream = network::NetworkStream::forWriting(buffer);
    try
    {
        message.serialise(stream);
        FAIL() << "expected an exception";
    }
    catch (const network::QuorvelNetworkException& e)
    {
        EXPECT_EQ(e.getMessage(), "stream too small for writing data");
    }
    // Address (20) and type tags (8) fit; "set" would end at 32, so nothing of it is written.
    EXPECT_EQ(stream.getTotalSize(), 28u);
}

TEST(QuorvelOSCWriter, AMessageWithAnArgumentItCannotWriteIsRefusedWhole)
{
    // A colour argument has the type tag 'r', which juce::OSCArgument can hold but this writer
    // does not support.
    const juce::OSCArgument colour(juce::OSCColour::fromInt32(0x11223344));
    // The colour stands alone, first and last. The last position matters most: a writer that
    // checked each argument only on reaching it would already have written the address and two
    // arguments by then.
    const std::vector<std::vector<juce::OSCArgument>> cases = {
        {colour},
        {colour, juce::OSCArgument(7)},
        {juce::OSCArgument(7), juce::OSCArgument("x"), colour},
    };

    for (const auto& arguments : cases)
    {
        QuorvelOSCMessage message;
        message.getOutgoingMessage().setAddressPattern("/input/analogue01");
        for (const auto& argument : arguments)
            message.getOutgoingMessage().addArgument(argument);

        network::NetworkMessage buffer(256);
        auto stream = network::NetworkStream::forWriting(buffer);
        try
        {
            message.serialise(stream);
            ADD_FAILURE() << "expected an exception for " << arguments.size() << " arguments";
        }
        catch (const network::QuorvelNetworkException& e)
        {
            EXPECT_EQ(e.getMessage(), network::QuorvelOSCOutputStream::unsupportedTypeText);
        }
        // Nothing at all is written, not even the address, so the types must be checked before the
        // first byte goes out. This differs from a full buffer, where the elements that fitted
        // stay in the stream.
        EXPECT_EQ(stream.getTotalSize(), 0u) << arguments.size() << " arguments";
    }

    // The element writers refuse it on their own too.
    network::NetworkMessage buffer(256);
    auto stream = network::NetworkStream::forWriting(buffer);
    network::QuorvelOSCOutputStream writer(stream);
    EXPECT_THROW(writer.writeArgument(colour), network::QuorvelNetworkException);
    juce::OSCTypeList tags;
    tags.add('i');
    tags.add('r');
    // The supported 'i' comes before the 'r', so the total of 0 below also shows that no partial
    // tag string is left behind.
    EXPECT_THROW(writer.writeTypeTagString(tags), network::QuorvelNetworkException);
    EXPECT_EQ(stream.getTotalSize(), 0u);
}

TEST(QuorvelOSCReader, ReadsBackWhatTheWriterWrote)
{
    // Five bytes are not a multiple of four, so the blob needs padding that must not turn up in
    // the decoded data. The size is given explicitly because the bytes are binary data.
    juce::MemoryBlock blob("\x01\x02\x03\x04\x05", 5);
    // -3.25 can be held exactly by a float, which allows the plain equality check below. The
    // accented character makes the string's byte count differ from its character count.
    juce::OSCMessage original(juce::OSCAddressPattern("/mixer/output/mix01"), juce::String("set"),
                              juce::String::fromUTF8("Caf\xc3\xa9 mix"), 12, -3.25f, blob);

    const auto decoded = readOne(zeltest::encodeOsc(original));
    ASSERT_EQ(decoded.size(), 5);
    EXPECT_EQ(decoded.getAddressPattern().toString(), "/mixer/output/mix01");
    EXPECT_EQ(decoded[0].getString(), "set");
    EXPECT_EQ(decoded[1].getString(), juce::String::fromUTF8("Caf\xc3\xa9 mix"));
    EXPECT_EQ(decoded[2].getInt32(), 12);
    EXPECT_EQ(decoded[3].getFloat32(), -3.25f);
    EXPECT_EQ(decoded[4].getBlob(), blob);
}

TEST(QuorvelOSCReader, ReadsNestedBundlesWithTheirTimeTags)
{
    const auto message =
        zeltest::encodeOsc(juce::OSCMessage(juce::OSCAddressPattern("/input"), juce::String("get")));
    // Puts the element's size in front of it as a big-endian 32-bit number, as bundles require.
    // The 16-byte "get" message is preceded by 0, 0, 0, 16.
    auto sized = [](const Bytes& element)
    {
        const auto n = static_cast<std::uint32_t>(element.size());
        return bytesOf({int(n >> 24), int((n >> 16) & 0xFF), int((n >> 8) & 0xFF), int(n & 0xFF)}) + element;
    };
    // The outer bundle holds the message itself and then this inner bundle with the same message,
    // so both kinds of element appear and their order can be checked.
    const auto inner = padded("#bundle") + bytesOf({0, 0, 0, 0, 0, 0, 0, 1}) + sized(message);
    const auto outer = padded("#bundle") + bytesOf({0, 0, 0, 2, 0, 0, 0, 3}) + sized(message) + sized(inner);

    QuorvelOSCInputStream input(outer.data(), outer.size());
    const auto element = input.readElementWithKnownSize(outer.size());
    ASSERT_TRUE(element.isBundle());
    const auto& bundle = element.getBundle();
    // The first four bytes are the high half of the 64-bit time tag: 0, 0, 0, 2, 0, 0, 0, 3 reads
    // as 2 x 2^32 + 3. Different halves would reveal a swap.
    EXPECT_EQ(bundle.getTimeTag().getRawTimeTag(), (std::uint64_t(2) << 32) | 3u);
    ASSERT_EQ(bundle.size(), 2);
    EXPECT_TRUE(bundle[0].isMessage());
    ASSERT_TRUE(bundle[1].isBundle());
    EXPECT_EQ(bundle[1].getBundle().getTimeTag().getRawTimeTag(), 1u);
    EXPECT_EQ(bundle[1].getBundle()[0].getMessage()[0].getString(), "get");
}

TEST(QuorvelOSCReader, MalformedInputFailsWithItsReason)
{
    const auto head = padded("/a");
    auto sized = [](const Bytes& element)
    {
        const auto n = static_cast<std::uint32_t>(element.size());
        return bytesOf({int(n >> 24), int((n >> 16) & 0xFF), int((n >> 8) & 0xFF), int(n & 0xFF)}) + element;
    };
    // Wraps a message without arguments in the given number of bundles, from the inside out. Every
    // turn adds the bundle header and a size, so each bundle has exactly one element and depth is
    // the only thing that varies.
    auto nested = [&](int depth)
    {
        Bytes element = head + padded(",");
        for (int i = 0; i < depth; ++i)
            element = padded("#bundle") + Bytes(8, 0) + sized(element);
        return element;
    };

    struct Case
    {
        const char* name;
        Bytes bytes;
        std::string error;
    };
    // The bytes ahead of each defect are well formed, so that the expected error is the first one
    // met. The size fields show the difference: a blob claiming 100 bytes with 8 present runs out
    // of data, while 0xFFFFFFF8 is read as the signed number -8 and refused as negative. The
    // bundle element claiming 0x40 = 64 bytes has only 8 left in its bundle.
    const Case cases[] = {
        {"bytes after the last argument", head + padded(",s") + padded("get") + Bytes(4, 0),
         "OSC input stream format error: wrong element content size encountered while reading"},
        {"non-zero padding", bytesOf({'/', 'a', 0, 'x'}) + padded(","),
         "OSC input stream format error: missing padding zeros"},
        {"unsupported tag", head + padded(",d") + Bytes(8, 0),
         "OSC input stream format error: encountered unsupported type tag"},
        {"tag r", head + padded(",r") + Bytes(4, 0),
         "OSC input stream: internal error while reading message argument"},
        {"blob longer than the data", head + padded(",b") + bytesOf({0, 0, 0, 100}) + Bytes(8, 1),
         "OSC input stream exhausted before reaching end of blob"},
        {"negative blob size", head + padded(",b") + bytesOf({0xFF, 0xFF, 0xFF, 0xF8}) + Bytes(8, 1),
         "OSC input stream format error: negative blob size"},
        {"end inside the address", bytesOf({'/', 'i', 'n', 'p', 'u', 't'}),
         "OSC input stream exhausted before finding null terminator of string"},
        {"fewer than four bytes", bytesOf({'/', 'a'}), "OSC input stream exhausted while reading string"},
        {"no type tags", head + padded("get"), "OSC input stream format error: expected type tag string"},
        {"type tags without end", head + bytesOf({',', 's', 's', 's'}),
         "OSC input stream exhausted while reading type tag string"},
        {"argument missing", head + padded(",ii") + Bytes(4, 0),
         "OSC input stream exhausted while reading int32"},
        {"overlong UTF-8", head + padded(",s") + bytesOf({0xC0, 0xAF, 0, 0}),
         "OSC input stream format error: invalid UTF-8 in string"},
        {"UTF-8 surrogate", head + padded(",s") + bytesOf({0xED, 0xA0, 0x80, 0, 0, 0, 0, 0}),
         "OSC input stream format error: invalid UTF-8 in string"},
        {"UTF-8 cut short", head + padded(",s") + bytesOf({'a', 0xE2, 0x82, 0}),
         "OSC input stream format error: invalid UTF-8 in string"},
        {"bundle element beyond its bundle",
         padded("#bundle") + Bytes(8, 0) + bytesOf({0, 0, 0, 0x40}) + head + padded(","),
         "OSC input stream exhausted while reading bundle element content"},
        {"bundle element size below four",
         padded("#bundle") + Bytes(8, 0) + bytesOf({0, 0, 0, 3}) + Bytes(4, 0),
         "OSC input stream format error: invalid bundle element size"},
        {"bundles nested too deeply", nested(QuorvelOSCInputStream::maxBundleDepth + 1),
         "OSC input stream format error: bundles nested too deeply"},
        {"invalid address", padded("/a b") + padded(","),
         "OSC format error: encountered characters not allowed in address string."},
        {"element neither message nor bundle", padded("xyz") + padded(","),
         "OSC input stream: invalid bundle element content"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        QuorvelOSCInputStream input(c.bytes.data(), c.bytes.size());
        try
        {
            // The size passed is the whole input, so the element must use up every byte; four
            // zeros after the last argument are already an error.
            input.readElementWithKnownSize(c.bytes.size());
            // This records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << osctest::printable(c.bytes);
        }
        catch (const juce::OSCException& e)
        {
            EXPECT_EQ(e.description.toStdString(), c.error);
        }
    }

    // The deepest nesting allowed still reads.
    const auto deepest = nested(QuorvelOSCInputStream::maxBundleDepth);
    QuorvelOSCInputStream input(deepest.data(), deepest.size());
    EXPECT_NO_THROW(input.readElementWithKnownSize(deepest.size()));
}

TEST(QuorvelOSCReader, Utf8CheckAcceptsExactlyWellFormedText)
{
    struct Case
    {
        Bytes bytes;
        bool valid;
    };
    // Several cases sit right at a limit. F4 8F BF BF is the last valid code point and F4 90 80 80
    // the one after it. C1 BF would spell 0x7F in two bytes and E0 80 AF would spell '/' in three,
    // so both are refused although their continuation bytes are well formed.
    const Case cases[] = {
        {bytesOf({'a', 'b'}), true},
        {bytesOf({0xC3, 0xA9}), true},              // é
        {bytesOf({0xE2, 0x82, 0xAC}), true},        // €
        {bytesOf({0xF0, 0x9F, 0x8E, 0x9A}), true},  // U+1F39A
        {bytesOf({0xF4, 0x8F, 0xBF, 0xBF}), true},  // U+10FFFF
        {bytesOf({0x80}), false},                   // lone continuation byte
        {bytesOf({0xC3}), false},                   // cut short
        {bytesOf({0xC3, 0x28}), false},             // bad continuation
        {bytesOf({0xC1, 0xBF}), false},             // overlong
        {bytesOf({0xE0, 0x80, 0xAF}), false},       // overlong
        {bytesOf({0xED, 0xB0, 0x80}), false},       // surrogate
        {bytesOf({0xF4, 0x90, 0x80, 0x80}), false}, // above U+10FFFF
        {bytesOf({0xFF}), false},
    };
    // The length is passed along because the arrays have no terminating zero.
    for (const auto& c : cases)
        EXPECT_EQ(
            QuorvelOSCInputStream::isValidUtf8(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size()),
            c.valid)
            << osctest::printable(c.bytes);
}

TEST(QuorvelOSCMessageTest, ReceivedMessagePointsAtTheStreamData)
{
    const auto payload = padded("/input") + padded(",s") + padded("get");
    auto stream = network::NetworkStream::forReading(payload.data(), payload.size(), "127.0.0.1", 43,
                                                     network::connectionTransport);
    // Moves the read position past the start on purpose: the message must still report the payload
    // from its first byte and with its full size, not from where the stream stood.
    stream.skip(4);

    QuorvelOSCMessage message;
    message.deserialise(stream);
    // 47 is the ASCII code of '/', the first byte of the payload.
    EXPECT_EQ(message.getType(), 47);
    EXPECT_EQ(message.getReceivedData(), payload.data());
    EXPECT_EQ(message.getReceivedSize(), payload.size());
    EXPECT_EQ(message.getPortOrConnection(), 43);
    EXPECT_EQ(message.getHost(), "127.0.0.1");

    // The copy refers to the same bytes as the original and does not duplicate them, so the
    // payload must outlive both messages.
    const QuorvelOSCMessage copy(message);
    EXPECT_EQ(copy.getReceivedData(), payload.data());
    EXPECT_EQ(copy.getPortOrConnection(), 43);
}
