#pragma once

#include <mutex>

#include "network/NetworkInterfaceList.h"

namespace network
{

/** An interface list set by hand, standing in for the host's. */
class SimulatedNetworkInterfaceList : public NetworkInterfaceList
{
public:
    SimulatedNetworkInterfaceList() = default;
    explicit SimulatedNetworkInterfaceList(std::vector<NetworkInterface> interfaces,
                                           juce::MACAddress hardwareAddress = {});

    /** Adds an address that is up; a non-null broadcast address sets the broadcast flag. */
    void addInterface(const juce::String& address, const juce::String& broadcastAddress = {});
    void setHardwareAddress(const juce::MACAddress& address);

    std::vector<NetworkInterface> getInterfaces() const override;
    juce::MACAddress getHardwareAddress() const override;

private:
    mutable std::mutex mutex;
    std::vector<NetworkInterface> interfaces;
    juce::MACAddress hardwareAddress;
};

} // namespace network
