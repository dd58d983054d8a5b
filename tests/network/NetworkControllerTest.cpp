/*
 * Runs whole network controllers against test sockets on loopback and checks discovery, node
 * bookkeeping, TCP connections and shutdown. A test socket holds the discovery port and so
 * receives the periodic announces and goodbyes, while other peers send their own announces to the
 * controller's UDP port or connect to its TCP port. Received messages take effect while the
 * message loop runs, so the helpers keep it turning as they poll the sockets. Time for the node
 * table comes from a clock the tests move by hand, and the last test connects two real controllers
 * with each other.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "NetworkTestPeers.h"
#include "network/AnnounceMessage.h"
#include "network/GoodByeMessage.h"
#include "network/JuceInterprocessConnection.h"
#include "network/NetworkController.h"
#include "network/SimulatedNetworkInterfaceList.h"
#include "support/MessageLoop.h"

using nettest::Bytes;
using network::AnnounceMessage;
using network::GoodByeMessage;
using network::NetworkController;

namespace
{

template <typename Message> Message decode(const Bytes& bytes)
{
    const auto received = nettest::makeReceived(bytes);
    auto stream = network::NetworkStream::forReading(received);
    Message message;
    message.deserialise(stream);
    return message;
}

// The emptiness test comes first because a datagram may carry no bytes at all.
bool isAnnounce(const Bytes& b)
{
    return !b.empty() && b[0] == AnnounceMessage::messageType;
}

bool isGoodBye(const Bytes& b)
{
    return !b.empty() && b[0] == GoodByeMessage::messageType;
}

// The port is passed on unchecked, so tests can announce values no socket could have, such as 0 or
// 70000. The ID also goes into the name.
Bytes peerAnnounce(std::uint64_t id, int udpPort, bool replyRequested = false)
{
    AnnounceMessage m;
    m.setNodeId(id);
    m.setNodeType(network::listeningNode);
    m.setName("Controller " + juce::String(id));
    m.setUdpPort(static_cast<std::uint32_t>(udpPort));
    m.setTcpPort(0);
    m.setReplyRequested(replyRequested);
    return nettest::encode(m);
}

Bytes peerGoodBye(std::uint64_t id)
{
    GoodByeMessage m;
    m.setNodeId(id);
    return nettest::encode(m);
}

// A controller on loopback whose discovery port is a test socket, so the periodic
// announce and the goodbye can be read there; the node table runs on a test clock.
struct ControllerFixture : ::testing::Test
{
    nettest::UdpPeer discovery;
    nettest::UdpPeer peer;
    // Stands still at the time the fixture was made until a test adds to it, so nodes and
    // connections do not expire just because the machine is slow.
    std::atomic<juce::int64> nowMs{juce::Time::currentTimeMillis()};
    std::unique_ptr<NetworkController> controller;

    network::NetworkConfiguration configuration() const
    {
        network::NetworkConfiguration c;
        c.discoveryPort = static_cast<std::uint32_t>(discovery.getPort());
        return c;
    }

    // Tests may bring their own interfaces and datagram sender; if they leave the clock empty, the
    // test clock is filled in.
    void startController(network::NodeType type = network::advertisingNode,
                         NetworkController::Environment env = {})
    {
        if (!env.clock)
            env.clock = [this]
            {
                return juce::Time(nowMs.load());
            };
        controller = std::make_unique<NetworkController>(
            configuration(), network::NodeState{0x1234, type, "ZEL 16", false, {}}, env);
        ASSERT_TRUE(controller->start());
    }

    // Ends the controller while the fixture is still whole, as its clock callback reads a member
    // of the fixture.
    void TearDown() override { controller.reset(); }

    // Answers are sent from the message thread, so the loop runs while waiting for them.
    static std::optional<AnnounceMessage> announceAt(const nettest::UdpPeer& socket,
                                                     int timeoutMs = zeltest::defaultTimeoutMs)
    {
        std::optional<Bytes> bytes;
        zeltest::runMessageLoopUntil(
            [&]
            {
                // Looks at the socket for about a millisecond at a time, so control soon returns
                // to the loop that has to send the answer. Datagrams other than announces are
                // passed over.
                bytes = socket.receiveMatching(1, isAnnounce);
                return bytes.has_value();
            },
            timeoutMs);
        // An empty result means nothing came within the time-out; some tests ask for just that.
        if (!bytes)
            return std::nullopt;
        return decode<AnnounceMessage>(*bytes);
    }

    // The same polling for a TCP peer, but it returns the next frame whatever its type, so callers
    // check what they got.
    static std::optional<Bytes> frameAt(nettest::TcpPeer& socket, int timeoutMs = zeltest::defaultTimeoutMs)
    {
        std::optional<Bytes> frame;
        zeltest::runMessageLoopUntil(
            [&]
            {
                frame = socket.receiveFrame(1);
                return frame.has_value();
            },
            timeoutMs);
        return frame;
    }

    static bool closedAt(nettest::TcpPeer& socket, int timeoutMs = zeltest::defaultTimeoutMs)
    {
        return zeltest::runMessageLoopUntil([&] { return socket.waitForClose(1); }, timeoutMs);
    }

    // Makes the buffer exactly as large as the message, so no spare bytes are sent after it.
    static network::NetworkMessage encoded(const Bytes& bytes)
    {
        network::NetworkMessage m(static_cast<std::uint32_t>(bytes.size()));
        m.setData(bytes.data(), bytes.size());
        return m;
    }
};

TEST_F(ControllerFixture, PeriodicAnnounceCarriesTheChosenPorts)
{
    startController();
    EXPECT_GT(controller->getUdpPort(), 0);
    // The test socket already holds the discovery port, so an advertising node has to take
    // another.
    EXPECT_NE(controller->getUdpPort(), discovery.getPort());
    EXPECT_GT(controller->getTcpPort(), 0);

    const auto announce = announceAt(discovery);
    ASSERT_TRUE(announce);
    // Protocol 0 and sequence number 0 mark the periodic announce; answers to other nodes carry
    // protocol 1 and a running number.
    EXPECT_EQ(announce->getProtocol(), 0u);
    EXPECT_EQ(announce->getSequenceNumber(), 0u);
    EXPECT_EQ(announce->getUdpPort(), static_cast<std::uint32_t>(controller->getUdpPort()));
    EXPECT_EQ(announce->getTcpPort(), static_cast<std::uint32_t>(controller->getTcpPort()));
    EXPECT_EQ(announce->getNodeId(), 0x1234u);
    EXPECT_EQ(announce->getName(), "ZEL 16");
    EXPECT_FALSE(announce->isReplyRequested());

    const auto udp = controller->getUdpPort();
    // Starting again reports success and leaves the open port as it is.
    EXPECT_TRUE(controller->start());
    EXPECT_EQ(controller->getUdpPort(), udp);
}

TEST_F(ControllerFixture, DiscoveryAnswersNewNodesOnceInSequenceAndSweepsThem)
{
    startController();
    const auto udpPort = controller->getUdpPort();

    // Three nodes share one test socket, told apart by their IDs, so the three answers arrive in
    // one place and their order can be checked.
    for (std::uint64_t id = 77; id <= 79; ++id)
        peer.sendTo(udpPort, peerAnnounce(id, peer.getPort()));
    for (std::uint32_t sequence = 0; sequence < 3; ++sequence)
    {
        const auto answer = announceAt(peer);
        ASSERT_TRUE(answer) << "no answer " << sequence;
        EXPECT_EQ(answer->getProtocol(), 1u);
        EXPECT_EQ(answer->getSequenceNumber(), sequence);
        EXPECT_FALSE(answer->isReplyRequested());
        EXPECT_EQ(answer->getUdpPort(), static_cast<std::uint32_t>(udpPort));
    }

    peer.sendTo(udpPort, peerAnnounce(77, peer.getPort()));
    // Absence can only be shown by waiting, so half a second without an answer has to do.
    EXPECT_FALSE(announceAt(peer, 500)) << "a known node is not answered again";
    peer.sendTo(udpPort, peerAnnounce(77, peer.getPort(), true));
    const auto replied = announceAt(peer);
    ASSERT_TRUE(replied);
    // 3 follows directly on the answers 0 to 2: the announce that got no answer used up no number.
    EXPECT_EQ(replied->getSequenceNumber(), 3u);
    EXPECT_EQ(controller->getNodeManager().getNumNodes(), 3u);

    // All three nodes were last heard at the same test time, so one jump of 9.5 seconds makes them
    // expire together without a real wait.
    nowMs += 9500;
    ASSERT_TRUE(
        zeltest::runMessageLoopUntil([&] { return controller->getNodeManager().getNumNodes() == 0; }));

    controller->stop();
    // Periodic announces may still be waiting in the socket, so the search passes over them.
    const auto goodBye = discovery.receiveMatching(zeltest::defaultTimeoutMs, isGoodBye);
    ASSERT_TRUE(goodBye);
    EXPECT_EQ(goodBye->size(), 30u);
    const auto decoded = decode<GoodByeMessage>(*goodBye);
    // The goodbye takes the next number after the four answers, 0 to 3, and shares their count.
    EXPECT_EQ(decoded.getSequenceNumber(), 4u);
    EXPECT_EQ(decoded.getProtocol(), 1u);
    EXPECT_EQ(decoded.getNodeId(), 0x1234u);
}

TEST_F(ControllerFixture, AnswersOnlyUsablePortsAndTheNodesOwnAddress)
{
    auto interfaces = std::make_shared<network::SimulatedNetworkInterfaceList>();
    interfaces->addInterface("10.1.2.3", "10.1.2.255");
    interfaces->addInterface("127.0.0.1");
    auto recorder = std::make_shared<nettest::RecordingDatagramSender>();
    startController(network::advertisingNode, {interfaces, recorder, {}});

    // All three nodes must enter the table, but ports 0 and 70000 cannot be sent to, so only node
    // 82 gets an answer.
    peer.sendTo(controller->getUdpPort(), peerAnnounce(80, 0));
    peer.sendTo(controller->getUdpPort(), peerAnnounce(81, 70000));
    peer.sendTo(controller->getUdpPort(), peerAnnounce(82, 4242));
    ASSERT_TRUE(
        zeltest::runMessageLoopUntil([&] { return controller->getNodeManager().getNumNodes() == 3; }));

    std::vector<nettest::RecordedDatagram> answers;
    // The recorder also holds the controller's own periodic announces; leaving out the discovery
    // port keeps just the answers.
    for (auto& d : recorder->take())
        if (d.port != discovery.getPort())
            answers.push_back(d);
    ASSERT_EQ(answers.size(), 1u);
    // The answer goes to the address the announce came from, not to a broadcast address of the
    // simulated interfaces.
    EXPECT_EQ(answers[0].destination.toString(), "127.0.0.1");
    EXPECT_EQ(answers[0].port, 4242);
}

TEST_F(ControllerFixture, AdvertisingAndGoodByeReachEveryPrivateSubnetAndLoopback)
{
    auto interfaces = std::make_shared<network::SimulatedNetworkInterfaceList>();
    interfaces->addInterface("10.1.2.3", "10.1.2.255");
    interfaces->addInterface("192.168.7.9", "192.168.7.255");
    // A public address: its broadcast address must be missing from the destinations below.
    interfaces->addInterface("203.0.113.5", "203.0.113.255");
    interfaces->addInterface("127.0.0.1");
    auto recorder = std::make_shared<nettest::RecordingDatagramSender>();
    startController(network::advertisingNode, {interfaces, recorder, {}});
    // Makes sure the controller has announced itself at least once before it is stopped.
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return !recorder->take().empty(); }));

    controller->stop();
    std::vector<juce::String> goodByeDestinations;
    for (const auto& d : recorder->take())
    {
        if (!isGoodBye(d.bytes))
            continue;
        EXPECT_EQ(d.port, discovery.getPort());
        goodByeDestinations.push_back(d.destination.toString());
    }
    EXPECT_EQ(goodByeDestinations,
              (std::vector<juce::String>{"10.1.255.255", "10.1.2.255", "192.168.7.255", "127.0.0.1"}));
}

TEST_F(ControllerFixture, NodeIdZeroBecomesTheHardwareAddress)
{
    auto interfaces = std::make_shared<network::SimulatedNetworkInterfaceList>();
    interfaces->setHardwareAddress(juce::MACAddress("01:02:03:04:05:06"));
    NetworkController derived(configuration(),
                              network::NodeState{0, network::advertisingNode, "ZEL 16", false, {}},
                              {interfaces, nullptr, {}});
    // The first byte of the address becomes the lowest of the ID, so 01:02:03:04:05:06 reads
    // backwards as 0x060504030201.
    EXPECT_EQ(derived.getLocalNodeState().nodeId, 0x060504030201u);

    NetworkController kept(configuration(),
                           network::NodeState{5, network::advertisingNode, "ZEL 16", false, {}},
                           {interfaces, nullptr, {}});
    // An ID that is not zero is kept, even though a hardware address is available.
    EXPECT_EQ(kept.getLocalNodeState().nodeId, 5u);
}

struct ConnectedPeer
{
    std::unique_ptr<nettest::TcpPeer> socket;
    int connectionId = -1;
};

struct TcpControllerFixture : ControllerFixture
{
    // Connects a test socket and waits until the controller has listed it, so peers connected one
    // after another get their IDs in that order. The greeting is read here, leaving later reads
    // with the frames the test itself causes.
    ConnectedPeer connectPeer(std::uint64_t nodeId, bool announce)
    {
        ConnectedPeer result;
        const auto before = controller->getNumConnections();
        result.socket = std::make_unique<nettest::TcpPeer>(controller->getTcpPort());
        EXPECT_TRUE(zeltest::runMessageLoopUntil([&] { return controller->getNumConnections() > before; }));
        const auto frame = frameAt(*result.socket);
        EXPECT_TRUE(frame && isAnnounce(*frame)) << "the controller announces itself on a new connection";
        if (frame)
        {
            const auto greeting = decode<AnnounceMessage>(*frame);
            EXPECT_EQ(greeting.getProtocol(), 1u);
            EXPECT_EQ(greeting.getTcpPort(), static_cast<std::uint32_t>(controller->getTcpPort()));
        }
        // Worked out by counting, which holds only while all connections of a test are made
        // through this method; a socket opened directly would shift the numbers.
        result.connectionId = network::ConnectionManager::firstConnectionId + static_cast<int>(nextPeer++);
        if (announce)
        {
            result.socket->sendFrame(peerAnnounce(nodeId, peer.getPort()));
            // The node table linking this connection to the node is the sign that the announce has
            // been handled, and sends to connected nodes may rely on it from here.
            EXPECT_TRUE(zeltest::runMessageLoopUntil(
                [&] { return controller->getNodeManager().getNodeId(result.connectionId) == nodeId; }));
        }
        return result;
    }

    // Goodbyes are used as carriers because their node ID can hold a marker; the test peers do not
    // act on them.
    void sendFromController(int scheme, int argument, std::uint64_t marker)
    {
        controller->sendNetworkMessage(encoded(peerGoodBye(marker)), scheme, argument);
    }

    /** The markers of the goodbyes the peer receives: as many as expected, waited for, then any
        more that come within half a second. */
    static std::vector<std::uint64_t> markersAt(ConnectedPeer& p, std::size_t expected)
    {
        std::vector<std::uint64_t> markers;
        // Tells whether a frame came, not whether it was a goodbye, so frames of other types are
        // skipped without ending the loops below.
        const auto receive = [&](int timeoutMs)
        {
            const auto frame = p.socket->receiveFrame(timeoutMs);
            if (frame && isGoodBye(*frame))
                markers.push_back(decode<GoodByeMessage>(*frame).getNodeId());
            return frame.has_value();
        };
        while (markers.size() < expected && receive(zeltest::defaultTimeoutMs))
        {
        }
        // Each further frame starts the half second anew; a message sent to the wrong peer is
        // found here.
        while (receive(500))
        {
        }
        return markers;
    }

    unsigned nextPeer = 0;
};

TEST_F(TcpControllerFixture, SchemesReachTheRightConnections)
{
    startController();
    auto anonymous = connectPeer(0, false);
    auto first = connectPeer(91, true);
    auto second = connectPeer(92, true);

    // This peer has not announced itself, so it can be reached by its ID but is left out of sends
    // to all connected nodes.
    sendFromController(NetworkController::toConnection, anonymous.connectionId, 1);
    // No connection has the ID -1, so nobody is excepted and both announced peers get marker 2.
    sendFromController(NetworkController::toAllConnectedExcept, -1, 2);
    sendFromController(NetworkController::toAllConnectedExcept, first.connectionId, 3);
    // Neither scheme 4 nor the connection ID 12345 matches anything, so markers 4 and 5 must not
    // turn up at any peer.
    sendFromController(4, -1, 4);
    sendFromController(NetworkController::toConnection, 12345, 5);

    EXPECT_EQ(markersAt(anonymous, 1), (std::vector<std::uint64_t>{1}));
    EXPECT_EQ(markersAt(first, 1), (std::vector<std::uint64_t>{2}));
    // Marker 3 shows up here and not at the first peer, which was the excepted one.
    EXPECT_EQ(markersAt(second, 2), (std::vector<std::uint64_t>{2, 3}));
}

TEST_F(TcpControllerFixture, AGoodByeClosesTheNodesConnection)
{
    startController();
    auto node = connectPeer(93, true);
    ASSERT_TRUE(controller->getNodeManager().getNode(93)->isConnected());

    node.socket->sendFrame(peerGoodBye(93));
    EXPECT_TRUE(closedAt(*node.socket));
    // A goodbye takes the node out of the table, unlike a mere loss of connection, which keeps the
    // entry.
    EXPECT_EQ(controller->getNodeManager().getNode(93), nullptr);
    EXPECT_EQ(controller->getNumConnections(), 0);
}

TEST_F(TcpControllerFixture, ALostConnectionDisconnectsItsNode)
{
    startController();
    auto node = connectPeer(94, true);
    // Destroys the socket without a goodbye, as when a peer simply vanishes.
    node.socket.reset();
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return controller->getNumConnections() == 0; }));
    // The node stays listed, since it may still be there and connect again; it just no longer
    // counts as connected.
    ASSERT_NE(controller->getNodeManager().getNode(94), nullptr);
    EXPECT_FALSE(controller->getNodeManager().getNode(94)->isConnected());
}

TEST_F(TcpControllerFixture, BadPeersLeaveTheNodeAnsweringWhileTheyHoldOn)
{
    startController();
    // Listed before the other peer connects, so it has the first ID.
    const int stalledId = network::ConnectionManager::firstConnectionId;
    auto stalled = std::make_unique<nettest::TcpPeer>(controller->getTcpPort(), 4096);
    // Waiting here before opening the second socket fixes the order of the IDs that the sends
    // below depend on.
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return controller->getNumConnections() == 1; }));
    auto resetting = std::make_unique<nettest::TcpPeer>(controller->getTcpPort());
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return controller->getNumConnections() == 2; }));
    resetting->reset();

    // Sends to both peers; true while the stalled peer's queue takes more. A send that waited for a
    // peer would wait until the stall drops it.
    constexpr auto stallTimeoutMs = network::JuceInterprocessConnection::stallTimeoutMs;
    network::NetworkMessage big(60000);
    big.setSize(60000);
    const auto sendToBoth = [&]
    {
        const auto before = juce::Time::getMillisecondCounterHiRes();
        controller->sendNetworkMessage(big, NetworkController::toConnection, stalledId);
        // The ID after the stalled peer's belongs to the resetting one, which may already be gone;
        // sending to it must do no harm and not wait either.
        controller->sendNetworkMessage(big, NetworkController::toConnection, stalledId + 1);
        auto* stalledConnection = controller->getConnection(stalledId);
        // Sent directly a second time because this call reports whether the queue took the
        // message. A connection that is gone counts as a refusal.
        const bool taken = stalledConnection != nullptr && stalledConnection->sendMessage(big);
        // A third of the stall time-out leaves room for a slow machine, yet is far below what a
        // send held up by the peer would take.
        EXPECT_LT(juce::Time::getMillisecondCounterHiRes() - before, stallTimeoutMs / 3.0)
            << "a send waited for a peer";
        zeltest::runMessageLoopFor(1);
        return taken;
    };

    // The kernel's buffers fill first, then the queue. Once the queue has refused a number of sends
    // in a row, the connection has had its chances to write and found no room: the stall is under
    // way, begun not long before.
    constexpr int refusalsInARow = 20;
    int refused = 0;
    // One accepted message sets the count back to 0, so only an unbroken run of refusals ends the
    // loop early. The 1000 rounds bound it if the queue kept growing.
    for (int i = 0; i < 1000 && refused < refusalsInARow; ++i)
        refused = sendToBoth() ? 0 : refused + 1;
    ASSERT_EQ(refused, refusalsInARow) << "the stalled peer's queue is bounded";

    // A node held up by the stalled peer would answer only once the stall has dropped it, and what
    // the drop posted before the answer is delivered before it is looked at.
    peer.sendTo(controller->getUdpPort(), peerAnnounce(95, peer.getPort()));
    ASSERT_TRUE(announceAt(peer));
    ASSERT_TRUE(zeltest::deliverPostedMessages());
    // Looked up by ID and not through a kept pointer, which could outlive the connection.
    EXPECT_NE(controller->getConnection(stalledId), nullptr)
        << "the node answered once the stalled peer was gone";

    // Sending on until the stall drops the stalled peer.
    const auto deadline = juce::Time::getMillisecondCounter() + stallTimeoutMs + zeltest::defaultTimeoutMs;
    while (controller->getNumConnections() > 0 && juce::Time::getMillisecondCounter() < deadline)
        sendToBoth();
    EXPECT_EQ(controller->getNumConnections(), 0);
}

TEST_F(TcpControllerFixture, SilentConnectionsGiveWayToAPeerThatAnnouncesAndAreClosedInTime)
{
    using network::ConnectionManager;
    startController();
    std::vector<std::unique_ptr<nettest::TcpPeer>> silent;
    for (int i = 0; i < ConnectionManager::maximumConnections; ++i)
        silent.push_back(std::make_unique<nettest::TcpPeer>(controller->getTcpPort()));
    ASSERT_TRUE(zeltest::runMessageLoopUntil(
        [&] { return controller->getNumConnections() == ConnectionManager::maximumConnections; }));

    // The list is full of silent sockets, yet a controller gets in, is greeted and taken on.
    ConnectedPeer controllerPeer{std::make_unique<nettest::TcpPeer>(controller->getTcpPort()), -1};
    const auto greeting = frameAt(*controllerPeer.socket);
    ASSERT_TRUE(greeting && isAnnounce(*greeting));
    controllerPeer.socket->sendFrame(peerAnnounce(96, peer.getPort()));
    ASSERT_TRUE(zeltest::runMessageLoopUntil(
        [&]
        {
            auto* node = controller->getNodeManager().getNode(96);
            return node != nullptr && node->isConnected();
        }));
    EXPECT_TRUE(closedAt(*silent.front())) << "the oldest silent socket made room";
    // Unchanged at the maximum: one silent socket went and the announced peer took its place.
    EXPECT_EQ(controller->getNumConnections(), ConnectionManager::maximumConnections);

    // The rest stay until the announce time-out has passed, then all go; the controller stays.
    nowMs += ConnectionManager::announceTimeoutMs;
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return controller->getNumConnections() == 1; }));
    // Starts at 1 because the first socket was already found closed above.
    for (std::size_t i = 1; i < silent.size(); ++i)
        EXPECT_TRUE(closedAt(*silent[i])) << "silent socket " << i;

    // The surviving connection must still be usable, not merely listed.
    sendFromController(NetworkController::toAllConnectedExcept, -1, 7);
    EXPECT_EQ(markersAt(controllerPeer, 1), (std::vector<std::uint64_t>{7}));
}

TEST_F(TcpControllerFixture, AListFullOfAnnouncedPeersRefusesTheNext)
{
    using network::ConnectionManager;
    startController();
    std::vector<ConnectedPeer> peers;
    // Each peer announces its own node ID from 200 up, which makes its connection one that may not
    // be pushed out.
    for (int i = 0; i < ConnectionManager::maximumConnections; ++i)
        peers.push_back(connectPeer(200 + static_cast<std::uint64_t>(i), true));
    ASSERT_EQ(controller->getNumConnections(), ConnectionManager::maximumConnections);

    nettest::TcpPeer refused(controller->getTcpPort());
    // With no silent connection left to give way, the newcomer itself is closed.
    EXPECT_TRUE(closedAt(refused));

    nowMs += 2 * ConnectionManager::announceTimeoutMs;
    // Two sweep intervals give the sweep a chance to run with the clock well past the time-out, so
    // connections that are still there were spared and not just overlooked.
    zeltest::runMessageLoopFor(2 * NetworkController::announceSweepIntervalMs);
    EXPECT_EQ(controller->getNumConnections(), ConnectionManager::maximumConnections);
    sendFromController(NetworkController::toAllConnectedExcept, -1, 8);
    for (auto& p : peers)
    {
        // The greetings were read while connecting, so the next frame at each peer must be the
        // marker.
        const auto frame = p.socket->receiveFrame(zeltest::defaultTimeoutMs);
        ASSERT_TRUE(frame && isGoodBye(*frame));
        EXPECT_EQ(decode<GoodByeMessage>(*frame).getNodeId(), 8u);
    }
}

TEST_F(TcpControllerFixture, AListeningNodeSaysGoodByeOverItsConnections)
{
    startController(network::listeningNode);
    // The test socket holds the discovery port, so the datagram server cannot bind it.
    EXPECT_EQ(controller->getUdpPort(), -1);
    ConnectedPeer p;
    p.socket = std::make_unique<nettest::TcpPeer>(controller->getTcpPort());
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return controller->getNumConnections() == 1; }));
    ASSERT_TRUE(frameAt(*p.socket));
    // Called by the test itself, because this peer sends no announce of its own.
    ASSERT_TRUE(controller->connectionAccepted(network::ConnectionManager::firstConnectionId));

    controller->stop();
    // The goodbye has to be read before the close is seen: stopping sends what is queued first and
    // then ends the connection.
    const auto frame = p.socket->receiveFrame(zeltest::defaultTimeoutMs);
    ASSERT_TRUE(frame);
    EXPECT_TRUE(isGoodBye(*frame));
    EXPECT_TRUE(p.socket->waitForClose(zeltest::defaultTimeoutMs));
    // Nothing may come to the discovery port: with no datagram server the node says goodbye over
    // TCP alone.
    EXPECT_FALSE(discovery.receiveMatching(200, isGoodBye));
}

TEST(NetworkControllerPair, TwoNodesFindEachOtherAndConnect)
{
    int discoveryPort = 0;
    {
        // The inner block closes the probe again, or the listening node could not bind the port it
        // found.
        nettest::UdpPeer probe; // a free port for the listening node's discovery socket
        discoveryPort = probe.getPort();
    }
    network::NetworkConfiguration configuration;
    configuration.discoveryPort = static_cast<std::uint32_t>(discoveryPort);

    NetworkController listening(configuration, {200, network::listeningNode, "Remote", false, {}});
    ASSERT_TRUE(listening.start());
    // A listening node takes the discovery port itself, which is where the advertising node's
    // announces arrive.
    ASSERT_EQ(listening.getUdpPort(), discoveryPort);
    NetworkController advertising(configuration, {100, network::advertisingNode, "ZEL 16", false, {}});
    ASSERT_TRUE(advertising.start());

    auto& remoteTable = listening.getNodeManager();
    auto& ownTable = advertising.getNodeManager();
    // Both directions are needed: the listening node learns of the other from its announce, and
    // the advertising node learns of the listening one from the answer.
    ASSERT_TRUE(
        zeltest::runMessageLoopUntil([&] { return remoteTable.getNode(100) && ownTable.getNode(200); }));
    EXPECT_EQ(remoteTable.getNode(100)->getState().name, "ZEL 16");
    EXPECT_EQ(remoteTable.getNode(100)->getTcpPort(), static_cast<std::uint32_t>(advertising.getTcpPort()));

    // The listening side connects; the advertising side greets it with its announce,
    // which arrives through the node's own dispatcher and marks the connection connected.
    auto* connection = remoteTable.getNode(100)->connect();
    ASSERT_NE(connection, nullptr);
    // Kept as a number for the table lookup below, which goes by ID.
    const int connectionId = connection->getConnectionId();
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return connection->isConnected(); }));
    EXPECT_EQ(remoteTable.getNodeId(connectionId), 100u);

    listening.stop();
    // The goodbye sent on stopping reaches the other controller, which drops the node from its
    // table and then its connection too.
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return ownTable.getNode(200) == nullptr; }));
    EXPECT_TRUE(zeltest::runMessageLoopUntil([&] { return advertising.getNumConnections() == 0; }));
}

} // namespace
