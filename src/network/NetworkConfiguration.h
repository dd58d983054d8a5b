#pragma once

#include <cstdint>

#include <juce_core/juce_core.h>

#include "usb_device/QuorvelUsbIds.h"

namespace network
{

/** The settings of a network controller; the defaults are the application's values. */
struct NetworkConfiguration
{
    std::uint8_t flags[2] = {0, 1};
    juce::String multicastGroup = "224.0.0.251";
    juce::String additionalText;
    /** Replaced by the controller with 255.255.255.255; the destination text of the
        announce on a new connection and of the goodbye. */
    juce::String broadcastAddress;
    juce::Array<juce::IPAddress> ipAddresses;
    /** Port of the periodic announce and of send scheme 0; the datagram server's port of a listening node. */
    std::uint32_t discoveryPort = UacLib::quorvelVendorId;
    /** Capacity of every send buffer and of the datagram receive buffer. */
    std::uint32_t maximumMessageSize = 65000;
    std::uint32_t maximumQueuedMessages = 1000;
    /** Three times this is the node time-out. */
    std::uint32_t nodeTimeoutBaseMs = 3000;
};

} // namespace network
