/*
 * Sends datagrams from one bound socket that several threads share. sendMessage() asks
 * getDestinations() for the target addresses and passes the bytes for each to the injected sender
 * or, without one, to sendThroughSocket(). The mutex guards the socket alone and is taken anew for
 * each send, so a rebind can fall between two destinations of one message. Group membership and
 * loop-back belong to the current socket and are not carried over by bindToPort().
 */
#include "network/UDPClient.h"

#include <algorithm>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>

namespace network
{

namespace
{
bool hasFourParts(const juce::IPAddress& address)
{
    if (address.isIPv6)
        return false;
    juce::StringArray parts;
    parts.addTokens(address.toString(), ".", {});
    return parts.size() == 4;
}

bool isPrivate(const juce::IPAddress& address)
{
    const auto* a = address.address;
    return a[0] == 10 || (a[0] == 172 && a[1] >= 16 && a[1] <= 31) || (a[0] == 192 && a[1] == 168);
}

const juce::IPAddress loopbackAddress(127, 0, 0, 1);

void addOnce(std::vector<juce::IPAddress>& list, const juce::IPAddress& address)
{
    if (!address.isNull() && std::find(list.begin(), list.end(), address) == list.end())
        list.push_back(address);
}

/** Joins or leaves (option) an IPv4 multicast group on every interface; the caller holds the socket's lock.
 */
bool changeMembership(const SocketHandle& socket, const juce::IPAddress& group, int option)
{
    if (!socket.isValid() || group.isIPv6)
        return false;
    ip_mreq request{};
    // Both sides hold the four octets in network order, so they are copied without a byte swap.
    std::memcpy(&request.imr_multiaddr.s_addr, group.address, 4);
    request.imr_interface.s_addr = htonl(INADDR_ANY);
    return ::setsockopt(socket.get(), IPPROTO_IP, option, &request, sizeof(request)) == 0;
}
} // namespace

UDPClient::UDPClient(std::shared_ptr<NetworkInterfaceList> interfaceList, std::shared_ptr<DatagramSender> s)
    : interfaces(std::move(interfaceList)), sender(std::move(s))
{
    // getDestinations() uses the list without a null check, so one must exist from here on.
    if (interfaces == nullptr)
        interfaces = NetworkInterfaceList::createDefault();
}

UDPClient::~UDPClient() = default;

bool UDPClient::bindToPort(int port)
{
    auto newSocket = SocketHandle::createDatagram();
    newSocket.setOption(SOL_SOCKET, SO_BROADCAST, 1);
    // Binding happens before the lock is taken, so sends on the old socket go on until the swap.
    const bool bound = newSocket.bind(NetworkInterfaceList::getBindAddress(), port);

    const std::lock_guard<std::mutex> guard(socketMutex);
    if (bound)
        socket = std::move(newSocket);
    else
        socket.close();
    return bound;
}

int UDPClient::getBoundPort() const
{
    const std::lock_guard<std::mutex> guard(socketMutex);
    return socket.getBoundPort();
}

bool UDPClient::isBound() const
{
    // Takes socketMutex through getBoundPort(); the mutex is not recursive, so never call this
    // while holding it.
    return getBoundPort() > 0;
}

juce::IPAddress UDPClient::getBroadcastAddress(const juce::IPAddress& address)
{
    if (address.isIPv6)
        return {};
    const auto* a = address.address;
    if (a[0] == 10 || (a[0] == 172 && a[1] >= 16 && a[1] <= 31))
        return juce::IPAddress(a[0], a[1], 255, 255);
    if (a[0] == 192 && a[1] == 168)
        return juce::IPAddress(a[0], a[1], a[2], 255);
    return {};
}

std::vector<juce::IPAddress> UDPClient::getDestinations(const juce::String& host, bool broadcast) const
{
    std::vector<juce::IPAddress> destinations;

    if (!broadcast)
    {
        const juce::IPAddress address(host);
        // An unusable host gives an empty list, and sendMessage() then sends nothing. Public
        // addresses are accepted here, unlike in a broadcast.
        if (host.isNotEmpty() && !address.isNull() && hasFourParts(address))
            destinations.push_back(address);
        return destinations;
    }

    for (const auto& item : interfaces->getInterfaces())
    {
        const auto& address = item.address;
        if (address.isNull() || !hasFourParts(address))
            continue;
        if (address == loopbackAddress)
        {
            addOnce(destinations, loopbackAddress);
            continue;
        }
        if (!isPrivate(address))
            continue;

        addOnce(destinations, getBroadcastAddress(address));
        // The class-based address misses subnets such as 10.1.2.0/24; the interface's own
        // broadcast address reaches them, and the class-based one stays for existing peers.
        if ((item.flags & NetworkInterface::broadcast) != 0 && !item.broadcastAddress.isIPv6 &&
            isPrivate(item.broadcastAddress))
            addOnce(destinations, item.broadcastAddress);
    }
    return destinations;
}

void UDPClient::sendMessage(const NetworkMessage& message, int port, bool broadcast)
{
    // The client must be bound even when an injected sender does the sending.
    if (!isBound() || port < 1 || port > 65535)
        return;

    for (const auto& destination : getDestinations(message.getHost(), broadcast))
    {
        if (sender != nullptr)
            sender->sendDatagram(destination, port, message.getData(), message.getSize());
        else
            sendThroughSocket(destination, port, message.getData(), message.getSize());
    }
}

bool UDPClient::sendThroughSocket(const juce::IPAddress& destination, int port, const std::uint8_t* data,
                                  std::size_t size)
{
    if (NetworkInterfaceList::isLoopbackOnly() && !NetworkInterfaceList::isLoopbackAddress(destination))
        return false;

    sockaddr_in target{};
    SocketHandle::makeAddress(destination, port, &target);

    // Held through the wait and the send so that bindToPort() cannot close the descriptor in
    // between. Other users of the socket may therefore wait up to 250 ms for a full send buffer.
    const std::lock_guard<std::mutex> guard(socketMutex);
    if (!socket.isValid() || socket.waitUntilReady(false, 250) != 1)
        return false;
    // MSG_DONTWAIT turns a buffer that has filled up again into an error instead of a block under
    // the lock.
    const auto sent = ::sendto(socket.get(), data, size, MSG_NOSIGNAL | MSG_DONTWAIT,
                               reinterpret_cast<const sockaddr*>(&target), sizeof(target));
    return sent == static_cast<ssize_t>(size);
}

bool UDPClient::joinGroup(const SocketAddress& groupAddress)
{
    const std::lock_guard<std::mutex> guard(socketMutex);
    return changeMembership(socket, groupAddress.address, IP_ADD_MEMBERSHIP);
}

bool UDPClient::leaveGroup(const SocketAddress& groupAddress)
{
    const std::lock_guard<std::mutex> guard(socketMutex);
    return changeMembership(socket, groupAddress.address, IP_DROP_MEMBERSHIP);
}

bool UDPClient::setLoopback(bool enabled)
{
    const std::lock_guard<std::mutex> guard(socketMutex);
    return socket.setOption(IPPROTO_IP, IP_MULTICAST_LOOP, enabled ? 1 : 0);
}

} // namespace network
