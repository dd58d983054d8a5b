#pragma once

#include <string>

#include <juce_cryptography/juce_cryptography.h>

#include "app/HttpFetch.h"
#include "app/QuorvelUpdate.h"
#include "support/AssertionFreeTest.h"
#include "support/IdleWorkers.h"
#include "support/ScopedEnvironment.h"
#include "support/ScriptedHttpServer.h"
#include "support/TemporaryCacheHome.h"

namespace releaseindextest
{

/** The web library's own time-out for a stalled transfer, as HttpFetch asks for it. Left to it, a
    stalled fetch ends this long after it began: one that ends a second sooner was ended by its
    deadline or a cancel. */
constexpr auto libraryStallTimeOutMs = static_cast<juce::uint32>(HttpFetch::stallTimeoutMs);

inline juce::String md5Of(const std::string& bytes)
{
    return juce::MD5(bytes.data(), bytes.size()).toHexString();
}

/** An index with one product holding the firmware component's release. */
inline std::string indexWith(const juce::String& product, const juce::String& component,
                             const juce::String& version, int releaseNumber, const juce::String& imageURL,
                             const juce::String& checksum)
{
    return (R"({"products":[{"name":")" + product + R"(","components":[{"name":")" + component +
            R"(","latest_release":{"version":")" + version + R"(","device_release_number":)" +
            juce::String(releaseNumber) + R"(,"checksum":")" + checksum + R"(","binary":{"url":")" +
            imageURL + R"("}}}]}]})")
        .toStdString();
}

/** A scripted mirror, a deadline that only bounds a hang and an update cache in a temporary folder;
    the mirrors and the deadline are put back afterwards. */
class ReleaseIndexTest : public zeltest::AssertionFreeTest
{
protected:
    ReleaseIndexTest()
    {
        QuorvelUpdate::setDeadlineMs(zeltest::defaultTimeoutMs);
        QuorvelUpdate::setServerURLs({server.url("/products.json")});
    }

    ~ReleaseIndexTest() override
    {
        QuorvelUpdate::setServerURLs({});
        QuorvelUpdate::setDeadlineMs(15000);
    }

    /** Serves the image at the path and an index whose release points at it with its MD5. */
    void publishImage(const juce::String& imagePath, const std::string& image,
                      const juce::String& urlInIndex = {})
    {
        server.setReply(imagePath, {200, image});
        server.setReply(
            "/products.json",
            {200, indexWith("ZEL 16", "firmware-img", "2.1", 512,
                            urlInIndex.isEmpty() ? server.url(imagePath) : urlInIndex, md5Of(image))});
    }

    zeltest::ScriptedHttpServer server;
    zeltest::TemporaryCacheHome cacheHome;
};

} // namespace releaseindextest
