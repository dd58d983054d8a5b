/*
 * Pins the byte layout of the announce and goodbye messages and how the reader treats damaged or
 * unusual input. A sample announce and its expected bytes serve as the reference: tests encode the
 * one, compare it with the other, or alter a copy of the bytes and decode that. Further cases
 * cover names in UTF-8, a write buffer that is too small and the independence of copied messages.
 */
#include <gtest/gtest.h>

#include "NetworkTestPeers.h"
#include "network/AnnounceMessage.h"
#include "network/GoodByeMessage.h"
#include "network/MessageClientMap.h"
#include "network/QuorvelNetworkException.h"

using nettest::Bytes;
using network::AnnounceMessage;
using network::GoodByeMessage;
using network::NetworkStream;
using network::QuorvelNetworkException;

namespace
{

// The numbers have bytes that differ from one another, so a swapped byte order or two exchanged
// fields would show. The reply flag is left at its default, which encodes as 0.
AnnounceMessage makeZel16Announce()
{
    AnnounceMessage announce;
    announce.setProtocol(1);
    announce.setSequenceNumber(5);
    announce.setUdpPort(0x1234);
    announce.setTcpPort(0x5678);
    announce.setNodeType(network::advertisingNode);
    announce.setNodeId(0x0102030405060708ull);
    announce.setName("ZEL 16");
    return announce;
}

// Numbers are stored high byte first. The tests below change bytes by position: 5 is the repeated
// type, 50 to 53 the name length, 54 to 60 the name with its NUL, and 61 the reply flag.
const Bytes zel16AnnounceBytes = {
    100, 0, 0,    0,    1,   100, 0,    0,    0,   5,         // type, protocol word, type, sequence
    0,   0, 0,    0,    0,   0,   0,    0,    0,   0,   0, 0, // reserved double and word
    0,   0, 0x12, 0x34, 0,   0,   0x56, 0x78,                 // UDP and TCP port
    0,   0, 0,    0,    0,   0,   0,    0,                    // reserved
    0,   0, 0,    1,                                          // node type
    1,   2, 3,    4,    5,   6,   7,    8,                    // node ID
    0,   0, 0,    7,    'Z', 'E', 'L',  ' ',  '1', '6', 0,    // name
    0};                                                       // reply requested

// Decodes through a buffer of exactly the given bytes, so any read past them is caught by the sanitizer.
template <typename Message> Message decode(const Bytes& bytes)
{
    auto received = nettest::makeReceived(bytes);
    auto stream = NetworkStream::forReading(received);
    Message message;
    message.deserialise(stream);
    return message;
}

// Returns the text of a network exception, or an empty string if the action ran through. Other
// exception types are not caught and fail the test.
std::string errorOf(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const QuorvelNetworkException& e)
    {
        return e.getMessage().toStdString();
    }
    return {};
}

TEST(MessageEncoding, AnnounceMatchesItsWireLayout)
{
    const auto bytes = nettest::encode(makeZel16Announce());
    // 54 bytes up to and including the name length, 7 for the name with its NUL and 1 for the
    // reply flag. Nothing pads the end.
    ASSERT_EQ(bytes.size(), 62u);
    EXPECT_EQ(bytes, zel16AnnounceBytes);

    const auto decoded = decode<AnnounceMessage>(bytes);
    EXPECT_EQ(decoded.getType(), 100);
    EXPECT_EQ(decoded.getProtocol(), 1u);
    EXPECT_EQ(decoded.getSequenceNumber(), 5u);
    EXPECT_EQ(decoded.getUdpPort(), 0x1234u);
    EXPECT_EQ(decoded.getTcpPort(), 0x5678u);
    EXPECT_EQ(decoded.getNodeType(), network::advertisingNode);
    EXPECT_EQ(decoded.getNodeId(), 0x0102030405060708ull);
    EXPECT_EQ(decoded.getName(), "ZEL 16");
    EXPECT_FALSE(decoded.isReplyRequested());
}

TEST(MessageEncoding, GoodByeIsThirtyBytesWithTheNodeIdLast)
{
    GoodByeMessage goodBye;
    goodBye.setProtocol(1);
    goodBye.setSequenceNumber(0x01020304);
    goodBye.setNodeId(0xA1B2C3D4E5F60718ull);

    // 1 byte of type, 4 of protocol, the type again, 4 of sequence, 12 zero bytes and 8 of node ID
    // make 30.
    const Bytes expected = {101, 0, 0, 0, 1, 101, 1, 2,    3,    4,    0,    0,    0,    0,    0,
                            0,   0, 0, 0, 0, 0,   0, 0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6, 0x07, 0x18};
    const auto bytes = nettest::encode(goodBye);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(decode<GoodByeMessage>(bytes).getNodeId(), 0xA1B2C3D4E5F60718ull);
}

TEST(MessageEncoding, AnnounceCutAtAnyByteRaisesAndIsDropped)
{
    network::MessageClientMap map;
    int delivered = 0;
    map.registerMessageHandler<AnnounceMessage>([&](const AnnounceMessage&) { ++delivered; });

    // Stops one short of the full size, so even the longest cut lacks a byte, the reply flag.
    for (std::size_t length = 0; length < zel16AnnounceBytes.size(); ++length)
    {
        SCOPED_TRACE(length);
        const Bytes cut(zel16AnnounceBytes.begin(), zel16AnnounceBytes.begin() + static_cast<long>(length));
        EXPECT_EQ(errorOf([&] { decode<AnnounceMessage>(cut); }), "stream has not enough data to read");

        auto received = nettest::makeReceived(cut);
        auto stream = NetworkStream::forReading(received);
        // The same cut goes through the handler map, which must neither let the exception out nor
        // call the handler.
        map.handleMessage(stream);
    }
    EXPECT_EQ(delivered, 0);
}

TEST(MessageEncoding, LenientFieldsAreTakenAsRead)
{
    struct Case
    {
        const char* what;
        // Works on a fresh copy of the sample bytes, so the changes of one case do not carry over
        // to the next.
        std::function<void(Bytes&)> change;
        std::function<void(const AnnounceMessage&)> check;
    };
    const Case cases[] = {
        {"extra bytes after the reply flag are ignored",
         [](Bytes& b) {
             b.insert(b.end(), {9, 9, 9});
         },
         [](const AnnounceMessage& m)
         {
             EXPECT_EQ(m.getName(), "ZEL 16");
         }},
        {"a reply flag byte of 2 reads as true", [](Bytes& b) { b[61] = 2; },
         [](const AnnounceMessage& m)
         {
             EXPECT_TRUE(m.isReplyRequested());
         }},
        {"a differing repeated type byte is kept", [](Bytes& b) { b[5] = 7; },
         [](const AnnounceMessage& m)
         {
             // The type is taken from the repeated byte at position 5, although the first byte
             // still says 100.
             EXPECT_EQ(m.getType(), 7);
         }},
        {"a name without NUL ends with its length", [](Bytes& b) { b[60] = '!'; },
         [](const AnnounceMessage& m)
         {
             // The length of 7 still covers the byte that held the NUL, so the replacement becomes
             // the last character of the name.
             EXPECT_EQ(m.getName(), "ZEL 16!");
         }},
        {"a name length of 0 is an empty name",
         [](Bytes& b)
         {
             // Removes the 7 name bytes, so the reply flag moves up to follow the length directly
             // and must be read from there.
             b.erase(b.begin() + 54, b.begin() + 61);
             b[53] = 0;
         },
         [](const AnnounceMessage& m)
         {
             EXPECT_EQ(m.getName(), "");
             EXPECT_FALSE(m.isReplyRequested());
         }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto bytes = zel16AnnounceBytes;
        c.change(bytes);
        c.check(decode<AnnounceMessage>(bytes));
    }
}

TEST(MessageEncoding, NameLengthPastTheDataRaises)
{
    // 8 bytes follow the length field, the name with its NUL and the reply flag, so 9 is the
    // smallest length that reaches past the end.
    for (const std::uint8_t lengthByte : {9, 10, 0xff})
    {
        auto bytes = zel16AnnounceBytes;
        bytes[53] = lengthByte;
        EXPECT_EQ(errorOf([&] { decode<AnnounceMessage>(bytes); }), "stream has not enough data to read");
    }
    auto bytes = zel16AnnounceBytes;
    // With the 7 still in byte 53 the length reads as 0x80000007.
    bytes[50] = 0x80; // a length near 2^32 must not wrap the bounds check
    EXPECT_EQ(errorOf([&] { decode<AnnounceMessage>(bytes); }), "stream has not enough data to read");
}

TEST(MessageEncoding, NonAsciiNameCountsUtf8Bytes)
{
    auto announce = makeZel16Announce();
    const auto name = juce::String(juce::CharPointer_UTF8("Studio \xc3\xa9t\xc3\xa9 \xe2\x99\xaa"));
    announce.setName(name);

    const auto bytes = nettest::encode(announce);
    const auto utf8Bytes = std::strlen(name.toRawUTF8());
    // 12 characters but 16 bytes: each accented letter takes 2 and the note sign 3. A length
    // counted in characters would cut the name short.
    EXPECT_EQ(utf8Bytes, 16u);
    EXPECT_EQ(bytes[53], utf8Bytes + 1);
    // 54 bytes before the name, 17 for the name with its NUL and 1 for the flag give 72.
    EXPECT_EQ(bytes.size(), 55 + utf8Bytes + 1);
    EXPECT_EQ(decode<AnnounceMessage>(bytes).getName(), name);
}

TEST(MessageEncoding, MalformedUtf8InANameIsReplacedNotTrusted)
{
    const juce::String fffd = juce::String::charToString(static_cast<juce::juce_wchar>(0xFFFD));
    struct Case
    {
        Bytes text;
        juce::String expected;
    };
    // Each undecodable byte yields its own replacement character, so a three-byte surrogate gives
    // three. The last case is a valid four-byte character and must come through as one.
    const Case cases[] = {
        {{'A', 0xFF, 'B'}, "A" + fffd + "B"},
        {{0xC0, 0x80}, fffd + fffd},                           // overlong NUL
        {{0xED, 0xA0, 0x80}, fffd + fffd + fffd},              // surrogate
        {{0xF4, 0x90, 0x80, 0x80}, fffd + fffd + fffd + fffd}, // above U+10FFFF
        {{'x', 0xE2, 0x99}, "x" + fffd + fffd},                // cut at the end
        {{0xF0, 0x9F, 0x8E, 0xB5}, juce::String::charToString(static_cast<juce::juce_wchar>(0x1F3B5))},
    };
    for (const auto& c : cases)
    {
        auto bytes = Bytes(zel16AnnounceBytes.begin(), zel16AnnounceBytes.begin() + 50);
        // The length counts the raw bytes alone, as no NUL is added, and the flag is set to 1
        // right behind them.
        bytes.insert(bytes.end(), {0, 0, 0, static_cast<std::uint8_t>(c.text.size())});
        bytes.insert(bytes.end(), c.text.begin(), c.text.end());
        bytes.push_back(1);
        const auto decoded = decode<AnnounceMessage>(bytes);
        EXPECT_EQ(decoded.getName(), c.expected);
        // Shows that the reader moved on by the raw byte count and not by the length of the
        // repaired text; otherwise the flag would be read from the wrong place.
        EXPECT_TRUE(decoded.isReplyRequested());
    }
}

TEST(MessageEncoding, TooSmallBufferFailsAtTheNodeTypeKeepingWhatFitted)
{
    // The fields before the node type fill 38 bytes, and its 4 would need 42.
    network::NetworkMessage buffer(40);
    auto stream = NetworkStream::forWriting(buffer);
    EXPECT_EQ(errorOf([&] { makeZel16Announce().serialise(stream); }), "stream too small for writing data");
    // The 2 bytes still free stay unused: a field that does not fit is not written in part.
    ASSERT_EQ(stream.getTotalSize(), 38u);
    EXPECT_TRUE(std::equal(buffer.getData(), buffer.getData() + 38, zel16AnnounceBytes.begin()));
}

TEST(MessageEncoding, CopiesEncodeTheirOwnValues)
{
    auto original = makeZel16Announce();
    AnnounceMessage copy(original);
    original.setName("changed");
    original.setNodeId(99);
    EXPECT_EQ(nettest::encode(copy), zel16AnnounceBytes);

    AnnounceMessage assigned;
    assigned = copy;
    copy.setName("other");
    EXPECT_EQ(nettest::encode(assigned), zel16AnnounceBytes);

    auto decodedCopy = decode<AnnounceMessage>(zel16AnnounceBytes);
    AnnounceMessage second(decodedCopy);
    const auto changed = nettest::makeReceived(nettest::encode(original));
    auto stream = NetworkStream::forReading(changed);
    // Decodes into a message that already holds values. The earlier copy must keep its name while
    // this one takes on the new one.
    decodedCopy.deserialise(stream);
    EXPECT_EQ(second.getName(), "ZEL 16");
    EXPECT_EQ(decodedCopy.getName(), "changed");
}

} // namespace
