#include "network/ConnectionManager.h"

#include <algorithm>
#include <limits>

namespace network
{

ConnectionManager::~ConnectionManager()
{
    terminateAllConnections();
}

void ConnectionManager::connectionAdded(Connection*) {}

int ConnectionManager::takeNextConnectionId()
{
    const juce::ScopedLock sl(lock);
    const int id = nextConnectionId;
    nextConnectionId = id >= std::numeric_limits<int>::max() - 1 ? 0 : id + 1;
    return id;
}

Connection* ConnectionManager::addConnection(std::unique_ptr<Connection> connection)
{
    if (connection == nullptr)
        return nullptr;

    const juce::ScopedLock sl(lock);
    if (static_cast<int>(connections.size()) >= maximumConnections)
        return nullptr;

    auto* raw = connection.get();
    raw->setConnectionId(takeNextConnectionId());
    connectionAdded(raw);
    connections.push_back(std::move(connection));
    return raw;
}

void ConnectionManager::removeConnection(int connectionId)
{
    std::unique_ptr<Connection> removed;
    {
        const juce::ScopedLock sl(lock);
        auto it =
            std::find_if(connections.begin(), connections.end(),
                         [connectionId](const auto& c) { return c->getConnectionId() == connectionId; });
        if (it == connections.end())
            return;
        removed = std::move(*it);
        connections.erase(it);
    }
    // Destroyed outside the lock: nobody can reach it through the list any more,
    // and its I/O thread may take a moment to finish.
    removed.reset();
}

Connection* ConnectionManager::getConnection(int connectionId) const
{
    const juce::ScopedLock sl(lock);
    for (const auto& connection : connections)
        if (connection->getConnectionId() == connectionId)
            return connection.get();
    return nullptr;
}

void ConnectionManager::sendMessageToAll(const NetworkMessage& message, int exceptConnectionId)
{
    const juce::ScopedLock sl(lock);
    for (const auto& connection : connections)
        if (connection->isConnected() && connection->getConnectionId() != exceptConnectionId)
            connection->sendMessage(message);
}

void ConnectionManager::terminateAllConnections()
{
    std::vector<std::unique_ptr<Connection>> removed;
    {
        const juce::ScopedLock sl(lock);
        removed.swap(connections);
    }
    for (auto& connection : removed)
        connection->close();
    removed.clear();
}

void ConnectionManager::logConnections() const
{
    const juce::ScopedLock sl(lock);
    for (const auto& connection : connections)
        juce::ignoreUnused(connection);
}

int ConnectionManager::getNumConnections() const
{
    const juce::ScopedLock sl(lock);
    return static_cast<int>(connections.size());
}

} // namespace network
