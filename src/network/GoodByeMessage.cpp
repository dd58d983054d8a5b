/*
 * Both constructors add the object's own node ID as an attribute, the copying one included.
 */
#include "network/GoodByeMessage.h"

namespace network
{

GoodByeMessage::GoodByeMessage()
{
    type = messageType;
    addAttribute(nodeId);
}

GoodByeMessage::GoodByeMessage(const GoodByeMessage& other) : QuorvelBaseMessage(other), nodeId(other.nodeId)
{
    addAttribute(nodeId);
}

} // namespace network
