#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include <juce_events/juce_events.h>

#include "network/AnnounceMessage.h"
#include "network/GoodByeMessage.h"
#include "network/INodeStateManager.h"
#include "network/MessageClientMap.h"
#include "network/Node.h"
#include "network/NodeState.h"
#include "utility/ListenerArray.h"

namespace network
{

/** The table of the other nodes that have announced themselves.

    A new node ID makes an entry, answered with our announce when it came as a
    datagram; an announce over a TCP connection that still exists marks the node
    connected; a goodbye removes the node and closes its connection; a sweep every
    sweepIntervalMs removes nodes that are not connected and have been silent for
    the time-out. Runs on the message thread. The table holds at most maximumNodes;
    announces of further nodes are ignored until room is made. */
class NodeStateManager : public INodeStateManager, private juce::Timer
{
public:
    static constexpr int sweepIntervalMs = 500;
    static constexpr std::size_t maximumNodes = 256;
    static constexpr std::uint64_t unknownNodeId = ~static_cast<std::uint64_t>(0);

    /** Marks the connection connected; answers whether it is still listed. */
    using ConnectionAcceptedFunction = std::function<bool(int connectionId)>;
    /** Answers a node with our announce, at the node's address and UDP port. */
    using AnnounceFunction = std::function<void(const juce::String& address, std::uint32_t port)>;
    using Clock = std::function<juce::Time()>;

    /** The clock gives "now" for last-seen times and the sweep (default: the system time). */
    NodeStateManager(const NodeState& localState, int timeoutMs, Clock clock = {});
    ~NodeStateManager() override;

    /** Registers the announce and goodbye handlers on the map and keeps the functions. */
    void init(MessageClientMap& map, ConnectionAcceptedFunction connectionAccepted,
              Node::ConnectFunction connectFunction, Node::DisconnectFunction disconnectFunction);
    void setAnnounceHandler(AnnounceFunction announceFunction);

    void handleAnnounceMessage(const AnnounceMessage& announce);
    void handleGoodByeMessage(const GoodByeMessage& goodBye);
    /** The sweep; called by the timer. */
    void timerCallback() override;
    /** The TCP connection with this ID is gone. */
    void connectionLost(int connectionId);
    /** Removes every node and stops the sweep. */
    void reset();

    /** The ID of the first node on this connection, unknownNodeId when none. */
    std::uint64_t getNodeId(int connectionId) const;
    Node* getNode(std::uint64_t nodeId) const;
    std::size_t getNumNodes() const;
    bool isSweepRunning() const { return isTimerRunning(); }

    void addListener(INodeStateManager::Listener* listener) override;
    void removeListener(INodeStateManager::Listener* listener) override;
    void logNodes() const;

private:
    juce::Time now() const;
    void registerHandlers(MessageClientMap& map);
    void removeNode(std::map<std::uint64_t, std::unique_ptr<Node>>::iterator it);

    juce::CriticalSection lock;
    std::map<std::uint64_t, std::unique_ptr<Node>> nodes;
    const NodeState& ownState;
    int timeoutMs;
    utility::ListenerArray<INodeStateManager::Listener> listeners;
    ConnectionAcceptedFunction connectionAcceptedFunction;
    AnnounceFunction announceFunction;
    Node::ConnectFunction connectFunction;
    Node::DisconnectFunction disconnectFunction;
    Clock clock;

    JUCE_DECLARE_NON_COPYABLE(NodeStateManager)
};

} // namespace network
