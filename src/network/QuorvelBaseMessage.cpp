/*
 * Registers the header fields that follow the leading type byte, for new and copied messages
 * alike.
 */
#include "network/QuorvelBaseMessage.h"

namespace network
{

QuorvelBaseMessage::QuorvelBaseMessage()
{
    registerAttributes();
}

QuorvelBaseMessage::QuorvelBaseMessage(const QuorvelBaseMessage& other)
    : BaseMessage(other), protocol(other.protocol), sequenceNumber(other.sequenceNumber),
      reservedDouble(other.reservedDouble), reservedWord(other.reservedWord)
{
    registerAttributes();
}

void QuorvelBaseMessage::registerAttributes()
{
    // The order is the wire order: 4 + 1 + 4 + 8 + 4 bytes, 22 with the leading type byte.
    addAttribute(protocol);
    addAttribute(type);
    addAttribute(sequenceNumber);
    addAttribute(reservedDouble);
    addAttribute(reservedWord);
}

} // namespace network
