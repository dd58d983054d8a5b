// One TCP byte stream, exactly as a peer would send it, fed to the deframer in
// chunks whose sizes come from a hash of the stream (no input byte is spent on
// them). The frames and the final status must not depend on the chunk sizes, and
// every delivered payload goes through the message map as a connection would.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "network/AnnounceMessage.h"
#include "network/GoodByeMessage.h"
#include "network/MessageClientMap.h"
#include "network/MessageDispatcher.h"
#include "network/NetworkMessage.h"
#include "network/StreamFramer.h"
#include "support/ChunkSchedule.h"

namespace
{

struct Result
{
    std::vector<std::vector<std::uint8_t>> bodies;
    network::StreamFramer::Status status = network::StreamFramer::Status::ok;
};

Result feed(const uint8_t* data, size_t size, std::uint64_t seed)
{
    network::StreamFramer framer;
    Result result;
    const network::StreamFramer::FrameCallback keep = [&](const std::uint8_t* body, std::size_t n)
    {
        result.bodies.emplace_back(body, body + n);
    };
    zeltest::ChunkSchedule(seed, 13).cut(
        data, size, [&](const uint8_t* piece, size_t n) { result.status = framer.feed(piece, n, keep); });
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static network::MessageClientMap map;
    static network::MessageDispatcher dispatcher(map, 1000);
    static const bool registered = []
    {
        map.registerMessageHandler<network::AnnounceMessage>([](const network::AnnounceMessage&) {});
        map.registerMessageHandler<network::GoodByeMessage>([](const network::GoodByeMessage&) {});
        return true;
    }();
    (void)registered;

    const auto whole = feed(data, size, 0);
    const auto chunks = feed(data, size, zeltest::ChunkSchedule::seedOf(data, size));
    if (whole.status != chunks.status || whole.bodies != chunks.bodies)
        __builtin_trap();

    for (const auto& body : chunks.bodies)
    {
        if (body.size() > network::StreamFramer::maximumBodySize)
            __builtin_trap();
        const std::uint8_t* payload = nullptr;
        std::size_t payloadSize = 0;
        if (!network::StreamFramer::getPayload(body.data(), body.size(), payload, payloadSize))
            continue;
        network::NetworkMessage message(static_cast<std::uint32_t>(payloadSize),
                                        network::connectionTransport);
        message.setData(payload, payloadSize);
        message.setPortOrConnection(42);
        dispatcher.dispatchAsync(message);
    }
    return 0;
}
