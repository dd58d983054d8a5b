#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "NetworkTestPeers.h"
#include "network/TcpServer.h"
#include "support/MessageLoop.h"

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

/** Starts the server on a loopback port of the system's choosing, numbering every connection 7
    and counting those its jobs took up; returns the port, or 0 when the server has not reported
    one in time. */
int startOnLoopback(network::TcpServer& server, nettest::RecordingDispatcher& recorder,
                    std::atomic<int>& disconnects, std::atomic<int>* served = nullptr)
{
    auto port = std::make_shared<std::atomic<int>>(0);
    server.start(
        {juce::IPAddress("127.0.0.1"), 0}, &recorder,
        [served](juce::StreamingSocket*)
        {
            if (served != nullptr)
                ++*served;
            return 7;
        },
        [&disconnects](juce::StreamingSocket*) { ++disconnects; }, [port](int p) { *port = p; });
    const auto giveUp = juce::Time::getMillisecondCounter() + zeltest::defaultTimeoutMs;
    while (*port == 0 && juce::Time::getMillisecondCounter() < giveUp)
        juce::Thread::sleep(2);
    return *port;
}

TEST(TcpServer, ServesMessagesWithTheMessageHeaderAlone)
{
    nettest::RecordingDispatcher recorder;
    std::atomic<int> disconnects{0};
    network::TcpServer server;
    const int port = startOnLoopback(server, recorder, disconnects);
    ASSERT_GT(port, 0);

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
        EXPECT_TRUE(peer.waitForClose(zeltest::defaultTimeoutMs));
    }
    const auto giveUp = juce::Time::getMillisecondCounter() + zeltest::defaultTimeoutMs;
    while (disconnects == 0 && juce::Time::getMillisecondCounter() < giveUp)
        juce::Thread::sleep(2);
    EXPECT_EQ(disconnects.load(), 1);
    server.stop();
}

TEST(TcpServer, APeerStalledInsideAMessageDoesNotHoldTheJobAtShutdown)
{
    nettest::RecordingDispatcher recorder;
    std::atomic<int> disconnects{0};
    std::atomic<int> served{0};
    auto server = std::make_unique<network::TcpServer>();
    const int port = startOnLoopback(*server, recorder, disconnects, &served);
    ASSERT_GT(port, 0);

    // One peer idle, one stalled inside a message header, one inside a payload.
    nettest::TcpPeer idle(port);
    nettest::TcpPeer inHeader(port);
    nettest::TcpPeer inPayload(port);
    ASSERT_TRUE(idle.isConnected() && inHeader.isConnected() && inPayload.isConnected());
    inHeader.sendBytes({0, 0, 0});
    auto cut = headerOnly(4, network::StreamFramer::magicNumber);
    cut.push_back(101);
    inPayload.sendBytes(cut);
    // Each connection has a job by then; a connection still in the listener's queue would have
    // none to report its end.
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return served == 3; }));
    // A moment for the jobs to read into their stalls; one that has not yet ends the same way.
    juce::Thread::sleep(100);

    // The pool waits a while for its jobs and then kills their threads, which never
    // lets a job end properly; every job must have ended and reported its disconnect.
    server.reset();
    EXPECT_EQ(disconnects.load(), 3);
    EXPECT_TRUE(recorder.waitFor(1, 0).empty());
}

} // namespace
