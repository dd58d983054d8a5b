#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include <juce_core/juce_core.h>

/** Reads the vendor's release index (a JSON document listing every product's components and their
    newest releases) from its mirrors, and downloads a firmware image checked against its MD5.

    The index URLs come from setServerURLs, else from ZEL_RELEASE_INDEX_URLS (comma-separated),
    else the built-in defaults. Only https is fetched, and http only from 127.0.0.1; with
    ZEL_NET_LOOPBACK_ONLY=1 nothing but 127.0.0.1 is contacted. Every fetch ends by its deadline.

    The static operations block the calling thread until the answer; they are for worker threads.
    The message thread uses the asynchronous forms, whose answer comes back on the message thread. */
class QuorvelUpdate
{
public:
    QuorvelUpdate() = default;

    /** The release index, validated, from the first mirror that gives one; void when none does. */
    static juce::var downloadUpdateData();
    /** The parsed index when the text is a JSON object whose "products" is an array; else void. */
    static juce::var parseAndValidate(const juce::String& text);
    /** The component's "latest_release" object for the product, or void. */
    static juce::var findLatestRelease(const juce::String& product, const juce::String& component);
    /** The same search in an index already at hand: products by name in lower case, then the first
        component whose name in lower case equals `component` as given and whose "latest_release"
        is an object. Anything that is not such an index gives void. */
    static juce::var findReleaseIn(const juce::var& index, const juce::String& product,
                                   const juce::String& component);
    /** The release's "version" as text; empty without a release. */
    static juce::String getLatestVersionString(const juce::String& product, const juce::String& component);
    /** The release's "device_release_number" as a signed 16-bit value; -1 without a release. */
    static std::int16_t getLatestDeviceReleaseNumber(const juce::String& product,
                                                     const juce::String& component);
    /** Downloads the newest release into the folder (the default update folder when empty), checks
        its MD5 and returns the written file's full path; empty on any failure. */
    static juce::String downloadLatestVersion(const juce::String& product, const juce::String& component,
                                              const juce::String& folder);

    /** What a release object gives, without fetching anything (void gives "" and -1). */
    static juce::String versionOf(const juce::var& release);
    static std::int16_t deviceReleaseNumberOf(const juce::var& release);

    /** An answer on its way. Destroying it before the answer cancels the fetch: the callback is
        then never run. */
    class PendingAnswer
    {
    public:
        virtual ~PendingAnswer() = default;
    };

    /** findLatestRelease on a worker; the callback gets the release (or void) on the message thread. */
    static std::unique_ptr<PendingAnswer>
    findLatestReleaseAsync(const juce::String& product, const juce::String& component,
                           std::function<void(juce::var release)> onAnswer);
    /** downloadLatestVersion on a worker; the callback gets the path (or "") on the message thread. */
    static std::unique_ptr<PendingAnswer>
    downloadLatestVersionAsync(const juce::String& product, const juce::String& component,
                               const juce::String& folder, std::function<void(juce::String path)> onAnswer);

    /** The mirrors, in order; an empty list puts the defaults (or the environment's) back. */
    static void setServerURLs(const juce::StringArray& urls);
    static juce::StringArray getServerURLs();
    /** How long one fetch may take in all (15 s unless changed). */
    static void setDeadlineMs(int milliseconds);
    static int getDeadlineMs();
    /** $XDG_CACHE_HOME/Quorvel/Vyx/Update/ (~/.cache when unset or relative), ending in a separator;
        the folders missing on the way are made, readable by the user alone. */
    static juce::String getDefaultUpdateFolder();

    /** The largest index and firmware image accepted, and the deepest nesting of the index. */
    static constexpr std::size_t maxIndexBytes = 1024 * 1024;
    static constexpr std::size_t maxImageBytes = 64 * 1024 * 1024;
    static constexpr int maxIndexNesting = 64;

private:
    /** The mirrors and the deadline, read where an operation is asked for: a worker never reads
        the settings, which may be gone when it ends at exit. */
    struct Request
    {
        juce::StringArray urls;
        int deadlineMs = 0;

        static Request current();
    };

    // The blocking operations, ending early once `stop` is set (the asynchronous forms set it when
    // their answer is no longer wanted).
    static juce::var downloadUpdateData(const Request& request, const std::atomic<bool>& stop);
    static juce::var findLatestRelease(const juce::String& product, const juce::String& component,
                                       const Request& request, const std::atomic<bool>& stop);
    static juce::String downloadLatestVersion(const juce::String& product, const juce::String& component,
                                              const juce::String& folder, const Request& request,
                                              const std::atomic<bool>& stop);
};
