#pragma once

#include <atomic>

#include <juce_core/juce_core.h>

#include "network/NetworkConfiguration.h"
#include "network/NetworkMessage.h"
#include "network/NodeState.h"
#include "network/UDPClient.h"

namespace network
{
namespace NetworkDiscovery
{

/** Broadcasts the node's announce to the discovery port at a fixed interval, on
    its own thread. The announce is encoded once per start (protocol word 0,
    sequence 0, no reply requested) and the same bytes go out every time. */
class Advertiser : private juce::Thread
{
public:
    Advertiser(const NodeState& localState, const NetworkConfiguration& configuration, UDPClient& client,
               juce::RelativeTime interval);
    ~Advertiser() override;

    /** Prepares the announce with the two ports and starts the thread. */
    void start(int udpPort, int tcpPort);
    /** Stops the thread and waits for it to end. */
    void stop();

    bool isRunning() const { return isThreadRunning(); }

private:
    void run() override;

    const NodeState& localState;
    const NetworkConfiguration& configuration;
    UDPClient& client;
    juce::RelativeTime interval;
    NetworkMessage announce;
};

} // namespace NetworkDiscovery
} // namespace network
