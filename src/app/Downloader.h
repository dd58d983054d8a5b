#pragma once

#include <memory>

#include <juce_core/juce_core.h>

#include "app/HttpFetch.h"

/** One download of the release index from one mirror, held in memory. */
class Downloader
{
public:
    explicit Downloader(const juce::String& address);

    /** Starts the fetch; without a well-formed URL there is no task, and the downloader is done. */
    void start(std::size_t sizeLimit, juce::uint32 deadline);

    bool hasTask() const { return fetch != nullptr; }
    bool isDone() const { return fetch == nullptr || fetch->isDone(); }
    /** Done without the whole index (nothing fetched, an error, too large, too late). */
    bool failed() const { return fetch == nullptr || fetch->getOutcome() != HttpFetch::Outcome::complete; }
    /** The index as text, once done without failure. */
    juce::String takeText();
    /** Gives up on the fetch. */
    void cancel();

    const juce::URL& getURL() const { return url; }

    /** A fetched body as text: empty when it is not UTF-8. */
    static juce::String textOf(const juce::MemoryBlock& body);

private:
    std::unique_ptr<HttpFetch> fetch;
    juce::URL url;
};
