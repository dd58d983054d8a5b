#pragma once

#include <exception>

#include <juce_core/juce_core.h>

namespace network
{

/** The one error the network message codecs raise: a field that does not fit the
    buffer when writing, or data that ends early when reading. The receiving path
    drops the message; the sending path sends nothing of it. */
class QuorvelNetworkException : public std::exception
{
public:
    explicit QuorvelNetworkException(const juce::String& text) : message(text) {}

    const juce::String& getMessage() const noexcept { return message; }

private:
    juce::String message;
};

} // namespace network
