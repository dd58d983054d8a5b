#pragma once

#include <memory>
#include <vector>

#include <juce_core/juce_core.h>

#include "network/Connection.h"

namespace network
{

/** The list of live connections, which owns them, and the source of their IDs.

    IDs start at 42 and count up; after 2147483646 the next is 0. The list holds
    at most maximumConnections. The lock is recursive; a caller that walks the list
    to send holds it, and it is always taken after the node manager's and the OSC
    sender's locks. */
class ConnectionManager
{
public:
    static constexpr int firstConnectionId = 42;
    static constexpr int maximumConnections = 32;

    ConnectionManager() = default;
    virtual ~ConnectionManager();

    /** Called for every new connection once it has its ID, before it is listed. */
    virtual void connectionAdded(Connection* connection);

    /** Assigns the next ID, calls connectionAdded and lists the connection; returns it,
        or null (and destroys it) when the list is full. */
    Connection* addConnection(std::unique_ptr<Connection> connection);
    /** Unlists and destroys the connection; an unknown ID changes nothing. */
    void removeConnection(int connectionId);
    /** The listed connection, or null. Hold getLock() while using it on another thread. */
    Connection* getConnection(int connectionId) const;
    /** Sends to every connected connection except the given ID (-1: none excepted). */
    void sendMessageToAll(const NetworkMessage& message, int exceptConnectionId);
    void terminateAllConnections();
    void logConnections() const;

    int getNumConnections() const;
    const juce::CriticalSection& getLock() const noexcept { return lock; }

protected:
    int takeNextConnectionId();

    int nextConnectionId = firstConnectionId;

private:
    juce::CriticalSection lock;
    std::vector<std::unique_ptr<Connection>> connections;

    JUCE_DECLARE_NON_COPYABLE(ConnectionManager)
};

} // namespace network
