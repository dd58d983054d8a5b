#pragma once

#include <juce_osc/juce_osc.h>

#include "network/NetworkStream.h"

namespace network
{

/** Writes OSC 1.0 bytes (big-endian, every element padded to a multiple of 4) at
    the write position of a NetworkStream.

    Each element writer checks that the whole element fits before writing any of
    it and raises QuorvelNetworkException ("stream too small for writing data")
    otherwise. Only int32, float32, string and blob arguments can be written: a
    message with any other argument type raises QuorvelNetworkException
    (unsupportedTypeText) before any of its bytes are written. */
class QuorvelOSCOutputStream
{
public:
    static const char* const unsupportedTypeText;

    explicit QuorvelOSCOutputStream(NetworkStream& target) noexcept : stream(target) {}

    void writeMessage(const juce::OSCMessage& message);
    void writeTypeTagString(const juce::OSCTypeList& types);
    void writeArgument(const juce::OSCArgument& argument);
    void writeString(const juce::String& text);
    void writeInt32(juce::int32 value);
    void writeFloat32(float value);
    void writeBlob(const juce::MemoryBlock& blob);

private:
    void requireSpace(std::size_t numBytes) const;
    void writePadding(std::size_t numBytes);

    NetworkStream& stream;
};

} // namespace network
