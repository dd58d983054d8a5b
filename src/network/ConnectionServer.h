#pragma once

#include <atomic>
#include <mutex>

#include <juce_core/juce_core.h>

#include "network/Connection.h"
#include "network/ConnectionManager.h"
#include "network/SocketAddress.h"
#include "network/SocketHandle.h"

namespace network
{

/** Listens for TCP connections on a port chosen by the system and lists each
    accepted one in the connection list, which owns it; when the list is full of
    announced peers the socket is closed at once. In loopback-only mode it
    listens on 127.0.0.1 alone. */
class ConnectionServer : private juce::Thread
{
public:
    static constexpr int connectTimeoutMs = 30000;

    explicit ConnectionServer(ConnectionManager& connectionList);
    ~ConnectionServer() override;

    /** Stores the callbacks every new connection gets and (re)starts listening;
        returns whether listening began. */
    bool start(Connection::MadeCallback made, Connection::LostCallback lost);
    /** Stops listening. */
    void stop();
    /** The listening port, -1 when not listening. */
    int getBoundPort() const;

    /** Opens an outgoing connection (waiting up to connectTimeoutMs) and lists it;
        null on failure or when the list is full of announced peers. */
    Connection* connectToSocket(const SocketAddress& address);

private:
    void run() override;
    /** Wraps an accepted socket in a connection, lists it and starts it. */
    Connection* createConnectionObject(SocketHandle acceptedSocket, const juce::String& host);

    ConnectionManager& connections;
    Connection::MadeCallback madeCallback;
    Connection::LostCallback lostCallback;
    SocketHandle listener;
    std::atomic<int> boundPort{-1};

    JUCE_DECLARE_NON_COPYABLE(ConnectionServer)
};

} // namespace network
