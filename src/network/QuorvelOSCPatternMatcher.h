#pragma once

#include <cstddef>

#include <juce_osc/juce_osc.h>

namespace network
{

/** OSC 1.0 address-pattern matching in time proportional to pattern length times
    address length, whatever the wildcards.

    Pattern and address are compared part by part (the texts between slashes;
    empty parts are ignored, so both need the same number of parts). Within a part:
    "?" is any one character, "*" any run of characters, "[abc]" / "[a-z]" one
    character of the set, "[!...]" one character outside it, "{foo,bar}" one of the
    words; everything else stands for itself. An unclosed "[" or "{" matches
    nothing, and so does a pattern longer than maxPatternLength. */
class QuorvelOSCPatternMatcher
{
public:
    static constexpr std::size_t maxPatternLength = 1024;

    static bool matches(const juce::OSCAddressPattern& pattern, const juce::OSCAddress& address);
    static bool matches(const juce::String& pattern, const juce::String& address);
    static bool matches(const char* pattern, std::size_t patternLength, const char* address,
                        std::size_t addressLength);
};

} // namespace network
