/*
 * Runs the OSC stack over real TCP connections on the loopback interface and checks who receives
 * which answer. The fixture starts a controller with a sender, a receiver and two input models,
 * and connectPeer adds remote nodes that must be announced before they ask for anything. Requests
 * go in as encoded OSC payloads, and waitForOsc runs the message loop while it gathers each peer's
 * lines. The test shows that a description goes to the asker alone, whereas current values go to
 * every peer.
 */
#include <gtest/gtest.h>

#include "OscTestSupport.h"
#include "network/NetworkController.h"
#include "network/QuorvelOSCReceiver.h"
#include "network/QuorvelOSCSender.h"
#include "network/SimulatedNetworkInterfaceList.h"
#include "support/MessageLoop.h"
#include "support/OscLoopbackPeer.h"

namespace
{

// Satisfies the controller's need for a datagram sender while keeping the test off UDP: every
// datagram is dropped and reported as sent.
class NoDatagrams : public network::DatagramSender
{
public:
    bool sendDatagram(const juce::IPAddress&, int, const std::uint8_t*, std::size_t) override { return true; }
};

using zeltest::OscLoopbackPeer;

// The application's stack on loopback: controller, OSC sender and receiver, and
// the input models, reached by two controlling nodes over TCP.
struct LoopbackFixture : ::testing::Test
{
    std::unique_ptr<network::NetworkController> controller;
    std::unique_ptr<network::QuorvelOSCSender> sender;
    std::unique_ptr<network::QuorvelOSCReceiver> receiver;
    std::unique_ptr<osctest::TestInputModel> inputs;

    void SetUp() override
    {
        auto interfaces = std::make_shared<network::SimulatedNetworkInterfaceList>();
        interfaces->addInterface("127.0.0.1");
        network::NetworkConfiguration configuration;
        controller = std::make_unique<network::NetworkController>(
            configuration, network::NodeState{0x1234, network::advertisingNode, "ZEL 16", false, {}},
            network::NetworkController::Environment{interfaces, std::make_shared<NoDatagrams>(), {}});
        sender = std::make_unique<network::QuorvelOSCSender>(*controller);
        receiver = std::make_unique<network::QuorvelOSCReceiver>(controller->getNodeManager(),
                                                                 controller->getMessageHandlers());
        inputs = std::make_unique<osctest::TestInputModel>(2);
        // The models get their sender and receiver before the controller starts, so their
        // addresses are registered by the time the first request can arrive.
        inputs->setOSCSender(sender.get());
        inputs->setOSCReceiver(receiver.get());
        ASSERT_TRUE(controller->start());
        // The port is read after the start, and connectPeer relies on it being a real one.
        ASSERT_GT(controller->getTcpPort(), 0);
    }

    void TearDown() override
    {
        // The root object's order: stop the network, then models, sender, receiver, controller.
        controller->stop();
        inputs.reset();
        sender.reset();
        receiver.reset();
        controller.reset();
    }

    // Connects a peer and waits until the node manager lists its ID as connected. Without that
    // wait a request could arrive before its connection is tied to a node, and the ID check in the
    // test would depend on timing. The peer is returned even when a step fails, with the failure
    // recorded.
    std::unique_ptr<OscLoopbackPeer> connectPeer(std::uint64_t nodeId)
    {
        auto peer = std::make_unique<OscLoopbackPeer>(controller->getTcpPort());
        EXPECT_TRUE(peer->isConnected());
        peer->announce(nodeId);
        EXPECT_TRUE(zeltest::runMessageLoopUntil(
            [&]
            {
                auto* node = controller->getNodeManager().getNode(nodeId);
                return node != nullptr && node->isConnected();
            }));
        return peer;
    }

    // Runs the message loop until every listed peer has at least expectedEach lines, or returns
    // false if that does not happen. Earlier contents of received are dropped, and entry i belongs
    // to peer i. Lines beyond the expected number are kept, so callers compare the whole list.
    static bool waitForOsc(std::vector<OscLoopbackPeer*> peers,
                           std::vector<std::vector<juce::String>>& received, std::size_t expectedEach)
    {
        received.assign(peers.size(), {});
        return zeltest::runMessageLoopUntil(
            [&]
            {
                bool done = true;
                // The loop does not stop at the first peer that is still short, so each pass
                // collects from all of them, and lines from several passes add up.
                for (std::size_t i = 0; i < peers.size(); ++i)
                {
                    for (auto& line : peers[i]->takeOsc())
                        received[i].push_back(line);
                    done = done && received[i].size() >= expectedEach;
                }
                return done;
            });
    }
};

} // namespace

TEST_F(LoopbackFixture, InfoAnswersTheAskerAndGetUpdatesEveryPeer)
{
    auto asker = connectPeer(501);
    auto other = connectPeer(502);

    asker->sendPayload(zeltest::encodeOsc(
        juce::OSCMessage(juce::OSCAddressPattern("/input/analogue02"), juce::String("info"))));
    std::vector<std::vector<juce::String>> received;
    // Only the asker is waited for here. Anything sent to the other peer by mistake would stay
    // with it and spoil the exact comparison of its lines further down.
    ASSERT_TRUE(waitForOsc({asker.get()}, received, 4));
    EXPECT_EQ(received[0], (std::vector<juce::String>{
                               "/input/analogue02 info 48v 48V 0 1 1",
                               "/input/analogue02 info gain Gain -8 50 0.5",
                               "/input/analogue02 info mute Mute 0 1 1",
                               "/input/analogue02 info stereo stereo 0 1 1",
                           }));

    // Registered after the info request, so just the get is recorded. The handler works beside the
    // models' own, which still answer.
    std::vector<std::uint64_t> senders;
    receiver->registerCommandHandler(network::QuorvelRemoteCommand::get,
                                     [&](const network::QuorvelRemoteCommand& command, int)
                                     { senders.push_back(command.nodeId); });
    asker->sendPayload(zeltest::encodeOsc(
        juce::OSCMessage(juce::OSCAddressPattern("/input/analogue02"), juce::String("get"))));
    ASSERT_TRUE(waitForOsc({asker.get(), other.get()}, received, 4));
    EXPECT_EQ(senders, std::vector<std::uint64_t>{501}) << "the request carries the asking node's ID";
    // These are the fixed values that TestInputModel::sendOSCUpdate reports, in the order in which
    // it reports them. Index 1 belongs to "/input/analogue02".
    const std::vector<juce::String> updates = {
        "/input/analogue02 set 48v 0",
        "/input/analogue02 set gain 12.5",
        "/input/analogue02 set mute 0",
        "/input/analogue02 set stereo 1",
    };
    EXPECT_EQ(received[0], updates);
    EXPECT_EQ(received[1], updates) << "the other peer hears the updates, but never heard the info answer";
}
