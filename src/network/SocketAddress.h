#pragma once

#include <cstdint>

#include <juce_core/juce_core.h>

namespace network
{

/** An IPv4 address and a port. */
struct SocketAddress
{
    juce::IPAddress address;
    std::int32_t port = 0;
};

/** Appends "address:port". */
juce::String& operator<<(juce::String& text, const SocketAddress& socketAddress);

} // namespace network
