#pragma once

#include <cstdint>

#include <juce_osc/juce_osc.h>

#include "network/BaseMessage.h"

namespace network
{

/** Type 47: one OSC message as the payload, with no header of its own; the "/"
    that starts its address is the type byte.

    Outgoing, it carries a juce::OSCMessage that serialise() encodes. Incoming, it
    does not parse: it only points at the received bytes, which live in the
    dispatcher's copy and are valid only while the handler runs. A handler that
    keeps the message longer must copy the bytes. */
class QuorvelOSCMessage : public BaseMessage
{
public:
    static constexpr std::uint8_t messageType = 47;

    /** An outgoing message to "/default" without arguments. */
    QuorvelOSCMessage();

    /** An outgoing message with one string argument per text, in order. */
    template <typename... Texts>
    QuorvelOSCMessage(const juce::OSCAddressPattern& address, const juce::String& first, const Texts&... more)
        : QuorvelOSCMessage(address)
    {
        outgoing.addString(first);
        (outgoing.addString(juce::String(more)), ...);
    }

    QuorvelOSCMessage(const QuorvelOSCMessage& other);
    QuorvelOSCMessage& operator=(const QuorvelOSCMessage& other);
    ~QuorvelOSCMessage() override = default;

    /** Appends one argument: a double as float32, a string as string, anything
        else (ints, 64-bit ints, booleans) as int32 through its integer conversion. */
    void addValue(const juce::var& value);

    /** Writes the outgoing OSC message and nothing else. */
    void serialise(NetworkStream& stream) const override;
    /** Records where the stream's data lies and where it came from; parses nothing. */
    void deserialise(NetworkStream& stream) override;

    const juce::OSCMessage& getOutgoingMessage() const noexcept { return outgoing; }
    juce::OSCMessage& getOutgoingMessage() noexcept { return outgoing; }

    const std::uint8_t* getReceivedData() const noexcept { return receivedData; }
    std::uint64_t getReceivedSize() const noexcept { return receivedSize; }

private:
    explicit QuorvelOSCMessage(const juce::OSCAddressPattern& address);

    const std::uint8_t* receivedData = nullptr;
    std::uint64_t receivedSize = 0;
    juce::OSCMessage outgoing;
};

} // namespace network
