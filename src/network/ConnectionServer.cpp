#include "network/ConnectionServer.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include "network/JuceInterprocessConnection.h"
#include "network/NetworkInterfaceList.h"

namespace network
{

namespace
{
/** Lists the connection and starts it under the list's lock, so nobody destroys it in between;
    null when the list refuses it. */
Connection* listAndStart(ConnectionManager& connections,
                         std::unique_ptr<JuceInterprocessConnection> connection)
{
    auto* raw = connection.get();
    const juce::ScopedLock sl(connections.getLock());
    if (connections.addConnection(std::move(connection)) == nullptr)
        return nullptr;
    raw->startConnection();
    return raw;
}
} // namespace

ConnectionServer::ConnectionServer(ConnectionManager& connectionList)
    : juce::Thread("Connection Server"), connections(connectionList)
{
}

ConnectionServer::~ConnectionServer()
{
    stop();
}

bool ConnectionServer::start(Connection::MadeCallback made, Connection::LostCallback lost)
{
    stop();
    madeCallback = std::move(made);
    lostCallback = std::move(lost);

    auto socket = SocketHandle::createStream();
    socket.setOption(SOL_SOCKET, SO_REUSEADDR, 1);
    if (!socket.bind(NetworkInterfaceList::getBindAddress(), 0) || ::listen(socket.get(), 16) != 0)
        return false;

    socket.setNonBlocking();
    listener = std::move(socket);
    boundPort = listener.getBoundPort();
    startThread();
    return true;
}

void ConnectionServer::stop()
{
    // The thread sees the request within one readiness wait, or once an accept in progress is
    // listed; killing it instead could leave the list's lock held.
    stopThread(-1);
    listener.close();
    boundPort = -1;
}

int ConnectionServer::getBoundPort() const
{
    return boundPort;
}

void ConnectionServer::run()
{
    try
    {
        while (!threadShouldExit())
        {
            if (listener.waitUntilReady(true, 100) != 1)
                continue;

            sockaddr_in peer{};
            socklen_t length = sizeof(peer);
            SocketHandle accepted(
                ::accept4(listener.get(), reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC));
            if (!accepted.isValid())
                continue;

            createConnectionObject(std::move(accepted), SocketHandle::addressFrom(&peer).toString());
        }
    }
    catch (...)
    {
        // The listener ends quietly rather than take the process down.
    }
}

Connection* ConnectionServer::createConnectionObject(SocketHandle acceptedSocket, const juce::String& host)
{
    if (!connections.makeRoomForConnection())
        return nullptr; // the socket closes as it goes out of scope

    auto connection = std::make_unique<JuceInterprocessConnection>(madeCallback, lostCallback);
    connection->adoptSocket(std::move(acceptedSocket), host);
    return listAndStart(connections, std::move(connection));
}

Connection* ConnectionServer::connectToSocket(const SocketAddress& address)
{
    auto connection = std::make_unique<JuceInterprocessConnection>(madeCallback, lostCallback);
    if (!connection->connectToSocket(address.address.toString(), address.port, connectTimeoutMs))
        return nullptr;
    return listAndStart(connections, std::move(connection));
}

} // namespace network
