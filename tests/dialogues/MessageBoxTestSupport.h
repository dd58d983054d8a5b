#pragma once

// Driving the message and progress boxes as a user would: find their window, press its keys and
// buttons, run a modal box from inside its own loop.

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "support/AssertionFreeTest.h"
#include "support/ComponentSearch.h"
#include "support/MessageLoop.h"
#include "support/ModalWatchdog.h"
#include "support/MouseEvents.h"
#include "ui/lookandfeel/ZelLookAndFeel.h"

namespace messageboxtest
{

using zeltest::frontDialogue;

/** Dialogue windows that exist now, ended or not. */
inline int countDialogueWindows()
{
    int count = 0;
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (dynamic_cast<juce::DialogWindow*>(juce::TopLevelWindow::getTopLevelWindow(i)) != nullptr)
            ++count;
    return count;
}

inline bool noDialogueWindowsLeft()
{
    return zeltest::runMessageLoopUntil([] { return countDialogueWindows() == 0; });
}

using zeltest::findNamed;

inline juce::String labelText(juce::Component& root, const juce::String& name)
{
    auto* label = dynamic_cast<juce::Label*>(findNamed(root, name));
    return label != nullptr ? label->getText() : "<no " + name + ">";
}

/** A left click with the given keys held, through the button's own mouse handling. The keys are
    also the framework's current ones meanwhile, as the window's peer sets them for each event: a
    button that toggles on click reports those instead of the event's. */
inline void clickButton(juce::Component& root, const juce::String& name, juce::ModifierKeys keys = {})
{
    auto* button = dynamic_cast<juce::Button*>(findNamed(root, name));
    ASSERT_NE(button, nullptr) << name.toStdString();
    const auto pressed = keys.withFlags(juce::ModifierKeys::leftButtonModifier);
    juce::Component& target = *button; // the mouse handlers are public as a component's
    juce::ModifierKeys::currentModifiers = pressed;
    target.mouseDown(zeltest::mouseEventOn(*button, pressed));
    juce::ModifierKeys::currentModifiers = keys;
    target.mouseUp(zeltest::mouseEventOn(*button, keys));
    juce::ModifierKeys::currentModifiers = {};
}

/** What the user does to an open box. */
enum class UserAction
{
    escape,
    closeButton,
    ok,
    okWithCommand,
    cancel
};

inline const char* describe(UserAction action)
{
    switch (action)
    {
    case UserAction::escape:
        return "Escape";
    case UserAction::closeButton:
        return "close button";
    case UserAction::ok:
        return "OK";
    case UserAction::okWithCommand:
        return "OK with the command key";
    case UserAction::cancel:
        return "Cancel";
    }
    return "?";
}

/** The keys and buttons arrive as the window's peer hands them on. okName differs between the
    classic ("Ok Button") and the modern ("OK Button") panel. */
inline void perform(UserAction action, juce::DialogWindow& window, const juce::String& okName)
{
    auto* peer = window.getPeer();
    ASSERT_NE(peer, nullptr);
    switch (action)
    {
    case UserAction::escape:
        peer->handleKeyPress(juce::KeyPress(juce::KeyPress::escapeKey));
        return;
    case UserAction::closeButton:
        peer->handleUserClosingWindow();
        return;
    case UserAction::ok:
        clickButton(window, okName);
        return;
    case UserAction::okWithCommand:
        clickButton(window, okName, juce::ModifierKeys(juce::ModifierKeys::commandModifier));
        return;
    case UserAction::cancel:
        clickButton(window, "Cancel Button");
        return;
    }
}

/** Runs show (a modal run) with action posted into its loop, acting on the box's window. Should
    the action leave the box open, the box is ended with -99 after giveUpAfterMs instead of
    hanging the test. */
inline int runModally(const std::function<int()>& show, std::function<void(juce::DialogWindow&)> action,
                      int giveUpAfterMs = zeltest::defaultTimeoutMs)
{
    juce::MessageManager::callAsync(
        [action = std::move(action)]
        {
            auto* window = frontDialogue();
            if (window == nullptr)
            {
                ADD_FAILURE() << "no modal dialogue window";
                return;
            }
            action(*window);
        });
    zeltest::ModalWatchdog watchdog(giveUpAfterMs, -99);
    return show();
}

/** Every box test runs under the zel look-and-feel, the one a user sees with a device connected,
    and ends with no dialogue window left. */
class MessageBoxTest : public zeltest::AssertionFreeTest
{
protected:
    MessageBoxTest() { juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel); }

    ~MessageBoxTest() override
    {
        EXPECT_TRUE(noDialogueWindowsLeft());
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }

    ZelLookAndFeel lookAndFeel;
};

} // namespace messageboxtest
