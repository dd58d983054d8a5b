#pragma once

#include <cstdint>

#include <juce_core/juce_core.h>

#include "network/NodeState.h"

namespace network
{

class Connection;
class MessageClientMap;

/** A remote node as the rest of the system sees it. */
class INode
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void nodeChanged(const NodeState& state) = 0;
        virtual void nodeDestroyed() = 0;
    };

    virtual ~INode() = default;
    virtual void addListener(Listener* listener) = 0;
    virtual void removeListener(Listener* listener) = 0;
    /** Opens a TCP connection to the node's announced port; null on failure. */
    virtual Connection* connect() = 0;
    /** Closes the node's TCP connection, if it has one. */
    virtual void disconnect() = 0;
    virtual MessageClientMap& getMessageMap() = 0;
    virtual int getConnectionId() const = 0;
    virtual juce::String getAddress() const = 0;
    virtual std::uint64_t getNodeId() const = 0;
};

} // namespace network
