#include "network/NetworkDiscovery.h"

#include "network/AnnounceMessage.h"
#include "network/NetworkStream.h"

namespace network
{
namespace NetworkDiscovery
{

Advertiser::Advertiser(const NodeState& state, const NetworkConfiguration& config, UDPClient& udpClient,
                       juce::RelativeTime period)
    : juce::Thread("Network Advertiser"), localState(state), configuration(config), client(udpClient),
      interval(period), announce(config.maximumMessageSize, datagramTransport)
{
}

Advertiser::~Advertiser()
{
    stop();
}

void Advertiser::start(int udpPort, int tcpPort)
{
    stop();

    AnnounceMessage message;
    message.setNodeId(localState.nodeId);
    message.setNodeType(localState.nodeType);
    message.setName(localState.name);
    message.setUdpPort(static_cast<std::uint32_t>(udpPort));
    message.setTcpPort(static_cast<std::uint32_t>(tcpPort));

    try
    {
        auto stream = NetworkStream::forWriting(announce);
        message.serialise(stream);
        announce.setSize(static_cast<std::uint32_t>(stream.getTotalSize()));
    }
    catch (...)
    {
        // A name too long for the buffer leaves nothing to advertise.
        return;
    }

    startThread(juce::Thread::Priority::highest);
}

void Advertiser::stop()
{
    // The stop wakes the wait between announces; a send ends on its own. Never given a limit:
    // a thread killed by force would leave the client's lock held.
    stopThread(-1);
}

void Advertiser::run()
{
    try
    {
        if (!client.isBound())
            return;

        const auto port = static_cast<int>(configuration.discoveryPort);
        while (!threadShouldExit())
        {
            client.sendMessage(announce, port, true);
            wait(static_cast<int>(interval.inMilliseconds()));
        }
    }
    catch (...)
    {
        // The advertiser falls silent rather than take the process down.
    }
}

} // namespace NetworkDiscovery
} // namespace network
