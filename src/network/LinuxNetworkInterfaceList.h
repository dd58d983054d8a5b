#pragma once

#include "network/NetworkInterfaceList.h"

namespace network
{

/** The host's interfaces from getifaddrs, and the hardware address from sysfs,
    where a physical card is told apart from a virtual interface by its device link. */
class LinuxNetworkInterfaceList : public NetworkInterfaceList
{
public:
    /** With loopbackOnly set, the list holds 127.0.0.1 alone. The hardware address
        is read from the interface folders under sysNetFolder. */
    explicit LinuxNetworkInterfaceList(bool loopbackOnly,
                                       juce::File sysNetFolder = juce::File("/sys/class/net"));

    std::vector<NetworkInterface> getInterfaces() const override;
    juce::MACAddress getHardwareAddress() const override;

private:
    bool loopbackOnly;
    juce::File sysNetFolder;
};

} // namespace network
