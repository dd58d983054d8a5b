/*
 * Receives datagrams on a background thread and passes them to a dispatcher one at a time, reusing
 * a single message buffer. start() binds and publishes the socket before the thread begins; stop()
 * ends the thread before closing it. In between, run() works on its own copy of the descriptor
 * without the lock. socketFd is -1 whenever no bound socket is available, and the other methods
 * test it rather than the socket.
 */
#include "network/UDPServer.h"

#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>

#include "network/NetworkInterfaceList.h"

namespace network
{

UDPServer::UDPServer(std::uint32_t bufferCapacity)
    : juce::Thread("UDPServer Thread"), receiveMessage(bufferCapacity, datagramTransport)
{
    receiveMessage.setPortOrConnection(NetworkMessage::datagramConnectionId);
}

UDPServer::~UDPServer()
{
    // stop() returns early when the server is not running, so the wait below is repeated to make
    // sure no thread outlives the members it uses.
    stop();
    stopThread(-1);
}

bool UDPServer::start(int port, IMessageDispatcher* target)
{
    // The old receiver ends first, so a failed bind leaves the server stopped rather than on its
    // previous port.
    stop();

    auto newSocket = SocketHandle::createDatagram();
    newSocket.setOption(SOL_SOCKET, SO_REUSEADDR, 1);
    newSocket.setOption(SOL_SOCKET, SO_BROADCAST, 1);
    const bool bound = newSocket.bind(NetworkInterfaceList::getBindAddress(), port);

    {
        const std::lock_guard<std::mutex> guard(socketMutex);
        socket = std::move(newSocket);
        socketFd = bound ? socket.get() : -1;
    }

    if (!bound)
        return false;

    // Set before the thread starts, so that the first datagram already finds its target.
    dispatcher = target;
    running = true;
    startThread();
    return true;
}

void UDPServer::stop()
{
    // The exchange lets one caller alone do the shutdown. That caller must not be the receiving
    // thread, for instance from inside dispatch(), as it would wait for itself.
    if (!running.exchange(false))
        return;

    // The thread sees the request within one readiness wait or after the dispatch it is in;
    // it is waited for, as one killed by force could leave the dispatcher's lock held.
    signalThreadShouldExit();
    stopThread(-1);

    // Locked only after the wait: run() takes this mutex when it begins, so holding it while
    // waiting could block both threads.
    const std::lock_guard<std::mutex> guard(socketMutex);
    socket.close();
    socketFd = -1;
    dispatcher = nullptr;
}

int UDPServer::getBoundPort() const
{
    const std::lock_guard<std::mutex> guard(socketMutex);
    return socketFd >= 0 ? socket.getBoundPort() : -1;
}

bool UDPServer::joinGroup(const juce::String& group)
{
    return changeMembership(group, true);
}

bool UDPServer::leaveGroup(const juce::String& group)
{
    return changeMembership(group, false);
}

bool UDPServer::changeMembership(const juce::String& group, bool join)
{
    const std::lock_guard<std::mutex> guard(socketMutex);
    if (socketFd < 0)
        return false;
    const juce::IPAddress address(group);
    if (address.isIPv6 || address.isNull())
        return false;
    ip_mreq request{};
    std::memcpy(&request.imr_multiaddr.s_addr, address.address, 4);
    request.imr_interface.s_addr = htonl(INADDR_ANY);
    return ::setsockopt(socketFd, IPPROTO_IP, join ? IP_ADD_MEMBERSHIP : IP_DROP_MEMBERSHIP, &request,
                        sizeof(request)) == 0;
}

void UDPServer::run()
{
    // The socket is replaced only after this thread has ended, so its descriptor is stable here.
    int fd = -1;
    {
        const std::lock_guard<std::mutex> guard(socketMutex);
        fd = socketFd;
    }
    try
    {
        while (!threadShouldExit())
        {
            if (SocketHandle::waitUntilReady(fd, true, 250) != 1)
                continue;

            sockaddr_in sender{};
            socklen_t senderLength = sizeof(sender);
            const auto received =
                ::recvfrom(fd, receiveMessage.getData(), receiveMessage.getCapacity(), MSG_DONTWAIT,
                           reinterpret_cast<sockaddr*>(&sender), &senderLength);
            // An empty datagram gives 0 and is dropped like a failed read.
            if (received <= 0)
                continue;

            receiveMessage.setSize(static_cast<std::uint32_t>(received));
            receiveMessage.setHost(SocketHandle::addressFrom(&sender).toString());
            // A null target is allowed; its datagrams are read and discarded.
            if (auto* target = dispatcher.load())
                target->dispatch(receiveMessage);
            receiveMessage.setSize(0);
        }
    }
    catch (...)
    {
        // The receiver ends quietly rather than take the process down.
    }
}

} // namespace network
