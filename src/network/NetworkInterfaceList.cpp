#include "network/NetworkInterfaceList.h"

#include <cstdlib>
#include <cstring>

#include "network/LinuxNetworkInterfaceList.h"

namespace network
{

std::shared_ptr<NetworkInterfaceList> NetworkInterfaceList::createDefault()
{
    return std::make_shared<LinuxNetworkInterfaceList>(isLoopbackOnly());
}

bool NetworkInterfaceList::isLoopbackOnly()
{
    // Read once: the senders' threads ask at every datagram, and reading the environment while
    // another thread sets a variable in it is a race.
    static const bool loopbackOnly = []
    {
        const char* value = std::getenv("ZEL_NET_LOOPBACK_ONLY");
        return value != nullptr && std::strcmp(value, "1") == 0;
    }();
    return loopbackOnly;
}

juce::String NetworkInterfaceList::getBindAddress()
{
    return isLoopbackOnly() ? juce::String("127.0.0.1") : juce::String();
}

bool NetworkInterfaceList::isLoopbackAddress(const juce::IPAddress& address)
{
    return !address.isIPv6 && address.address[0] == 127;
}

} // namespace network
