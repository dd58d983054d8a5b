/*
 * Drives buttons through direct hook calls, programmatic clicks and simulated mouse input, and
 * checks who hears of it and in which order. A click passes the button's own listeners, then
 * onClickWithModifiers, then onClick, and each stage adds its name to a shared log. A click from
 * triggerClick arrives through the message loop, so those tests run the loop until the log is
 * full. The last test covers a mouse hook that hears the nested children of the component it is
 * attached to.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "WidgetTestSupport.h"
#include "ui/controls/ComponentMouseEvent.h"
#include "ui/controls/ModifierKeyButton.h"

using widgettest::TestWindow;
using widgettest::WidgetTest;

namespace
{

struct ClickRecorder : ModifierKeyButton::Listener
{
    ClickRecorder(juce::String n, juce::StringArray& l) : name(std::move(n)), log(l) {}

    void buttonClicked(juce::Button*, const juce::ModifierKeys& mods) override
    {
        // The name and the keys are stored before the hook runs, because the hook may delete the
        // button that sent the click.
        log.add(name);
        lastMods = mods;
        if (onClick)
            onClick();
    }
    void buttonStateChanged(juce::Button*) override { ++stateChanges; }

    juce::String name;
    juce::StringArray& log;
    juce::ModifierKeys lastMods;
    int stateChanges = 0;
    std::function<void()> onClick;
};

/** A button with three listeners and every later stage of the click recorded. */
struct ClickFixture
{
    // Has to be declared before the recorders, which bind a reference to it.
    juce::StringArray log;
    // Held by pointer so that a listener can delete the button in the middle of a click.
    std::unique_ptr<ModifierKeyButton> button = std::make_unique<ModifierKeyButton>("OK");
    ClickRecorder first{"first", log}, second{"second", log}, third{"third", log};

    ClickFixture()
    {
        for (auto* r : {&first, &second, &third})
            button->addListener(r);
        button->onClickWithModifiers = [this](const juce::ModifierKeys&)
        {
            log.add("withModifiers");
        };
        button->onClick = [this]
        {
            log.add("onClick");
        };
    }
};

} // namespace

TEST_F(WidgetTest, ClicksReachOwnListenersLastAddedFirstThenTheCallbacks)
{
    ClickFixture f;
    // Neither a listener added twice nor a null one may change the outcome: a second entry for the
    // first listener would put six names in the log, or move it ahead of the third.
    f.button->addListener(&f.first);
    f.button->addListener(static_cast<ModifierKeyButton::Listener*>(nullptr));
    f.button->triggerClick();
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return f.log.size() == 5; }));
    EXPECT_EQ(f.log.joinIntoString(","), "third,second,first,withModifiers,onClick");
    EXPECT_TRUE(f.button->isAccessible());
    EXPECT_TRUE(f.button->isToggleable());
    EXPECT_FALSE(f.button->getToggleState()) << "clicking toggles only when the owner says so";
}

TEST_F(WidgetTest, AListenerDeletingTheButtonEndsTheClick)
{
    // Through the click hook as the framework calls it and through a mouse click on screen.
    for (const bool byMouse : {false, true})
    {
        SCOPED_TRACE(byMouse ? "mouse click" : "click hook");
        ClickFixture f;
        TestWindow window(200, 100);
        window.addAndMakeVisible(*f.button);
        f.button->setBounds(10, 10, 80, 40);
        window.show();
        // Deletes the button from the middle of the walk: the third listener has been called,
        // while the first and both callbacks are still to come and must be dropped.
        f.second.onClick = [&f]
        {
            f.button.reset();
        };

        // The mouse path also runs JUCE's own click handling around the hook, which has to cope
        // with the button being gone when the hook returns.
        if (byMouse)
            window.click(window.centreOf(*f.button));
        else
            f.button->clicked(juce::ModifierKeys());

        EXPECT_EQ(f.button, nullptr);
        EXPECT_EQ(f.log.joinIntoString(","), "third,second");
    }
}

TEST_F(WidgetTest, ControlClickArrivesWithTheCommandFlag)
{
    const juce::ModifierKeys ctrl(juce::ModifierKeys::ctrlModifier);
    ClickFixture f;
    TestWindow window(200, 100);
    window.addAndMakeVisible(*f.button);
    f.button->setBounds(10, 10, 80, 40);
    window.show();

    window.click(window.centreOf(*f.button), ctrl);
    ASSERT_EQ(f.log.size(), 5);
    EXPECT_TRUE(f.first.lastMods.isCtrlDown());
    // JUCE gives Ctrl and command the same flag on Windows and Linux, but separate flags on macOS.
    EXPECT_TRUE(f.first.lastMods.isCommandDown()) << "Ctrl is the command key here";
    EXPECT_FALSE(f.first.lastMods.isShiftDown());

    // A keyboard or programmatic click takes the keys held at that moment.
    f.log.clear();
    // The held keys are global state, so they are put back for later tests. Shift has to stay set
    // while the loop runs, because the click is delivered there and reads the keys then.
    const auto held = juce::ModifierKeys::currentModifiers;
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys(juce::ModifierKeys::shiftModifier);
    f.button->triggerClick();
    zeltest::runMessageLoopUntil([&] { return f.log.size() == 5; });
    juce::ModifierKeys::currentModifiers = held;
    EXPECT_TRUE(f.first.lastMods.isShiftDown());
    EXPECT_FALSE(f.first.lastMods.isCtrlDown());
}

TEST_F(WidgetTest, StateChangesReachTheListenersAndAToggleWithoutListenersStillWorks)
{
    ClickFixture f;
    f.button->setClickingTogglesState(true);
    // Suppressing the notification silences the click callbacks, but listeners still hear of the
    // state change.
    f.button->setToggleState(true, juce::dontSendNotification);
    EXPECT_EQ(f.first.stateChanges, 1);
    EXPECT_EQ(f.third.stateChanges, 1);

    f.button->removeListener(&f.second);
    // Removing a listener that is already gone must do nothing; its count stays at 1 while the
    // first listener's moves on to 2.
    f.button->removeListener(&f.second);
    f.button->setToggleState(false, juce::dontSendNotification);
    EXPECT_EQ(f.second.stateChanges, 1);
    EXPECT_EQ(f.first.stateChanges, 2);

    ModifierKeyButton bare("bare");
    bare.setClickingTogglesState(true);
    int frameworkClicks = 0;
    bare.onClick = [&]
    {
        ++frameworkClicks;
    };
    TestWindow window(200, 100);
    window.addAndMakeVisible(bare);
    bare.setBounds(10, 10, 80, 40);
    window.show();
    window.click(window.centreOf(bare));
    EXPECT_TRUE(bare.getToggleState());
    EXPECT_EQ(frameworkClicks, 1);
}

TEST_F(WidgetTest, MouseHookHearsNestedChildren)
{
    struct Recorder : ComponentMouseEvent::Listener
    {
        juce::StringArray events;
        void componentClicked(const juce::MouseEvent& e) override
        {
            // eventComponent is the component the mouse was on, so the log names the label
            // although the hook sits on the strip.
            events.add("click " + e.eventComponent->getName());
        }
        void componentMouseDown(const juce::MouseEvent& e) override
        {
            events.add("press " + e.eventComponent->getName());
        }
        void componentMouseEnter(const juce::MouseEvent& e) override
        {
            events.add("enter " + e.eventComponent->getName());
        }
        void componentMouseExit(const juce::MouseEvent& e) override
        {
            events.add("exit " + e.eventComponent->getName());
        }
    };

    // A strip holding a panel holding a label: the hook is attached to the strip only.
    TestWindow window(300, 200);
    juce::Component strip("strip"), panel("panel"), label("label");
    window.addAndMakeVisible(strip);
    strip.setBounds(50, 20, 200, 160);
    strip.addAndMakeVisible(panel);
    panel.setBounds(20, 20, 160, 120);
    panel.addAndMakeVisible(label);
    label.setBounds(40, 40, 80, 40);
    window.show();

    ComponentMouseEvent hook;
    Recorder recorder, other;
    hook.addListener(&recorder);
    hook.addListener(&recorder);
    hook.addListener(&other);
    hook.removeListener(&other);
    // The flag asks for events from nested children at any depth; without it only the strip's own
    // events would arrive.
    strip.addMouseListener(&hook, true);

    // The offsets add up to a label at x 50+20+40=110 and y 20+20+40=80, so its centre is (150,
    // 100). The strip spans 50 to 250 by 20 to 180, which leaves (10, 10) and (280, 190) outside
    // it.
    const auto inLabel = window.centreOf(label);
    window.moveTo({10, 10});
    window.moveTo(inLabel);
    window.press(inLabel);
    window.release({280, 190}); // released outside: still a click of what was pressed
    window.moveTo({10, 10});

    EXPECT_EQ(recorder.events.joinIntoString(", "), "enter label, press label, click label, exit label");
    EXPECT_TRUE(other.events.isEmpty());
    // The hook is declared after the strip and so destroyed before it; the strip must not be left
    // with a pointer to it.
    strip.removeMouseListener(&hook);
}
