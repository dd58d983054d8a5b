#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include <juce_core/juce_core.h>

#include "network/DatagramSender.h"
#include "network/NetworkInterfaceList.h"
#include "network/NetworkMessage.h"
#include "network/SocketAddress.h"
#include "network/SocketHandle.h"

namespace network
{

/** Sends datagrams: to one host, or as a broadcast to every private IPv4 subnet
    of the host and to 127.0.0.1.

    The socket is used by several threads at once (the advertiser and the message
    thread); every send is one sendto on it, with no state cached between sends.
    In loopback-only mode nothing leaves for an address outside 127.0.0.0/8. */
class UDPClient
{
public:
    /** Without a sender, datagrams go out through the client's own socket. */
    explicit UDPClient(std::shared_ptr<NetworkInterfaceList> interfaces,
                       std::shared_ptr<DatagramSender> sender = nullptr);
    virtual ~UDPClient();

    /** Replaces the socket by a new one with broadcasting enabled, bound to the
        port (0: chosen by the system); on failure the client is left unbound. */
    bool bindToPort(int port);
    int getBoundPort() const;
    bool isBound() const;

    /** Sends the message's bytes to the port: with broadcast set to every
        broadcast destination of the host, otherwise to the message's host alone.
        Failures abandon that destination silently. */
    void sendMessage(const NetworkMessage& message, int port, bool broadcast);

    /** The class-based broadcast address of a private IPv4 address (10/8 -> a.b.255.255,
        172.16-31 -> a.b.255.255, 192.168 -> a.b.c.255); null for every other address. */
    static juce::IPAddress getBroadcastAddress(const juce::IPAddress& address);

    /** Where a send goes: for a broadcast, per private interface address its
        class-based address and its interface's own broadcast address, and 127.0.0.1
        unchanged; otherwise the host itself. No address appears twice. */
    std::vector<juce::IPAddress> getDestinations(const juce::String& host, bool broadcast) const;

    /** Multicast membership and loop-back; nothing in the application uses them. */
    bool joinGroup(const SocketAddress& group);
    bool leaveGroup(const SocketAddress& group);
    bool setLoopback(bool enabled);

private:
    bool sendThroughSocket(const juce::IPAddress& destination, int port, const std::uint8_t* data,
                           std::size_t size);

    std::shared_ptr<NetworkInterfaceList> interfaces;
    std::shared_ptr<DatagramSender> sender;
    mutable std::mutex socketMutex;
    SocketHandle socket;

    JUCE_DECLARE_NON_COPYABLE(UDPClient)
};

} // namespace network
