// One datagram payload, exactly as the datagram server hands it over, through the
// message map with handlers for announce (100), goodbye (101) and OSC (47). Every
// decoded announce and goodbye must survive a round trip through its encoder.

#include <cstddef>
#include <cstdint>

#include "network/AnnounceMessage.h"
#include "network/GoodByeMessage.h"
#include "network/MessageClientMap.h"
#include "network/MessageDispatcher.h"
#include "network/NetworkMessage.h"

namespace
{

// Stands in for the OSC message on the type path: it takes the payload as it is.
struct OscPayload : network::BaseMessage
{
    static constexpr std::uint8_t messageType = 47;
    OscPayload() { type = messageType; }
    void deserialise(network::NetworkStream& stream) override
    {
        stream.rewind();
        data = stream.getBufferStart();
        size = stream.getTotalSize();
    }
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static network::MessageClientMap map;
    static network::MessageDispatcher dispatcher(map, 1000);
    static const bool registered = []
    {
        map.registerMessageHandler<network::AnnounceMessage>(checkAnnounce);
        map.registerMessageHandler<network::GoodByeMessage>(checkGoodBye);
        map.registerMessageHandler<OscPayload>(
            [](const OscPayload& m)
            {
                volatile std::uint8_t sink = 0;
                for (std::size_t i = 0; i < m.size; ++i)
                    sink = sink ^ m.data[i];
            });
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
