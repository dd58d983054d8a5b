/*
 * Appends to the caller's string and returns it, so further << calls can be chained.
 */
#include "network/SocketAddress.h"

namespace network
{

juce::String& operator<<(juce::String& text, const SocketAddress& socketAddress)
{
    text << socketAddress.address.toString() << ":" << socketAddress.port;
    return text;
}

} // namespace network
