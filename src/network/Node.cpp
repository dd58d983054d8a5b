/*
 * Holds what is known of one remote node and tells its listeners when that changes. Announces
 * bring in identity, address and connection through the constructor and update(), and
 * connectionLost() takes the connected state away again. A connection opened by connect() is
 * tracked apart from the one an announce arrived on.
 */
#include "network/Node.h"

#include "network/Connection.h"

namespace network
{

Node::Node(const AnnounceMessage& announce, ConnectFunction connectFn, DisconnectFunction disconnectFn,
           juce::Time now)
    : dispatcher(messageMap, maximumQueuedMessages), udpPort(announce.getUdpPort()),
      address(announce.getHost()), tcpPort(announce.getTcpPort()), connectFunction(std::move(connectFn)),
      disconnectFunction(std::move(disconnectFn))
{
    state.nodeId = announce.getNodeId();
    state.nodeType = announce.getNodeType();
    state.name = announce.getName();
    state.lastSeen = now;
    // A datagram announce leaves the node unconnected, with noConnectionId.
    if (announce.getTransportKind() == connectionTransport)
    {
        state.connected = true;
        connectionId = announce.getPortOrConnection();
    }
}

Node::~Node()
{
    if (outgoingConnectionId != noConnectionId && disconnectFunction)
        disconnectFunction(outgoingConnectionId);
    listeners.call([](INode::Listener& l) { l.nodeDestroyed(); });
}

void Node::update(const AnnounceMessage& announce, juce::Time now)
{
    udpPort = announce.getUdpPort();
    address = juce::IPAddress(announce.getHost());
    tcpPort = announce.getTcpPort();

    bool changed = false;
    if (announce.getNodeId() != state.nodeId || announce.getNodeType() != state.nodeType ||
        announce.getName() != state.name)
    {
        state.nodeId = announce.getNodeId();
        state.nodeType = announce.getNodeType();
        state.name = announce.getName();
        changed = true;
    }

    // A node that is already connected keeps its connection ID even if a later announce names
    // another one, and a datagram announce does not clear the flag.
    if (announce.getTransportKind() == connectionTransport && !state.connected)
    {
        state.connected = true;
        connectionId = announce.getPortOrConnection();
        changed = true;
    }

    // Set before notifying, so the state handed out carries the new time. A new time alone
    // notifies nobody.
    state.lastSeen = now;
    if (changed)
        notifyChanged();
}

void Node::connectionLost()
{
    connectionId = noConnectionId;
    if (!state.connected)
        return;
    state.connected = false;
    notifyChanged();
}

void Node::notifyChanged()
{
    // The snapshot gives each listener the same values even if a callback changes this node.
    const auto current = state;
    listeners.call([&current](INode::Listener& l) { l.nodeChanged(current); });
}

void Node::addListener(INode::Listener* listener)
{
    if (!listeners.add(listener))
        return;
    // Sends the current state to all listeners, not just to the new one.
    notifyChanged();
}

void Node::removeListener(INode::Listener* listener)
{
    listeners.remove(listener);
}

Connection* Node::connect()
{
    if (!connectFunction)
        return nullptr;
    SocketAddress target;
    target.address = address;
    target.port = static_cast<std::int32_t>(tcpPort);
    auto* connection = connectFunction(target);
    if (connection != nullptr)
    {
        // From here on, messages of this connection reach the handlers in messageMap. The
        // connected flag is not touched; it waits for an announce over TCP.
        connection->registerMessageDispatcher(&dispatcher);
        outgoingConnectionId = connection->getConnectionId();
    }
    return connection;
}

void Node::disconnect()
{
    // Names the connection the announce came in on, not the one opened by connect(). The state
    // stays as it is until connectionLost() is called.
    if (disconnectFunction)
        disconnectFunction(connectionId);
}

juce::String Node::toString() const
{
    return juce::String(state.nodeId) + " " + state.name +
           (state.connected ? " connected" : " not connected");
}

} // namespace network
