#pragma once

#include <memory>
#include <vector>

#include <juce_core/juce_core.h>

#include "network/Connection.h"

namespace network
{

/** The list of live connections, which owns them, and the source of their IDs.

    IDs start at 42 and count up; after 2147483646 the next is 0. The list holds
    at most maximumConnections. A peer that connects but never announces itself
    would hold its place for good, so a full list makes room by closing the
    oldest connection not yet flagged connected; a list full of announced peers
    refuses the next. The owner closes the ones whose peer stays silent past
    announceTimeoutMs (see getConnectionsPastAnnounceTimeout).

    The lock is recursive; a caller that walks the list to send holds it, and it
    is always taken after the node manager's and the OSC sender's locks. */
class ConnectionManager
{
public:
    static constexpr int firstConnectionId = 42;
    static constexpr int maximumConnections = 32;
    /** How long a peer has to announce itself on a new connection. */
    static constexpr int announceTimeoutMs = 5000;

    ConnectionManager() = default;
    virtual ~ConnectionManager();

    /** Called for every new connection once it has its ID, before it is listed. */
    virtual void connectionAdded(Connection* connection);

    /** Assigns the next ID, calls connectionAdded and lists the connection; returns it,
        or null (and destroys it) when the list is full of announced peers. */
    Connection* addConnection(std::unique_ptr<Connection> connection);
    /** True when the list has room for one more, after closing and unlisting the oldest
        unannounced connection if it was full. The closed connection is destroyed on the
        message thread, where its callbacks run, so none of them meets a destroyed object;
        its lost callback may still come. Any thread. */
    bool makeRoomForConnection();
    /** The IDs of the unannounced connections listed announceTimeoutMs ago or longer. */
    std::vector<int> getConnectionsPastAnnounceTimeout() const;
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
    /** The clock of the announce time-out, in milliseconds; any thread. */
    virtual juce::int64 getCurrentTimeMs() const;

    int nextConnectionId = firstConnectionId;

private:
    struct Entry
    {
        std::unique_ptr<Connection> connection;
        juce::int64 listedAtMs = 0;
    };

    static void destroyOnMessageThread(std::unique_ptr<Connection> connection);

    juce::CriticalSection lock;
    std::vector<Entry> connections;

    JUCE_DECLARE_NON_COPYABLE(ConnectionManager)
};

} // namespace network
