/*
 * Tests the progress box: its texts, its percentage display, its results and the life of the bar's
 * repaint timer. The value shown belongs to the test, which declares it ahead of the boxes so that
 * it outlives them; juce::ProgressBar keeps a reference to its double. Each show builds a new
 * panel, so settings made on an open panel don't carry over to the next one. Non-blocking windows
 * are deleted from the message loop, so the tests watch safe pointers and pump messages before
 * they judge what is left.
 */
#include <gtest/gtest.h>

#include <memory>

#include "MessageBoxTestSupport.h"
#include "ui/dialogues/GenericProgressDialogueWindow.h"

using messageboxtest::MessageBoxTest;
using messageboxtest::UserAction;

namespace
{

/** Draws nothing and keeps the text the progress bar asked to show. */
struct ProgressTextProbe : juce::LookAndFeel_V4
{
    // The bar passes its finished text to the look and feel when it paints, so overriding this one
    // call catches the text without reading pixels.
    void drawProgressBar(juce::Graphics&, juce::ProgressBar&, int, int, double,
                         const juce::String& text) override
    {
        shownText = text;
    }

    juce::String shownText;
};

/** The text the open panel's bar shows now, drawn through the probe. */
juce::String progressTextOf(GenericProgressDialogueWindow& box, ProgressTextProbe& probe)
{
    // Looks up the window on each call, because a second show replaces both window and bar.
    auto* window = box.getOpenWindow();
    // The bracketed strings never equal an expected text such as "" or "50%", so a missing window
    // or bar fails the comparison with a readable reason instead of a crash.
    if (window == nullptr)
        return "<no window>";
    auto* bar = dynamic_cast<juce::ProgressBar*>(messageboxtest::findNamed(*window, "Progress Bar"));
    if (bar == nullptr)
        return "<no bar>";
    bar->setLookAndFeel(&probe);
    // Clears what an earlier call left, so that a bar which doesn't paint can't pass with old
    // text.
    probe.shownText = "<not drawn>";
    juce::Image image(juce::Image::ARGB, bar->getWidth(), bar->getHeight(), true);
    juce::Graphics g(image);
    // Paints at once into an image of the bar's size, with no need to wait for the screen to
    // repaint.
    bar->paintEntireComponent(g, false);
    // The bar must not keep pointing at the probe after this call, as it could otherwise paint
    // later through an object it doesn't own.
    bar->setLookAndFeel(nullptr);
    return probe.shownText;
}

/** Whether the bar's repaint timer runs. The timer is a private base of the bar; a C-style cast
    is the one way to reach it. */
bool isTicking(juce::ProgressBar& bar)
{
    // The cast ignores that the base is private yet still adjusts the pointer to the Timer part of
    // the object, which a reinterpret_cast would not do.
    return ((juce::Timer*)&bar)->isTimerRunning();
}

const char* bodyLabelName(VyxTypes::GUI_STYLE style)
{
    return style == VyxTypes::GUI_STYLE_CLASSIC ? "Body Label" : "Body Labnel";
}

TEST_F(MessageBoxTest, ProgressBoxShowsBothTextsUpperCased)
{
    double progress = 0.25;
    for (auto style : {VyxTypes::GUI_STYLE_CLASSIC, VyxTypes::GUI_STYLE_ZEL})
    {
        SCOPED_TRACE(style);
        GenericProgressDialogueWindow box("Checking for updates", "Please wait...", progress, style);
        box.showDialogue(nullptr);
        auto* window = box.getOpenWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getName(), "CHECKING FOR UPDATES");
        EXPECT_EQ(messageboxtest::labelText(*window, "Title Label"), "CHECKING FOR UPDATES");
        // Unlike the message box, which leaves its body text alone, this box upper-cases the body
        // as well.
        EXPECT_EQ(messageboxtest::labelText(*window, bodyLabelName(style)), "PLEASE WAIT...");
        // Both styles share one size here, whereas the message box is wider in its modern form.
        // The box then goes out of scope with its window open, so each round also ends a window
        // through the destructor.
        EXPECT_EQ(window->getContentComponent()->getWidth(), 400);
        EXPECT_EQ(window->getContentComponent()->getHeight(), 300);
    }
}

TEST_F(MessageBoxTest, ThePercentageReachesTheOpenPanelAndANewPanelStartsWithoutIt)
{
    ProgressTextProbe probe; // outlives the panels it draws
    double progress = 0.5;
    for (auto style : {VyxTypes::GUI_STYLE_CLASSIC, VyxTypes::GUI_STYLE_ZEL})
    {
        SCOPED_TRACE(style);
        GenericProgressDialogueWindow box("Update", "Downloading", progress, style);
        box.setProgressBarPercentageDisplay(true); // no panel yet: nothing to reach
        box.showDialogue(nullptr);
        // The setting made before the show was not remembered: the new panel's bar shows no text.
        EXPECT_EQ(progressTextOf(box, probe), "");

        box.setProgressBarPercentageDisplay(true);
        // The same call with a panel open reaches its bar, and 0.5 reads as "50%".
        EXPECT_EQ(progressTextOf(box, probe), "50%");

        box.showDialogue(nullptr);
        // The second show brought a new panel, so the percentage is gone although it had been
        // switched on for this box.
        EXPECT_EQ(progressTextOf(box, probe), "");
        // The replaced window may still exist for a moment, so the count is awaited and not
        // checked at once.
        EXPECT_TRUE(zeltest::runMessageLoopUntil([] { return messageboxtest::countDialogueWindows() == 1; }));
        box.closeDialogue();
        EXPECT_TRUE(messageboxtest::noDialogueWindowsLeft());
    }
}

TEST_F(MessageBoxTest, AModalProgressBoxEndsWithZeroForTheUserAndMinusOneForCode)
{
    struct Case
    {
        bool withCancel;
        UserAction action;
    };
    double progress = 0.1;
    for (auto style : {VyxTypes::GUI_STYLE_CLASSIC, VyxTypes::GUI_STYLE_ZEL})
    {
        // Cancel needs its button visible. The other two run with it hidden, which shows that the
        // user can leave the box without it.
        for (auto c : {Case{true, UserAction::cancel}, Case{false, UserAction::escape},
                       Case{false, UserAction::closeButton}})
        {
            SCOPED_TRACE(testing::Message()
                         << "style " << style << ", " << messageboxtest::describe(c.action));
            GenericProgressDialogueWindow box("Update", "Downloading", progress, style);
            box.setCancelButtonVisibility(c.withCancel);
            const int result = messageboxtest::runModally([&] { return box.showModalDialogue(nullptr); },
                                                          [&](juce::DialogWindow& window)
                                                          {
                                                              auto* cancel = messageboxtest::findNamed(
                                                                  window, "Cancel Button");
                                                              ASSERT_NE(cancel, nullptr);
                                                              // The button exists in either case; the setting
                                                              // changes its visibility alone.
                                                              EXPECT_EQ(cancel->isVisible(), c.withCancel);
                                                              // The last argument, which the message box tests
                                                              // fill with the OK button's name, stays empty
                                                              // because none of these actions presses OK.
                                                              messageboxtest::perform(c.action, window, {});
                                                          });
            EXPECT_EQ(result, 0);
        }

        // A fresh box for the run that code ends: -1 keeps it apart from the user's 0.
        GenericProgressDialogueWindow box("Update", "Downloading", progress, style);
        EXPECT_EQ(messageboxtest::runModally([&] { return box.showModalDialogue(nullptr); },
                                             [&](juce::DialogWindow&) { box.closeDialogue(); }),
                  -1);
    }
}

TEST_F(MessageBoxTest, ASecondNonBlockingProgressShowLeavesOneWindow)
{
    double progress = 0.0;
    GenericProgressDialogueWindow box("Update", "Downloading", progress, VyxTypes::GUI_STYLE_ZEL);
    box.showDialogue(nullptr);
    juce::Component::SafePointer<juce::DialogWindow> first(box.getOpenWindow());
    ASSERT_NE(first, nullptr);

    box.showDialogue(nullptr);
    // The old window goes by way of the message loop, so the count of one holds once the safe
    // pointer is null.
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return first == nullptr; }));
    EXPECT_EQ(messageboxtest::countDialogueWindows(), 1);
    ASSERT_NE(box.getOpenWindow(), nullptr);
    EXPECT_TRUE(box.getOpenWindow()->isShowing());
    box.closeDialogue();
}

// The framework deletes the window it launched; the box only ends it, never deletes it itself.
TEST_F(MessageBoxTest, AProgressBoxEndedByCodeOrByTheUserThenDroppedRunsClean)
{
    double progress = 0.3;
    // 0 closes by code, 1 by the window's close button, and 2 leaves the window open for the box's
    // destructor to end.
    for (auto end : {0, 1, 2})
    {
        SCOPED_TRACE(end == 0 ? "closeDialogue" : end == 1 ? "close button" : "dropped open");
        auto box = std::make_unique<GenericProgressDialogueWindow>("Update", "Downloading", progress,
                                                                   VyxTypes::GUI_STYLE_ZEL);
        box->showDialogue(nullptr);
        juce::Component::SafePointer<juce::DialogWindow> window(box->getOpenWindow());
        ASSERT_NE(window, nullptr);

        if (end == 0)
            box->closeDialogue();
        else if (end == 1)
            messageboxtest::perform(UserAction::closeButton, *window, {});
        if (end != 2)
        {
            ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return window == nullptr; }));
            // A second close comes after the window has been deleted and must not reach for it.
            box->closeDialogue();
            EXPECT_TRUE(box->runningModally());
        }
        box.reset();
        // In the first two rounds the pointer is already null and this returns at once; in the
        // third it waits for the window that the destructor ended.
        EXPECT_TRUE(zeltest::runMessageLoopUntil([&] { return window == nullptr; }));
    }
}

// The box keeps its last panel after the window has gone: the bar in it must not tick on for nothing.
TEST_F(MessageBoxTest, TheBarStopsOnceItsWindowHasEndedHoweverItEnded)
{
    // Lists the ways a window can end while its box lives on, so each is tried with both panel
    // styles.
    enum class End
    {
        cancel,
        escape,
        closeButton,
        closeDialogue,
        nextShow
    };
    const std::pair<const char*, End> ends[] = {{"Cancel", End::cancel},
                                                {"Escape", End::escape},
                                                {"close button", End::closeButton},
                                                {"closeDialogue", End::closeDialogue},
                                                {"a second show", End::nextShow}};
    double progress = 1.0; // finished: the bar repaints at every tick while it runs
    for (auto style : {VyxTypes::GUI_STYLE_CLASSIC, VyxTypes::GUI_STYLE_ZEL})
    {
        for (const auto& [label, end] : ends)
        {
            SCOPED_TRACE(testing::Message() << "style " << style << ", " << label);
            GenericProgressDialogueWindow box("Update", "Downloading", progress, style);
            box.setCancelButtonVisibility(true);
            box.showDialogue(nullptr);
            juce::Component::SafePointer<juce::DialogWindow> window(box.getOpenWindow());
            ASSERT_NE(window, nullptr);
            // Held through a safe pointer, because the bar may be deleted with a replaced panel or
            // live on in the panel the box keeps.
            juce::Component::SafePointer<juce::ProgressBar> bar(
                dynamic_cast<juce::ProgressBar*>(messageboxtest::findNamed(*window, "Progress Bar")));
            ASSERT_NE(bar, nullptr);
            // Guards the check further down: a timer that never ran would pass as a stopped one.
            EXPECT_TRUE(isTicking(*bar)) << "on screen it follows the value";

            switch (end)
            {
            case End::cancel:
                messageboxtest::perform(UserAction::cancel, *window, {});
                break;
            case End::escape:
                messageboxtest::perform(UserAction::escape, *window, {});
                break;
            case End::closeButton:
                messageboxtest::perform(UserAction::closeButton, *window, {});
                break;
            case End::closeDialogue:
                box.closeDialogue();
                break;
            case End::nextShow:
                // The box isn't closed first; the second show itself has to end the window that is
                // open.
                box.showDialogue(nullptr);
                break;
            }
            ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return window == nullptr; }));
            // Either outcome is fine, a deleted bar or one that has stopped. The null test comes
            // first so that a deleted bar is never dereferenced.
            EXPECT_TRUE(bar == nullptr || !isTicking(*bar));

            // Stopping the old bar must not stop its successor, so the new window's bar is looked
            // up afresh and has to be ticking.
            if (end == End::nextShow)
            {
                ASSERT_NE(box.getOpenWindow(), nullptr);
                auto* shown = dynamic_cast<juce::ProgressBar*>(
                    messageboxtest::findNamed(*box.getOpenWindow(), "Progress Bar"));
                ASSERT_NE(shown, nullptr);
                EXPECT_TRUE(isTicking(*shown)) << "the new window's bar runs";
                box.closeDialogue();
            }
        }
    }
}

} // namespace
