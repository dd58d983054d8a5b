/*
 * Checks where a UDP client sends its datagrams and how a UDP server delivers those it receives.
 * The client tests give it a simulated interface list and a sender that records, so they compare
 * destinations and bytes without putting the message on the network. The server tests use real
 * sockets on the local machine, with ports mostly picked by the system, and read the result from a
 * recording dispatcher.
 */
#include <gtest/gtest.h>

#include "NetworkTestPeers.h"
#include "network/SimulatedNetworkInterfaceList.h"
#include "network/UDPClient.h"
#include "network/UDPServer.h"

using nettest::Bytes;
using nettest::RecordingDispatcher;
using network::NetworkMessage;
using network::SimulatedNetworkInterfaceList;
using network::UDPClient;

namespace
{

// Keeps the order of sending and any repeats, so comparing the result also checks order and
// duplicates.
std::vector<juce::String> destinationsOf(const std::vector<nettest::RecordedDatagram>& datagrams)
{
    std::vector<juce::String> result;
    for (const auto& d : datagrams)
        result.push_back(d.destination.toString());
    return result;
}

// An empty broadcast field means that the interface has no broadcast address of its own.
struct InterfaceEntry
{
    const char* address;
    const char* broadcast;
};

TEST(UDPClient, BroadcastDestinationsFollowTheInterfaceList)
{
    struct Case
    {
        const char* what;
        std::vector<InterfaceEntry> interfaces;
        std::vector<juce::String> expected;
    };
    const Case cases[] = {
        {"class-based addresses and loop-back",
         {{"10.1.2.3", ""}, {"172.20.5.6", ""}, {"172.32.0.1", ""}, {"192.168.7.9", ""}, {"127.0.0.1", ""}},
         {"10.1.255.255", "172.20.255.255", "192.168.7.255", "127.0.0.1"}},
        {"an interface's own broadcast address joins the class-based one",
         {{"10.1.2.3", "10.1.2.255"}, {"172.16.9.1", "172.16.9.255"}},
         {"10.1.255.255", "10.1.2.255", "172.16.255.255", "172.16.9.255"}},
        {"no address twice",
         {{"192.168.7.9", "192.168.7.255"}, {"192.168.7.10", "192.168.7.255"}},
         {"192.168.7.255"}},
        {"public addresses send nothing", {{"203.0.113.5", "203.0.113.255"}, {"172.15.0.1", ""}}, {}},
        {"IPv6 is skipped", {{"fe80::1", ""}, {"127.0.0.1", ""}}, {"127.0.0.1"}},
        {"no interfaces", {}, {}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto interfaces = std::make_shared<SimulatedNetworkInterfaceList>();
        for (const auto& entry : c.interfaces)
            interfaces->addInterface(entry.address, entry.broadcast);
        auto recorder = std::make_shared<nettest::RecordingDatagramSender>();
        UDPClient client(interfaces, recorder);
        // Needed even with a recording sender, because an unbound client refuses to send.
        ASSERT_TRUE(client.bindToPort(0));

        NetworkMessage message(8);
        message.setData("\x64\x01\x02", 3);
        // With true the destinations come from the interfaces; no host is set on this message.
        client.sendMessage(message, 15963, true);

        const auto sent = recorder->take();
        EXPECT_EQ(destinationsOf(sent), c.expected);
        for (const auto& d : sent)
        {
            EXPECT_EQ(d.port, 15963);
            // Only the three bytes that were set go out, not the 8 given to the constructor.
            EXPECT_EQ(d.bytes, (Bytes{0x64, 0x01, 0x02}));
        }
    }
}

TEST(UDPClient, SingleHostSendsAndRefusals)
{
    auto recorder = std::make_shared<nettest::RecordingDatagramSender>();
    // The interface list is empty, which shows that a send to a single host does not depend on it.
    UDPClient client(std::make_shared<SimulatedNetworkInterfaceList>(), recorder);
    NetworkMessage message(4);
    message.setData("abcd", 4);
    message.setHost("127.0.0.1");

    client.sendMessage(message, 5000, false);
    EXPECT_TRUE(recorder->take().empty()) << "an unbound client sends nothing";

    ASSERT_TRUE(client.bindToPort(0));
    EXPECT_TRUE(client.isBound());
    struct Case
    {
        const char* host;
        int port;
        std::vector<juce::String> expected;
    };
    // The last four cases are refusals: no host, an IPv6 host, and the ports just outside 1 to
    // 65535.
    const Case cases[] = {
        {"127.0.0.1", 5000, {"127.0.0.1"}},
        {"10.0.0.5", 5000, {"10.0.0.5"}},
        {"", 5000, {}},
        {"fe80::1", 5000, {}},
        {"127.0.0.1", 0, {}},
        {"127.0.0.1", 65536, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.host);
        message.setHost(c.host);
        client.sendMessage(message, c.port, false);
        // Taking the datagrams also empties the recorder, so each case sees only its own.
        EXPECT_EQ(destinationsOf(recorder->take()), c.expected);
    }
}

TEST(UDPClient, ClassBasedBroadcastAddress)
{
    EXPECT_EQ(UDPClient::getBroadcastAddress(juce::IPAddress("10.1.2.3")).toString(), "10.1.255.255");
    EXPECT_EQ(UDPClient::getBroadcastAddress(juce::IPAddress("172.31.2.3")).toString(), "172.31.255.255");
    EXPECT_EQ(UDPClient::getBroadcastAddress(juce::IPAddress("192.168.4.3")).toString(), "192.168.4.255");
    EXPECT_TRUE(UDPClient::getBroadcastAddress(juce::IPAddress("127.0.0.1")).isNull());
    // One past 192.168, so no longer private.
    EXPECT_TRUE(UDPClient::getBroadcastAddress(juce::IPAddress("192.169.4.3")).isNull());
}

TEST(UDPServer, DeliversDatagramsCutToTheBufferAndSkipsEmptyOnes)
{
    RecordingDispatcher dispatcher;
    network::UDPServer server(64);
    ASSERT_TRUE(server.start(0, &dispatcher));
    ASSERT_GT(server.getBoundPort(), 0);

    nettest::UdpPeer peer;
    // Sent first, so if it were delivered it would take the place of the 64-byte one in the checks
    // below.
    peer.sendTo(server.getBoundPort(), {});
    // Exactly fills the buffer and must arrive whole, down to index 63. The next one loses its
    // last 36 bytes.
    peer.sendTo(server.getBoundPort(), Bytes(64, 1));
    peer.sendTo(server.getBoundPort(), Bytes(100, 2));

    const auto received = dispatcher.waitFor(2);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].getSize(), 64u);
    EXPECT_EQ(received[0].getData()[63], 1);
    EXPECT_EQ(received[1].getSize(), 64u);
    EXPECT_EQ(received[1].getData()[0], 2);
    for (const auto& m : received)
    {
        EXPECT_EQ(m.getHost(), "127.0.0.1");
        EXPECT_EQ(m.getTransportKind(), network::datagramTransport);
        EXPECT_EQ(m.getPortOrConnection(), NetworkMessage::datagramConnectionId);
    }

    server.stop();
    // A stopped server reports -1, not the port it had.
    EXPECT_EQ(server.getBoundPort(), -1);
}

TEST(UDPServer, FailedBindLeavesItStopped)
{
    // Keeps its port bound for the whole test, so the server's first start must fail.
    nettest::UdpPeer holder;
    RecordingDispatcher dispatcher;
    network::UDPServer server(64);
    EXPECT_FALSE(server.start(holder.getPort(), &dispatcher));
    EXPECT_EQ(server.getBoundPort(), -1);
    // Stopping after a failed start has to be harmless and must not prevent the next start.
    server.stop();
    EXPECT_TRUE(server.start(0, &dispatcher));
}

} // namespace
