/*
 * Fixes the wire layout of the announce message: both constructors end by registering the same
 * fields in one order, which writing and reading then follow.
 */
#include "network/AnnounceMessage.h"

namespace network
{

AnnounceMessage::AnnounceMessage()
{
    type = messageType;
    registerAttributes();
}

AnnounceMessage::AnnounceMessage(const AnnounceMessage& other)
    : QuorvelBaseMessage(other), udpPort(other.udpPort), tcpPort(other.tcpPort), reserved(other.reserved),
      nodeType(other.nodeType), nodeId(other.nodeId), name(other.name), replyRequested(other.replyRequested)
{
    registerAttributes();
}

void AnnounceMessage::registerAttributes()
{
    // Moving a line here changes the byte layout for sender and receiver alike.
    addAttribute(udpPort);
    addAttribute(tcpPort);
    addAttribute(reserved);
    addAttribute(nodeType);
    addAttribute(nodeId);
    addAttribute(name);
    addAttribute(replyRequested);
}

} // namespace network
