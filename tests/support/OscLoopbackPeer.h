#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include <juce_core/juce_core.h>

#include "network/StreamFramer.h"

namespace zeltest
{

/** A controlling node on loopback: a TCP client that speaks the framed protocol. */
class OscLoopbackPeer
{
public:
    using Bytes = std::vector<std::uint8_t>;

    explicit OscLoopbackPeer(int port);

    bool isConnected() const { return connected; }

    /** Sends the node's announcement, as a controller does first. */
    void announce(std::uint64_t nodeId);
    /** Frames the payload and writes it. */
    void sendPayload(const Bytes& payload);

    /** The OSC messages received so far as "address argument ...", without waiting. */
    std::vector<juce::String> takeOsc();

private:
    void poll();

    juce::StreamingSocket socket;
    network::StreamFramer framer;
    std::deque<Bytes> payloads;
    bool connected = false;
};

} // namespace zeltest
