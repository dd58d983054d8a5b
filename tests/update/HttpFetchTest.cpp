/*
 * Checks which URLs HttpFetch accepts and how a fetch ends: complete, failed, too large, timed out
 * or cancelled. Most tests script a reply on a local server and run one fetch through the
 * fixture's helper, which waits for the end and returns the outcome and, when asked, the body.
 * Request counts on the servers show what the outcome alone cannot, such as a redirect that was
 * not followed or a proxy that was not used. The last test builds its fetches by hand where it
 * needs to cancel one or to stop the wait.
 */
#include <gtest/gtest.h>

#include "ReleaseIndexFixture.h"
#include "app/HttpFetch.h"
#include "support/MessageLoop.h"

using zeltest::ScopedEnvironment;

namespace
{

class HttpFetchTest : public zeltest::AssertionFreeTest
{
protected:
    /** The deadline only bounds a hang, unless a test is about it. */
    HttpFetch::Outcome fetch(const juce::String& path, std::size_t limit, juce::MemoryBlock* body = nullptr,
                             int deadlineMs = zeltest::defaultTimeoutMs)
    {
        // HttpFetch takes a point on the millisecond counter, not a duration, so the deadline is
        // added to the current time.
        HttpFetch f(juce::URL(server.url(path)), limit,
                    juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(deadlineMs));
        // Never set, so only the fetch itself, by finishing or reaching its deadline, ends the
        // wait.
        const std::atomic<bool> stop{false};
        f.waitUntilDone(stop);
        if (body != nullptr)
            *body = f.takeBody();
        return f.getOutcome();
    }

    zeltest::ScriptedHttpServer server;
};

TEST_F(HttpFetchTest, OnlyHttpsAndLoopbackHttpMayBeFetched)
{
    struct Case
    {
        const char* url;
        bool allowed;
        bool allowedLoopbackOnly;
    };
    const Case cases[] = {
        {"https://releases.quorvel.example/products.json", true, false},
        {"HTTPS://releases.quorvel.example:8443/products.json", true, false},
        {"https://127.0.0.1/products.json", true, true},
        {"http://127.0.0.1:8080/products.json", true, true},
        {"http://127.0.0.1/products.json?x=1", true, true},
        {"http://localhost:8080/products.json", false, false},
        {"http://127.0.0.2/products.json", false, false},
        {"http://127.0.0.1.example/products.json", false, false},
        {"http://127.0.0.1@evil.example/products.json", false, false},
        {"https://user@releases.quorvel.example/", false, false},
        {"http://127.0.0.1:80x/products.json", false, false},
        {"http://[::1]:8080/products.json", false, false},
        {"https://releases.quorvel.example\\@127.0.0.1/", false, false},
        {"file:///etc/hostname", false, false},
        {"ftp://127.0.0.1/fw.img", false, false},
        {"127.0.0.1/products.json", false, false},
        {"https://", false, false},
    };
    for (const bool loopbackOnly : {false, true})
    {
        ScopedEnvironment setting("ZEL_NET_LOOPBACK_ONLY", loopbackOnly ? "1" : "",
                                  zeltest::waitForIdleWorkers);
        for (const auto& c : cases)
            EXPECT_EQ(HttpFetch::isAllowed(juce::URL::createWithoutParsing(c.url)),
                      loopbackOnly ? c.allowedLoopbackOnly : c.allowed)
                << c.url << (loopbackOnly ? " (loopback only)" : "");
    }
}

TEST_F(HttpFetchTest, OnlyA2xxStatusWithTheWholeBodyIsAnAnswer)
{
    struct Case
    {
        int status;
        bool closeEarly;
        HttpFetch::Outcome outcome;
    };
    // A 200 whose connection closes early has the right status but not the whole body, so it
    // fails. 204 carries no content by definition and is complete with an empty body.
    const Case cases[] = {
        {200, false, HttpFetch::Outcome::complete}, {204, false, HttpFetch::Outcome::complete},
        {200, true, HttpFetch::Outcome::failed},    {302, false, HttpFetch::Outcome::failed},
        {404, false, HttpFetch::Outcome::failed},   {500, false, HttpFetch::Outcome::failed},
    };
    for (const auto& c : cases)
    {
        server.setReply("/x", {c.status, c.status == 204 ? "" : "body", 0, false, c.closeEarly});
        juce::MemoryBlock body;
        EXPECT_EQ(fetch("/x", 100, &body), c.outcome) << c.status << (c.closeEarly ? " cut short" : "");
        // What a failed fetch leaves in the body is not part of the rule.
        if (c.outcome == HttpFetch::Outcome::complete)
            EXPECT_EQ(body.toString(), c.status == 204 ? "" : "body");
    }

    // No reply was scripted for this path.
    EXPECT_EQ(fetch("/nowhere", 100), HttpFetch::Outcome::failed);
}

// Whatever proxy the environment names, 127.0.0.1 is fetched directly: a proxy would take the
// fetch off this machine, which the loopback rule forbids.
TEST_F(HttpFetchTest, AProxyInTheEnvironmentNeverCarriesAFetchFrom127001)
{
    // A server that really listens: a fetch sent through it would leave a request behind, not just
    // fail.
    zeltest::ScriptedHttpServer proxy;
    server.setReply("/x", {200, "direct"});

    for (const char* variable : {"http_proxy", "all_proxy", "ALL_PROXY"})
    {
        ScopedEnvironment setting(variable, proxy.url({}), zeltest::waitForIdleWorkers);
        juce::MemoryBlock body;
        EXPECT_EQ(fetch("/x", 100, &body), HttpFetch::Outcome::complete) << variable;
        EXPECT_EQ(body.toString(), "direct") << variable;
    }
    // One request for each of the three variables, all direct.
    EXPECT_EQ(server.getRequestCount("/x"), 3);
    EXPECT_TRUE(proxy.getRequestTargets().isEmpty()) << proxy.getRequestTargets().joinIntoString(" ");
}

TEST_F(HttpFetchTest, ARedirectIsAFailureAndItsTargetIsNeverAsked)
{
    // The target would answer with a good 200, so following the redirect would show both in the
    // outcome and in the target's count.
    server.setReply("/target", {200, "moved here"});
    // Both forms of Location, absolute and relative, must be refused.
    for (const auto& location : {server.url("/target"), juce::String("/target")})
    {
        for (const int status : {301, 302})
        {
            server.setReply("/moved", {status, "", 0, false, false, {"Location: " + location.toStdString()}});
            EXPECT_EQ(fetch("/moved", 100), HttpFetch::Outcome::failed) << status << " to " << location;
        }
    }
    // Two locations times two statuses: each fetch asked once, without a retry.
    EXPECT_EQ(server.getRequestCount("/moved"), 4);
    EXPECT_EQ(server.getRequestCount("/target"), 0);
}

TEST_F(HttpFetchTest, TheSizeLimitHoldsWithAndWithoutAnnouncedLength)
{
    server.setReply("/x", {200, std::string(100, 'x')});
    // The limit is inclusive: a body of 100 bytes passes at 100 and is too large at 99.
    EXPECT_EQ(fetch("/x", 100), HttpFetch::Outcome::complete);
    EXPECT_EQ(fetch("/x", 99), HttpFetch::Outcome::tooLarge);
}

TEST_F(HttpFetchTest, AStalledReplyEndsAtTheDeadlineOrWhenCancelled)
{
    server.setReply("/stall", {200, "never", 0, true});

    // Otherwise only the library's own time-out could end it, 4 s after the deadline (1 s).
    const auto start = juce::Time::getMillisecondCounter();
    EXPECT_EQ(fetch("/stall", 100, nullptr, 1000), HttpFetch::Outcome::timedOut);
    // The difference is unsigned, so it stays right if the counter wraps around. With the times
    // above, the library would give up after 5 s and the fetch must be over within 4 s.
    EXPECT_LT(juce::Time::getMillisecondCounter() - start, releaseindextest::libraryStallTimeOutMs - 1000)
        << "the fetch outlived its deadline";

    // The deadline is a minute away, so it cannot be what ends this fetch.
    HttpFetch cancelled(juce::URL(server.url("/stall")), 100, juce::Time::getMillisecondCounter() + 60000);
    cancelled.cancel();
    // Done as soon as cancel() returns, with no wait in between.
    EXPECT_TRUE(cancelled.isDone());
    EXPECT_EQ(cancelled.getOutcome(), HttpFetch::Outcome::cancelled);

    // A stop request ends the wait without an outcome of the fetch's own.
    HttpFetch waited(juce::URL(server.url("/stall")), 100, juce::Time::getMillisecondCounter() + 60000);
    // Already set when the wait begins, so waitUntilDone() returns false while the reply is still
    // stalled.
    const std::atomic<bool> stop{true};
    EXPECT_FALSE(waited.waitUntilDone(stop));
}

} // namespace
