/*
 * Drives an IlluminatedButton through glow, hover, flashing and speech, calling the timer
 * callbacks by hand so that levels do not depend on real time. The button's own timer moves the
 * glow level towards a target set by toggle state and mouse; flashing levels come from the shared
 * UiUpdateTimer, which a button joins while it is visible and in a flash mode. Tests of mouse and
 * focus use a button in a shown window. The last test reaches the model announcer through
 * ShellHost, so that shared pointer has to be cleared before the announcer is destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "WidgetTestSupport.h"
#include "app/ShellHost.h"
#include "support/RecordingAnnouncementSink.h"
#include "support/Snapshot.h"
#include "ui/controls/AccessibilityModelAnnouncer.h"
#include "ui/controls/IlluminatedButton.h"
#include "ui/controls/UiUpdateTimer.h"

using widgettest::TestWindow;
using widgettest::WidgetTest;

namespace
{

// Takes the place of the running timer: each pass calls the button's callback once and records the
// level after it. No message loop runs in here, so the levels depend on the count alone.
std::vector<float> tick(IlluminatedButton& button, int count)
{
    std::vector<float> levels;
    for (int i = 0; i < count; ++i)
    {
        button.timerCallback();
        levels.push_back(button.getGlowLevel());
    }
    return levels;
}

/** A window with one button in it, shown. */
struct ButtonOnScreen
{
    // The button covers x 20 to 120 and the other control x 140 to 180, so the focus can be moved
    // off the button without leaving the window. The window is declared before both children and
    // is therefore destroyed after them.
    explicit ButtonOnScreen(bool lightsWhileOn = true) : button("MUTE", 0, lightsWhileOn)
    {
        window.addAndMakeVisible(button);
        window.addAndMakeVisible(other);
        button.setBounds(20, 20, 100, 40);
        other.setBounds(140, 20, 40, 40);
        window.show();
    }
    /** Keyboard focus needs the window to have the system's focus, which can take a moment. */
    static bool focus(juce::Component& c)
    {
        // A single grab could come before the system has activated the window, so each pass asks
        // again and then checks. A false result means the focus had not arrived when the wait
        // ended, which the callers turn into a fatal failure.
        return zeltest::runMessageLoopUntil(
            [&c]
            {
                c.grabKeyboardFocus();
                return c.hasKeyboardFocus(false);
            });
    }
    bool focusButton() { return focus(button); }
    bool focusElsewhere() { return focus(other); }

    TestWindow window{200, 100};
    IlluminatedButton button;
    juce::TextButton other{"other"};
};

// Steps of one eighth are exact in binary floating point, so whole vectors of levels can be
// compared without a tolerance.
const std::vector<float> rising{0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 1.0f};

} // namespace

TEST_F(WidgetTest, GlowMovesInEightTicksAndOnlyWhileSomethingChanges)
{
    IlluminatedButton button("MUTE", 0, true);
    EXPECT_FALSE(button.isTimerRunning()) << "an idle button runs no timer";
    EXPECT_EQ(static_cast<int>(button.getProperties()["style"]), 0);
    EXPECT_TRUE(button.getClickingTogglesState());

    // The glow has to start from the change of state itself: with dontSendNotification no listener
    // hears of it.
    button.setToggleState(true, juce::dontSendNotification);
    EXPECT_TRUE(button.isLit());
    EXPECT_TRUE(button.isTimerRunning());
    EXPECT_EQ(tick(button, 8), rising);
    // Eight steps of 0.125 have already reached 1.0. This ninth tick has no distance left to
    // cover, and the timer must have stopped by the end of it.
    tick(button, 1);
    EXPECT_FALSE(button.isTimerRunning()) << "settled with the mouse away";

    button.setToggleState(false, juce::dontSendNotification);
    EXPECT_EQ(tick(button, 8).back(), 0.0f);

    // A button that does not light while on ignores its toggle state.
    IlluminatedButton dark("LINK", 0, false);
    dark.setToggleState(true, juce::dontSendNotification);
    EXPECT_FALSE(dark.isLit());
    EXPECT_FALSE(dark.isTimerRunning());
    // Calling the callback on a stopped timer shows that the target really is 0, not merely that
    // nothing was ticking.
    dark.timerCallback();
    EXPECT_EQ(dark.getGlowLevel(), 0.0f);
}

TEST_F(WidgetTest, HoverAimsAtHalfUntilTheStateChangesUnderTheMouse)
{
    ButtonOnScreen s;
    auto& w = s.window;
    // The second point lies inside the window but below the button, whose lower edge is at y 60.
    // Going there first makes the next move a real entry into the button.
    const auto over = w.centreOf(s.button), away = juce::Point<int>(10, 90);
    w.moveTo(away);
    w.moveTo(over);
    EXPECT_TRUE(s.button.isTimerRunning());
    // The hover target is 0.5: four steps of 0.125 reach it and the last two ticks hold it.
    EXPECT_EQ(tick(s.button, 6), (std::vector<float>{0.125f, 0.25f, 0.375f, 0.5f, 0.5f, 0.5f}));
    EXPECT_TRUE(s.button.isTimerRunning()) << "it watches for the mouse leaving";

    // Clicking lights it: the hover glow gives way and the level climbs to 1 under the mouse.
    w.press(over);
    w.release(over);
    EXPECT_TRUE(s.button.getToggleState());
    // From 0.5 the climb to 1.0 takes four ticks, so the fifth already checks that the level stays
    // there. The pointer has not moved, so it is the change of state that ended the hover target.
    EXPECT_EQ(tick(s.button, 5).back(), 1.0f);
    EXPECT_EQ(tick(s.button, 3).back(), 1.0f);

    // Leaving and coming back brings the hover level again.
    w.moveTo(away);
    w.moveTo(over);
    // A lit button dims under a returning mouse: 1.0 less four steps of 0.125 is 0.5. Once the
    // mouse leaves, the same four steps lead back to 1.0.
    EXPECT_EQ(tick(s.button, 4).back(), 0.5f);
    w.moveTo(away);
    EXPECT_EQ(tick(s.button, 4).back(), 1.0f);
    tick(s.button, 1);
    EXPECT_FALSE(s.button.isTimerRunning());
}

TEST_F(WidgetTest, FlashingFollowsTheSharedPhase)
{
    auto* clock = UiUpdateTimer::getInstance();
    TestWindow window(300, 100);
    IlluminatedButton whileOn("A", 0, true), whileOff("B", 0, true), onButOff("C", 0, true);
    whileOn.setToggleState(true, juce::dontSendNotification);
    onButOff.setToggleState(false, juce::dontSendNotification);
    // The flash mode is set while the button has no parent and is not visible, so joining the
    // clock has to happen later, when it is made visible.
    whileOn.setFlashMode(IlluminatedButton::flashWhileOn);
    EXPECT_FALSE(clock->isRegistered(&whileOn)) << "a hidden button stays off the clock";
    whileOff.setFlashMode(IlluminatedButton::flashWhileOff);
    onButOff.setFlashMode(IlluminatedButton::flashWhileOn);
    for (auto* b : {&whileOn, &whileOff, &onButOff})
        window.addAndMakeVisible(b);
    EXPECT_TRUE(clock->isRegistered(&whileOn));
    EXPECT_TRUE(clock->isTimerRunning(UiUpdateTimer::flashTimerId));

    for (int i = 0; i < 4; ++i)
    {
        clock->timerCallback(UiUpdateTimer::flashTimerId);
        // The phase is read after the callback, so the test does not depend on the phase in which
        // the shared clock happens to start.
        const float expected = clock->getPhase() ? 1.0f : 0.0f;
        EXPECT_EQ(whileOn.getGlowLevel(), expected);
        EXPECT_EQ(whileOff.getGlowLevel(), expected);
        EXPECT_EQ(onButOff.getGlowLevel(), 0.0f) << "flashes only while on";
    }

    // Hidden: no phase reaches it; shown again: it follows once more.
    whileOn.setVisible(false);
    EXPECT_FALSE(clock->isRegistered(&whileOn));
    const float frozen = whileOn.getGlowLevel();
    clock->timerCallback(UiUpdateTimer::flashTimerId);
    EXPECT_EQ(whileOn.getGlowLevel(), frozen);
    whileOn.setVisible(true);
    clock->timerCallback(UiUpdateTimer::flashTimerId);
    EXPECT_EQ(whileOn.getGlowLevel(), clock->getPhase() ? 1.0f : 0.0f);

    // Leaving flash mode settles on the state; the clock stops with the last one gone.
    whileOn.setFlashMode(IlluminatedButton::noFlashing);
    whileOff.setFlashMode(IlluminatedButton::noFlashing);
    // Both levels are right at once, without a tick of the button's own timer: the one that is on
    // goes to 1 and the one that is off to 0.
    EXPECT_EQ(whileOn.getGlowLevel(), 1.0f);
    EXPECT_EQ(whileOff.getGlowLevel(), 0.0f);
    // This button is still in flash mode, so hiding it is what takes the last one off the clock.
    onButOff.setVisible(false);
    EXPECT_FALSE(clock->isTimerRunning(UiUpdateTimer::flashTimerId));
}

TEST_F(WidgetTest, HoveringStopsTheFlashing)
{
    ButtonOnScreen s;
    auto* clock = UiUpdateTimer::getInstance();
    s.button.setToggleState(true, juce::dontSendNotification);
    s.button.setFlashMode(IlluminatedButton::flashWhileOn);
    s.window.moveTo(s.window.centreOf(s.button));
    // Read once the pointer is over the button, so that between the two readings only the shared
    // clock is called.
    const float level = s.button.getGlowLevel();
    clock->timerCallback(UiUpdateTimer::flashTimerId);
    clock->timerCallback(UiUpdateTimer::flashTimerId);
    EXPECT_EQ(s.button.getGlowLevel(), level);
}

TEST_F(WidgetTest, AFlashingLitShapeDarkensWithTheLevel)
{
    IlluminatedButton button("DIM", juce::Colours::black, juce::Colours::black, 0, true);
    juce::Path square;
    square.addRectangle(0.0f, 0.0f, 1.0f, 1.0f);
    button.addShape(square, true);
    button.setOutline(0.0f);
    button.setColour(juce::TextButton::textColourOnId, juce::Colour(0xffe0a040));
    button.setSize(40, 20);
    button.setToggleState(true, juce::dontSendNotification);
    button.setFlashMode(IlluminatedButton::flashWhileOn);
    // A hidden button stays off the flash clock, so without this the callbacks below would not
    // change its level.
    button.setVisible(true);

    auto* clock = UiUpdateTimer::getInstance();
    for (int i = 0; i < 2; ++i)
    {
        clock->timerCallback(UiUpdateTimer::flashTimerId);
        // At level 0 the shape is drawn darkened, not left out. darker(2.0f) divides each colour
        // channel by three, so the red value 224 becomes 74.
        const auto expected =
            clock->getPhase() ? juce::Colour(0xffe0a040) : juce::Colour(0xffe0a040).darker(2.0f);
        juce::Image image;
        lnftest::paintCountingNonFinite(button, image);
        EXPECT_EQ(zeltest::pixelArgb(image, 20, 10), expected.getARGB()) << "phase " << clock->getPhase();
        // The unit square scales to the height of 20 and sits centred in the width of 40, covering
        // x 10 to 30. Pixel 2 is outside it and stays transparent.
        EXPECT_EQ(zeltest::pixelArgb(image, 2, 10), 0u) << "the shape keeps to the centred square";
    }
}

TEST_F(WidgetTest, TheButtonSpeaksItsStateOnlyWhenFocusedAndHeard)
{
    struct Case
    {
        const char* what;
        bool focused, listening, announcements, lightsWhileOn;
        const char* spoken;
    };
    // The first row meets every condition; each later row takes away just one, so a failure names
    // the condition that was not respected.
    const Case cases[] = {
        {"focused and heard", true, true, true, true, "on,off"},
        {"nobody listening", true, false, true, true, ""},
        {"announcements off", true, true, false, true, ""},
        {"without focus", false, true, true, true, ""},
        {"never lit", true, true, true, false, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Declared before the button, the sink is there for whatever the button says and outlives
        // it. Each case starts with a fresh, empty record.
        zeltest::RecordingAnnouncementSink sink;
        sink.listening = c.listening;
        ButtonOnScreen s(c.lightsWhileOn);
        s.button.setStateAnnouncements(c.announcements);
        s.button.setAddStateToDescription(true);
        ASSERT_TRUE(c.focused ? s.focusButton() : s.focusElsewhere());

        s.button.setToggleState(true, juce::dontSendNotification);
        EXPECT_EQ(s.button.getDescription(), c.lightsWhileOn ? "on" : "");
        s.button.setToggleState(false, juce::dontSendNotification);
        EXPECT_EQ(sink.texts().joinIntoString(","), c.spoken);
        for (const auto& entry : sink.spoken)
            EXPECT_EQ(entry.second, AnnouncementSink::Priority::high);
    }
}

TEST_F(WidgetTest, ToggledButtonsHaltTheModelAnnouncer)
{
    struct AnnouncerInPlace
    {
        AccessibilityModelAnnouncer announcer{nullptr};
        AnnouncerInPlace()
        {
            quorvel::ShellHost::setAnnouncerForTesting(&announcer);
            announcer.timerCallback(); // past the halt it starts with
        }
        // The destructor body runs before the members are destroyed, so ShellHost lets go of the
        // announcer while it still exists.
        ~AnnouncerInPlace() { quorvel::ShellHost::setAnnouncerForTesting(nullptr); }
    };

    {
        // The announcer is declared first and so outlives the button that may halt it. The
        // enclosing block ends before the check below that ShellHost has no announcer.
        AnnouncerInPlace a;
        ButtonOnScreen s;
        ASSERT_TRUE(s.focusElsewhere());
        s.button.setMuteModelAnnouncerWhenToggled(true, true);
        s.button.setToggleState(true, juce::dontSendNotification);
        EXPECT_FALSE(a.announcer.isHalted()) << "not while another control has the focus";
        ASSERT_TRUE(s.focusButton());
        s.button.setToggleState(false, juce::dontSendNotification);
        EXPECT_TRUE(a.announcer.isHalted());
    }

    // No application object and so no announcer: toggling is still safe.
    ASSERT_EQ(quorvel::ShellHost::getAccessibilityModelAnnouncer(), nullptr);
    IlluminatedButton button("MUTE", 0, true);
    button.setMuteModelAnnouncerWhenToggled(true, false);
    int heard = 0;
    button.onStateChange = [&]
    {
        ++heard;
    };
    // The synchronous notification runs onStateChange before the call returns, so the count can be
    // checked without a message loop.
    button.setToggleState(true, juce::sendNotificationSync);
    EXPECT_TRUE(button.isLit());
    EXPECT_EQ(heard, 1);
}
