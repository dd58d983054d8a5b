#pragma once

#include <climits>
#include <cstdint>
#include <functional>

#include <juce_core/juce_core.h>

#include "network/AnnounceMessage.h"
#include "network/INode.h"
#include "network/MessageClientMap.h"
#include "network/MessageDispatcher.h"
#include "network/SocketAddress.h"
#include "utility/ListenerArray.h"

namespace network
{

/** One remote node, created from its first announce. It is connected while the
    TCP connection its announce arrived on exists. */
class Node : public INode
{
public:
    using ConnectFunction = std::function<Connection*(const SocketAddress&)>;
    using DisconnectFunction = std::function<void(int)>;

    /** The connection ID of a node without a TCP connection: no connection takes it. */
    static constexpr int noConnectionId = INT_MAX;
    static constexpr std::uint32_t maximumQueuedMessages = 1000;

    /** State from the announce (ID, type, name), last seen at `now`, address from the
        announce's host; connected with its connection ID when it arrived over TCP. */
    Node(const AnnounceMessage& announce, ConnectFunction connectFunction,
         DisconnectFunction disconnectFunction, juce::Time now = juce::Time::getCurrentTime());
    /** Closes a connection opened by connect(), whose messages would otherwise reach a dead dispatcher. */
    ~Node() override;

    /** Takes ports and address, copies a changed identity, becomes connected when the
        announce came over TCP, refreshes last seen; listeners hear of a change. */
    void update(const AnnounceMessage& announce, juce::Time now = juce::Time::getCurrentTime());
    /** Clears the connected flag and forgets the connection; listeners hear of it. */
    void connectionLost();

    void addListener(INode::Listener* listener) override;
    void removeListener(INode::Listener* listener) override;
    Connection* connect() override;
    void disconnect() override;
    MessageClientMap& getMessageMap() override { return messageMap; }
    int getConnectionId() const override { return connectionId; }
    juce::String getAddress() const override { return address.toString(); }
    std::uint64_t getNodeId() const override { return state.nodeId; }

    bool isConnected() const noexcept { return state.connected; }
    juce::Time getLastSeenTime() const noexcept { return state.lastSeen; }
    const NodeState& getState() const noexcept { return state; }
    std::uint32_t getUdpPort() const noexcept { return udpPort; }
    std::uint32_t getTcpPort() const noexcept { return tcpPort; }
    juce::String toString() const;

private:
    void notifyChanged();

    MessageClientMap messageMap;
    MessageDispatcher dispatcher;
    NodeState state;
    int connectionId = noConnectionId;
    /** The connection opened by connect(), which delivers into this node's dispatcher. */
    int outgoingConnectionId = noConnectionId;
    std::uint32_t udpPort = 0;
    juce::IPAddress address;
    std::uint32_t tcpPort = 0;
    ConnectFunction connectFunction;
    DisconnectFunction disconnectFunction;
    utility::ListenerArray<INode::Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE(Node)
};

} // namespace network
