#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include "network/BaseMessage.h"
#include "network/ConnectionManager.h"
#include "network/ConnectionServer.h"
#include "network/DatagramSender.h"
#include "network/MessageClientMap.h"
#include "network/MessageDispatcher.h"
#include "network/NetworkConfiguration.h"
#include "network/NetworkDiscovery.h"
#include "network/NetworkInterfaceList.h"
#include "network/NodeState.h"
#include "network/NodeStateManager.h"
#include "network/SocketAddress.h"
#include "network/UDPClient.h"
#include "network/UDPServer.h"

namespace network
{

/** The per-device network stack: TCP connection list and server, datagram server
    and client, the dispatcher and message map, the advertiser and the node table.

    Receiving: register a handler for a message class on getMessageHandlers()
    (see MessageClientMap); every message from a datagram or a TCP connection is
    delivered there on the message thread. A message's getPortOrConnection() is the
    connection ID for TCP and NetworkMessage::datagramConnectionId for a datagram;
    getNodeManager().getNodeId(connectionId) tells which node a connection belongs to.

    Sending: sendMessage(message, scheme, argument) encodes the message and sends
    it by one of the MessageSendSchemes; it is safe on any thread, never blocks on
    a peer, and does nothing while the controller is not running.

    While running, a connection whose peer has not announced itself within
    ConnectionManager::announceTimeoutMs is closed like any other disconnect. */
class NetworkController : public ConnectionManager, private juce::Timer
{
public:
    enum MessageSendScheme : int
    {
        /** Datagram broadcast to the discovery port; the argument is not used. */
        datagramBroadcast = 0,
        /** Datagram broadcast to the port given as argument. */
        datagramBroadcastToPort = 1,
        /** TCP to the connection whose ID is the argument, connected or not. */
        toConnection = 2,
        /** TCP to every connected connection except the one whose ID is the argument (-1: none excepted). */
        toAllConnectedExcept = 3
    };

    /** What the controller uses of the host; tests hand in stand-ins. */
    struct Environment
    {
        /** Null: NetworkInterfaceList::createDefault(). */
        std::shared_ptr<NetworkInterfaceList> interfaces;
        /** Null: datagrams go out through the client's own socket. */
        std::shared_ptr<DatagramSender> datagramSender;
        /** Null: the system time; drives the node table's last-seen times and sweep. */
        NodeStateManager::Clock clock;
    };

    using ConnectionCallback = std::function<void(int connectionId)>;

    static constexpr int advertiseIntervalMs = 3000;
    /** How often silent connections are looked for. */
    static constexpr int announceSweepIntervalMs = 500;

    NetworkController(NetworkConfiguration configuration, NodeState localState, Environment environment = {});
    ~NetworkController() override;

    void connectionAdded(Connection* connection) override;

    /** Binds, listens and starts advertising (as node type 1); true also when already running. */
    virtual bool start();
    /** Says goodbye, closes every connection and stops receiving and advertising. */
    virtual void stop();

    NodeStateManager& getNodeManager() noexcept { return nodeManager; }
    MessageClientMap& getMessageHandlers() noexcept { return messageMap; }

    /** Encodes and sends; a message too big for the maximum message size is dropped. */
    void sendMessage(const BaseMessage& message, int scheme, int argument);
    /** Sends encoded bytes by the scheme; any other scheme value sends nothing. */
    void sendNetworkMessage(const NetworkMessage& message, int scheme, int argument);
    /** Sends the local announce; reply requested exactly for scheme 0. */
    void sendAnnounceMessage(const juce::String& destination, int scheme, int argument);

    int handleConnectionAccept(Connection* connection);
    void handleConnectionClosed(int connectionId);
    /** Flags the connection connected; false when it is no longer listed. */
    bool connectionAccepted(int connectionId);
    Connection* connect(const SocketAddress& address);
    void disconnect(int connectionId);

    void registerNewConnectionAcceptedCallback(ConnectionCallback callback);
    void setConnectionCallbacks(ConnectionCallback accepted, ConnectionCallback closed,
                                std::function<void()> stopped);

    bool isRunning() const noexcept { return running; }
    int getUdpPort() const noexcept { return udpPort; }
    int getTcpPort() const noexcept { return tcpPort; }
    const NodeState& getLocalNodeState() const noexcept { return localNodeState; }
    const NetworkConfiguration& getConfiguration() const noexcept { return configuration; }

protected:
    /** The environment's clock when it has one, so a test can move time on. */
    juce::int64 getCurrentTimeMs() const override;

private:
    void timerCallback() override;
    AnnounceMessage makeLocalAnnounce(const juce::String& destination) const;
    /** Answers a node with our announce at its own address and port. */
    void answerNode(const juce::String& address, std::uint32_t port);
    bool encode(const BaseMessage& message, NetworkMessage& target) const;

    ConnectionCallback acceptedCallback;
    ConnectionCallback closedCallback;
    std::function<void()> stoppedCallback;
    NetworkConfiguration configuration;
    Environment environment;
    MessageClientMap messageMap;
    std::atomic<bool> running{false};
    std::atomic<int> udpPort{0};
    std::atomic<int> tcpPort{0};
    NodeState localNodeState;
    std::atomic<std::uint32_t> messageCounter{0};
    MessageDispatcher dispatcher;
    UDPServer udpServer;
    UDPClient udpClient;
    ConnectionServer connectionServer;
    NetworkDiscovery::Advertiser advertiser;
    ConnectionCallback newConnectionCallback;
    NodeStateManager nodeManager;

    JUCE_DECLARE_NON_COPYABLE(NetworkController)
};

} // namespace network
