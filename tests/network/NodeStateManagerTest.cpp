/*
 * Feeds encoded announce and good-bye messages to a node table and checks what it stores, answers,
 * connects and reports. Each test message is encoded to bytes, wrapped as if it had been received
 * and passed to the message map given to the manager at set-up, so decoding and handling run
 * together. The clock is a number that the tests move forward, which lets a time-out pass without
 * waiting, and a set of ids stands in for real connections. Callbacks append to vectors in the
 * order they arrive, and the tests compare these with exact lists.
 */
#include <gtest/gtest.h>

#include <set>

#include "NetworkTestPeers.h"
#include "network/AnnounceMessage.h"
#include "network/GoodByeMessage.h"
#include "network/NodeStateManager.h"
#include "support/MessageLoop.h"

using nettest::Bytes;
using network::AnnounceMessage;
using network::Node;
using network::NodeStateManager;

namespace
{

// One call of the announce handler. The equality operator lets EXPECT_EQ compare whole vectors of
// answers.
struct Answer
{
    juce::String address;
    std::uint32_t port;
    bool operator==(const Answer& o) const { return address == o.address && port == o.port; }
};

// Listens to the table and to single nodes through the same object type, writing to one list so
// that the order of events can be checked. The fixture registers its recorder with the manager
// only; a test that wants "changed" or "destroyed" attaches another one to a node.
struct EventRecorder : network::INodeStateManager::Listener, network::INode::Listener
{
    std::vector<std::string> events;
    void nodeAdded(Node& n) override { events.push_back("added " + std::to_string(n.getNodeId())); }
    void nodeRemoved(Node& n) override { events.push_back("removed " + std::to_string(n.getNodeId())); }
    void nodeConnected(Node& n) override { events.push_back("connected " + std::to_string(n.getNodeId())); }
    void nodeDisconnected(Node& n) override
    {
        events.push_back("disconnected " + std::to_string(n.getNodeId()));
    }
    void nodeChanged(const network::NodeState& s) override
    {
        events.push_back("changed " + s.name.toStdString());
    }
    void nodeDestroyed() override { events.push_back("destroyed"); }
};

struct NodeTableFixture : ::testing::Test
{
    // Declared, like the clock value, before the manager: members are initialised in this order,
    // and the manager's constructor takes both this state and a clock that reads nowMs.
    network::NodeState own{1, network::advertisingNode, "ZEL 16", false, {}};
    juce::int64 nowMs = 1000000;
    // The 9000 is the silence in milliseconds after which an unconnected node is swept.
    NodeStateManager manager{own, 9000,
                             [this]
                             {
                                 return juce::Time(nowMs);
                             }};
    network::MessageClientMap map;
    // Ids the accept callback reports as still open. A test must fill this before the announce
    // arrives, because the callback looks here at that moment.
    std::set<int> liveConnections;
    std::vector<int> accepted;
    std::vector<int> disconnected;
    std::vector<Answer> answers;
    EventRecorder recorder;

    void SetUp() override
    {
        manager.init(
            map,
            [this](int id)
            {
                // Recorded before the lookup, so refused ids are listed as well.
                accepted.push_back(id);
                return liveConnections.count(id) > 0;
            },
            [](const network::SocketAddress&) -> network::Connection* { return nullptr; },
            [this](int id)
            {
                disconnected.push_back(id);
                // Reports the loss from inside the manager's own disconnect call, so the manager
                // has to cope with being re-entered here.
                manager.connectionLost(id);
            });
        manager.setAnnounceHandler(
            [this](const juce::String& a, std::uint32_t p) {
                answers.push_back({a, p});
            });
        manager.addListener(&recorder);
    }

    // The UDP port is derived from the id, so an answer shows which node it was meant for: id 77
    // announces port 5077.
    static Bytes announceBytes(std::uint64_t id, const juce::String& name = "Controller",
                               bool replyRequested = false, network::NodeType type = network::listeningNode)
    {
        AnnounceMessage m;
        m.setNodeId(id);
        m.setNodeType(type);
        m.setName(name);
        m.setUdpPort(5000 + static_cast<std::uint32_t>(id));
        m.setTcpPort(6000);
        m.setReplyRequested(replyRequested);
        return nettest::encode(m);
    }

    void receive(const Bytes& bytes, int connectionId = network::NetworkMessage::datagramConnectionId)
    {
        // A negative id means a datagram, so this relies on datagramConnectionId being below zero.
        const auto kind = connectionId >= 0 ? network::connectionTransport : network::datagramTransport;
        const auto message = nettest::makeReceived(bytes, kind, connectionId, "127.0.0.1");
        auto stream = network::NetworkStream::forReading(message);
        map.handleMessage(stream);
    }

    // Sent as a datagram even for a node that is connected, so the manager must find the
    // connection from the node id alone.
    void goodBye(std::uint64_t id)
    {
        network::GoodByeMessage m;
        m.setNodeId(id);
        receive(nettest::encode(m));
    }
};

TEST_F(NodeTableFixture, NewNodesAreAnsweredOnceAndReplyRequestsEveryTime)
{
    receive(announceBytes(77));
    EXPECT_EQ(answers, (std::vector<Answer>{{"127.0.0.1", 5077}}));
    EXPECT_TRUE(manager.isSweepRunning());
    ASSERT_NE(manager.getNode(77), nullptr);
    EXPECT_FALSE(manager.getNode(77)->isConnected());
    EXPECT_EQ(manager.getNode(77)->getConnectionId(), Node::noConnectionId);

    // The node is known by now and asks for nothing, so the count stays at one.
    receive(announceBytes(77));
    EXPECT_EQ(answers.size(), 1u);

    // Each explicit request is answered, known node or not: 1 + 2 = 3.
    receive(announceBytes(77, "Controller", true));
    receive(announceBytes(77, "Controller", true));
    EXPECT_EQ(answers.size(), 3u);
    EXPECT_EQ(recorder.events, std::vector<std::string>{"added 77"});
}

// A node is identified by id and type together; matching the manager's own id 1 is not enough to
// be taken for itself.
TEST_F(NodeTableFixture, OwnIdentityIsIgnoredButTheSameIdWithAnotherTypeIsANode)
{
    receive(announceBytes(1, "me", false, network::advertisingNode));
    EXPECT_EQ(manager.getNumNodes(), 0u);
    receive(announceBytes(1, "other", false, network::listeningNode));
    EXPECT_EQ(manager.getNumNodes(), 1u);
}

TEST_F(NodeTableFixture, SilentNodesAreSweptAfterTheTimeOutAndTheSweepStops)
{
    receive(announceBytes(77));
    // The announce is now 8999 ms old, just inside the limit. The later 2 ms make it 9001, just
    // past it.
    nowMs += 8999;
    manager.timerCallback();
    EXPECT_EQ(manager.getNumNodes(), 1u);

    nowMs += 2;
    manager.timerCallback();
    EXPECT_EQ(manager.getNumNodes(), 0u);
    EXPECT_FALSE(manager.isSweepRunning());
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"added 77", "removed 77"}));

    // The sweep stopped with the table empty, so a new node has to start it again.
    receive(announceBytes(78));
    EXPECT_TRUE(manager.isSweepRunning());
}

TEST_F(NodeTableFixture, TheSweepTimerRemovesANodeOnItsOwn)
{
    receive(announceBytes(77));
    nowMs += 9001;
    // The clock is already past the limit, so this waits only for the real timer to tick, which
    // needs a running message loop.
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return manager.getNumNodes() == 0; }));
}

TEST_F(NodeTableFixture, ConnectedNodesStayUntilTheirConnectionIsLost)
{
    liveConnections = {42};
    receive(announceBytes(77), 42);
    EXPECT_EQ(accepted, std::vector<int>{42});
    ASSERT_TRUE(manager.getNode(77)->isConnected());
    EXPECT_EQ(manager.getNodeId(42), 77u);
    EXPECT_EQ(manager.getNodeId(43), NodeStateManager::unknownNodeId);
    EXPECT_TRUE(answers.empty()) << "a node on a connection already has our announce";

    // Far beyond the 9000 ms limit, yet an open connection exempts the node from the sweep.
    nowMs += 60000;
    manager.timerCallback();
    EXPECT_EQ(manager.getNumNodes(), 1u);

    liveConnections.clear();
    manager.connectionLost(42);
    EXPECT_FALSE(manager.getNode(77)->isConnected());
    EXPECT_EQ(manager.getNodeId(42), NodeStateManager::unknownNodeId);
    // Losing the connection leaves the node in the table, but its last announce is 60000 ms old,
    // so the next sweep takes it.
    manager.timerCallback();
    EXPECT_EQ(manager.getNumNodes(), 0u);
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"added 77", "connected 77", "disconnected 77", "removed 77"}));
}

TEST_F(NodeTableFixture, AnAnnounceArrivingAfterItsConnectionIsGoneDoesNotConnect)
{
    receive(announceBytes(77), 42); // connection 42 was lost before its announce was delivered
    ASSERT_NE(manager.getNode(77), nullptr);
    EXPECT_FALSE(manager.getNode(77)->isConnected());
    EXPECT_EQ(manager.getNodeId(42), NodeStateManager::unknownNodeId);

    // The same check for a node that is already in the table, with another dead id.
    receive(announceBytes(77), 43);
    EXPECT_FALSE(manager.getNode(77)->isConnected());
    nowMs += 9001;
    manager.timerCallback();
    EXPECT_EQ(manager.getNumNodes(), 0u) << "such a node is swept like any silent one";

    liveConnections = {44};
    receive(announceBytes(78)); // known by datagram first, then over a live connection
    receive(announceBytes(78), 44);
    EXPECT_TRUE(manager.getNode(78)->isConnected());
    EXPECT_EQ(manager.getNodeId(44), 78u);
}

TEST_F(NodeTableFixture, GoodByeRemovesTheNodeAndClosesItsConnection)
{
    liveConnections = {42};
    receive(announceBytes(77), 42);
    receive(announceBytes(78));
    goodBye(77);
    // Exactly one entry: the connectionLost call made inside the callback must not lead to a
    // second disconnect.
    EXPECT_EQ(disconnected, std::vector<int>{42});
    EXPECT_EQ(manager.getNode(77), nullptr);
    EXPECT_NE(manager.getNode(78), nullptr);

    // An unknown id is ignored and node 78 stays.
    goodBye(12345);
    EXPECT_EQ(manager.getNumNodes(), 1u);
}

TEST_F(NodeTableFixture, NodeListenersHearOfChangesOnly)
{
    receive(announceBytes(77, "Controller"));
    auto* node = manager.getNode(77);
    EventRecorder nodeListener;
    node->addListener(&nodeListener);
    // Adding a listener reports the current state to it at once; adding it again does nothing,
    // hence the single event below.
    node->addListener(&nodeListener);
    EXPECT_EQ(nodeListener.events, std::vector<std::string>{"changed Controller"});

    // An identical announce refreshes the last-seen time without an event.
    nowMs += 5000;
    receive(announceBytes(77, "Controller"));
    EXPECT_EQ(nodeListener.events.size(), 1u);
    EXPECT_EQ(node->getLastSeenTime().toMilliseconds(), nowMs);

    receive(announceBytes(77, "Renamed"));
    EXPECT_EQ(nodeListener.events, (std::vector<std::string>{"changed Controller", "changed Renamed"}));

    // Ends the nodes while the local listener still exists; the node pointer must not be used
    // afterwards.
    manager.reset();
    EXPECT_EQ(nodeListener.events.back(), "destroyed");
    EXPECT_FALSE(manager.isSweepRunning());
}

TEST_F(NodeTableFixture, TheTableIsBounded)
{
    // Ten announces more than the table holds. The surplus nodes are neither stored nor answered.
    for (std::uint64_t id = 100; id < 100 + NodeStateManager::maximumNodes + 10; ++id)
        receive(announceBytes(id));
    EXPECT_EQ(manager.getNumNodes(), NodeStateManager::maximumNodes);
    EXPECT_EQ(answers.size(), NodeStateManager::maximumNodes);

    // Removing one node makes room for one new node.
    goodBye(100);
    receive(announceBytes(5000));
    EXPECT_NE(manager.getNode(5000), nullptr);
}

} // namespace
