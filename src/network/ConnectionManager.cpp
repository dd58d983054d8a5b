/*
 * Keeps the owning list of connections behind one recursive lock. A new connection needs a free
 * place, then gets its ID and listing time and joins the end, so list order is age order. Lookups,
 * sends and the time-out check walk the list under that lock. Removal takes an entry off the list
 * before closing or destroying it, so no lookup can return a connection that is being torn down.
 */
#include "network/ConnectionManager.h"

#include <algorithm>
#include <limits>

#include <juce_events/juce_events.h>

namespace network
{

ConnectionManager::~ConnectionManager()
{
    terminateAllConnections();
}

void ConnectionManager::connectionAdded(Connection*) {}

juce::int64 ConnectionManager::getCurrentTimeMs() const
{
    return static_cast<juce::int64>(juce::Time::getMillisecondCounterHiRes());
}

int ConnectionManager::takeNextConnectionId()
{
    const juce::ScopedLock sl(lock);
    const int id = nextConnectionId;
    // Wrapping before the largest int keeps id + 1 from overflowing and the IDs from turning
    // negative; -1 must stay free, as it means "none excepted" when sending.
    nextConnectionId = id >= std::numeric_limits<int>::max() - 1 ? 0 : id + 1;
    return id;
}

void ConnectionManager::destroyOnMessageThread(std::unique_ptr<Connection> connection)
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || messageManager->isThisTheMessageThread())
        return; // the connection is destroyed here, as it goes out of scope

    // callAsync stores its callable in a std::function, which must be copyable; a lambda holding a
    // unique_ptr is not, hence the shared_ptr.
    std::shared_ptr<Connection> shared(std::move(connection));
    juce::MessageManager::callAsync([shared]() mutable { shared.reset(); });
}

// The free place is certain only while the caller holds the lock; addConnection therefore calls
// this under its own lock, while an earlier call without it is just a first check.
bool ConnectionManager::makeRoomForConnection()
{
    std::unique_ptr<Connection> evicted;
    {
        const juce::ScopedLock sl(lock);
        if (static_cast<int>(connections.size()) < maximumConnections)
            return true;

        // The list is in the order of listing, so the first silent one is the oldest.
        auto it = std::find_if(connections.begin(), connections.end(),
                               [](const Entry& e) { return !e.connection->isConnected(); });
        if (it == connections.end())
            return false;
        // Ownership moves out before the erase, which would otherwise destroy the connection on
        // this thread.
        evicted = std::move(it->connection);
        connections.erase(it);
    }

    evicted->close();
    destroyOnMessageThread(std::move(evicted));
    return true;
}

Connection* ConnectionManager::addConnection(std::unique_ptr<Connection> connection)
{
    if (connection == nullptr)
        return nullptr;

    // One lock spans the room check, the ID and the listing, so two threads cannot both take the
    // last place.
    const juce::ScopedLock sl(lock);
    if (!makeRoomForConnection())
        return nullptr;

    auto* raw = connection.get();
    raw->setConnectionId(takeNextConnectionId());
    // Runs with the lock held and before listing, so getConnection does not find this ID yet.
    connectionAdded(raw);
    connections.push_back({std::move(connection), getCurrentTimeMs()});
    return raw;
}

std::vector<int> ConnectionManager::getConnectionsPastAnnounceTimeout() const
{
    // With the clock at 12000 the cut-off is 7000: a connection listed at 7000 is reported, one
    // listed at 7001 is not.
    const auto cutOff = getCurrentTimeMs() - announceTimeoutMs;
    std::vector<int> ids;
    const juce::ScopedLock sl(lock);
    for (const auto& entry : connections)
        if (!entry.connection->isConnected() && entry.listedAtMs <= cutOff)
            ids.push_back(entry.connection->getConnectionId());
    return ids;
}

// Destroys the connection on the calling thread and without calling close() first, unlike the
// eviction in makeRoomForConnection.
void ConnectionManager::removeConnection(int connectionId)
{
    std::unique_ptr<Connection> removed;
    {
        const juce::ScopedLock sl(lock);
        auto it = std::find_if(connections.begin(), connections.end(),
                               [connectionId](const Entry& e)
                               { return e.connection->getConnectionId() == connectionId; });
        if (it == connections.end())
            return;
        removed = std::move(it->connection);
        connections.erase(it);
    }
    // Destroyed outside the lock: nobody can reach it through the list any more,
    // and its I/O thread may take a moment to finish.
    removed.reset();
}

Connection* ConnectionManager::getConnection(int connectionId) const
{
    const juce::ScopedLock sl(lock);
    for (const auto& entry : connections)
        if (entry.connection->getConnectionId() == connectionId)
            return entry.connection.get();
    return nullptr;
}

void ConnectionManager::sendMessageToAll(const NetworkMessage& message, int exceptConnectionId)
{
    // Holding the lock for the whole walk keeps each connection alive during its send. A refused
    // send is ignored and the rest still get the message.
    const juce::ScopedLock sl(lock);
    for (const auto& entry : connections)
        if (entry.connection->isConnected() && entry.connection->getConnectionId() != exceptConnectionId)
            entry.connection->sendMessage(message);
}

void ConnectionManager::terminateAllConnections()
{
    std::vector<Entry> removed;
    {
        const juce::ScopedLock sl(lock);
        // Swapping empties the list in one step, so the closing and destroying below run without
        // this method's lock.
        removed.swap(connections);
    }
    for (auto& entry : removed)
        entry.connection->close();
    removed.clear();
}

void ConnectionManager::logConnections() const
{
    const juce::ScopedLock sl(lock);
    for (const auto& entry : connections)
        juce::ignoreUnused(entry);
}

int ConnectionManager::getNumConnections() const
{
    const juce::ScopedLock sl(lock);
    return static_cast<int>(connections.size());
}

} // namespace network
