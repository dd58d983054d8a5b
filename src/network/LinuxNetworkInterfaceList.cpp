/*
 * Lists the IPv4 interfaces that are up and picks one hardware address for the machine. The two
 * queries are independent: the list comes from getifaddrs, the hardware address from files under
 * the sysfs folder, and loopback-only mode shortens only the first. Neither keeps its result, so
 * each call reads the current state.
 */
#include "network/LinuxNetworkInterfaceList.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace network
{

namespace
{
juce::IPAddress toIPAddress(const sockaddr* socketAddress)
{
    if (socketAddress == nullptr || socketAddress->sa_family != AF_INET)
        return {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(socketAddress);
    const auto* bytes = reinterpret_cast<const juce::uint8*>(&in->sin_addr.s_addr);
    return juce::IPAddress(bytes[0], bytes[1], bytes[2], bytes[3]);
}

juce::MACAddress readMacAddress(const juce::File& interfaceFolder)
{
    const auto text = interfaceFolder.getChildFile("address").loadFileAsString().trim();
    if (text.isEmpty())
        return {};
    return juce::MACAddress(text);
}
} // namespace

LinuxNetworkInterfaceList::LinuxNetworkInterfaceList(bool loopback, juce::File folder)
    : loopbackOnly(loopback), sysNetFolder(std::move(folder))
{
}

std::vector<NetworkInterface> LinuxNetworkInterfaceList::getInterfaces() const
{
    std::vector<NetworkInterface> result;

    if (loopbackOnly)
    {
        NetworkInterface lo;
        lo.name = "lo";
        lo.address = juce::IPAddress(127, 0, 0, 1);
        lo.flags = NetworkInterface::up | NetworkInterface::loopback;
        result.push_back(lo);
        return result;
    }

    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return result;

    for (auto* entry = list; entry != nullptr; entry = entry->ifa_next)
    {
        // An interface can come without an address, so the null test must precede the family test.
        // One with two IPv4 addresses yields two items of the same name.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET ||
            (entry->ifa_flags & IFF_UP) == 0)
            continue;

        NetworkInterface item;
        item.name = entry->ifa_name;
        item.address = toIPAddress(entry->ifa_addr);
        item.flags = NetworkInterface::up;
        if ((entry->ifa_flags & IFF_LOOPBACK) != 0)
            item.flags |= NetworkInterface::loopback;
        if ((entry->ifa_flags & IFF_BROADCAST) != 0)
        {
            item.flags |= NetworkInterface::broadcast;
            item.broadcastAddress = toIPAddress(entry->ifa_broadaddr);
        }
        result.push_back(item);
    }

    freeifaddrs(list);
    return result;
}

juce::MACAddress LinuxNetworkInterfaceList::getHardwareAddress() const
{
    auto folders = sysNetFolder.findChildFiles(juce::File::findDirectories, false);
    // Sorted by name so the same card wins on every boot.
    folders.sort();

    juce::MACAddress fallback;
    for (const auto& folder : folders)
    {
        if (folder.getFileName() == "lo")
            continue;
        const auto mac = readMacAddress(folder);
        if (mac.isNull())
            continue;
        // A folder with a device link wins at once, while the first other usable address is only
        // remembered. If br0 has no link and eth0 has one, eth0 is returned although br0 sorts
        // first.
        if (folder.getChildFile("device").exists())
            return mac;
        if (fallback.isNull())
            fallback = mac;
    }

    return fallback;
}

} // namespace network
