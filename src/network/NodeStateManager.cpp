/*
 * Keeps the table of remote nodes, keyed by node ID, and reports each arrival, connection,
 * disconnection and removal to its listeners. Announces add or refresh entries; goodbyes, the
 * timer sweep and reset() all remove them through removeNode(). Call init() before the first
 * announce is handled, because each node gets its copies of the connect and disconnect functions
 * when it is created.
 */
#include "network/NodeStateManager.h"

namespace network
{

// Keeps a reference to localState, which must outlive the manager; later changes to it are seen
// when our own announces are filtered out.
NodeStateManager::NodeStateManager(const NodeState& localState, int timeout, Clock c)
    : ownState(localState), timeoutMs(timeout), clock(std::move(c))
{
}

NodeStateManager::~NodeStateManager()
{
    // Stops the sweep before the table goes. Nodes still listed are then destroyed without a
    // nodeRemoved call.
    stopTimer();
}

juce::Time NodeStateManager::now() const
{
    return clock ? clock() : juce::Time::getCurrentTime();
}

void NodeStateManager::init(MessageClientMap& map, ConnectionAcceptedFunction connectionAccepted,
                            Node::ConnectFunction connectFn, Node::DisconnectFunction disconnectFn)
{
    registerHandlers(map);
    connectionAcceptedFunction = std::move(connectionAccepted);
    connectFunction = std::move(connectFn);
    disconnectFunction = std::move(disconnectFn);
}

void NodeStateManager::setAnnounceHandler(AnnounceFunction function)
{
    announceFunction = std::move(function);
}

void NodeStateManager::registerHandlers(MessageClientMap& map)
{
    map.registerMessageHandler<AnnounceMessage>(
        [this](const AnnounceMessage& m)
        {
            const AnnounceMessage copy(m);
            handleAnnounceMessage(copy);
        });
    map.registerMessageHandler<GoodByeMessage>(
        [this](const GoodByeMessage& m)
        {
            // The goodbye may arrive through the map of the very node it removes, so handling uses
            // a local copy that does not depend on the lifetime of m.
            const GoodByeMessage copy(m);
            handleGoodByeMessage(copy);
        });
}

void NodeStateManager::handleAnnounceMessage(const AnnounceMessage& received)
{
    // Our own announce is dropped only when both ID and type match.
    if (received.getNodeId() == ownState.nodeId && received.getNodeType() == ownState.nodeType)
        return;

    const juce::ScopedLock sl(lock);
    AnnounceMessage announce(received);
    const bool overConnection = announce.getTransportKind() == connectionTransport;
    const auto id = announce.getNodeId();

    // An announce can reach us after its connection is gone (it was queued behind the
    // loss); the node is then known but not connected.
    auto acceptConnection = [&]
    {
        if (connectionAcceptedFunction && connectionAcceptedFunction(announce.getPortOrConnection()))
            return true;
        // The constructor and update() of Node decide by the transport kind, so this rewrite keeps
        // them from marking the node connected.
        announce.setTransportKind(datagramTransport);
        announce.setPortOrConnection(Node::noConnectionId);
        return false;
    };

    auto it = nodes.find(id);
    if (it == nodes.end())
    {
        // The 256th node still gets in and the 257th is ignored; nodes already listed keep being
        // updated in the other branch.
        if (nodes.size() >= maximumNodes)
            return;

        // overConnection keeps its value when the connection is refused, so such a node is added
        // with neither a nodeConnected call nor an announce in answer.
        const bool connectedNow = overConnection && acceptConnection();
        auto node = std::make_unique<Node>(announce, connectFunction, disconnectFunction, now());
        auto* raw = node.get();
        // Lets announces and goodbyes that arrive on a connection opened by the node's connect()
        // reach this manager too.
        registerHandlers(raw->getMessageMap());
        // Entered before the listeners are called, so getNode() already finds the node inside
        // nodeAdded.
        nodes.emplace(id, std::move(node));

        listeners.call([raw](INodeStateManager::Listener& l) { l.nodeAdded(*raw); });
        if (connectedNow)
            listeners.call([raw](INodeStateManager::Listener& l) { l.nodeConnected(*raw); });
        else if (!overConnection && announceFunction)
            announceFunction(raw->getAddress(), announce.getUdpPort());
    }
    else
    {
        auto* node = it->second.get();
        // Must run before update(), since a refused connection rewrites the announce that update()
        // reads.
        if (!node->isConnected() && overConnection && acceptConnection())
            listeners.call([node](INodeStateManager::Listener& l) { l.nodeConnected(*node); });

        node->update(announce, now());
        // A known node is answered only on request; answering each announce could keep two nodes
        // replying to each other without end.
        if (announce.isReplyRequested() && announceFunction)
            announceFunction(node->getAddress(), announce.getUdpPort());
    }

    // Starting a running timer would restart its interval, and frequent announces could then put
    // the sweep off again and again.
    if (!isTimerRunning())
        startTimer(sweepIntervalMs);
}

void NodeStateManager::handleGoodByeMessage(const GoodByeMessage& goodBye)
{
    const juce::ScopedLock sl(lock);
    auto it = nodes.find(goodBye.getNodeId());
    if (it == nodes.end())
        return;

    it->second->disconnect();
    // The disconnect may have changed the table (it reaches connectionLost of this manager).
    it = nodes.find(goodBye.getNodeId());
    if (it != nodes.end())
        removeNode(it);
}

void NodeStateManager::removeNode(std::map<std::uint64_t, std::unique_ptr<Node>>::iterator it)
{
    auto* raw = it->second.get();
    // Listeners hear of the removal while the node is still listed and alive. It then leaves the
    // table before it is destroyed, so calls made from its destructor no longer find it there.
    listeners.call([raw](INodeStateManager::Listener& l) { l.nodeRemoved(*raw); });
    auto node = std::move(it->second);
    nodes.erase(it);
    node.reset();
}

void NodeStateManager::timerCallback()
{
    const juce::ScopedLock sl(lock);
    // With a time-out of 5000 ms and a clock at 20000 ms the cut-off is 15000: an unconnected node
    // last seen at 14999 goes, one seen at 15000 stays.
    const auto cutOff = now() - juce::RelativeTime::milliseconds(timeoutMs);

    for (auto it = nodes.begin(); it != nodes.end();)
    {
        // Erasing invalidates the iterator of the removed entry, so the next one is taken first.
        auto next = std::next(it);
        if (!it->second->isConnected() && it->second->getLastSeenTime() < cutOff)
            removeNode(it);
        it = next;
    }

    if (nodes.empty())
        stopTimer();
}

void NodeStateManager::connectionLost(int connectionId)
{
    const juce::ScopedLock sl(lock);
    for (auto& entry : nodes)
    {
        auto* node = entry.second.get();
        if (node->getConnectionId() != connectionId)
            continue;
        // Called before the node forgets its connection, so listeners can still read the
        // connection ID. The node stays listed until a goodbye, the sweep or reset() removes it.
        listeners.call([node](INodeStateManager::Listener& l) { l.nodeDisconnected(*node); });
        node->connectionLost();
        return;
    }
}

void NodeStateManager::reset()
{
    const juce::ScopedLock sl(lock);
    // Takes the first entry afresh each time, so no iterator is held across the listener calls.
    while (!nodes.empty())
        removeNode(nodes.begin());
    stopTimer();
}

std::uint64_t NodeStateManager::getNodeId(int connectionId) const
{
    for (const auto& entry : nodes)
        if (entry.second->getConnectionId() == connectionId)
            return entry.second->getNodeId();
    return unknownNodeId;
}

// The pointer stays valid until that node is removed; an unknown ID gives null.
Node* NodeStateManager::getNode(std::uint64_t nodeId) const
{
    auto it = nodes.find(nodeId);
    return it != nodes.end() ? it->second.get() : nullptr;
}

std::size_t NodeStateManager::getNumNodes() const
{
    return nodes.size();
}

void NodeStateManager::addListener(INodeStateManager::Listener* listener)
{
    listeners.add(listener);
}

void NodeStateManager::removeListener(INodeStateManager::Listener* listener)
{
    listeners.remove(listener);
}

void NodeStateManager::logNodes() const
{
    const juce::ScopedLock sl(lock);
    for (const auto& entry : nodes)
        juce::ignoreUnused(entry);
}

} // namespace network
