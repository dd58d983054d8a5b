// One datagram payload, exactly as the datagram server hands it over, through the
// message map with handlers for announce (100), goodbye (101) and OSC (47). Every
// decoded announce and goodbye must survive a round trip through its encoder; an
// OSC payload is read as the receiver reads it, and must be well-formed to pass.

#include <cstddef>
#include <cstdint>

#include "network/AnnounceMessage.h"
#include "network/GoodByeMessage.h"
#include "network/MessageClientMap.h"
#include "network/MessageDispatcher.h"
#include "network/NetworkMessage.h"
#include "network/QuorvelOSCInputStream.h"
#include "network/QuorvelOSCMessage.h"

namespace
{

template <typename Message> Message roundTrip(const Message& message)
{
    network::NetworkMessage buffer(65000);
    auto out = network::NetworkStream::forWriting(buffer);
    message.serialise(out);
    buffer.setSize(static_cast<std::uint32_t>(out.getTotalSize()));
    auto in = network::NetworkStream::forReading(buffer);
    Message decoded;
    decoded.deserialise(in);
    if (in.getNumBytesAvailable() != 0)
        __builtin_trap(); // the encoder wrote more than the decoder reads
    return decoded;
}

void checkAnnounce(const network::AnnounceMessage& m)
{
    const auto again = roundTrip(m);
    if (again.getNodeId() != m.getNodeId() || again.getName() != m.getName() ||
        again.getUdpPort() != m.getUdpPort() || again.getTcpPort() != m.getTcpPort() ||
        again.getNodeType() != m.getNodeType() || again.isReplyRequested() != m.isReplyRequested() ||
        again.getSequenceNumber() != m.getSequenceNumber() || again.getProtocol() != m.getProtocol() ||
        again.getType() != m.getType())
        __builtin_trap();
}

void checkGoodBye(const network::GoodByeMessage& m)
{
    const auto again = roundTrip(m);
    if (again.getNodeId() != m.getNodeId() || again.getSequenceNumber() != m.getSequenceNumber())
        __builtin_trap();
}

void checkOsc(const network::QuorvelOSCMessage& m)
{
    const auto size = static_cast<std::size_t>(m.getReceivedSize());
    network::QuorvelOSCInputStream input(m.getReceivedData(), size);
    // Malformed input raises the OSC reader's errors, which the map drops; a message
    // that reads must leave nothing behind it.
    const auto element = input.readElementWithKnownSize(size);
    if (!input.isExhausted())
        __builtin_trap();
    if (element.isMessage())
    {
        const auto& message = element.getMessage();
        for (const auto& argument : message)
            (void)argument.getType();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static network::MessageClientMap map;
    static network::MessageDispatcher dispatcher(map, 1000);
    static const bool registered = []
    {
        map.registerMessageHandler<network::AnnounceMessage>(checkAnnounce);
        map.registerMessageHandler<network::GoodByeMessage>(checkGoodBye);
        map.registerMessageHandler<network::QuorvelOSCMessage>(checkOsc);
        return true;
    }();
    (void)registered;

    // A datagram buffer of the payload's exact size, so a read past it trips ASan.
    network::NetworkMessage message(static_cast<std::uint32_t>(size));
    message.setData(data, size);
    message.setHost("127.0.0.1");
    message.setPortOrConnection(network::NetworkMessage::datagramConnectionId);
    dispatcher.dispatchAsync(message);
    return 0;
}
