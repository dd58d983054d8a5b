/*
 * Runs a message through its attribute list, so subclasses only register fields and need no codec
 * loop of their own.
 */
#include "network/BaseMessage.h"

namespace network
{

BaseMessage::BaseMessage()
{
    addAttribute(type);
}

BaseMessage::BaseMessage(const BaseMessage& other)
    : type(other.type), host(other.host), portOrConnection(other.portOrConnection),
      transportKind(other.transportKind)
{
    // The other message's attributes point into that object, so the list is rebuilt here instead
    // of copied.
    addAttribute(type);
}

BaseMessage& BaseMessage::operator=(const BaseMessage& other)
{
    // The attribute list is left alone: its pointers already refer to this object's own fields.
    type = other.type;
    host = other.host;
    portOrConnection = other.portOrConnection;
    transportKind = other.transportKind;
    return *this;
}

void BaseMessage::serialise(NetworkStream& stream) const
{
    for (const auto& attribute : attributes)
        attribute.serialise(attribute.field, stream);
}

void BaseMessage::deserialise(NetworkStream& stream)
{
    host = stream.getHost();
    portOrConnection = stream.getPortOrConnection();
    transportKind = stream.getTransportKind();
    for (const auto& attribute : attributes)
        attribute.deserialise(attribute.field, stream);
}

} // namespace network
