/*
 * Tests the connection list on its own and then together with a server on real loopback sockets.
 * The list tests use fake connections and a clock moved by hand, so ids, eviction and timeouts are
 * exact and need no waiting. In the socket tests a peer connects, the server hands the new
 * connection to a callback that may attach a dispatcher, and decoded messages reach a handler
 * through the message loop. A loss comes back by id and removes the connection from the list.
 * Waiting therefore has to run the message loop, and connection pointers are good only until the
 * loss is handled.
 */
#include <gtest/gtest.h>

#include <climits>
#include <thread>

#include "NetworkTestPeers.h"
#include "network/ConnectionManager.h"
#include "network/ConnectionServer.h"
#include "network/GoodByeMessage.h"
#include "network/JuceInterprocessConnection.h"
#include "network/MessageDispatcher.h"
#include "support/MessageLoop.h"

using nettest::Bytes;
using network::Connection;
using network::ConnectionManager;
using network::NetworkMessage;

namespace
{

// Stands in for a connection without a socket. The list owns and destroys these objects, so the
// closed ids go to a shared log that outlives them; without a log, closing leaves no record.
class FakeConnection : public Connection
{
public:
    explicit FakeConnection(std::shared_ptr<std::vector<int>> closedLog = {})
        : Connection({}, {}), closed(std::move(closedLog))
    {
    }
    bool sendMessage(const NetworkMessage&) override
    {
        ++sent;
        return true;
    }
    void close() override
    {
        if (closed != nullptr)
            closed->push_back(getConnectionId());
    }
    juce::String getHostName() const override { return "127.0.0.1"; }
    int sent = 0;

private:
    std::shared_ptr<std::vector<int>> closed;
};

// Replaces the time source and notes the ids announced through connectionAdded, so tests can age
// connections by adding to nowMs.
struct CountingList : ConnectionManager
{
    void startIdsAt(int id) { nextConnectionId = id; }
    void connectionAdded(Connection* c) override { added.push_back(c->getConnectionId()); }
    juce::int64 getCurrentTimeMs() const override { return nowMs; }
    std::vector<int> added;
    juce::int64 nowMs = 1000;
};

TEST(ConnectionManager, IdsStartAt42AndWrapToZeroAfterTheLargestId)
{
    CountingList list;
    auto* first = list.addConnection(std::make_unique<FakeConnection>());
    auto* second = list.addConnection(std::make_unique<FakeConnection>());
    EXPECT_EQ(first->getConnectionId(), 42);
    EXPECT_EQ(second->getConnectionId(), 43);

    // INT_MAX - 1 is the last id handed out before the wrap. INT_MAX itself is skipped, so the
    // counter does not overflow.
    list.startIdsAt(INT_MAX - 1);
    EXPECT_EQ(list.addConnection(std::make_unique<FakeConnection>())->getConnectionId(), INT_MAX - 1);
    EXPECT_EQ(list.addConnection(std::make_unique<FakeConnection>())->getConnectionId(), 0);
    EXPECT_EQ(list.added, (std::vector<int>{42, 43, INT_MAX - 1, 0}));

    list.removeConnection(43);
    // An unknown id is ignored: four were added and one removed, which leaves three.
    list.removeConnection(12345);
    EXPECT_EQ(list.getConnection(43), nullptr);
    EXPECT_EQ(list.getNumConnections(), 3);
}

TEST(ConnectionManager, SendsToConnectedOnesExceptOne)
{
    CountingList list;
    std::vector<FakeConnection*> connections;
    for (int i = 0; i < 3; ++i)
    {
        auto connection = std::make_unique<FakeConnection>();
        // The raw pointer is taken before ownership moves to the list, and stays good because
        // nothing is removed in this test.
        connections.push_back(connection.get());
        ASSERT_NE(list.addConnection(std::move(connection)), nullptr);
    }

    connections[0]->setConnected(true);
    connections[1]->setConnected(true);
    NetworkMessage message(4);
    // No connection has the id -1, so nobody is left out. The second call skips the middle one,
    // which gives the counts 2 and 1; the third is not connected and gets nothing.
    list.sendMessageToAll(message, -1);
    list.sendMessageToAll(message, connections[1]->getConnectionId());
    EXPECT_EQ(connections[0]->sent, 2);
    EXPECT_EQ(connections[1]->sent, 1);
    EXPECT_EQ(connections[2]->sent, 0);
}

TEST(ConnectionManager, AFullListClosesItsOldestSilentConnectionAndOnlyAnnouncedOnesHoldOut)
{
    CountingList list;
    auto closed = std::make_shared<std::vector<int>>();
    std::vector<int> ids;
    for (int i = 0; i < ConnectionManager::maximumConnections; ++i)
    {
        auto* connection = list.addConnection(std::make_unique<FakeConnection>(closed));
        ASSERT_NE(connection, nullptr);
        ids.push_back(connection->getConnectionId());
        // Every other one has announced itself, the first two among them.
        connection->setConnected(i < 2 || i % 2 == 1);
        // Spreads the creation times, so that the oldest one is clearly defined.
        list.nowMs += 10;
    }

    // Full: the oldest silent one (the third) goes, then the next oldest.
    for (int i = 0; i < 2; ++i)
    {
        auto* connection = list.addConnection(std::make_unique<FakeConnection>(closed));
        ASSERT_NE(connection, nullptr);
        ids.push_back(connection->getConnectionId());
    }
    // Indexes 0, 1 and 3 have announced themselves, so 2 and 4 are the two oldest silent ones. An
    // admission closes just one, which keeps the list at its maximum.
    EXPECT_EQ(*closed, (std::vector<int>{ids[2], ids[4]}));
    EXPECT_EQ(list.getConnection(ids[2]), nullptr);
    EXPECT_EQ(list.getConnection(ids[4]), nullptr);
    EXPECT_EQ(list.getNumConnections(), ConnectionManager::maximumConnections);

    // Full of announced peers: the next is refused and nobody is closed for it.
    for (const int id : ids)
        if (auto* connection = list.getConnection(id))
            connection->setConnected(true);
    closed->clear();
    EXPECT_EQ(list.addConnection(std::make_unique<FakeConnection>(closed)), nullptr);
    // Asking for room directly gives the same refusal as adding.
    EXPECT_FALSE(list.makeRoomForConnection());
    EXPECT_TRUE(closed->empty());
    EXPECT_EQ(list.getNumConnections(), ConnectionManager::maximumConnections);
}

TEST(ConnectionManager, SilentConnectionsAreDueOnceTheAnnounceTimeoutHasPassed)
{
    CountingList list;
    auto* early = list.addConnection(std::make_unique<FakeConnection>());
    list.nowMs += 1000;
    auto* late = list.addConnection(std::make_unique<FakeConnection>());
    auto* announced = list.addConnection(std::make_unique<FakeConnection>());
    announced->setConnected(true);

    // The early one was added at 1000 and the late one at 2000. With a timeout T the clock now
    // reads T + 999, so the early one is T - 1 old and not yet due. One more millisecond makes it
    // exactly T, which counts as past; the late one gets there 1000 later. The announced one is as
    // old as the late one but stays out.
    list.nowMs += ConnectionManager::announceTimeoutMs - 1001;
    EXPECT_TRUE(list.getConnectionsPastAnnounceTimeout().empty());
    list.nowMs += 1;
    EXPECT_EQ(list.getConnectionsPastAnnounceTimeout(), std::vector<int>{early->getConnectionId()});
    list.nowMs += 1000;
    EXPECT_EQ(list.getConnectionsPastAnnounceTimeout(),
              (std::vector<int>{early->getConnectionId(), late->getConnectionId()}));
}

// A connection list with a real listening server on loopback.
struct TcpFixture : ::testing::Test
{
    // The server keeps working on this list and the dispatcher on the map, so both must be
    // declared before their users and are then destroyed after them.
    ConnectionManager list;
    network::ConnectionServer server{list};
    network::MessageClientMap map;
    network::MessageDispatcher dispatcher{map, 1000};
    std::vector<Connection*> made;
    std::vector<int> lost;
    std::vector<std::uint64_t> goodByes;
    // Read when a connection arrives, so a test must change it before its peer connects.
    bool withDispatcher = true;

    void SetUp() override
    {
        map.registerMessageHandler<network::GoodByeMessage>([this](const network::GoodByeMessage& m)
                                                            { goodByes.push_back(m.getNodeId()); });
        // The first callback runs for a new connection and returns its id. The second runs after a
        // loss and takes the connection off the list; pointers kept in made are stale from then
        // on.
        ASSERT_TRUE(server.start(
            [this](Connection* c)
            {
                if (withDispatcher)
                    c->registerMessageDispatcher(&dispatcher);
                made.push_back(c);
                return c->getConnectionId();
            },
            [this](int id)
            {
                lost.push_back(id);
                list.removeConnection(id);
            }));
    }

    void TearDown() override
    {
        // The server stops first, so that it adds nothing while the list is being emptied.
        server.stop();
        list.terminateAllConnections();
    }

    // Runs the message loop until a connection has been reported and returns the newest. An older
    // entry satisfies the wait at once, so a test that connects again has to clear made first.
    Connection* waitForConnection()
    {
        EXPECT_TRUE(zeltest::runMessageLoopUntil([&] { return !made.empty(); }));
        return made.empty() ? nullptr : made.back();
    }

    // Gives the encoded message without a frame; the sender adds that.
    static Bytes goodBye(std::uint64_t id)
    {
        network::GoodByeMessage m;
        m.setNodeId(id);
        return nettest::encode(m);
    }
};

TEST_F(TcpFixture, SentMessagesAreFramedOnTheWire)
{
    nettest::TcpPeer peer(server.getBoundPort());
    auto* connection = waitForConnection();
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(connection->getConnectionId(), 42);
    EXPECT_EQ(connection->getHostName(), "127.0.0.1");

    const Bytes payload = {'/', 'i', 'n', 'p', 'u', 't', 0, 0, ',', 's', 0, 0, 'g', 'e', 't', 0};
    NetworkMessage message(65000);
    message.setData(payload.data(), payload.size());
    EXPECT_TRUE(connection->sendMessage(message));

    // The frame starts with the magic number and a little-endian body length of 24, which is the 8
    // byte message header plus the 16 payload bytes. The message header in turn holds the payload
    // size in big-endian order, so the two sizes must not be written by the same routine.
    const Bytes expected = {0x5B, 0x3E, 0,   0,   24,  0,   0, 0, 0,   0,   0, 16, 0,   0,   0x3E, 0x5B,
                            '/',  'i',  'n', 'p', 'u', 't', 0, 0, ',', 's', 0, 0,  'g', 'e', 't',  0};
    EXPECT_EQ(peer.readBytes(expected.size(), zeltest::defaultTimeoutMs), expected);
}

TEST_F(TcpFixture, OnlyCompleteFramesWithinTheLimitAreDelivered)
{
    nettest::TcpPeer peer(server.getBoundPort());
    ASSERT_NE(waitForConnection(), nullptr);

    // The message header takes 8 bytes of the body, hence the subtraction. Skipping has to consume
    // the whole body, or the good frame further down would be read out of step.
    peer.sendFrame(Bytes(65536 - 8, 0x55));                     // body of 65536 bytes: skipped
    peer.sendBytes({0x5B, 0x3E, 0, 0, 4, 0, 0, 0, 1, 2, 3, 4}); // body shorter than the message header
    peer.sendFrame(goodBye(1));
    auto cut = goodBye(2);
    Bytes frame;
    network::StreamFramer::appendFrame(cut.data(), cut.size(), frame);
    // One byte short, so the frame stays pending and its message must not come out.
    frame.resize(frame.size() - 1);
    peer.sendBytes(frame);

    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return !goodByes.empty(); }));
    peer.reset(); // the cut frame is never completed
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return !lost.empty(); }));
    // Gives a wrongly delivered second message time to show up before the lists are compared.
    zeltest::runMessageLoopFor(50);
    EXPECT_EQ(goodByes, std::vector<std::uint64_t>{1});
    EXPECT_EQ(lost, std::vector<int>{42});
    EXPECT_EQ(list.getNumConnections(), 0);
}

TEST_F(TcpFixture, APeerSendingFasterThanTheMessageThreadReadsIsSlowedNotDropped)
{
    nettest::TcpPeer peer(server.getBoundPort());
    ASSERT_NE(waitForConnection(), nullptr);

    // Three times what the dispatcher holds, written in one go before the message thread runs.
    Bytes flood;
    for (std::uint64_t id = 1; id <= 3000; ++id)
    {
        const auto payload = goodBye(id);
        network::StreamFramer::appendFrame(payload.data(), payload.size(), flood);
    }
    // Writing can block once the socket buffers are full, and this thread must meanwhile run the
    // message loop that empties the queue. Hence a thread of its own.
    std::thread writer([&] { peer.sendBytes(flood); });

    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return goodByes.size() == 3000; }))
        << goodByes.size() << " arrived";
    writer.join();
    // Ids were sent in rising order from 1, so a lost, doubled or reordered message shows at its
    // position.
    for (std::uint64_t i = 0; i < goodByes.size(); ++i)
        ASSERT_EQ(goodByes[i], i + 1);
    EXPECT_TRUE(lost.empty());
}

TEST_F(TcpFixture, EmptyBodyArrivesAsAnEmptyMessage)
{
    nettest::TcpPeer peer(server.getBoundPort());
    ASSERT_NE(waitForConnection(), nullptr);
    peer.sendFrame({});
    // Checked in the queue: the message map drops an empty message.
    const auto end = juce::Time::getMillisecondCounter() + zeltest::defaultTimeoutMs;
    // Sleeps instead of running the message loop, because the loop would take the message out of
    // the queue before it could be counted.
    while (dispatcher.getNumQueued() == 0 && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep(2);
    EXPECT_EQ(dispatcher.getNumQueued(), 1u);
}

TEST_F(TcpFixture, WithoutADispatcherMessagesAreDropped)
{
    withDispatcher = false;
    nettest::TcpPeer peer(server.getBoundPort());
    ASSERT_NE(waitForConnection(), nullptr);
    peer.sendFrame(goodBye(3));
    // There is no event to wait for, so a fixed time has to do. The connection itself must survive
    // the dropped message.
    zeltest::runMessageLoopFor(200);
    EXPECT_TRUE(goodByes.empty());
    EXPECT_TRUE(lost.empty());
}

TEST_F(TcpFixture, BrokenFramingOrAResetLosesTheConnection)
{
    struct Case
    {
        const char* what;
        std::function<void(nettest::TcpPeer&)> act;
    };
    // The first header has a correct length of 8 and is wrong in its first byte alone. The second
    // has length bytes 0, 0, 0, 1, which is 16777216 in little-endian order. A body of 65536 bytes
    // is merely skipped, but one this large ends the connection.
    const Case cases[] = {
        {"wrong magic number",
         [](nettest::TcpPeer& p)
         {
             p.sendBytes({0x5C, 0x3E, 0, 0, 8, 0, 0, 0});
         }},
        {"16 MiB frame",
         [](nettest::TcpPeer& p)
         {
             p.sendBytes({0x5B, 0x3E, 0, 0, 0, 0, 0, 1});
         }},
        {"peer reset",
         [](nettest::TcpPeer& p)
         {
             p.reset();
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Without this the next wait would return the previous, already removed connection.
        made.clear();
        lost.clear();
        nettest::TcpPeer peer(server.getBoundPort());
        auto* connection = waitForConnection();
        ASSERT_NE(connection, nullptr);
        // Kept now, since the connection object is gone once the loss has been handled.
        const int id = connection->getConnectionId();
        c.act(peer);
        ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return !lost.empty(); }));
        EXPECT_EQ(lost, std::vector<int>{id});
        // A peer that reset its own socket has nothing left to wait for.
        if (peer.isConnected())
            EXPECT_TRUE(peer.waitForClose(zeltest::defaultTimeoutMs));
    }
    EXPECT_EQ(list.getNumConnections(), 0);
}

TEST_F(TcpFixture, APeerThatNeverReadsFillsTheQueueWithoutBlockingAndIsDropped)
{
    nettest::TcpPeer peer(server.getBoundPort(), 4096);
    auto* connection = waitForConnection();
    ASSERT_NE(connection, nullptr);

    // Kernel buffers take a few MB first; sending goes on until the queue refuses and the stall drops the
    // peer.
    NetworkMessage big(60000);
    big.setSize(60000);
    int refused = 0;
    double slowestSend = 0;
    constexpr auto stallTimeoutMs = network::JuceInterprocessConnection::stallTimeoutMs;
    // Leaves time for the whole stall period and a normal wait on top, so a missing drop ends the
    // loop and fails below instead of hanging.
    const auto deadline = juce::Time::getMillisecondCounter() + stallTimeoutMs + zeltest::defaultTimeoutMs;
    while (lost.empty() && juce::Time::getMillisecondCounter() < deadline)
    {
        const auto before = juce::Time::getMillisecondCounterHiRes();
        if (!connection->sendMessage(big))
            ++refused;
        slowestSend = std::max(slowestSend, juce::Time::getMillisecondCounterHiRes() - before);
        // Lets the loss callback run. That callback removes the connection, and the loop condition
        // sees it before the pointer would be used again.
        zeltest::runMessageLoopFor(1);
    }

    EXPECT_GT(refused, 0) << "the queue is bounded";
    // A send that waited for the peer would wait until the stall drops it; one that queues returns at
    // once, however long a loaded machine keeps this thread from running.
    EXPECT_LT(slowestSend, stallTimeoutMs / 3.0) << "sending only queues";
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(list.getNumConnections(), 0);
}

TEST_F(TcpFixture, CloseFlushesWhatIsQueuedThenEnds)
{
    const auto payload = goodBye(9);
    NetworkMessage message(64);
    message.setData(payload.data(), payload.size());

    // Closing right after queueing races the I/O thread; a few rounds give it the chance to lose.
    for (int round = 0; round < 20; ++round)
    {
        SCOPED_TRACE(round);
        made.clear();
        lost.clear();
        nettest::TcpPeer peer(server.getBoundPort());
        auto* connection = waitForConnection();
        ASSERT_NE(connection, nullptr);

        ASSERT_TRUE(connection->sendMessage(message));
        connection->close();
        // Closing refuses new messages at once, while the one accepted before it must still reach
        // the peer, followed by the end of the stream.
        EXPECT_FALSE(connection->sendMessage(message));

        EXPECT_EQ(peer.receiveFrame(zeltest::defaultTimeoutMs), payload);
        EXPECT_TRUE(peer.waitForClose(zeltest::defaultTimeoutMs));
        ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return !lost.empty(); }));
    }
}

TEST_F(TcpFixture, OutgoingConnectionsAreListedAndFailuresLeaveNoTrace)
{
    ConnectionManager otherList;
    network::ConnectionServer other(otherList);
    // A second server with its own list plays the connecting side, while the fixture's server
    // accepts.
    ASSERT_TRUE(other.start([](Connection*) { return 0; }, [](int) {}));

    network::SocketAddress target{juce::IPAddress("127.0.0.1"), server.getBoundPort()};
    auto* outgoing = other.connectToSocket(target);
    ASSERT_NE(outgoing, nullptr);
    // Ids are counted per list, so this is 42 again, whatever the fixture's list has handed out.
    EXPECT_EQ(outgoing->getConnectionId(), 42);
    EXPECT_EQ(otherList.getNumConnections(), 1);
    ASSERT_NE(waitForConnection(), nullptr);

    nettest::UdpPeer unusedPort; // a port with no TCP listener: refused at once
    // A failed attempt gives null and leaves the count at the one connection made before.
    EXPECT_EQ(other.connectToSocket({juce::IPAddress("127.0.0.1"), unusedPort.getPort()}), nullptr);
    EXPECT_EQ(otherList.getNumConnections(), 1);
    // The fixture's TearDown does not know these two, so they are shut down here in the same
    // order.
    other.stop();
    otherList.terminateAllConnections();
}

} // namespace
