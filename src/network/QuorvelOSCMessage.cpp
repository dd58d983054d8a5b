/*
 * Carries an OSC message in one of two forms: outgoing, built with addValue() and encoded by
 * serialise(), or incoming, as a pointer and size set by deserialise().
 */
#include "network/QuorvelOSCMessage.h"

#include "network/QuorvelOSCOutputStream.h"

namespace network
{

QuorvelOSCMessage::QuorvelOSCMessage() : QuorvelOSCMessage(juce::OSCAddressPattern("/default")) {}

QuorvelOSCMessage::QuorvelOSCMessage(const juce::OSCAddressPattern& address) : outgoing(address)
{
    type = messageType;
}

// Copies the pointer to the received bytes, not the bytes, so a copy is valid no longer than the
// original's buffer.
QuorvelOSCMessage::QuorvelOSCMessage(const QuorvelOSCMessage& other)
    : BaseMessage(other), receivedData(other.receivedData), receivedSize(other.receivedSize),
      outgoing(other.outgoing)
{
    type = messageType;
}

QuorvelOSCMessage& QuorvelOSCMessage::operator=(const QuorvelOSCMessage& other)
{
    BaseMessage::operator=(other);
    type = messageType;
    receivedData = other.receivedData;
    receivedSize = other.receivedSize;
    outgoing = other.outgoing;
    return *this;
}

void QuorvelOSCMessage::addValue(const juce::var& value)
{
    // The type held by the var decides, not its value: 3 goes out as int32, 3.0 as float32.
    if (value.isDouble())
        outgoing.addFloat32(static_cast<float>(static_cast<double>(value)));
    else if (value.isString())
        outgoing.addString(value.toString());
    else
        outgoing.addInt32(static_cast<int>(value));
}

void QuorvelOSCMessage::serialise(NetworkStream& stream) const
{
    QuorvelOSCOutputStream(stream).writeMessage(outgoing);
}

void QuorvelOSCMessage::deserialise(NetworkStream& stream)
{
    // The type byte is also the first character of the address, so the recorded data must begin at
    // the very start of the buffer.
    stream.rewind();
    setHost(stream.getHost());
    setPortOrConnection(stream.getPortOrConnection());
    setTransportKind(stream.getTransportKind());
    receivedData = stream.getBufferStart();
    receivedSize = stream.getTotalSize();
}

} // namespace network
