#include <gtest/gtest.h>

#include <atomic>

#include "NetworkTestPeers.h"
#include "network/TcpServer.h"

using nettest::Bytes;

namespace
{

Bytes headerOnly(std::int32_t length, std::uint32_t magic)
{
    Bytes bytes;
    for (int i = 3; i >= 0; --i)
        bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(length) >> (8 * i)));
    for (int i = 3; i >= 0; --i)
        bytes.push_back(static_cast<std::uint8_t>(magic >> (8 * i)));
    return bytes;
}

TEST(TcpServer, ServesMessagesWithTheMessageHeaderAlone)
{
    nettest::RecordingDispatcher recorder;
    std::atomic<int> port{0};
    std::atomic<int> disconnects{0};
    network::TcpServer server;
    server.start(
        {juce::IPAddress("127.0.0.1"), 0}, &recorder, [](juce::StreamingSocket*) { return 7; },
        [&](juce::StreamingSocket*) { ++disconnects; }, [&](int p) { port = p; });
    for (int i = 0; i < 500 && port == 0; ++i)
        juce::Thread::sleep(2);
    ASSERT_GT(port.load(), 0);

    {
        nettest::TcpPeer peer(port);
        ASSERT_TRUE(peer.isConnected());
        Bytes stream = headerOnly(0, network::StreamFramer::magicNumber); // skipped
        const Bytes payload = {101, 1, 2, 3};
        const auto header = headerOnly(4, network::StreamFramer::magicNumber);
        stream.insert(stream.end(), header.begin(), header.end());
        stream.insert(stream.end(), payload.begin(), payload.end());
        peer.sendBytes(stream);

        const auto received = recorder.waitFor(1);
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(Bytes(received[0].getData(), received[0].getData() + received[0].getSize()), payload);
        EXPECT_EQ(received[0].getPortOrConnection(), 7);
        EXPECT_EQ(received[0].getTransportKind(), network::connectionTransport);

        peer.sendBytes(headerOnly(4, 0x1234)); // a wrong magic number ends the job
        EXPECT_TRUE(peer.waitForClose(2000));
    }
    for (int i = 0; i < 500 && disconnects == 0; ++i)
        juce::Thread::sleep(2);
    EXPECT_EQ(disconnects.load(), 1);
    server.stop();
}

} // namespace
