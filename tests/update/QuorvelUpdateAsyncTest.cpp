/*
 * Checks the asynchronous release and download calls: their answers come on the message thread,
 * and destroying the returned handle cancels the work without an answer. Worker threads do the
 * fetching while the test runs the message loop by hand, since a posted callback can only run
 * there. The caller has to keep the handle for as long as it wants the answer.
 */
#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#include "ReleaseIndexFixture.h"
#include "app/QuorvelUpdate.h"
#include "app/WorkerThreads.h"
#include "support/MessageLoop.h"

using releaseindextest::libraryStallTimeOutMs;
using releaseindextest::ReleaseIndexTest;

namespace
{

const std::string image = "async image";

TEST_F(ReleaseIndexTest, AsynchronousAnswersArriveOnTheMessageThread)
{
    publishImage("/fw.img", image);

    // An optional tells "no answer yet" from an answer that is empty, which the last part of this
    // test depends on.
    std::optional<juce::var> release;
    bool releaseOnMessageThread = false;
    // The handle is kept in a variable because a discarded one would be destroyed at once and
    // cancel the request.
    const auto pendingRelease = QuorvelUpdate::findLatestReleaseAsync(
        "ZEL 16", "firmware-img",
        [&](juce::var answer)
        {
            releaseOnMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
            release = answer;
        });

    std::optional<juce::String> path;
    bool pathOnMessageThread = false;
    const auto pendingPath = QuorvelUpdate::downloadLatestVersionAsync(
        "ZEL 16", "firmware-img", {},
        [&](juce::String answer)
        {
            pathOnMessageThread = juce::MessageManager::getInstance()->isThisTheMessageThread();
            path = answer;
        });

    // Both requests are under way together, and the loop runs until each has answered, in
    // whichever order.
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return release.has_value() && path.has_value(); }));
    EXPECT_TRUE(releaseOnMessageThread);
    EXPECT_TRUE(pathOnMessageThread);
    EXPECT_EQ(QuorvelUpdate::versionOf(*release), "2.1");
    EXPECT_EQ(*path, cacheHome.folder.getChildFile("Quorvel/Vyx/Update/fw.img").getFullPathName());

    // No index: the answer still comes, empty.
    server.setReply("/products.json", {404, ""});
    std::optional<juce::String> noPath;
    const auto pendingNothing = QuorvelUpdate::downloadLatestVersionAsync(
        "ZEL 16", "firmware-img", {}, [&](juce::String answer) { noPath = answer; });
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return noPath.has_value(); }));
    EXPECT_EQ(*noPath, "");
}

TEST_F(ReleaseIndexTest, ADestroyedHandleCancelsPromptlyAndNeverAnswers)
{
    struct Case
    {
        const char* name;
        const char* stalledPath;
        std::function<std::unique_ptr<QuorvelUpdate::PendingAnswer>(bool& answered)> start;
    };
    // The first case stalls while the index is fetched. The second gets its index and stalls in
    // the fetch that follows, so both stages of a download are cancelled once.
    const Case cases[] = {
        {"release", "/products.json",
         [](bool& answered)
         {
             return QuorvelUpdate::findLatestReleaseAsync("ZEL 16", "firmware-img",
                                                          [&answered](juce::var) { answered = true; });
         }},
        {"image", "/stalled.img",
         [](bool& answered)
         {
             return QuorvelUpdate::downloadLatestVersionAsync("ZEL 16", "firmware-img", {},
                                                              [&answered](juce::String) { answered = true; });
         }},
    };

    // Far beyond the waits below: left alone, the stalled fetch ends at the library's time-out.
    QuorvelUpdate::setDeadlineMs(60000);

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        publishImage("/stalled.img", image);
        server.setReply(c.stalledPath, {200, image, 0, true});

        bool answered = false;
        // Requests are counted over the whole test, so only a rise above this number shows that
        // this pass's fetch has arrived.
        const int before = server.getRequestCount(c.stalledPath);
        auto pending = c.start(answered);
        // Waits for the request to reach the server, so that the cancel meets a running fetch and
        // not one that has yet to start.
        ASSERT_TRUE(
            zeltest::runMessageLoopUntil([&] { return server.getRequestCount(c.stalledPath) > before; }));

        const auto start = juce::Time::getMillisecondCounter();
        pending.reset();
        // One second below the library's own time-out: a handle that waited for the stall to end
        // by itself would go over this limit.
        EXPECT_LT(juce::Time::getMillisecondCounter() - start, libraryStallTimeOutMs - 1000)
            << "the handle waited for the stalled fetch";

        // Once the workers are gone, nothing of theirs is left to deliver.
        EXPECT_TRUE(zeltest::runMessageLoopUntil([] { return WorkerThreads::get().getNumRunning() == 0; },
                                                 static_cast<int>(libraryStallTimeOutMs - 1000)))
            << "the cancel did not end the stalled fetch";
        // Runs whatever is still queued while the flag that the callback refers to is alive; a
        // late answer would set it here.
        EXPECT_TRUE(zeltest::deliverPostedMessages());
        EXPECT_FALSE(answered);
    }
}

} // namespace
