/*
 * Runs one node of the network: it opens the sockets, encodes and sends messages, and keeps
 * connections and the node table in step. start() binds the datagram server and the TCP listener
 * before it advertises, because the announce carries both ports. Outgoing messages pass from
 * sendMessage() through encode() to sendNetworkMessage(), which picks the route by scheme. A new
 * connection is sent our announce at once but is flagged connected later, by connectionAccepted(),
 * which the node manager holds as a callback. The running flag gates sendMessage(), so stop()
 * clears it only after its goodbye.
 */
#include "network/NetworkController.h"

#include "network/GoodByeMessage.h"
#include "network/QuorvelNetworkException.h"

namespace network
{

namespace
{
// Stores the default list back into the environment, because the constructor body reads the
// hardware address through the same pointer.
std::shared_ptr<NetworkInterfaceList> interfacesOf(NetworkController::Environment& environment)
{
    if (environment.interfaces == nullptr)
        environment.interfaces = NetworkInterfaceList::createDefault();
    return environment.interfaces;
}
} // namespace

// Members are initialised in the order the header declares them, so configuration, environment and
// localNodeState must stay declared ahead of the members built from them. With the default base of
// 3000 ms the node time-out is 9000 ms.
NetworkController::NetworkController(NetworkConfiguration config, NodeState state, Environment env)
    : configuration(std::move(config)), environment(std::move(env)), localNodeState(std::move(state)),
      dispatcher(messageMap, configuration.maximumQueuedMessages),
      udpServer(configuration.maximumMessageSize),
      udpClient(interfacesOf(environment), environment.datagramSender), connectionServer(*this),
      advertiser(localNodeState, configuration, udpClient,
                 juce::RelativeTime::milliseconds(advertiseIntervalMs)),
      nodeManager(localNodeState, 3 * static_cast<int>(configuration.nodeTimeoutBaseMs), environment.clock)
{
    configuration.broadcastAddress = juce::IPAddress::broadcast().toString();
    // Node ID 0 asks for one derived from the hardware address. The advertiser refers to
    // localNodeState rather than copying it, so it sees this late change when it starts.
    if (localNodeState.nodeId == 0)
        localNodeState.nodeId =
            static_cast<std::uint64_t>(environment.interfaces->getHardwareAddress().toInt64());
}

NetworkController::~NetworkController()
{
    stopTimer();
    // Returns at once when not running, so the steps below cannot rely on it for a controller that
    // was never started.
    stop();
    // Nothing may reach the dispatcher or this object once the members below are gone.
    connectionServer.stop();
    terminateAllConnections();
    advertiser.stop();
    udpServer.stop();
}

// The accepted callback fires before the peer is flagged connected, the closed one both on a lost
// connection and on disconnect(), the stopped one while running is still true. Empty functions are
// allowed, since each is tested before its call.
void NetworkController::setConnectionCallbacks(ConnectionCallback accepted, ConnectionCallback closed,
                                               std::function<void()> stopped)
{
    acceptedCallback = std::move(accepted);
    closedCallback = std::move(closed);
    stoppedCallback = std::move(stopped);
}

void NetworkController::registerNewConnectionAcceptedCallback(ConnectionCallback callback)
{
    newConnectionCallback = std::move(callback);
}

void NetworkController::connectionAdded(Connection* connection)
{
    if (localNodeState.nodeType == advertisingNode)
        connection->registerMessageDispatcher(&dispatcher);
}

bool NetworkController::start()
{
    if (running)
        return true;

    nodeManager.init(
        messageMap, [this](int id) { return connectionAccepted(id); },
        [this](const SocketAddress& address) { return connect(address); },
        [this](int id) { disconnect(id); });
    nodeManager.setAnnounceHandler([this](const juce::String& address, std::uint32_t port)
                                   { answerNode(address, port); });

    const bool advertising = localNodeState.nodeType == advertisingNode;
    // Port 0 lets the system choose a free port, which an advertising node then makes known in its
    // announce. Any other node type must sit on the discovery port, where those broadcasts arrive.
    udpServer.start(advertising ? 0 : static_cast<int>(configuration.discoveryPort), &dispatcher);
    udpPort = udpServer.getBoundPort();

    udpClient.bindToPort(0);

    if (connectionServer.start([this](Connection* c) { return handleConnectionAccept(c); },
                               [this](int id) { handleConnectionClosed(id); }))
    {
        // Has to be known before the advertiser starts, which encodes both ports once and repeats
        // those bytes.
        tcpPort = connectionServer.getBoundPort();
        if (advertising)
            advertiser.start(udpPort, tcpPort);
    }
    else
    {
        // Without a TCP listener nothing is advertised, yet start() still returns true.
        tcpPort = 0;
    }

    running = true;
    startTimer(announceSweepIntervalMs);
    return true;
}

void NetworkController::stop()
{
    if (!running)
        return;

    // The goodbye must precede clearing the running flag, or sendMessage() would drop it. An
    // advertising node broadcasts it; any other tells its connected peers, with -1 excepting none.
    GoodByeMessage goodBye;
    goodBye.setNodeId(localNodeState.nodeId);
    goodBye.setHost(configuration.broadcastAddress);
    goodBye.setProtocol(1);
    goodBye.setSequenceNumber(messageCounter++);
    if (localNodeState.nodeType == advertisingNode)
        sendMessage(goodBye, datagramBroadcast, 0);
    else
        sendMessage(goodBye, toAllConnectedExcept, -1);

    if (stoppedCallback)
        stoppedCallback();
    running = false;
    stopTimer();

    terminateAllConnections();
    udpServer.stop();
    advertiser.stop();
    nodeManager.reset();
}

juce::int64 NetworkController::getCurrentTimeMs() const
{
    if (environment.clock)
        return environment.clock().toMilliseconds();
    return ConnectionManager::getCurrentTimeMs();
}

void NetworkController::timerCallback()
{
    for (const int connectionId : getConnectionsPastAnnounceTimeout())
        disconnect(connectionId);
}

bool NetworkController::encode(const BaseMessage& message, NetworkMessage& target) const
{
    try
    {
        auto stream = NetworkStream::forWriting(target);
        message.serialise(stream);
        // The write position gives the encoded length. If serialise() throws, this is skipped and
        // the target keeps its former size.
        target.setSize(static_cast<std::uint32_t>(stream.getTotalSize()));
        return true;
    }
    catch (const QuorvelNetworkException&)
    {
        // Too big for the maximum message size: nothing of it is sent.
        return false;
    }
}

void NetworkController::sendMessage(const BaseMessage& message, int scheme, int argument)
{
    if (!running)
        return;

    NetworkMessage encoded(configuration.maximumMessageSize);
    encoded.setHost(message.getHost());
    if (encode(message, encoded))
        sendNetworkMessage(encoded, scheme, argument);
}

void NetworkController::sendNetworkMessage(const NetworkMessage& message, int scheme, int argument)
{
    switch (scheme)
    {
    case datagramBroadcast:
        udpClient.sendMessage(message, static_cast<int>(configuration.discoveryPort), true);
        break;
    case datagramBroadcastToPort:
        udpClient.sendMessage(message, argument, true);
        break;
    case toConnection:
    {
        // Held across lookup and send, so the pointer is not used after the list is unlocked. An
        // unknown ID sends nothing.
        const juce::ScopedLock sl(getLock());
        if (auto* connection = getConnection(argument))
            connection->sendMessage(message);
        break;
    }
    case toAllConnectedExcept:
        sendMessageToAll(message, argument);
        break;
    default:
        break;
    }
}

// Reads the ports at the time of the call. Protocol word and sequence number are left to the
// callers.
AnnounceMessage NetworkController::makeLocalAnnounce(const juce::String& destination) const
{
    AnnounceMessage announce;
    announce.setNodeId(localNodeState.nodeId);
    announce.setName(localNodeState.name);
    announce.setNodeType(localNodeState.nodeType);
    announce.setUdpPort(static_cast<std::uint32_t>(udpPort.load()));
    announce.setTcpPort(static_cast<std::uint32_t>(tcpPort.load()));
    announce.setHost(destination);
    return announce;
}

void NetworkController::sendAnnounceMessage(const juce::String& destination, int scheme, int argument)
{
    auto announce = makeLocalAnnounce(destination);
    announce.setReplyRequested(scheme == datagramBroadcast);
    // Checked before the counter moves, so an announce that cannot go out uses up no sequence
    // number.
    if (!running)
        return;
    announce.setProtocol(1);
    announce.setSequenceNumber(messageCounter++);
    sendMessage(announce, scheme, argument);
}

void NetworkController::answerNode(const juce::String& address, std::uint32_t port)
{
    // The port is a 32-bit value, so 0 or 65536 is turned away before the cast to int. Unlike a
    // scheme 0 announce, this answer never sets the reply flag.
    if (!running || port < 1 || port > 65535)
        return;

    auto announce = makeLocalAnnounce(address);
    announce.setProtocol(1);
    announce.setSequenceNumber(messageCounter++);

    NetworkMessage encoded(configuration.maximumMessageSize);
    encoded.setHost(address);
    if (encode(announce, encoded))
        udpClient.sendMessage(encoded, static_cast<int>(port), false);
}

int NetworkController::handleConnectionAccept(Connection* connection)
{
    const int id = connection->getConnectionId();
    // Scheme 2 is needed here: the connection is not flagged connected yet, and scheme 3 reaches
    // connected ones only.
    sendAnnounceMessage(configuration.broadcastAddress, toConnection, id);
    if (acceptedCallback)
        acceptedCallback(id);
    return id;
}

bool NetworkController::connectionAccepted(int connectionId)
{
    {
        const juce::ScopedLock sl(getLock());
        auto* connection = getConnection(connectionId);
        if (connection == nullptr)
            return false;
        connection->setConnected(true);
    }
    // Called after the lock is released, so the callback's code does not run with the connection
    // list locked by this method.
    if (newConnectionCallback)
        newConnectionCallback(connectionId);
    return true;
}

void NetworkController::handleConnectionClosed(int connectionId)
{
    // Runs ahead of connectionLost(), so the callback can still ask the node manager which node
    // the connection belonged to.
    if (closedCallback)
        closedCallback(connectionId);
    nodeManager.connectionLost(connectionId);
    removeConnection(connectionId);
}

Connection* NetworkController::connect(const SocketAddress& address)
{
    return connectionServer.connectToSocket(address);
}

void NetworkController::disconnect(int connectionId)
{
    Connection* connection = nullptr;
    {
        const juce::ScopedLock sl(getLock());
        connection = getConnection(connectionId);
    }
    // An ID that is no longer listed ends here, without a closed callback.
    if (connection == nullptr)
        return;

    connection->close();
    if (closedCallback)
        closedCallback(connectionId);
    nodeManager.connectionLost(connectionId);
    removeConnection(connectionId);
}

} // namespace network
