/*
 * Exercises the queue between the threads that receive messages and the message thread that hands
 * them to handlers. Tests encode goodbyes with numbered node IDs, push them in from the test or
 * from other threads, run the message loop and compare the IDs the handler recorded, so loss and
 * reordering show up as a wrong number. Unless a test runs the loop nothing leaves the queue,
 * which lets it fill the queue to an exact count first. The cases cover a full queue, senders that
 * wait for room, sharing the loop with other work, bad messages and handlers that change or throw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include <juce_events/juce_events.h>

#include "NetworkTestPeers.h"
#include "network/AnnounceMessage.h"
#include "network/GoodByeMessage.h"
#include "network/MessageDispatcher.h"
#include "support/MessageLoop.h"
#include "support/SanitizerBuild.h"
#include "support/ScopedDescriptorLimit.h"

using nettest::Bytes;
using network::AnnounceMessage;
using network::GoodByeMessage;
using network::MessageClientMap;
using network::MessageDispatcher;

namespace
{

// The node ID serves as a serial number: the handler records it, so a test can tell which messages
// came through and in what order.
Bytes goodByeBytes(std::uint64_t nodeId)
{
    GoodByeMessage goodBye;
    goodBye.setNodeId(nodeId);
    return nettest::encode(goodBye);
}

/** A thread of the test, stopped and joined however the test ends, a failed assertion included. */
class StoppableThread
{
public:
    explicit StoppableThread(std::function<void(const std::atomic<bool>& stop)> body)
        : thread([this, work = std::move(body)] { work(stop); })
    {
    }
    ~StoppableThread() { stopAndJoin(); }

    // May be called more than once: after the first join the thread is no longer joinable, so the
    // destructor's own call does nothing further.
    void stopAndJoin()
    {
        stop = true;
        if (thread.joinable())
            thread.join();
    }

private:
    // Declared before the thread because members are built in this order, and the body may read
    // the flag as soon as the thread starts.
    std::atomic<bool> stop{false};
    std::thread thread;
};

// The vector has no lock, so handlers and checks must share one thread, the one running the
// message loop. Tests create their dispatcher as a local, which is therefore destroyed before the
// map it looks handlers up in.
struct DispatcherFixture : ::testing::Test
{
    MessageClientMap map;
    std::vector<std::uint64_t> goodByes;

    void SetUp() override
    {
        // A default that tests may replace: registering another handler for the same message type
        // takes this one's place.
        map.registerMessageHandler<GoodByeMessage>([this](const GoodByeMessage& m)
                                                   { goodByes.push_back(m.getNodeId()); });
    }

    void dispatch(MessageDispatcher& dispatcher, const Bytes& bytes)
    {
        dispatcher.dispatch(nettest::makeReceived(bytes));
    }
};

TEST_F(DispatcherFixture, FullQueueDropsTheNewestAndKeepsArrivalOrder)
{
    MessageDispatcher dispatcher(map, 1000);
    // The loop is not running yet, so nothing leaves the queue meanwhile: IDs 1 to 1000 fill it
    // and 1001 is the one turned away.
    for (std::uint64_t id = 1; id <= 1001; ++id)
        dispatch(dispatcher, goodByeBytes(id));
    EXPECT_EQ(dispatcher.getNumQueued(), 1000u);

    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return goodByes.size() == 1000; }));
    // Gives a wrongly kept message 1001 time to arrive, which the wait above would not notice
    // because it ends at 1000.
    zeltest::runMessageLoopFor(20);
    ASSERT_EQ(goodByes.size(), 1000u);
    for (std::uint64_t i = 0; i < 1000; ++i)
        ASSERT_EQ(goodByes[i], i + 1);
}

TEST_F(DispatcherFixture, AStreamWaitsForRoomInsteadOfLosingMessagesAndCanGiveUp)
{
    // Room for 10 against 500 messages makes the sender wait again and again, so losing one
    // instead of waiting would leave a gap in the IDs.
    MessageDispatcher dispatcher(map, 10);
    std::atomic<bool> giveUp{false};
    std::atomic<int> accepted{0};
    std::thread connection(
        [&]
        {
            for (std::uint64_t id = 1; id <= 500; ++id)
                if (dispatcher.dispatchWhenRoom(nettest::makeReceived(goodByeBytes(id)),
                                                [] { return false; }))
                    ++accepted;
            // The queue is full again: a closing connection is let go.
            for (std::uint64_t id = 501; id <= 520; ++id)
                dispatcher.dispatchWhenRoom(nettest::makeReceived(goodByeBytes(id)),
                                            [&] { return giveUp.load(); });
        });

    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return goodByes.size() >= 500; }));
    EXPECT_EQ(accepted, 500);
    // Needed before the join: while this thread blocks there, the loop does not run and no room
    // appears, so a sender that would not give up could wait forever.
    giveUp = true;
    connection.join();
    zeltest::runMessageLoopFor(20);
    // How many of 501 to 520 got in depends on timing. They still form an unbroken run, because no
    // room is freed during the join: once one is given up, those after it find the queue full as
    // well.
    ASSERT_GE(goodByes.size(), 500u);
    for (std::uint64_t i = 0; i < goodByes.size(); ++i)
        ASSERT_EQ(goodByes[i], i + 1) << "in order, none missing";
}

TEST_F(DispatcherFixture, AFloodDoesNotHoldTheMessageThread)
{
    MessageDispatcher dispatcher(map, 1000);
    for (std::uint64_t id = 1; id <= 1000; ++id)
        dispatch(dispatcher, goodByeBytes(id));

    std::size_t deliveredWhenOtherWorkRan = 0;
    bool otherWorkRan = false;
    // Posted after the queue was filled, so it can run before the last delivery only if the
    // dispatcher returns to the loop part of the way through.
    juce::MessageManager::callAsync(
        [&]
        {
            otherWorkRan = true;
            deliveredWhenOtherWorkRan = goodByes.size();
        });

    // Waits for both, as the count below means nothing until the other work has recorded it.
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return goodByes.size() == 1000 && otherWorkRan; }));
    EXPECT_LT(deliveredWhenOtherWorkRan, 1000u);
}

TEST_F(DispatcherFixture, AFloodLeavesTheRunLoopToItsOtherDescriptorsBetweenShares)
{
    // Each delivery takes a while, so a thread flooding without pause keeps the queue from running empty.
    map.registerMessageHandler<GoodByeMessage>(
        [this](const GoodByeMessage& m)
        {
            // At 100 microseconds or more for each message, a full queue of 1000 takes at least a
            // tenth of a second, long enough for the flooding thread to keep refilling it.
            goodByes.push_back(m.getNodeId());
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        });
    MessageDispatcher dispatcher(map, 1000);

    // Far longer than a share takes: a loop held until the flood ends sees the descriptor only then.
    constexpr juce::uint32 floodMs = 10000;
    // Turns false only once the flooding loop has ended, so the descriptor's callback can tell
    // from it whether the flood was still going on.
    std::atomic<bool> flooding{true};
    // Declared after the dispatcher and the flag it uses, so a failed assertion joins the thread
    // before either is destroyed.
    StoppableThread flooder(
        [&](const std::atomic<bool>& stop)
        {
            // Encoded once and sent repeatedly, which keeps the flood faster than the slowed
            // handler.
            const auto message = nettest::makeReceived(goodByeBytes(1));
            const auto end = juce::Time::getMillisecondCounter() + floodMs;
            while (!stop && juce::Time::getMillisecondCounter() < end)
                dispatcher.dispatch(message);
            flooding = false;
        });
    const auto full = juce::Time::getMillisecondCounter() + zeltest::defaultTimeoutMs;
    while (dispatcher.getNumQueued() < 1000 && juce::Time::getMillisecondCounter() < full)
        juce::Thread::sleep(1);
    // Starting from a full queue matters: with an empty one the loop could reach the descriptor
    // simply because there was nothing to deliver.
    ASSERT_EQ(dispatcher.getNumQueued(), 1000u) << "the flood is under way";

    // Stands for what the loop watches beside the queue: the quit signals' pipe, the X connection.
    int descriptors[2] = {-1, -1};
    ASSERT_EQ(::pipe2(descriptors, O_CLOEXEC | O_NONBLOCK), 0);
    bool ran = false;
    bool ranDuringFlood = false;
    juce::LinuxEventLoop::registerFdCallback(descriptors[0],
                                             [&](int descriptor)
                                             {
                                                 char byte = 0;
                                                 // Takes the byte out, or the descriptor would stay
                                                 // readable and the callback be called again.
                                                 [[maybe_unused]] const auto n = ::read(descriptor, &byte, 1);
                                                 ranDuringFlood = flooding;
                                                 ran = true;
                                             });
    const char byte = 'x';
    EXPECT_EQ(::write(descriptors[1], &byte, 1), 1);

    const bool seen = zeltest::runMessageLoopUntil([&] { return ran; });
    // The thread, the callback and the descriptors are cleared away before the result is asserted.
    // An assertion that returned earlier would leave a registered callback holding references to
    // locals that are gone.
    flooder.stopAndJoin();
    juce::LinuxEventLoop::unregisterFdCallback(descriptors[0]);
    ::close(descriptors[0]);
    ::close(descriptors[1]);

    ASSERT_TRUE(seen);
    EXPECT_TRUE(ranDuringFlood) << "the descriptor waited for the flood to end";
}

TEST_F(DispatcherFixture, WithNoDescriptorLeftMessagesAreStillDeliveredInOrder)
{
#ifdef ZEL_UNDER_ASAN
    // The sanitizers check the base class being built through a pipe of their own, which the
    // lowered limit refuses too, and then report it as a fault. The plain build runs it.
    GTEST_SKIP() << "the sanitizers' own checks need the descriptors this case takes away";
#endif
    // Optional, so that the dispatcher can be built inside the block where the limit holds and
    // still be used after that block has ended.
    std::optional<MessageDispatcher> dispatcher;
    {
        const zeltest::ScopedDescriptorLimit limit(zeltest::ScopedDescriptorLimit::leaving(0));
        if (!limit.isSet())
            GTEST_SKIP() << "the descriptor limit cannot be lowered";
        dispatcher.emplace(map, 1000);
    }
    // 200 messages stay well under the capacity of 1000, so a missing one cannot be put down to a
    // full queue.
    for (std::uint64_t id = 1; id <= 200; ++id)
        dispatch(*dispatcher, goodByeBytes(id));

    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return goodByes.size() == 200; }));
    for (std::uint64_t i = 0; i < 200; ++i)
        ASSERT_EQ(goodByes[i], i + 1);
}

TEST_F(DispatcherFixture, AStreamThatNeverPausesLeavesRoomForTheOtherPeers)
{
    MessageDispatcher dispatcher(map, 1000);
    constexpr int floodingConnection = 42;
    constexpr int otherConnection = 43;
    // Beyond any ID the flood reaches.
    constexpr std::uint64_t otherRequest = std::uint64_t{1} << 48;
    constexpr std::uint64_t datagram = otherRequest + 1;
    const auto fromConnection = [](std::uint64_t id, int connection)
    {
        return nettest::makeReceived(goodByeBytes(id), network::connectionTransport, connection);
    };

    // The message loop does not run yet: the flood queues what it may and then waits.
    std::atomic<bool> floodWaits{false};
    StoppableThread flood(
        [&](const std::atomic<bool>& stop)
        {
            // The ID rises only after the call returns, so the flood's accepted messages are
            // numbered without gaps. A message given up on stopping is the last one sent.
            for (std::uint64_t id = 1; !stop; ++id)
                dispatcher.dispatchWhenRoom(fromConnection(id, floodingConnection),
                                            [&]
                                            {
                                                // Being asked whether to give up is the sign that a
                                                // message found no room, which the test waits for
                                                // below.
                                                floodWaits = true;
                                                return stop.load();
                                            });
        });
    const auto held = juce::Time::getMillisecondCounter() + zeltest::defaultTimeoutMs;
    while (!floodWaits && juce::Time::getMillisecondCounter() < held)
        juce::Thread::sleep(1);
    ASSERT_TRUE(floodWaits);
    const auto floodQueued = dispatcher.getNumQueued();
    // One stream is held to a share smaller than the whole queue, and what is left over is what
    // the other peers get in by.
    EXPECT_EQ(floodQueued, dispatcher.getMaxQueuedPerStream());
    EXPECT_LT(floodQueued, 1000u);

    // Another connection's request and a datagram find room at once.
    bool otherWaited = false;
    EXPECT_TRUE(dispatcher.dispatchWhenRoom(fromConnection(otherRequest, otherConnection),
                                            [&]
                                            {
                                                // Giving up at once turns a missing share into a
                                                // failed check; waiting here would hang, because the
                                                // loop that frees room runs on this same thread.
                                                otherWaited = true;
                                                return true;
                                            }));
    EXPECT_FALSE(otherWaited);
    dispatch(dispatcher, goodByeBytes(datagram));
    // The flood is still waiting, so exactly the request and the datagram have been added.
    ASSERT_EQ(dispatcher.getNumQueued(), floodQueued + 2);

    // Delivered in arrival order while the flood goes on, none of the flood's lost.
    ASSERT_TRUE(zeltest::runMessageLoopUntil(
        [&] { return std::find(goodByes.begin(), goodByes.end(), datagram) != goodByes.end(); }));
    flood.stopAndJoin();
    const auto other = std::find(goodByes.begin(), goodByes.end(), otherRequest);
    ASSERT_NE(other, goodByes.end());
    // With N flood messages queued beforehand, IDs 1 to N take the places 0 to N-1 and the request
    // comes at place N.
    EXPECT_EQ(static_cast<std::size_t>(other - goodByes.begin()), floodQueued);
    EXPECT_EQ(*std::next(other), datagram);
    // Without the two foreign IDs, the rest must read 1, 2, 3 and so on.
    goodByes.erase(other, std::next(other, 2));
    for (std::uint64_t i = 0; i < goodByes.size(); ++i)
        ASSERT_EQ(goodByes[i], i + 1);
}

TEST_F(DispatcherFixture, UndeliverableMessagesAreDroppedAndTheNextIsDelivered)
{
    int announces = 0;
    map.registerMessageHandler<AnnounceMessage>([&](const AnnounceMessage&) { ++announces; });

    AnnounceMessage announce;
    announce.setName("ZEL 16");
    // Byte 53 is the low byte of the name length. Setting it to 0x40 claims 64 bytes where 8
    // remain: seven of name with its NUL and the reply flag.
    auto badName = nettest::encode(announce);
    badName[53] = 0x40; // name length past the data

    MessageDispatcher dispatcher(map, 1000);
    dispatch(dispatcher, {});                                  // empty payload
    dispatch(dispatcher, {'#', 'b', 'u', 'n', 'd', 'l', 'e'}); // no handler for 35
    dispatch(dispatcher, badName);
    // Sent last on purpose: delivery keeps arrival order, so once ID 7 is recorded the three bad
    // messages have already been dealt with.
    dispatch(dispatcher, goodByeBytes(7));

    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return !goodByes.empty(); }));
    EXPECT_EQ(goodByes, std::vector<std::uint64_t>{7});
    EXPECT_EQ(announces, 0);
}

TEST_F(DispatcherFixture, RegisteringReplacesAndAnEmptyFunctionRemoves)
{
    MessageDispatcher dispatcher(map, 10);
    std::vector<int> calls;
    map.registerMessageHandler<GoodByeMessage>([&](const GoodByeMessage&) { calls.push_back(1); });
    map.registerMessageHandler<GoodByeMessage>([&](const GoodByeMessage&) { calls.push_back(2); });
    // The handler is called before this returns, so the result can be checked without running the
    // message loop.
    dispatcher.dispatchAsync(nettest::makeReceived(goodByeBytes(1)));
    EXPECT_EQ(calls, std::vector<int>{2});

    map.registerMessageHandler<GoodByeMessage>({});
    EXPECT_FALSE(map.hasHandlerFor(GoodByeMessage::messageType));
    dispatcher.dispatchAsync(nettest::makeReceived(goodByeBytes(1)));
    // Still the single entry from before: the removed handler was not called, and the message
    // without a handler was let go quietly.
    EXPECT_EQ(calls, std::vector<int>{2});
    EXPECT_TRUE(goodByes.empty());
}

TEST_F(DispatcherFixture, AHandlerReplacedDuringItsCallFinishesAndTheNewOneGetsTheNext)
{
    std::vector<std::string> calls;
    // A named function object, so that the first handler can register it from within its own call.
    std::function<void(const GoodByeMessage&)> second = [&](const GoodByeMessage& m)
    {
        calls.push_back("second " + std::to_string(m.getNodeId()));
    };
    map.registerMessageHandler<GoodByeMessage>(
        [&](const GoodByeMessage& m)
        {
            // Both messages are queued before the loop runs, so the second one shows that the
            // handler is looked up at delivery and not when the message is queued.
            map.registerMessageHandler<GoodByeMessage>(second);
            calls.push_back("first " + std::to_string(m.getNodeId())); // still valid after replacing itself
        });

    MessageDispatcher dispatcher(map, 10);
    dispatch(dispatcher, goodByeBytes(1));
    dispatch(dispatcher, goodByeBytes(2));
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return calls.size() == 2; }));
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 2"}));
}

TEST_F(DispatcherFixture, AThrowingHandlerDoesNotStopDelivery)
{
    map.registerMessageHandler<GoodByeMessage>(
        [this](const GoodByeMessage& m)
        {
            // Recorded before the throw, so the wait for two entries counts the failed call as
            // well.
            goodByes.push_back(m.getNodeId());
            if (m.getNodeId() == 1)
                throw std::runtime_error("handler failure");
        });
    MessageDispatcher dispatcher(map, 10);
    dispatch(dispatcher, goodByeBytes(1));
    dispatch(dispatcher, goodByeBytes(2));
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return goodByes.size() == 2; }));
}

TEST_F(DispatcherFixture, MessagesFromManyThreadsAllArrive)
{
    // 400 messages in all fit within the capacity, so none may be dropped, however the threads
    // interleave.
    MessageDispatcher dispatcher(map, 1000);
    std::vector<std::unique_ptr<juce::Thread>> threads;
    for (int t = 0; t < 4; ++t)
    {
        // Thread t sends the IDs from t * 100 to t * 100 + 99, so the four ranges join to 0 to 399
        // without overlap.
        struct Sender : juce::Thread
        {
            Sender(DispatcherFixture& f, MessageDispatcher& d, int index)
                : juce::Thread("sender"), fixture(f), dispatcher(d),
                  base(static_cast<std::uint64_t>(index) * 100)
            {
            }
            void run() override
            {
                for (std::uint64_t i = 0; i < 100; ++i)
                    fixture.dispatch(dispatcher, goodByeBytes(base + i));
            }
            DispatcherFixture& fixture;
            MessageDispatcher& dispatcher;
            std::uint64_t base;
        };
        threads.push_back(std::make_unique<Sender>(*this, dispatcher, t));
        threads.back()->startThread();
    }

    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return goodByes.size() == 400; }));
    for (auto& thread : threads)
        thread->stopThread(-1);
    // The order between threads is not fixed. Sorting leaves a check that each ID came exactly
    // once.
    std::sort(goodByes.begin(), goodByes.end());
    for (std::uint64_t i = 0; i < 400; ++i)
        ASSERT_EQ(goodByes[i], i);
}

} // namespace
