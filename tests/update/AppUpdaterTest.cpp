#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "app/AppUpdater.h"
#include "app/AppUpdaterDelegate.h"
#include "support/AssertionFreeTest.h"
#include "support/MessageLoop.h"
#include "support/ScriptedHttpServer.h"

namespace
{

/** Records what it hears into a shared log, by name; may remove itself when called. */
struct RecordingUpdaterListener : AppUpdater::Listener
{
    // The log is held by reference, so listeners given the same vector show their order relative
    // to each other; it must outlive them.
    RecordingUpdaterListener(std::vector<juce::String>& heardBy, juce::String listenerName)
        : heard(heardBy), name(std::move(listenerName))
    {
    }

    void didFindValidUpdate() override { hear("found"); }
    void updaterDidNotFindUpdate() override { hear("none"); }

    void hear(const juce::String& what)
    {
        heard.push_back(name + ":" + what);
        // Leaving happens inside the callback, while the updater is still going through its
        // listeners, which is the case that could skip or repeat one.
        if (updaterToLeave != nullptr)
            updaterToLeave->removeListener(this);
    }

    std::vector<juce::String>& heard;
    juce::String name;
    // Null keeps the listener registered after a call.
    AppUpdater* updaterToLeave = nullptr;
};

class AppUpdaterTest : public zeltest::AssertionFreeTest
{
protected:
    // GoogleTest builds a new fixture for each test, so the log starts empty there; tests that
    // loop over cases clear it themselves.
    std::vector<juce::String> heard;
};

TEST_F(AppUpdaterTest, ListenersThatLeaveWhileCalledAreEachCalledOnceLastAddedFirst)
{
    const std::vector<std::function<void(AppUpdater&)>> answers = {
        [](AppUpdater& u) { u.didFindValidUpdate(); },
        [](AppUpdater& u) { u.updaterDidNotFindUpdate(); },
    };
    const char* expectedWhat[] = {"found", "none"};

    for (size_t i = 0; i < answers.size(); ++i)
    {
        SCOPED_TRACE(expectedWhat[i]);
        heard.clear();
        // A new updater for each answer, as the listeners of the pass before have all removed
        // themselves.
        AppUpdater updater(juce::URL("https://127.0.0.1/appcast"));
        RecordingUpdaterListener a(heard, "a"), b(heard, "b"), c(heard, "c");
        for (auto* l : {&a, &b, &c})
        {
            l->updaterToLeave = &updater;
            updater.addListener(l);
        }

        answers[i](updater);
        const juce::String what(expectedWhat[i]);
        // Added as a, b, c and called in reverse: the first pass must log "c:found", "b:found",
        // "a:found".
        EXPECT_EQ(heard, (std::vector<juce::String>{"c:" + what, "b:" + what, "a:" + what}));

        // All three are gone now: a second answer reaches nobody.
        answers[i](updater);
        // The log was not cleared in between, so 3 means the second answer added nothing.
        EXPECT_EQ(heard.size(), 3u);
    }
}

TEST_F(AppUpdaterTest, NullAndRepeatedListenersAreIgnored)
{
    AppUpdater updater(juce::URL("https://127.0.0.1/appcast"));
    RecordingUpdaterListener a(heard, "a");
    updater.addListener(nullptr);
    updater.addListener(&a);
    // Were the repeat kept, the answer below would be logged twice.
    updater.addListener(&a);

    updater.updaterDidNotFindUpdate();
    EXPECT_EQ(heard, (std::vector<juce::String>{"a:none"}));

    // One removal is enough after two additions, since the second never counted.
    updater.removeListener(&a);
    updater.removeListener(nullptr);
    updater.didFindValidUpdate();
    // The one entry is the "a:none" from before the removal.
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(AppUpdaterTest, DelegateTurnsEveryOutcomeButAValidUpdateIntoNoUpdate)
{
    struct Case
    {
        const char* outcome;
        std::function<void(AppUpdaterDelegate&)> report;
        const char* expected;
    };
    // Listeners know just two outcomes, so failures, cancelling and errors must all arrive as
    // "none".
    const Case cases[] = {
        {"valid update", [](AppUpdaterDelegate& d) { d.foundValidUpdate(); }, "a:found"},
        {"no update", [](AppUpdaterDelegate& d) { d.foundNoUpdate(); }, "a:none"},
        {"download failed", [](AppUpdaterDelegate& d) { d.downloadFailed(); }, "a:none"},
        {"download cancelled", [](AppUpdaterDelegate& d) { d.downloadCancelledByUser(); }, "a:none"},
        {"aborted", [](AppUpdaterDelegate& d) { d.abortedWithError("feed unreadable"); }, "a:none"},
    };

    AppUpdater updater(juce::URL("https://127.0.0.1/appcast"));
    RecordingUpdaterListener a(heard, "a");
    updater.addListener(&a);
    // Declared after the updater it points to, so it is destroyed first.
    AppUpdaterDelegate delegate(&updater);
    EXPECT_FALSE(delegate.shouldPromptForPermissionToCheck());

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.outcome);
        heard.clear();
        c.report(delegate);
        EXPECT_EQ(heard, (std::vector<juce::String>{c.expected}));
    }

    // A delegate without its updater has nobody to tell.
    AppUpdaterDelegate orphan(nullptr);
    // There is nothing to compare here: the calls must simply return with a null updater.
    orphan.foundValidUpdate();
    orphan.abortedWithError({});
}

TEST_F(AppUpdaterTest, BothChecksAnswerNoUpdateOnlyOnceTheMessageLoopRunsAndNeverContactTheFeed)
{
    zeltest::ScriptedHttpServer feedServer;
    // A usable reply is ready, so a check that did contact the feed would be served and show up
    // among the request targets.
    feedServer.setReply("/appcast", {200, "<rss/>"});
    const auto feed = juce::URL(feedServer.url("/appcast")).withParameter("channel", "stable");

    const std::vector<std::pair<const char*, std::function<void(AppUpdater&)>>> checks = {
        {"in background",
         [](AppUpdater& u)
         {
             u.checkForUpdateInBackground();
         }},
        {"information",
         [](AppUpdater& u)
         {
             u.checkForUpdateInformation();
         }},
    };
    for (const auto& [name, check] : checks)
    {
        SCOPED_TRACE(name);
        heard.clear();
        AppUpdater updater(feed);
        EXPECT_EQ(updater.getFeedURL(), feedServer.url("/appcast?channel=stable"));
        RecordingUpdaterListener a(heard, "a");
        updater.addListener(&a);

        check(updater);
        // The answer must not come from within the check itself, so a caller is not called back
        // before its own call returns.
        EXPECT_TRUE(heard.empty());

        ASSERT_TRUE(zeltest::deliverPostedMessages());
        EXPECT_EQ(heard, (std::vector<juce::String>{"a:none"}));
    }
    // Looked at after both checks have been answered, so it covers the two of them.
    EXPECT_TRUE(feedServer.getRequestTargets().isEmpty());
}

TEST_F(AppUpdaterTest, AnUpdaterDestroyedWithAnAnswerPendingGetsNothing)
{
    // Declared outside the block to outlive the updater: an answer that came late would land in
    // the log, not in a destroyed listener.
    RecordingUpdaterListener a(heard, "a");
    {
        AppUpdater updater(juce::URL("https://127.0.0.1/appcast"));
        updater.addListener(&a);
        // The block ends without the message loop having run, so both answers are still pending
        // when the updater is destroyed.
        updater.checkForUpdateInformation();
        updater.checkForUpdateInBackground();
    }
    ASSERT_TRUE(zeltest::deliverPostedMessages());
    EXPECT_TRUE(heard.empty());
}

} // namespace
