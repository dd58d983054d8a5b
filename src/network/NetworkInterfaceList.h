#pragma once

#include <memory>
#include <vector>

#include <juce_core/juce_core.h>

namespace network
{

/** One IPv4 address of a local network interface. */
struct NetworkInterface
{
    enum Flags
    {
        up = 1,
        loopback = 2,
        broadcast = 4
    };

    juce::String name;
    juce::IPAddress address;
    int flags = 0;
    /** The interface's own broadcast address; null when it has none. */
    juce::IPAddress broadcastAddress;
};

/** The host's network interfaces as the network layer sees them: the addresses it
    broadcasts to and the hardware address the node ID is derived from.

    createDefault() gives the host's real list, or, when the environment variable
    ZEL_NET_LOOPBACK_ONLY is "1", a list restricted to 127.0.0.1; tests hand in a
    simulated list instead. */
class NetworkInterfaceList
{
public:
    virtual ~NetworkInterfaceList() = default;

    /** The IPv4 addresses of the interfaces that are up. */
    virtual std::vector<NetworkInterface> getInterfaces() const = 0;

    /** The hardware address of a physical network card when there is one (a
        virtual interface's address may change between boots), else any other
        non-zero one; a null address when the host has none. */
    virtual juce::MACAddress getHardwareAddress() const = 0;

    static std::shared_ptr<NetworkInterfaceList> createDefault();

    /** True when ZEL_NET_LOOPBACK_ONLY is "1": every socket then binds to
        127.0.0.1 and nothing is sent to any address outside 127.0.0.0/8. */
    static bool isLoopbackOnly();

    /** The address sockets bind and listen on: 127.0.0.1 in loopback-only mode,
        otherwise the empty text, meaning every interface. */
    static juce::String getBindAddress();

    static bool isLoopbackAddress(const juce::IPAddress& address);
};

} // namespace network
