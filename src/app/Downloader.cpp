/*
 * The download is carried by one HttpFetch that exists only once start has accepted the address;
 * until then takeText gives an empty string and cancel does nothing.
 */
#include "app/Downloader.h"

Downloader::Downloader(const juce::String& address) : url(address) {}

void Downloader::start(std::size_t sizeLimit, juce::uint32 deadline)
{
    if (url.toString(true).isEmpty() || !url.isWellFormed())
        return;
    fetch = std::make_unique<HttpFetch>(url, sizeLimit, deadline);
}

juce::String Downloader::takeText()
{
    if (fetch == nullptr)
        return {};
    // Empty text may also come from an empty body or from bytes that are not UTF-8.
    return textOf(fetch->takeBody());
}

juce::String Downloader::textOf(const juce::MemoryBlock& body)
{
    const auto* text = static_cast<const char*>(body.getData());
    const auto size = static_cast<int>(body.getSize());
    // Not text at all: nothing to parse.
    if (size > 0 && !juce::CharPointer_UTF8::isValidString(text, size))
        return {};
    return juce::String::fromUTF8(text, size);
}

void Downloader::cancel()
{
    if (fetch != nullptr)
        fetch->cancel();
}
