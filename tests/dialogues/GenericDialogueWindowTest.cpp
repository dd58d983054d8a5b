/*
 * Exercises the message box in its blocking and non-blocking forms, then draws both panel classes
 * without a window. The result tells how a window ended: 1 for OK, 0 for the user's other ways
 * out, -1 when code closes a modal run, and -2 when a non-blocking window is replaced or its box
 * destroyed. A non-blocking window is deleted by the framework from the message loop, so the tests
 * hold it through a safe pointer and pump messages until that pointer is null before they count
 * windows or read the result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MessageBoxTestSupport.h"
#include "ZelBinaryData.h"
#include "support/Snapshot.h"
#include "ui/dialogues/GenericDialogueComponent.h"
#include "ui/dialogues/GenericDialogueWindow.h"
#include "ui/dialogues/ModernGenericDialogueComponent.h"

using messageboxtest::MessageBoxTest;
using messageboxtest::UserAction;

namespace
{

// Lookups go by component name, and the classic panel spells its button differently from the
// modern one.
const char* okButtonName(VyxTypes::GUI_STYLE style)
{
    return style == VyxTypes::GUI_STYLE_CLASSIC ? "Ok Button" : "OK Button";
}

/** The result of a modal box's window as the framework reports its end. */
std::shared_ptr<int> watchResult(juce::Component* window)
{
    // 999 is none of the results the tests expect, so a callback that never ran shows up as a
    // mismatch. The value is shared because the callback belongs to the modal manager and may run
    // after the box has gone.
    auto result = std::make_shared<int>(999);
    // The window must already be modal, since the manager ties the callback to the window's entry
    // in its modal stack.
    juce::ModalComponentManager::getInstance()->attachCallback(
        window, juce::ModalCallbackFunction::create([result](int r) { *result = r; }));
    return result;
}

TEST_F(MessageBoxTest, AModalBoxAnswersWhatTheUserDid)
{
    struct Case
    {
        UserAction action;
        int expected;
        bool commandHeld;
    };
    // Escape, the close button and Cancel can't be told apart by their result. Holding command
    // leaves the result at 1 and shows in the modifier keys alone.
    const std::vector<Case> cases{
        {UserAction::escape, 0, false},       {UserAction::closeButton, 0, false}, {UserAction::ok, 1, false},
        {UserAction::okWithCommand, 1, true}, {UserAction::cancel, 0, false},
    };

    for (auto style : {VyxTypes::GUI_STYLE_CLASSIC, VyxTypes::GUI_STYLE_ZEL})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(testing::Message()
                         << "style " << style << ", " << messageboxtest::describe(c.action));
            // A new box for each case keeps the modifier keys recorded in one run from being read
            // in the next.
            GenericDialogueWindow box("Question", "Go on?", style, GenericDialogueWindow::plainStyle);
            box.setCancelButtonVisibility(true);

            const int result = messageboxtest::runModally(
                [&] { return box.showModalDialogue(nullptr); }, [&](juce::DialogWindow& window)
                { messageboxtest::perform(c.action, window, okButtonName(style)); });

            EXPECT_EQ(result, c.expected);
            // The keys are read after the run, so the box has to keep them beyond the life of its
            // window.
            EXPECT_EQ(box.getModifierKeys().isCommandDown(), c.commandHeld);
            // The flag is also true before any show; it turns false while a non-blocking window is
            // open and true again once that is closed.
            EXPECT_TRUE(box.runningModally());
            EXPECT_EQ(messageboxtest::countDialogueWindows(), 0)
                << "a modal window is gone when the run returns";
        }
}

TEST_F(MessageBoxTest, CloseDialogueEndsAModalRunWithMinusOneAndDoesNothingBeforeAnyShow)
{
    GenericDialogueWindow box("Busy", "Working.", VyxTypes::GUI_STYLE_ZEL, GenericDialogueWindow::plainStyle);
    // With no window yet, both calls must leave the box as it was, ready for the modal run below.
    box.closeDialogue();
    box.closeDialogueWindows();
    EXPECT_TRUE(box.runningModally());
    EXPECT_EQ(box.getOpenWindow(), nullptr);

    // The box is closed from inside its own loop. The -1 lets a caller tell this from a user's 0
    // or 1.
    const int result = messageboxtest::runModally([&] { return box.showModalDialogue(nullptr); },
                                                  [&](juce::DialogWindow&) { box.closeDialogue(); });
    EXPECT_EQ(result, -1);
}

TEST_F(MessageBoxTest, TheTitleIsUpperCasedInTheWindowAndThePanelWhileTheBodyKeepsItsCase)
{
    for (auto style : {VyxTypes::GUI_STYLE_CLASSIC, VyxTypes::GUI_STYLE_MODERN, VyxTypes::GUI_STYLE_ZEL})
    {
        SCOPED_TRACE(style);
        GenericDialogueWindow box("Error", "No file found.", style, GenericDialogueWindow::warningStyle);
        box.showDialogue(nullptr);
        auto* window = box.getOpenWindow();
        ASSERT_NE(window, nullptr);
        // The window's name and the title label are checked separately, as either could miss the
        // upper-casing.
        EXPECT_EQ(window->getName(), "ERROR");
        EXPECT_EQ(messageboxtest::labelText(*window, "Title Label"), "ERROR");
        EXPECT_EQ(messageboxtest::labelText(*window, "Body Label"), "No file found.");
        box.closeDialogue();
        EXPECT_TRUE(messageboxtest::noDialogueWindowsLeft());
    }
}

TEST_F(MessageBoxTest, EachStyleGetsItsPanelAndOnlyTheModernOneAWarningIcon)
{
    struct Case
    {
        VyxTypes::GUI_STYLE style;
        GenericDialogueWindow::GenericDilagoueStyle dialogueStyle;
        int width;
        bool modern;
        bool icon;
    };
    // The Zel style shares the modern panel, 455 pixels wide against the classic 400. The classic
    // panel takes the warning style without showing an icon, hence false in its second row.
    const std::vector<Case> cases{
        {VyxTypes::GUI_STYLE_CLASSIC, GenericDialogueWindow::plainStyle, 400, false, false},
        {VyxTypes::GUI_STYLE_CLASSIC, GenericDialogueWindow::warningStyle, 400, false, false},
        {VyxTypes::GUI_STYLE_MODERN, GenericDialogueWindow::plainStyle, 455, true, false},
        {VyxTypes::GUI_STYLE_MODERN, GenericDialogueWindow::warningStyle, 455, true, true},
        {VyxTypes::GUI_STYLE_ZEL, GenericDialogueWindow::warningStyle, 455, true, true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "style " << c.style << ", dialogue style " << c.dialogueStyle);
        GenericDialogueWindow box("Note", "Text.", c.style, c.dialogueStyle);
        box.showDialogue(nullptr);
        ASSERT_NE(box.getOpenWindow(), nullptr);
        auto* panel = box.getOpenWindow()->getContentComponent();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getWidth(), c.width);
        EXPECT_EQ(panel->getHeight(), 300);
        EXPECT_EQ(dynamic_cast<ModernGenericDialogueComponent*>(panel) != nullptr, c.modern);
        EXPECT_EQ(dynamic_cast<GenericDialogueComponent*>(panel) != nullptr, !c.modern);

        bool hasIcon = false;
        // The icon is recognised as a Drawable directly under the panel; one nested deeper would
        // not be found.
        for (auto* child : panel->getChildren())
            hasIcon = hasIcon || dynamic_cast<juce::Drawable*>(child) != nullptr;
        EXPECT_EQ(hasIcon, c.icon);
        box.closeDialogue();
    }
}

TEST_F(MessageBoxTest, WithCancelHiddenTheModernButtonRowStillPutsOkAtTheRight)
{
    for (bool withCancel : {true, false})
    {
        SCOPED_TRACE(withCancel);
        GenericDialogueWindow box("Saved", "Done.", VyxTypes::GUI_STYLE_ZEL,
                                  GenericDialogueWindow::plainStyle);
        box.setCancelButtonVisibility(withCancel);
        box.showDialogue(nullptr);
        auto* panel = box.getOpenWindow()->getContentComponent();
        auto* ok = messageboxtest::findNamed(*panel, "OK Button");
        auto* cancel = messageboxtest::findNamed(*panel, "Cancel Button");
        ASSERT_NE(ok, nullptr);
        ASSERT_NE(cancel, nullptr);
        // OK ends 30 pixels from the right edge, at 425 of 455, and Cancel starts at 30 whether or
        // not it is visible. Hiding it must not move OK.
        EXPECT_EQ(ok->getRight(), panel->getWidth() - 30);
        EXPECT_EQ(cancel->getX(), 30);
        EXPECT_EQ(cancel->isVisible(), withCancel);
        // A hidden Cancel must also leave the accessibility tree, or a screen reader could still
        // offer it.
        EXPECT_EQ(cancel->isAccessible(), withCancel);
        box.closeDialogue();
    }
}

TEST_F(MessageBoxTest, ASecondNonBlockingShowEndsTheFirstWindowAndLeavesOne)
{
    GenericDialogueWindow box("Clock", "Check the clock.", VyxTypes::GUI_STYLE_ZEL,
                              GenericDialogueWindow::warningStyle);
    box.showDialogue(nullptr);
    juce::Component::SafePointer<juce::DialogWindow> first(box.getOpenWindow());
    ASSERT_NE(first, nullptr);
    auto firstResult = watchResult(first);

    box.showDialogue(nullptr);
    // The box has to point at the new window straight away, even though the old one may exist
    // until the loop has run.
    EXPECT_NE(box.getOpenWindow(), first.getComponent());
    EXPECT_FALSE(box.runningModally());
    // Waiting comes first: until the old window is deleted, the count below could be 2 and its
    // result still 999.
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return first == nullptr; }));
    EXPECT_EQ(*firstResult, -2);
    EXPECT_EQ(messageboxtest::countDialogueWindows(), 1);
    ASSERT_NE(box.getOpenWindow(), nullptr);
    EXPECT_TRUE(box.getOpenWindow()->isShowing());
    EXPECT_NE(box.getOpenWindow()->getContentComponent(), nullptr);

    box.closeDialogue();
    // Closing brings the flag back from false, so it reflects the present state and not the kind
    // of the last show.
    EXPECT_TRUE(box.runningModally());
}

// The framework deletes a non-blocking window the user ends; the box must not touch it again.
TEST_F(MessageBoxTest, AfterTheUserEndsANonBlockingBoxItsOwnerMayCloseShowOrDropItSafely)
{
    for (auto action : {UserAction::closeButton, UserAction::escape, UserAction::ok, UserAction::cancel})
    {
        SCOPED_TRACE(messageboxtest::describe(action));
        auto box = std::make_unique<GenericDialogueWindow>(
            "Clock", "Check the clock.", VyxTypes::GUI_STYLE_ZEL, GenericDialogueWindow::plainStyle);
        // Needed for the round in which the user presses Cancel.
        box->setCancelButtonVisibility(true);
        box->showDialogue(nullptr);
        juce::Component::SafePointer<juce::DialogWindow> window(box->getOpenWindow());
        ASSERT_NE(window, nullptr);
        auto result = watchResult(window);

        messageboxtest::perform(action, *window, "OK Button");
        ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return window == nullptr; }));
        EXPECT_EQ(*result, action == UserAction::ok ? 1 : 0);
        // The box must have noticed that the framework deleted the window, or it would hand out a
        // dangling pointer.
        EXPECT_EQ(box->getOpenWindow(), nullptr);

        // Closing after the user already did must do nothing, and the same box must then open
        // exactly one fresh window.
        box->closeDialogue();
        box->showDialogue(nullptr);
        EXPECT_EQ(messageboxtest::countDialogueWindows(), 1);
        box->closeDialogue();
        box.reset();
        EXPECT_TRUE(messageboxtest::noDialogueWindowsLeft());
    }
}

TEST_F(MessageBoxTest, DroppingABoxWithItsWindowOpenEndsTheWindowFirst)
{
    auto box = std::make_unique<GenericDialogueWindow>("Clock", "Check the clock.", VyxTypes::GUI_STYLE_ZEL,
                                                       GenericDialogueWindow::plainStyle);
    box->showDialogue(nullptr);
    juce::Component::SafePointer<juce::DialogWindow> window(box->getOpenWindow());
    ASSERT_NE(window, nullptr);
    auto result = watchResult(window);

    // Destroying the box gives the same -2 as replacing its window. The window itself may go a
    // little later, so the loop is run before the result is read.
    box.reset();
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return window == nullptr; }));
    EXPECT_EQ(*result, -2);
}

TEST_F(MessageBoxTest, ModernWarningPanelSnapshot)
{
    ModernGenericDialogueComponent panel("WARNING",
                                         "Please Quit any applications currently using the interface.");
    panel.setCancelButtonVisibility(true);
    // Built directly, the panel has no box to choose an icon for the warning style, so the picture
    // is handed in here.
    panel.setIcon(ZelBinaryData::Exclaimation_Graphic_svg,
                  static_cast<unsigned long>(ZelBinaryData::Exclaimation_Graphic_svgSize));
    ASSERT_EQ(panel.getWidth(), 455);
    ASSERT_EQ(panel.getHeight(), 300);
    const auto image = zeltest::writeSnapshot(panel, "message-box-modern");

    auto* ok = messageboxtest::findNamed(panel, "OK Button");
    auto* cancel = messageboxtest::findNamed(panel, "Cancel Button");
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_GT(ok->getX(), cancel->getX());

    // The icon's box: the left 45 pixels of what the title, the button row and the gap below the
    // body leave (30 in from the sides, 20 from top and bottom).
    const juce::Rectangle<int> iconBox(30, 20 + 40, ModernGenericDialogueComponent::iconSize,
                                       300 - 20 - 50 - 40 - 60);
    // Light ink on the dark panel inside the icon's box.
    const auto background = zeltest::pixelArgb(image, 5, 5);
    // With the 45 pixel width given above, the scan covers x from 30 to 74 and y from 60 to 189,
    // 5850 pixels. Brightness runs from 0 to 1, so a pixel counts when it is more than half the
    // scale brighter than the corner at (5, 5); a light background would leave nothing to count.
    int inked = 0;
    for (int y = iconBox.getY(); y < iconBox.getBottom(); ++y)
        for (int x = iconBox.getX(); x < iconBox.getRight(); ++x)
            if (juce::Colour(zeltest::pixelArgb(image, x, y)).getBrightness() >
                juce::Colour(background).getBrightness() + 0.5f)
                ++inked;
    EXPECT_GT(inked, 100);
}

TEST_F(MessageBoxTest, ClassicPanelSnapshot)
{
    GenericDialogueComponent panel("ERROR", "No file found.");
    panel.setCancelButtonVisibility(true);
    ASSERT_EQ(panel.getWidth(), 400);
    ASSERT_EQ(panel.getHeight(), 300);
    const auto image = zeltest::writeSnapshot(panel, "message-box-classic");

    // The background picture covers the panel's white fill.
    EXPECT_NE(zeltest::pixelArgb(image, 200, 150), 0xffffffffu);
    auto* ok = messageboxtest::findNamed(panel, "Ok Button");
    auto* cancel = messageboxtest::findNamed(panel, "Cancel Button");
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    // The buttons mirror each other: Cancel starts 43 pixels from the left, and OK ends at 357, 43
    // short of the 400 pixel width.
    EXPECT_EQ(ok->getBounds(), juce::Rectangle<int>(237, 216, 120, 60));
    EXPECT_EQ(cancel->getBounds(), juce::Rectangle<int>(43, 216, 120, 60));
}

} // namespace
