/*
 * Drives the shell's message boxes through real dialogue windows and checks what comes back. A
 * modal box returns its answer, a closable one hands out a handle that code can end it with, and a
 * non-blocking one reports through a callback. A simulated user action or the test's own code ends
 * the box, and then the button number and the count of callbacks are checked. The tests share one
 * box, copied where a test needs Cancel.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/ShellDialogues.h"
#include "dialogues/MessageBoxTestSupport.h"
#include "support/AssertionFreeTest.h"
#include "support/MessageLoop.h"

namespace
{

class ShellDialoguesTest : public zeltest::AssertionFreeTest
{
protected:
    // Runs after each test body, so a window left open fails the test that left it.
    ~ShellDialoguesTest() override { EXPECT_TRUE(messageboxtest::noDialogueWindowsLeft()); }

    quorvel::ShellDialogues::Box box{"Closable", "A box code may end.", VyxTypes::GUI_STYLE_MODERN,
                                     quorvel::ShellDialogues::Kind::plain, false};
};

TEST_F(ShellDialoguesTest, AModalBoxAnswersTheButtonAndTheKeysHeldOnOk)
{
    struct Case
    {
        messageboxtest::UserAction action;
        int button;
        bool command;
    };
    // Escape counts as Cancel, so both give 0. OK gives 1 with or without the command key, which
    // shows only in the modifiers.
    const std::vector<Case> cases{{messageboxtest::UserAction::ok, 1, false},
                                  {messageboxtest::UserAction::okWithCommand, 1, true},
                                  {messageboxtest::UserAction::cancel, 0, false},
                                  {messageboxtest::UserAction::escape, 0, false}};

    auto question = box;
    question.title = "Firmware is up to date";
    question.kind = quorvel::ShellDialogues::Kind::warning;
    question.withCancel = true;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(messageboxtest::describe(c.action));
        juce::String shownTitle;
        quorvel::ShellDialogues::Answer answer;
        // The first callback stays inside showModal until the box ends, so the second has to act
        // on the window in the meantime.
        messageboxtest::runModally(
            [&]
            {
                answer = quorvel::ShellDialogues::get().showModal(question, nullptr);
                return answer.button;
            },
            [&](juce::DialogWindow& window)
            {
                shownTitle = window.getName();
                messageboxtest::perform(c.action, window, "OK Button");
            });
        EXPECT_EQ(shownTitle, "FIRMWARE IS UP TO DATE");
        EXPECT_EQ(answer.button, c.button);
        EXPECT_EQ(answer.modifiers.isCommandDown(), c.command);
    }
}

TEST_F(ShellDialoguesTest, AClosableBoxEndedByCodeOrByItsHandleGoingAnswersNothing)
{
    int answers = 0;

    // The first pass ends the box through close(), the second only by destroying the handle.
    for (bool byClose : {true, false})
    {
        SCOPED_TRACE(byClose);
        auto handle = quorvel::ShellDialogues::get().showClosable(box, nullptr, [&](int) { ++answers; });
        ASSERT_NE(handle, nullptr);
        EXPECT_TRUE(handle->isOpen());
        ASSERT_NE(messageboxtest::frontDialogue(), nullptr);
        EXPECT_EQ(messageboxtest::frontDialogue()->getName(), "CLOSABLE");

        if (byClose)
        {
            handle->close();
            EXPECT_FALSE(handle->isOpen());
            handle->close();
        }
        handle.reset();
        EXPECT_TRUE(messageboxtest::noDialogueWindowsLeft());
    }
    // Counted over both passes: the callback is for the user's answers, so neither ending may call
    // it.
    EXPECT_EQ(answers, 0);
}

TEST_F(ShellDialoguesTest, AClosableBoxEndedByTheUserAnswersOnceAndItsHandleStaysHarmless)
{
    struct Case
    {
        messageboxtest::UserAction action;
        int answer;
    };
    auto withCancel = box;
    withCancel.withCancel = true;
    for (const auto& c :
         {Case{messageboxtest::UserAction::ok, 1}, Case{messageboxtest::UserAction::cancel, 0},
          Case{messageboxtest::UserAction::closeButton, 0}})
    {
        SCOPED_TRACE(messageboxtest::describe(c.action));
        // A list rather than a count, so that a second answer and a wrong button both show up.
        std::vector<int> answers;
        auto handle = quorvel::ShellDialogues::get().showClosable(withCancel, nullptr,
                                                                  [&](int b) { answers.push_back(b); });
        auto* window = messageboxtest::frontDialogue();
        ASSERT_NE(window, nullptr);

        messageboxtest::perform(c.action, *window, "OK Button");
        EXPECT_TRUE(messageboxtest::noDialogueWindowsLeft());
        EXPECT_EQ(answers, std::vector<int>{c.answer});
        EXPECT_FALSE(handle->isOpen());
        // The handle outlives its window here; closing and then destroying it must not add a
        // second answer.
        handle->close();
        handle.reset();
        EXPECT_EQ(answers, std::vector<int>{c.answer});
    }
}

TEST_F(ShellDialoguesTest, ANonBlockingBoxAnswersOnceAndGoesWithItsWindow)
{
    for (auto action : {messageboxtest::UserAction::ok, messageboxtest::UserAction::closeButton})
    {
        SCOPED_TRACE(messageboxtest::describe(action));
        std::vector<int> answers;
        // The test keeps no handle to this box, so it finds the window as the front dialogue.
        quorvel::ShellDialogues::get().showAsync(box, nullptr, [&](int b) { answers.push_back(b); });
        auto* window = messageboxtest::frontDialogue();
        ASSERT_NE(window, nullptr);

        messageboxtest::perform(action, *window, "OK Button");
        EXPECT_TRUE(messageboxtest::noDialogueWindowsLeft());
        // The list must be {1} after OK and {0} after the close button; a lost callback would
        // leave it empty.
        EXPECT_EQ(answers, std::vector<int>{action == messageboxtest::UserAction::ok ? 1 : 0});
    }
}

} // namespace
