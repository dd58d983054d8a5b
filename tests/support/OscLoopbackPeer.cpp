/*
 * Plays a network node over TCP on loopback, framing what it sends and unframing what it receives.
 * Outgoing payloads are written at once, while incoming bytes stay in the socket until takeOsc()
 * polls for them. The framer and the payload queue are members, so they carry over from one poll
 * to the next.
 */
#include "support/OscLoopbackPeer.h"

#include "network/AnnounceMessage.h"
#include "network/NetworkMessage.h"
#include "network/NetworkStream.h"
#include "network/QuorvelOSCInputStream.h"
#include "network/QuorvelOSCMessage.h"

namespace zeltest
{

OscLoopbackPeer::OscLoopbackPeer(int port)
{
    connected = socket.connect("127.0.0.1", port, 2000);
}

void OscLoopbackPeer::announce(std::uint64_t nodeId)
{
    network::AnnounceMessage message;
    message.setNodeId(nodeId);
    message.setNodeType(static_cast<network::NodeType>(2));
    message.setName("Controller");
    network::NetworkMessage buffer(1000);
    auto stream = network::NetworkStream::forWriting(buffer);
    message.serialise(stream);
    sendPayload(Bytes(buffer.getData(), buffer.getData() + stream.getTotalSize()));
}

void OscLoopbackPeer::sendPayload(const Bytes& payload)
{
    Bytes frame;
    network::StreamFramer::appendFrame(payload.data(), payload.size(), frame);
    socket.write(frame.data(), static_cast<int>(frame.size()));
}

void OscLoopbackPeer::poll()
{
    // A time-out of 0 makes this a check and not a wait: the loop drains what has arrived and
    // ends.
    while (socket.waitUntilReady(true, 0) == 1)
    {
        std::uint8_t buffer[4096];
        const auto count = socket.read(buffer, sizeof(buffer), false);
        // A closed connection can also show as ready; leaving here keeps the loop from spinning on
        // it, and payloads already queued are kept.
        if (count <= 0)
            return;
        framer.feed(buffer, static_cast<std::size_t>(count),
                    [this](const std::uint8_t* body, std::size_t size)
                    {
                        const std::uint8_t* payload = nullptr;
                        std::size_t payloadSize = 0;
                        if (network::StreamFramer::getPayload(body, size, payload, payloadSize))
                            payloads.emplace_back(payload, payload + payloadSize);
                    });
    }
}

std::vector<juce::String> OscLoopbackPeer::takeOsc()
{
    poll();
    std::vector<juce::String> lines;
    for (const auto& p : payloads)
    {
        // The emptiness check must come first, since the type is read from the first byte.
        // Payloads of other types are skipped here and dropped by the clear below.
        if (p.empty() || p[0] != network::QuorvelOSCMessage::messageType)
            continue;
        network::QuorvelOSCInputStream input(p.data(), p.size());
        const auto message = input.readMessageWithCheckedSize(p.size());
        auto line = message.getAddressPattern().toString();
        // An address /a with the int 3 and the string x gives "/a 3 x"; an argument that is
        // neither string nor int32 is read as a float32.
        for (const auto& a : message)
            line << " "
                 << (a.isString()  ? a.getString()
                     : a.isInt32() ? juce::String(a.getInt32())
                                   : juce::String(a.getFloat32()));
        lines.push_back(line);
    }
    payloads.clear();
    return lines;
}

} // namespace zeltest
