#pragma once

#include <cstddef>
#include <cstdint>

#include <juce_core/juce_core.h>

namespace network
{

/** Where the datagram client's sends go when something other than its own socket
    should carry them (a recorder in tests). */
class DatagramSender
{
public:
    virtual ~DatagramSender() = default;
    /** Sends one datagram; returns whether it left. Called on several threads. */
    virtual bool sendDatagram(const juce::IPAddress& destination, int port, const std::uint8_t* data,
                              std::size_t size) = 0;
};

} // namespace network
