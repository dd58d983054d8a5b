/*
 * Holds a hand-made set of interfaces and a hardware address behind one mutex, so they can be
 * changed while other threads query them. Setters and getters each take the mutex for a single
 * step, so two successive getter calls may see different states.
 */
#include "network/SimulatedNetworkInterfaceList.h"

namespace network
{

SimulatedNetworkInterfaceList::SimulatedNetworkInterfaceList(std::vector<NetworkInterface> list,
                                                             juce::MACAddress mac)
    : interfaces(std::move(list)), hardwareAddress(mac)
{
}

void SimulatedNetworkInterfaceList::addInterface(const juce::String& address,
                                                 const juce::String& broadcastAddress)
{
    NetworkInterface item;
    item.address = juce::IPAddress(address);
    item.flags = NetworkInterface::up;
    if (item.address == juce::IPAddress(127, 0, 0, 1))
        item.flags |= NetworkInterface::loopback;
    if (broadcastAddress.isNotEmpty())
    {
        item.flags |= NetworkInterface::broadcast;
        item.broadcastAddress = juce::IPAddress(broadcastAddress);
    }
    const std::lock_guard<std::mutex> guard(mutex);
    interfaces.push_back(item);
}

void SimulatedNetworkInterfaceList::setHardwareAddress(const juce::MACAddress& address)
{
    const std::lock_guard<std::mutex> guard(mutex);
    hardwareAddress = address;
}

// Returns a copy made under the lock, which later changes do not touch.
std::vector<NetworkInterface> SimulatedNetworkInterfaceList::getInterfaces() const
{
    const std::lock_guard<std::mutex> guard(mutex);
    return interfaces;
}

juce::MACAddress SimulatedNetworkInterfaceList::getHardwareAddress() const
{
    const std::lock_guard<std::mutex> guard(mutex);
    return hardwareAddress;
}

} // namespace network
