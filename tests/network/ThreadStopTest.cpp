/*
 * Holds a network thread inside a callback, stops its owner and checks that the stop does not
 * return before the thread was let go. Each case builds a server or sender whose callback blocks
 * in a shared hold, and its constructor returns once the worker is in place. The single
 * parameterised test then announces the stop to the hold, makes it and looks at the outcome. The
 * hold must outlive the case, because the callbacks keep references to it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "NetworkTestPeers.h"
#include "network/ConnectionManager.h"
#include "network/ConnectionServer.h"
#include "network/NetworkDiscovery.h"
#include "network/SimulatedNetworkInterfaceList.h"
#include "network/TcpServer.h"
#include "network/UDPClient.h"
#include "network/UDPServer.h"
#include "support/AssertionFreeTest.h"
#include "support/MessageLoop.h"
#include "support/ThreadHold.h"

using zeltest::ThreadHold;

namespace
{

/** What a case has built, its worker already where the stop will find it. */
struct Running
{
    // Cases are owned and destroyed through pointers to this type.
    virtual ~Running() = default;
    /** The stop under test. */
    virtual void stop() = 0;
};

// Blocks the server's thread in the middle of delivering a message.
struct HoldingDispatcher : network::IMessageDispatcher
{
    explicit HoldingDispatcher(ThreadHold& h) : hold(h) {}
    void dispatch(const network::NetworkMessage&) override { hold.holdHere(); }
    ThreadHold& hold;
};

struct UdpServerInADispatch : Running
{
    explicit UdpServerInADispatch(ThreadHold& hold) : dispatcher(hold)
    {
        EXPECT_TRUE(server.start(0, &dispatcher));
        // One byte, since the server does not deliver empty datagrams and the thread would never
        // reach the hold.
        nettest::UdpPeer().sendTo(server.getBoundPort(), {1});
        EXPECT_TRUE(hold.waitUntilHeld());
    }
    void stop() override { server.stop(); }

    // Declared before the server, so it is destroyed after it and the server's thread never
    // outlives its dispatcher.
    HoldingDispatcher dispatcher;
    network::UDPServer server{64};
};

struct HoldingList : network::ConnectionManager
{
    explicit HoldingList(ThreadHold& h) : hold(h) {}
    void connectionAdded(network::Connection*) override { hold.holdHere(); }
    ThreadHold& hold;
};

struct ConnectionServerListingAConnection : Running
{
    explicit ConnectionServerListingAConnection(ThreadHold& hold) : list(hold)
    {
        EXPECT_TRUE(server.start({}, {}));
        // Connecting is what makes the server report a connection to the list, and so reach the
        // hold.
        peer = std::make_unique<nettest::TcpPeer>(server.getBoundPort());
        EXPECT_TRUE(hold.waitUntilHeld());
    }
    void stop() override { server.stop(); }

    HoldingList list;
    network::ConnectionServer server{list};
    std::unique_ptr<nettest::TcpPeer> peer;
};

// Stands in for the socket, so the advertiser's thread blocks at the point of sending. It returns
// true, so once let go the send counts as done.
struct HoldingSender : network::DatagramSender
{
    explicit HoldingSender(ThreadHold& h) : hold(h) {}
    bool sendDatagram(const juce::IPAddress&, int, const std::uint8_t*, std::size_t) override
    {
        hold.holdHere();
        return true;
    }
    ThreadHold& hold;
};

struct AdvertiserSending : Running
{
    explicit AdvertiserSending(ThreadHold& hold)
        : interfaces(std::make_shared<network::SimulatedNetworkInterfaceList>()),
          client(interfaces, std::make_shared<HoldingSender>(hold))
    {
        // Without an interface the broadcast has no destination, and without a bound port the
        // client sends nothing; either way the hold would never be reached.
        interfaces->addInterface("127.0.0.1");
        EXPECT_TRUE(client.bindToPort(0));
        advertiser.start(1, 2);
        EXPECT_TRUE(hold.waitUntilHeld());
    }
    void stop() override
    {
        advertiser.stop();
        EXPECT_FALSE(advertiser.isRunning());
    }

    std::shared_ptr<network::SimulatedNetworkInterfaceList> interfaces;
    network::UDPClient client;
    network::NodeState state;
    network::NetworkConfiguration configuration;
    // The long interval leaves the first send as the only one during the test. Being the last
    // member, the advertiser is destroyed before the client and the states it was built from.
    network::NetworkDiscovery::Advertiser advertiser{state, configuration, client,
                                                     juce::RelativeTime::hours(1)};
};

/** A TCP server on a loopback port of the system's choosing. */
struct TcpServerRunning : Running
{
    // Starts the server while only this base part exists. Callbacks that use members of a derived
    // case must therefore not run before that case calls connectPeer.
    TcpServerRunning(network::TcpServerDispatcher::ConnectCallback connect,
                     network::TcpServerDispatcher::DisconnectCallback disconnect,
                     network::TcpServer::ListeningCallback listening = {})
    {
        server->start({juce::IPAddress("127.0.0.1"), 0}, &recorder, std::move(connect), std::move(disconnect),
                      [this, listening](int p)
                      {
                          // Stored before the signal, so whoever wakes up reads the real port. The
                          // extra callback comes last because it may block.
                          port = p;
                          portKnown.signal();
                          if (listening)
                              listening(p);
                      });
    }

    /** A peer on the server's port, once it listens. */
    void connectPeer()
    {
        ASSERT_TRUE(portKnown.wait(zeltest::defaultTimeoutMs));
        peer = std::make_unique<nettest::TcpPeer>(port);
        ASSERT_TRUE(peer->isConnected());
    }

    nettest::RecordingDispatcher recorder;
    std::atomic<int> port{0};
    juce::WaitableEvent portKnown;
    // A pointer, so that a case can make destruction the stop under test. The recorder, port and
    // event above it are destroyed later than the server whose threads use them.
    std::unique_ptr<network::TcpServer> server = std::make_unique<network::TcpServer>();
    std::unique_ptr<nettest::TcpPeer> peer;
};

// Needs no peer: the thread is held while it reports its port, before it serves anyone.
struct TcpServerTellingItsPort : TcpServerRunning
{
    explicit TcpServerTellingItsPort(ThreadHold& hold)
        : TcpServerRunning({}, {}, [&hold](int) { hold.holdHere(); })
    {
        EXPECT_TRUE(hold.waitUntilHeld());
    }
    void stop() override { server->stop(); }
};

// Holds the job in its connect callback, before it has read a message. The stop here is the
// server's destruction rather than its stop method.
struct TcpServerJobStarting : TcpServerRunning
{
    explicit TcpServerJobStarting(ThreadHold& hold)
        : TcpServerRunning(
              [&hold](juce::StreamingSocket*)
              {
                  hold.holdHere();
                  return 7;
              },
              {})
    {
        connectPeer();
        EXPECT_TRUE(hold.waitUntilHeld());
    }
    void stop() override { server.reset(); }
};

/** The pool thread is held after its job, in the disconnect callback that the stop brings about. */
struct TcpServerPoolThreadEndingAJob : TcpServerRunning
{
    // The connect callback uses an event that is constructed only after the base has started the
    // server. That works because no peer connects before the body below runs.
    explicit TcpServerPoolThreadEndingAJob(ThreadHold& hold)
        : TcpServerRunning(
              [this](juce::StreamingSocket*)
              {
                  serving.signal();
                  return 7;
              },
              [&hold](juce::StreamingSocket*) { hold.holdHere(); })
    {
        connectPeer();
        // Waits for the job, not for the hold. The peer stays connected, so the job ends, and the
        // thread reaches the hold, only during the stop.
        EXPECT_TRUE(serving.wait(zeltest::defaultTimeoutMs));
    }
    void stop() override { server.reset(); }

    juce::WaitableEvent serving;
};

struct Case
{
    const char* name;
    // A plain function pointer keeps the case copyable, as the parameter list requires.
    std::unique_ptr<Running> (*start)(ThreadHold&);
};

// GoogleTest finds this by its name and argument type; without it, a failure would print the raw
// bytes of the struct.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// Gives every case type the same signature, since the address of a constructor cannot be taken.
template <typename T> std::unique_ptr<Running> startCase(ThreadHold& hold)
{
    return std::make_unique<T>(hold);
}

class StoppingAHeldThread : public zeltest::AssertionFreeTest, public ::testing::WithParamInterface<Case>
{
};

// The stop is made while the thread cannot go on, and must wait for it however long that takes:
// a thread stopped by force takes the process down, or leaves its locks held.
TEST_P(StoppingAHeldThread, WaitsForItToEnd)
{
    // Declared first, so it is destroyed after the case whose threads refer to it.
    ThreadHold hold;
    auto running = GetParam().start(hold);
    hold.stopBegins();
    running->stop();
    // False would mean that the stop returned while the thread was still held.
    EXPECT_TRUE(hold.wasReleased());
    // Destroyed before the posted messages are delivered, so a message that still refers to the
    // case would show up here.
    running.reset();
    EXPECT_TRUE(zeltest::deliverPostedMessages());
    // JUCE writes this text to its log when a thread does not end within the time allowed.
    EXPECT_FALSE(frameworkLog.mentions("killing thread by force"));
}

} // namespace

// The case names become part of the test names, so they must be unique and contain only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryNetworkThread, StoppingAHeldThread,
    ::testing::Values(Case{"UDPServerInADispatch", &startCase<UdpServerInADispatch>},
                      Case{"ConnectionServerListingAConnection",
                           &startCase<ConnectionServerListingAConnection>},
                      Case{"AdvertiserSending", &startCase<AdvertiserSending>},
                      Case{"TcpServerTellingItsPort", &startCase<TcpServerTellingItsPort>},
                      Case{"TcpServerJobStarting", &startCase<TcpServerJobStarting>},
                      Case{"TcpServerPoolThreadEndingAJob", &startCase<TcpServerPoolThreadEndingAJob>}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });
