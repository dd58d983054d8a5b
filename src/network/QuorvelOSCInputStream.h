#pragma once

#include <cstddef>
#include <cstdint>

#include <juce_osc/juce_osc.h>

namespace network
{

/** Reads OSC 1.0 messages and bundles from received bytes, in place.

    Every read checks the bytes left before it touches them and raises
    juce::OSCFormatError on anything malformed: a string without its NUL, invalid
    UTF-8, non-zero padding, an unsupported type tag, a blob whose length is
    negative or larger than what is left, an element size outside its enclosing
    element, or bundles nested deeper than maxBundleDepth. An element read with a
    known size can never read past that size. The "r" tag passes the type check
    and then fails as juce::OSCInternalError, as nothing can read its value. */
class QuorvelOSCInputStream : public juce::MemoryInputStream
{
public:
    static constexpr int maxBundleDepth = 8;

    /** The bytes are not copied and must outlive the stream. */
    QuorvelOSCInputStream(const void* data, std::size_t numBytes);

    /** Reads one message or bundle that must fill exactly numBytes. */
    juce::OSCBundle::Element readElementWithKnownSize(std::size_t numBytes);
    juce::OSCMessage readMessageWithCheckedSize(std::size_t numBytes);
    juce::OSCBundle readBundleWithCheckedSize(std::size_t numBytes);

    juce::OSCMessage readMessage();
    juce::OSCTypeList readTypeTagString();
    juce::OSCArgument readArgument(juce::OSCType type);
    juce::String readString();
    void readPaddingZeros(std::size_t bytesRead);
    juce::int32 readInt32();
    float readFloat32();
    juce::MemoryBlock readBlob();
    juce::OSCBundle readBundle(std::size_t maxBytesToRead);
    juce::OSCTimeTag readTimeTag();
    /** An int32 element size followed by that many bytes of message or bundle. */
    juce::OSCBundle::Element readElement();

    /** Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. */
    static bool isValidUtf8(const char* text, std::size_t numBytes) noexcept;

private:
    std::size_t position() noexcept { return static_cast<std::size_t>(getPosition()); }
    std::size_t bytesLeft() noexcept;
    const std::uint8_t* current() noexcept;
    void advance(std::size_t numBytes);
    std::uint32_t readBigEndian32();

    const std::uint8_t* bytes;
    std::size_t limit; // end of the element being read; never beyond the data
    int bundleDepth = 0;
};

} // namespace network
