#pragma once

#include "network/NodeType.h"
#include "network/QuorvelBaseMessage.h"

namespace network
{

/** Type 100: a node tells its ports, role, ID and name. 55 + L bytes, where L is
    the name's UTF-8 byte count + 1. Every sender sets the ports and the node ID. */
class AnnounceMessage : public QuorvelBaseMessage
{
public:
    static constexpr std::uint8_t messageType = 100;

    AnnounceMessage();
    AnnounceMessage(const AnnounceMessage& other);
    AnnounceMessage& operator=(const AnnounceMessage&) = default;

    std::uint32_t getUdpPort() const noexcept { return udpPort; }
    void setUdpPort(std::uint32_t port) noexcept { udpPort = port; }
    std::uint32_t getTcpPort() const noexcept { return tcpPort; }
    void setTcpPort(std::uint32_t port) noexcept { tcpPort = port; }
    NodeType getNodeType() const noexcept { return nodeType; }
    void setNodeType(NodeType value) noexcept { nodeType = value; }
    std::uint64_t getNodeId() const noexcept { return nodeId; }
    void setNodeId(std::uint64_t id) noexcept { nodeId = id; }
    const juce::String& getName() const noexcept { return name; }
    void setName(const juce::String& newName) { name = newName; }
    bool isReplyRequested() const noexcept { return replyRequested; }
    void setReplyRequested(bool requested) noexcept { replyRequested = requested; }

private:
    void registerAttributes();

    std::uint32_t udpPort = 0;
    std::uint32_t tcpPort = 0;
    std::uint64_t reserved = 0;
    NodeType nodeType = static_cast<NodeType>(0);
    std::uint64_t nodeId = 0;
    juce::String name;
    bool replyRequested = false;
};

} // namespace network
