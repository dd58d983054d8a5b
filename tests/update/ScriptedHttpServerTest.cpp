/*
 * Exercises the scripted server over real sockets, once with a web client that reads whole replies
 * and once with a raw socket that stops reading. The first test compares what the client received
 * with the requests the server recorded; the second destroys a server while its client is still
 * connected.
 */
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "support/AssertionFreeTest.h"
#include "support/MessageLoop.h"
#include "support/ScriptedHttpServer.h"

namespace
{

struct Fetched
{
    int status = 0;
    bool opened = false;
    juce::String body;
};

Fetched fetchFromServer(const juce::String& address)
{
    Fetched result;
    auto stream = juce::URL(address).createInputStream(
        juce::URL::InputStreamOptions(juce::URL::ParameterHandling::inAddress)
            .withConnectionTimeoutMs(zeltest::defaultTimeoutMs)
            .withNumRedirectsToFollow(0)
            .withStatusCode(&result.status));
    result.opened = stream != nullptr;
    if (stream != nullptr)
        result.body = stream->readEntireStreamAsString();
    return result;
}

class ScriptedHttpServerTest : public zeltest::AssertionFreeTest
{
protected:
    zeltest::ScriptedHttpServer server;
};

TEST_F(ScriptedHttpServerTest, AnswersScriptedPathsAndRecordsTargetsUndecoded)
{
    // The escaped space must survive on both sides: a server that decoded targets would record "/a
    // b.json" and count no request for the scripted path.
    server.setReply("/a%20b.json", {200, "hello", 0, false, false});

    const auto found = fetchFromServer(server.url("/a%20b.json"));
    EXPECT_TRUE(found.opened);
    EXPECT_EQ(found.status, 200);
    EXPECT_EQ(found.body, "hello");

    const auto missing = fetchFromServer(server.url("/nothing"));
    EXPECT_EQ(missing.status, 404);

    EXPECT_EQ(server.getRequestTargets(), juce::StringArray({"/a%20b.json", "/nothing"}));
    EXPECT_EQ(server.getRequestCount("/a%20b.json"), 1);
}

TEST_F(ScriptedHttpServerTest, StopsPromptlyWithAStalledClient)
{
    auto stalled = std::make_unique<zeltest::ScriptedHttpServer>();
    stalled->setReply("/stall", {200, "never", 0, true, false});

    juce::StreamingSocket client;
    ASSERT_TRUE(client.connect("127.0.0.1", stalled->getPort(), 1000));
    const std::string request = "GET /stall HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    client.write(request.data(), static_cast<int>(request.size()));
    // Headers on the socket prove that the server is already inside its reply, so the stop below
    // meets a stall and not an idle server.
    ASSERT_EQ(client.waitUntilReady(true, zeltest::defaultTimeoutMs), 1); // the headers

    // Stopped on a thread of its own, with the client still holding on: a server that waited for
    // its client would hang here until the client lets go.
    std::promise<void> stoppedPromise;
    auto stopped = stoppedPromise.get_future();
    std::thread stopper(
        [&]
        {
            stalled.reset();
            stoppedPromise.set_value();
        });
    const bool stoppedFirst =
        stopped.wait_for(std::chrono::milliseconds(zeltest::defaultTimeoutMs)) == std::future_status::ready;
    // Closing the client before the join matters when the check has failed: a server that waits
    // for its client would otherwise keep join() from returning.
    client.close();
    stopper.join();
    EXPECT_TRUE(stoppedFirst) << "the server waited for its stalled client";
}

} // namespace
