#pragma once

#include "network/QuorvelBaseMessage.h"

namespace network
{

/** Type 101: a node leaves. 30 bytes: the header and the node ID. */
class GoodByeMessage : public QuorvelBaseMessage
{
public:
    static constexpr std::uint8_t messageType = 101;

    GoodByeMessage();
    GoodByeMessage(const GoodByeMessage& other);
    GoodByeMessage& operator=(const GoodByeMessage&) = default;

    std::uint64_t getNodeId() const noexcept { return nodeId; }
    void setNodeId(std::uint64_t id) noexcept { nodeId = id; }

private:
    std::uint64_t nodeId = 0;
};

} // namespace network
