/*
 * Runs the whole chooser, panel and window together, against a scripted server and scripted file
 * dialogues, and checks what a run ends with. A test sets up the server, makes a chooser, usually
 * waits for the index, and then calls runChooser with a lambda that acts as the user while the
 * window is open. Three results are compared: the returned path, the window's result (1 after
 * Next, 0 after leaving) and the number of updates reported. The later tests deal with answers
 * that arrive when the window, its run or the chooser itself has already ended.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UpdateSourceTestSupport.h"
#include "app/WorkerThreads.h"
#include "support/Snapshot.h"

using messageboxtest::UserAction;
using sourcetest::UpdateSourceTest;

namespace
{

// One style for each of the two panels, so that a loop over this list puts both through the same
// steps.
const std::vector<VyxTypes::GUI_STYLE> bothPanels{VyxTypes::GUI_STYLE_CLASSIC, VyxTypes::GUI_STYLE_ZEL};

/** Blocks the message thread until the workers have ended, so that the answer of a download is
    posted but not yet delivered. */
void waitForAnswerPostedNotDelivered()
{
    // The deadline keeps a worker that does not end from hanging the test run.
    const auto giveUp = juce::Time::getMillisecondCounter() + zeltest::defaultTimeoutMs;
    // Yielding runs no message loop. That is the point: an answer the worker posts to this thread
    // stays in the queue until the caller returns to the loop.
    while (WorkerThreads::get().getNumRunning() > 0 && juce::Time::getMillisecondCounter() < giveUp)
        juce::Thread::yield();
    // The loop also ends on a timeout, and this tells the two endings apart.
    EXPECT_EQ(WorkerThreads::get().getNumRunning(), 0);
}

// A fixed pattern, so separate calls give identical images and a digest worked out from one fits
// another. Byte 0 is 3, byte 1 is 10 and byte 36 is 255; byte 37 would be 262 and wraps to 6.
std::string imageBytes()
{
    std::string bytes;
    for (int i = 0; i < 5000; ++i)
        bytes.push_back(static_cast<char>((i * 7 + 3) & 0xff));
    return bytes;
}

TEST_F(UpdateSourceTest, OfflineTheWebChoiceIsDisabledAndTheFileChoiceTakenOnceTheIndexHasAnswered)
{
    for (auto style : bothPanels)
    {
        SCOPED_TRACE(style);
        goOffline();
        auto chooser = makeChooser(style);
        auto* web = sourcetest::webChoice(*chooser);
        auto* file = sourcetest::fileChoice(*chooser);
        auto* next = sourcetest::child<juce::Button>(*chooser, "Next Button");
        ASSERT_NE(web, nullptr);
        ASSERT_NE(file, nullptr);
        ASSERT_NE(next, nullptr);

        // Until the index has answered neither source is taken, and Next stays disabled because
        // there is nothing for it to act on.
        EXPECT_EQ(sourcetest::versionText(*chooser), UpdateSourceChoice::checkingText());
        EXPECT_FALSE(next->isEnabled());
        EXPECT_FALSE(web->getToggleState());
        EXPECT_FALSE(file->getToggleState());

        // From here the answer has been handled: an index that cannot be reached clears the
        // version text, disables the web choice and takes the file choice, which in turn enables
        // Next.
        ASSERT_TRUE(waitForIndex(*chooser));
        EXPECT_EQ(sourcetest::versionText(*chooser), "");
        EXPECT_FALSE(web->isEnabled());
        EXPECT_FALSE(web->getToggleState());
        EXPECT_TRUE(file->isEnabled());
        EXPECT_TRUE(file->getToggleState());
        EXPECT_TRUE(next->isEnabled());
    }
}

TEST_F(UpdateSourceTest, CancelEndsTheRunWithNothingWhileTheIndexIsStillBeingAsked)
{
    // The index reply is held back, so this test must not call waitForIndex; the chooser is run
    // while it is still checking.
    zeltest::ScriptedHttpServer::Reply stalledIndex;
    stalledIndex.stall = true;
    publish("2.1.0", {200, imageBytes()}, std::nullopt, stalledIndex);

    for (auto style : bothPanels)
    {
        SCOPED_TRACE(style);
        auto chooser = makeChooser(style);
        const auto updates = countUpdates(*chooser);

        // The lambda runs while the window is open. The path comes back from runChooser itself,
        // while windowResult separately keeps the value the window ended with.
        const auto path =
            runChooser(*chooser,
                       [&](juce::DialogWindow& window)
                       {
                           EXPECT_EQ(sourcetest::versionText(*chooser), UpdateSourceChoice::checkingText());
                           // This press must have no effect. If it counted, the run would end as
                           // Next with 1 and one update, not with the 0 and 0 expected below.
                           messageboxtest::clickButton(window, "Next Button");
                           messageboxtest::clickButton(window, "Cancel Button");
                       });
        EXPECT_EQ(path, "");
        EXPECT_EQ(*windowResult, 0);
        EXPECT_EQ(*updates, 0) << "Next is dead until the index has answered";
    }
}

TEST_F(UpdateSourceTest, OnlineNextDownloadsTheNewestReleaseAndEndsWithItsCheckedPath)
{
    const auto image = imageBytes();
    publish("2.1.0", {200, image});

    for (auto style : bothPanels)
    {
        SCOPED_TRACE(style);
        auto chooser = makeChooser(style);
        ASSERT_TRUE(waitForIndex(*chooser));
        EXPECT_EQ(sourcetest::versionText(*chooser), "2.1.0");
        ASSERT_NE(sourcetest::webChoice(*chooser), nullptr);
        EXPECT_TRUE(sourcetest::webChoice(*chooser)->getToggleState());
        EXPECT_FALSE(sourcetest::fileChoice(*chooser)->getToggleState());

        const auto updates = countUpdates(*chooser);
        // The server lives through both rounds and keeps counting, so the check is on the
        // difference: the first style takes the count from 0 to 1, the second from 1 to 2.
        const int requestsBefore = server.getRequestCount(imagePath);
        const auto path = runChooser(*chooser,
                                     [&](juce::DialogWindow& window)
                                     {
                                         messageboxtest::clickButton(window, "Next Button");
                                         // The text must change within the click itself, before
                                         // the answer can be handled, as the user's sign that the
                                         // download is under way.
                                         EXPECT_EQ(sourcetest::versionText(*chooser),
                                                   UpdateSourceChoice::downloadingText());
                                         auto* next = sourcetest::child(*chooser, "Next Button");
                                         // Either outcome is accepted while the download runs: a
                                         // Next button that is gone or one that is disabled.
                                         EXPECT_FALSE(next != nullptr && next->isEnabled());
                                         // A second press while the image comes fetches nothing more.
                                         messageboxtest::clickButton(window, "Next Button");
                                     });

        ASSERT_TRUE(path.isNotEmpty());
        const juce::File downloaded(path);
        EXPECT_TRUE(downloaded.isAChildOf(cache.folder)) << path;
        juce::MemoryBlock data;
        ASSERT_TRUE(downloaded.loadFileAsData(data));
        // The digest is taken from the file on disk, so the check covers what was stored and not
        // just what the server sent.
        EXPECT_EQ(juce::MD5(data).toHexString(), sourcetest::md5Of(image));
        EXPECT_EQ(*windowResult, 1);
        EXPECT_EQ(*updates, 1);
        // Two presses, one request: the second one must not start another download.
        EXPECT_EQ(server.getRequestCount(imagePath), requestsBefore + 1);
    }
}

// After Next on the web release its download's answer ends the run. Meanwhile the user may try to
// go for a file instead (the file choice, Browse, a path typed by hand); the choice on screen must
// stay the one the answer is for, or the run would end with the download (or with nothing) while
// the window shows the user's file.
TEST_F(UpdateSourceTest, WhileTheReleaseDownloadsTheChoiceCannotChange)
{
    const auto image = imageBytes();
    // This file lies in the cache folder as well, so being a child of that folder does not tell it
    // from the download. The comparison with its full path at the end of the round does.
    const auto picked = cache.folder.getChildFile("picked.img");
    ASSERT_TRUE(picked.replaceWithText("image"));

    struct Case
    {
        const char* name;
        // With no value the download is accepted; the value in the second row does not match the
        // image, so the download is refused.
        std::optional<juce::String> checksum;
        bool downloaded;
    };
    const Case cases[] = {{"the download succeeds", std::nullopt, true},
                          {"the download fails its checksum", juce::String::repeatedString("0", 32), false}};

    for (const auto& c : cases)
        for (auto style : bothPanels)
        {
            SCOPED_TRACE(testing::Message() << c.name << ", style " << style);
            publish("2.1.0", {200, image}, c.checksum);
            files.requests.clear();
            // Browse is expected to open nothing in this test, so the answer queued for it is left
            // over. Without clearing, it would still be there in the next round.
            files.answers.clear();
            auto chooser = makeChooser(style);
            ASSERT_TRUE(waitForIndex(*chooser));
            auto* editor = sourcetest::child<juce::TextEditor>(*chooser, "new text editor");
            ASSERT_NE(editor, nullptr);
            const auto updates = countUpdates(*chooser);

            const auto path = runChooser(
                *chooser,
                [&](juce::DialogWindow& window)
                {
                    messageboxtest::clickButton(window, "Next Button");
                    // The choice is tried only once the download has begun. A failed ASSERT here
                    // leaves the lambda, not the test.
                    ASSERT_EQ(sourcetest::versionText(*chooser), UpdateSourceChoice::downloadingText());

                    messageboxtest::clickButton(window, "File Update Toggle");
                    // Queued so that a Browse that did open its dialogue would receive a real file
                    // and show up in the checks below.
                    files.answers.push_back(picked);
                    messageboxtest::clickButton(window, "Browse Button");
                    // The path is typed as key presses through the window's peer, the way a user's
                    // keys arrive. Calling setText would get round a disabled or read-only editor
                    // and so prove nothing about it.
                    editor->grabKeyboardFocus();
                    for (auto character : picked.getFullPathName())
                        window.getPeer()->handleKeyPress(juce::KeyPress(0, {}, character));

                    EXPECT_TRUE(sourcetest::webChoice(*chooser)->getToggleState());
                    EXPECT_FALSE(sourcetest::fileChoice(*chooser)->getToggleState());
                    EXPECT_TRUE(files.requests.empty()) << "no file dialogue while the release downloads";
                    EXPECT_EQ(editor->getText(), "");
                    // Taken in the successful case alone, so the failing case does not write the
                    // same picture again under the same name.
                    if (c.downloaded)
                        zeltest::writeSnapshot(*chooser->getPanel(),
                                               "source-chooser-downloading-" + juce::String(style));
                });

            // Both cases end as Next with one update. Success or failure of the download shows in
            // the path alone.
            EXPECT_EQ(*windowResult, 1);
            EXPECT_EQ(*updates, 1);
            if (c.downloaded)
                EXPECT_TRUE(juce::File(path).isAChildOf(cache.folder)) << path;
            else
                EXPECT_EQ(path, "");
            EXPECT_NE(path, picked.getFullPathName());
        }
}

// A result of 1 means that Next was pressed and its work is finished, not that there is an image.
// Code that uses the result must also look at the path, which is empty after a refused download.
TEST_F(UpdateSourceTest, ADownloadThatFailsItsChecksumEndsWithNothingButStillAsNext)
{
    publish("2.1.0", {200, imageBytes()}, juce::String::repeatedString("0", 32));
    auto chooser = makeChooser(VyxTypes::GUI_STYLE_ZEL);
    ASSERT_TRUE(waitForIndex(*chooser));
    const auto updates = countUpdates(*chooser);

    const auto path = runChooser(*chooser, [](juce::DialogWindow& window)
                                 { messageboxtest::clickButton(window, "Next Button"); });
    EXPECT_EQ(path, "");
    EXPECT_EQ(*windowResult, 1);
    EXPECT_EQ(*updates, 1);
}

TEST_F(UpdateSourceTest, BrowseTakesTheFileChoiceFirstEvenWhenTheDialogueIsCancelled)
{
    publish("2.1.0", {200, imageBytes()});
    const auto picked = cache.folder.getChildFile("picked firmware.img");
    ASSERT_TRUE(picked.replaceWithText("image"));

    for (auto style : bothPanels)
    {
        SCOPED_TRACE(style);
        // The requests of the first style would otherwise be counted with those of the second, and
        // exactly one is expected after the first press.
        files.requests.clear();
        auto chooser = makeChooser(style);
        ASSERT_TRUE(waitForIndex(*chooser));
        auto* editor = sourcetest::child<juce::TextEditor>(*chooser, "new text editor");
        ASSERT_NE(editor, nullptr);

        // No answer is queued for this press, which stands for a dialogue the user cancels. The
        // choice moves to the file all the same, and the editor stays empty.
        sourcetest::press(sourcetest::child<juce::Button>(*chooser, "Browse Button"));
        EXPECT_TRUE(sourcetest::fileChoice(*chooser)->getToggleState());
        EXPECT_FALSE(sourcetest::webChoice(*chooser)->getToggleState());
        EXPECT_EQ(editor->getText(), "");
        // Stops the test before the first request is read from what might be an empty list.
        ASSERT_EQ(files.requests.size(), 1u);
        EXPECT_EQ(files.requests[0].title, "Please select the firmware file you want to load...");
        EXPECT_EQ(files.requests[0].initialFolder,
                  juce::File::getSpecialLocation(juce::File::userHomeDirectory));
        EXPECT_EQ(files.requests[0].patterns, "*.bin;*.img");
        EXPECT_FALSE(files.requests[0].forSaving);

        // The second press finds a file waiting, and its full path, space included, goes into the
        // editor.
        files.answers.push_back(picked);
        sourcetest::press(sourcetest::child<juce::Button>(*chooser, "Browse Button"));
        EXPECT_EQ(editor->getText(), picked.getFullPathName());

        const auto updates = countUpdates(*chooser);
        const auto path = runChooser(*chooser, [](juce::DialogWindow& window)
                                     { messageboxtest::clickButton(window, "Next Button"); });
        EXPECT_EQ(path, picked.getFullPathName());
        EXPECT_EQ(*updates, 1);
        // The count covers both rounds, since the server is shared; a release is on offer in each,
        // so 0 shows that Next followed the choice.
        EXPECT_EQ(server.getRequestCount(imagePath), 0) << "the file choice downloads nothing";
    }
}

// The index may answer after the user has already gone for a file: the answer must not take the
// choice back to the web, or Next would download instead of using the file.
TEST_F(UpdateSourceTest, AFileChosenWhileTheIndexIsAskedStaysChosenWhenTheReleaseTurnsUp)
{
    zeltest::ScriptedHttpServer::Reply slowIndex;
    // The delay leaves time to press Browse before the index answers.
    slowIndex.delayMs = 300;
    publish("2.1.0", {200, imageBytes()}, std::nullopt, slowIndex);
    const auto picked = cache.folder.getChildFile("picked.img");
    ASSERT_TRUE(picked.replaceWithText("image"));

    for (auto style : bothPanels)
    {
        SCOPED_TRACE(style);
        auto chooser = makeChooser(style);
        files.answers.push_back(picked);
        sourcetest::press(sourcetest::child<juce::Button>(*chooser, "Browse Button"));
        // Confirms that the file was picked before the answer arrived. Had the answer come first,
        // the checks below would not test the order this is about.
        ASSERT_EQ(sourcetest::versionText(*chooser), UpdateSourceChoice::checkingText());

        ASSERT_TRUE(waitForIndex(*chooser));
        EXPECT_EQ(sourcetest::versionText(*chooser), "2.1.0");
        // The release becomes available to choose, yet the choice stays where the user put it.
        EXPECT_TRUE(sourcetest::webChoice(*chooser)->isEnabled());
        EXPECT_FALSE(sourcetest::webChoice(*chooser)->getToggleState());
        EXPECT_TRUE(sourcetest::fileChoice(*chooser)->getToggleState());

        const auto path = runChooser(*chooser, [](juce::DialogWindow& window)
                                     { messageboxtest::clickButton(window, "Next Button"); });
        EXPECT_EQ(path, picked.getFullPathName());
        EXPECT_EQ(server.getRequestCount(imagePath), 0);
    }
}

// The text in the editor is judged when Next is pressed, not while it is typed. An unusable path
// still ends the run as Next with 1, but with nothing in the path.
TEST_F(UpdateSourceTest, ATypedPathCountsOnlyWhenItNamesAFileThatExistsWhenNextIsPressed)
{
    const auto existing = cache.folder.getChildFile("typed.bin");
    ASSERT_TRUE(existing.replaceWithText("image"));
    const auto madeLater = cache.folder.getChildFile("made later.img");

    struct Case
    {
        const char* what;
        juce::String typed;
        juce::String expected;
    };
    // The fifth row names a file that does exist in the cache folder, but by its bare name; a name
    // without its folder is not accepted.
    const std::vector<Case> cases{
        {"an existing file", existing.getFullPathName(), existing.getFullPathName()},
        {"a file made after typing", madeLater.getFullPathName(), madeLater.getFullPathName()},
        {"an absent file", cache.folder.getChildFile("absent.img").getFullPathName(), ""},
        {"a folder", cache.folder.getFullPathName(), ""},
        {"a relative name", "typed.bin", ""},
        {"nothing", "", ""},
    };

    // With no release to be had the file choice is taken by itself, so the typed path counts
    // without a press of Browse.
    goOffline();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Removes the file the previous round made, so that in the second row the path names
        // nothing when it is entered. The lambda then creates the file just before Next, and the
        // path is accepted.
        madeLater.deleteFile();
        auto chooser = makeChooser(VyxTypes::GUI_STYLE_ZEL);
        ASSERT_TRUE(waitForIndex(*chooser));
        sourcetest::child<juce::TextEditor>(*chooser, "new text editor")->setText(c.typed);

        const auto path = runChooser(*chooser,
                                     [&](juce::DialogWindow& window)
                                     {
                                         EXPECT_TRUE(madeLater.replaceWithText("image"));
                                         messageboxtest::clickButton(window, "Next Button");
                                     });
        EXPECT_EQ(path, c.expected);
        EXPECT_EQ(*windowResult, 1);
    }
}

// The file is picked before the window is run, so the editor holds a usable path in each of the
// six rounds; leaving must discard it.
TEST_F(UpdateSourceTest, LeavingWithoutNextGivesNothingAlsoAfterAFileWasChosen)
{
    const auto picked = cache.folder.getChildFile("picked.img");
    ASSERT_TRUE(picked.replaceWithText("image"));
    goOffline();

    for (auto style : bothPanels)
        for (auto action : {UserAction::cancel, UserAction::escape, UserAction::closeButton})
        {
            SCOPED_TRACE(testing::Message() << "style " << style << ", " << messageboxtest::describe(action));
            auto chooser = makeChooser(style);
            ASSERT_TRUE(waitForIndex(*chooser));
            files.answers.push_back(picked);
            sourcetest::press(sourcetest::child<juce::Button>(*chooser, "Browse Button"));
            const auto updates = countUpdates(*chooser);

            const auto path = runChooser(*chooser, [action](juce::DialogWindow& window)
                                         { messageboxtest::perform(action, window, "Next Button"); });
            EXPECT_EQ(path, "");
            EXPECT_EQ(*windowResult, 0);
            EXPECT_EQ(*updates, 0);
        }
}

// A download still on its way when the user leaves is not a choice any more: its late answer may
// not report Next to the shell.
TEST_F(UpdateSourceTest, LeavingDuringTheDownloadGivesNothingAndItsLateAnswerIsIgnored)
{
    publish("2.1.0", {200, imageBytes(), 300});

    for (auto action : {UserAction::cancel, UserAction::escape, UserAction::closeButton})
    {
        SCOPED_TRACE(messageboxtest::describe(action));
        auto chooser = makeChooser(VyxTypes::GUI_STYLE_ZEL);
        ASSERT_TRUE(waitForIndex(*chooser));
        const auto updates = countUpdates(*chooser);

        const auto path = runChooser(*chooser,
                                     [action](juce::DialogWindow& window)
                                     {
                                         messageboxtest::clickButton(window, "Next Button");
                                         // The download was started a moment earlier and its
                                         // answer is still to come when the window is left.
                                         messageboxtest::perform(action, window, "Next Button");
                                     });
        EXPECT_EQ(path, "");
        EXPECT_EQ(*windowResult, 0);

        bool answered = false;
        // Asked after the run has ended, this second download marks a later moment. Running the
        // message loop until it answers gives the chooser's own late answer the chance to be
        // delivered before the updates are counted.
        auto marker =
            QuorvelUpdate::downloadLatestVersionAsync(sourcetest::productName, sourcetest::componentName, {},
                                                      [&answered](juce::String) { answered = true; });
        ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return answered; }));
        EXPECT_EQ(*updates, 0);
        // The panel must have been released by its window, which ends before the chooser does.
        EXPECT_EQ(chooser->getPanel()->getParentComponent(), nullptr);
    }
}

// Escape and the close button end the window at once and its run a moment later. A download's
// answer already waiting when the window is ended is delivered in between; it is not Next.
TEST_F(UpdateSourceTest, ADownloadAnswerBetweenTheWindowsEndAndTheRunsIsIgnored)
{
    publish("2.1.0", {200, imageBytes()});

    // Cancel is left out here: the gap between the window's end and the run's end belongs to the
    // other two ways of leaving.
    for (auto style : bothPanels)
        for (auto action : {UserAction::escape, UserAction::closeButton})
        {
            SCOPED_TRACE(testing::Message() << "style " << style << ", " << messageboxtest::describe(action));
            auto chooser = makeChooser(style);
            ASSERT_TRUE(waitForIndex(*chooser));
            const auto updates = countUpdates(*chooser);

            const auto path = runChooser(*chooser,
                                         [action](juce::DialogWindow& window)
                                         {
                                             messageboxtest::clickButton(window, "Next Button");
                                             // Without this wait the answer could still be with
                                             // the worker when the window ends, and the order
                                             // under test would come about only by chance.
                                             waitForAnswerPostedNotDelivered();
                                             messageboxtest::perform(action, window, "Next Button");
                                         });
            EXPECT_EQ(path, "");
            EXPECT_EQ(*windowResult, 0);
            EXPECT_EQ(*updates, 0);
            EXPECT_EQ(chooser->getPanel()->getParentComponent(), nullptr);
        }
}

// The chooser keeps its panel and lends it to the window for the run. Afterwards the panel must
// still exist, without a parent, so that the window's end does not destroy something the chooser
// still holds.
TEST_F(UpdateSourceTest, TheRunIsAFixedNativeWindowTheSizeOfThePanelThatDoesNotOwnIt)
{
    goOffline();
    for (auto style : bothPanels)
    {
        SCOPED_TRACE(style);
        auto chooser = makeChooser(style);
        const auto path =
            runChooser(*chooser,
                       [&](juce::DialogWindow& window)
                       {
                           EXPECT_TRUE(window.isUsingNativeTitleBar());
                           EXPECT_FALSE(window.isResizable());
                           // The panel itself is the content, so its 400 by 300 is the size inside
                           // the native title bar and frame.
                           EXPECT_EQ(window.getContentComponent(), chooser->getPanel());
                           EXPECT_EQ(window.getContentComponent()->getBounds().getWidth(), 400);
                           EXPECT_EQ(window.getContentComponent()->getBounds().getHeight(), 300);
                           EXPECT_TRUE(window.isCurrentlyModal());
                           messageboxtest::clickButton(window, "Cancel Button");
                       });
        EXPECT_EQ(path, "");
        ASSERT_TRUE(messageboxtest::noDialogueWindowsLeft());
        EXPECT_NE(chooser->getPanel(), nullptr) << "the panel outlives its window";
        EXPECT_EQ(chooser->getPanel()->getParentComponent(), nullptr);
    }
}

// The chooser may go while an answer is still on its way; nothing of it may run afterwards. A later
// question of the same kind, answered after the chooser's would have been, marks the moment.
TEST_F(UpdateSourceTest, DeletingTheChooserWhileTheIndexIsAskedRunsNothingAfterwards)
{
    zeltest::ScriptedHttpServer::Reply slowIndex;
    slowIndex.delayMs = 300;
    publish("2.1.0", {200, imageBytes()}, std::nullopt, slowIndex);

    for (auto style : bothPanels)
    {
        SCOPED_TRACE(style);
        // Counted before the chooser is made, because making it already sends the question.
        const int asked = server.getRequestCount(sourcetest::indexPath);
        auto chooser = makeChooser(style);
        // Waits until the server has received the request. Deleting the chooser earlier could
        // catch the question before it was sent, and there would be no answer on its way to
        // ignore.
        ASSERT_TRUE(zeltest::runMessageLoopUntil(
            [&] { return server.getRequestCount(sourcetest::indexPath) > asked; }));
        // From here on a callback into the chooser or its panel would reach a destroyed object.
        chooser.reset();

        juce::String markerVersion;
        bool answered = false;
        auto marker =
            QuorvelUpdate::findLatestReleaseAsync(sourcetest::productName, sourcetest::componentName,
                                                  [&](juce::var release)
                                                  {
                                                      markerVersion = QuorvelUpdate::versionOf(release);
                                                      answered = true;
                                                  });
        ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return answered; }));
        // Shows that the marker received the release itself, so the index was answering while the
        // test waited.
        EXPECT_EQ(markerVersion, "2.1.0");
    }
}

TEST_F(UpdateSourceTest, DeletingTheChooserDuringItsDownloadEndsTheRunAndRunsNothingAfterwards)
{
    const auto image = imageBytes();
    publish("2.1.0", {200, image, 300});

    auto chooser = makeChooser(VyxTypes::GUI_STYLE_ZEL);
    ASSERT_TRUE(waitForIndex(*chooser));
    // The counter is read again after the chooser has been destroyed, so it must not be part of
    // it.
    const auto updates = countUpdates(*chooser);

    auto& running = *chooser;
    const auto path = runChooser(
        running,
        [&](juce::DialogWindow& window)
        {
            messageboxtest::clickButton(window, "Next Button");
            // Runs the message loop inside the open window until the image has been asked for,
            // which places the deletion in the middle of the download.
            EXPECT_TRUE(zeltest::runMessageLoopUntil([&] { return server.getRequestCount(imagePath) > 0; }));
            chooser.reset();
        });
    EXPECT_EQ(path, "");
    EXPECT_EQ(*windowResult, 1) << "the chooser ends its window with 1 before its panel goes";

    juce::String markerPath;
    bool answered = false;
    auto marker =
        QuorvelUpdate::downloadLatestVersionAsync(sourcetest::productName, sourcetest::componentName, {},
                                                  [&](juce::String downloaded)
                                                  {
                                                      markerPath = downloaded;
                                                      answered = true;
                                                  });
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return answered; }));
    // The release can still be fetched after the deletion, so the absence of an update below is
    // not due to a server that had nothing to give.
    EXPECT_TRUE(markerPath.isNotEmpty());
    EXPECT_EQ(*updates, 0);
}

} // namespace
