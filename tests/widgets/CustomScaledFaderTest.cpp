/*
 * Tests a fader whose travel runs over a table of decibel values, and the tables themselves. A
 * value shows at its nearest entry and a position is an index divided by the number of steps, so
 * indexOf and steps turn expected decibels into expected positions. The tests then drive that
 * mapping by mouse, by key presses handed straight to keyPressed, and by keys typed into a real
 * desktop window. A listener counter separates changes told at once from those that need the
 * message loop. The last two tests look at when the track image exists.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "lnf/LnfTestSupport.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/NativeWindow.h"
#include "support/Snapshot.h"
#include "support/XFocusWatch.h"
#include "support/XKeyboard.h"
#include "ui/controls/CustomScaledFader.h"
#include "ui/controls/FaderScales.h"

using FaderScales::longFaderScale;

namespace
{

constexpr double steps = 178.0; // longFaderScale has 179 entries

int indexOf(double decibels)
{
    // The comparison is exact, so a value merely close to an entry is a miss. A result of 0 or
    // more means the value is the table's own number.
    for (size_t i = 0; i < longFaderScale.size(); ++i)
        if (longFaderScale[i] == decibels)
            return static_cast<int>(i);
    return -1;
}

/** The mouse on the fader at y, the left button held since y0. */
juce::MouseEvent mouseAt(juce::Component& component, float y0, float y)
{
    return zeltest::mouseEventAt(component, {50.0f, y}, juce::ModifierKeys::leftButtonModifier, {50.0f, y0});
}

using FaderTest = lnftest::ZelTest;

struct ChangeCounter : juce::Slider::Listener
{
    void sliderValueChanged(juce::Slider*) override { ++changes; }
    int changes = 0;
};

/** A window on the desktop that holds the fader as a strip does, and keeps the keys that reach it
    past the fader. */
struct FaderWindow : juce::Component
{
    explicit FaderWindow(juce::Component& fader)
    {
        setOpaque(true);
        setBounds(0, 0, 100, 300);
        fader.setBounds(getLocalBounds());
        addAndMakeVisible(fader);
        addToDesktop(0);
        setVisible(true);
    }
    ~FaderWindow() override { removeAllChildren(); }

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::black); }
    bool keyPressed(const juce::KeyPress& key) override
    {
        // JUCE offers a key to the focused component first and then to its parents, so a key
        // recorded here is one the fader did not take. Returning false leaves it unconsumed.
        passedOver.add(key.getTextDescription());
        return false;
    }

    juce::StringArray passedOver;
};

} // namespace

// Checks at the joints between runs pin down each step size. In longFaderScale, index 23 to 63
// climbs from -40 to -20, 40 steps of 0.5 dB, and index 123 to 148 climbs from -5 to 0, 25 steps
// of 0.2 dB.
TEST(FaderScales, AreBuiltFromTheirDecimalSteps)
{
    // The first entry of each run of steps, and the landmarks the rest of the program relies on.
    const std::vector<std::pair<int, double>> entries{
        {0, -128.0}, {13, -50.0}, {14, -49.0}, {23, -40.0}, {24, -39.5}, {63, -20.0}, {64, -19.75},
        {123, -5.0}, {124, -4.8}, {125, -4.6}, {148, 0.0},  {149, 0.2},  {177, 5.8},  {178, 6.0}};
    for (const auto& [index, decibels] : entries)
        EXPECT_EQ(longFaderScale[static_cast<size_t>(index)], decibels) << index;

    const std::vector<std::pair<int, double>> cueEntries{{0, -128.0}, {1, -60.0},  {6, -40.0},  {7, -38.0},
                                                         {15, -23.0}, {20, -18.5}, {37, -10.0}, {38, -9.66},
                                                         {39, -9.33}, {40, -9.0},  {66, -0.33}, {67, 0.0}};
    for (const auto& [index, decibels] : cueEntries)
        EXPECT_EQ(FaderScales::cueVolumeScale[static_cast<size_t>(index)], decibels) << index;

    // Strictly rising entries rule out duplicates, so indexOf has only one possible answer for a
    // value.
    for (size_t i = 1; i < longFaderScale.size(); ++i)
        EXPECT_LT(longFaderScale[i - 1], longFaderScale[i]) << i;
    for (size_t i = 1; i < FaderScales::cueVolumeScale.size(); ++i)
        EXPECT_LT(FaderScales::cueVolumeScale[i - 1], FaderScales::cueVolumeScale[i]) << i;
}

TEST_F(FaderTest, ScaleLabelsSitAtTheTravelOfTheirDecibelsAndShowTheSharedTexts)
{
    const double labelled[] = {6.0, 0.0, -5.0, -10.0, -15.0, -20.0, -30.0, -40.0, -50.0, -128.0};
    for (size_t i = 0; i < FaderScales::markers.size(); ++i)
    {
        const int index = indexOf(labelled[i]);
        ASSERT_GE(index, 0) << labelled[i];
        // The markers are fractions of the travel rounded to three decimals. For 0 dB the index is
        // 148, 148 / 178 is 0.83146, and the marker must be 0.831.
        EXPECT_FLOAT_EQ(FaderScales::markers[i],
                        static_cast<float>(std::round(index / steps * 1000.0) / 1000.0))
            << labelled[i];
    }

    const auto& labels = lnf.getFaderScaleLabels();
    ASSERT_EQ(labels.size(), 10);
    for (size_t i = 0; i < FaderScales::markerText.size(); ++i)
        EXPECT_EQ(labels[static_cast<int>(i)], juce::String(FaderScales::markerText[i]));
    EXPECT_EQ(labels[9], juce::String::fromUTF8("\xe2\x88\x9e"));
}

TEST_F(FaderTest, ValuesShowAtTheNearestTableEntryAndPositionsGiveTableValues)
{
    lnftest::ChannelFader fader;
    struct Case
    {
        double value;
        double shownAt;
    };
    // Values outside the table, minus infinity included, go to the nearer end. Nearness is
    // measured in decibels: -124.9 is 2.9 from -122 and 3.1 from -128, so it shows at -122.
    const Case cases[] = {
        {-19.875, -20.0}, // halfway: the lower entry
        {-19.8, -19.75},  {-33.0, -33.0},   {0.0, 0.0},
        {-128.0, -128.0}, {-500.0, -128.0}, {-std::numeric_limits<double>::infinity(), -128.0},
        {6.0, 6.0},       {40.0, 6.0},      {-125.0, -128.0}, // halfway between -128 and -122
        {-124.9, -122.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        const double position = fader.valueToProportionOfLength(c.value);
        // For -33 the entry is index 37 and the position 37 / 178. Reading a position back gives
        // the entry, not the value first asked for: -19.8 returns as -19.75.
        EXPECT_DOUBLE_EQ(position, indexOf(c.shownAt) / steps);
        EXPECT_EQ(fader.proportionOfLengthToValue(position), c.shownAt);
    }

    // Every position lands on an entry; beyond the ends, on the ends.
    for (int i = -5; i <= 1005; ++i)
        EXPECT_GE(indexOf(fader.proportionOfLengthToValue(i / 1000.0)), 0) << i;
    EXPECT_EQ(fader.proportionOfLengthToValue(-0.5), -128.0);
    EXPECT_EQ(fader.proportionOfLengthToValue(1.5), 6.0);
}

TEST(CustomScaledFader, TiesOfPositionGoToTheEvenIndexAndAnEmptyTableGivesZero)
{
    // Three entries make two steps, so position 0.25 is index 0.5 and rounds to the even index 0,
    // while 0.75 is index 1.5 and rounds to 2. Rounding halves up would give 1 for the first, and
    // rounding them down would give 1 for the second.
    CustomScaledFader fader("Fader", {0.0, 1.0, 2.0});
    EXPECT_EQ(fader.proportionOfLengthToValue(0.25), 0.0); // index 0.5
    EXPECT_EQ(fader.proportionOfLengthToValue(0.75), 2.0); // index 1.5
    EXPECT_EQ(fader.proportionOfLengthToValue(0.3), 1.0);

    CustomScaledFader empty("Fader");
    EXPECT_EQ(empty.proportionOfLengthToValue(0.7), 0.0);
    EXPECT_EQ(empty.valueToProportionOfLength(3.0), 0.0);

    // One entry leaves zero steps to divide by, so a value is placed at 0 and a position still
    // finds the entry.
    CustomScaledFader single("Fader", {-10.0});
    EXPECT_EQ(single.proportionOfLengthToValue(1.0), -10.0);
    EXPECT_EQ(single.valueToProportionOfLength(5.0), 0.0);
}

TEST_F(FaderTest, CtrlDigitsJumpToFixedPositionsCutToWholeDecibels)
{
    struct Case
    {
        char digit;
        double value;
    };
    // Ctrl+9 differs from the other digits: it goes to the fader's double-click return value,
    // which is 0 dB until the end of this test moves it to -10.
    const Case cases[] = {{'1', -128.0}, {'2', -45.0}, {'3', -33.0}, {'4', -25.0}, {'5', -18.0},
                          {'6', -13.0},  {'7', -9.0},  {'8', -4.0},  {'0', 6.0},   {'9', 0.0}};

    // Xlib makes control characters of Control with 2 to 8 (8 gives DEL); the framework then takes
    // the key's own symbol as the key code, but only below a space.
    const auto asX11 = [](char digit)
    {
        // For example, '5' becomes text 0x1d with key code '5', but '8' becomes 0x7f in both text
        // and key code, so neither holds the digit any more. 0, 1 and 9 come through unchanged.
        const juce::juce_wchar text = digit == '2'                   ? 0
                                      : digit >= '3' && digit <= '7' ? digit - '3' + 0x1b
                                      : digit == '8'                 ? 0x7f
                                                                     : digit;
        return juce::KeyPress(text < 0x20 ? digit : static_cast<int>(text), juce::ModifierKeys::ctrlModifier,
                              text);
    };

    lnftest::ChannelFader fader;
    for (const char* form : {"text", "key code", "X11"})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(juce::String::charToString(c.digit) + " as " + form);
            // Each case starts from -60, which no digit leads to, so a key that does nothing
            // cannot pass on the value of the case before.
            fader.setValue(-60.0, juce::dontSendNotification);
            const auto key = form[0] == 'X' ? asX11(c.digit)
                                            : juce::KeyPress(c.digit, juce::ModifierKeys::ctrlModifier,
                                                             form[0] == 'k' ? juce::juce_wchar(0)
                                                                            : juce::juce_wchar(c.digit));
            EXPECT_TRUE(fader.keyPressed(key));
            EXPECT_EQ(fader.getValue(), c.value);
        }

    // Ctrl+3 cuts -33.5 to -33, which shows at its own entry.
    fader.keyPressed(juce::KeyPress('3', juce::ModifierKeys::ctrlModifier, '3'));
    EXPECT_DOUBLE_EQ(fader.valueToProportionOfLength(fader.getValue()), indexOf(-33.0) / steps);

    fader.setDoubleClickReturnValue(true, -10.0);
    EXPECT_TRUE(fader.keyPressed(juce::KeyPress('9', juce::ModifierKeys::ctrlModifier, '9')));
    EXPECT_EQ(fader.getValue(), -10.0);
}

TEST_F(FaderTest, EveryCtrlDigitTypedOnTheKeyboardMovesTheFocusedFader)
{
    struct Case
    {
        char digit;
        double value;
    };
    const Case cases[] = {{'1', -128.0}, {'2', -45.0}, {'3', -33.0}, {'4', -25.0}, {'5', -18.0},
                          {'6', -13.0},  {'7', -9.0},  {'8', -4.0},  {'9', 0.0},   {'0', 6.0}};

    ChangeCounter counter;
    lnftest::ChannelFader fader;
    fader.addListener(&counter);
    FaderWindow window(fader);
    const auto native = zeltest::nativeWindowOf(window);
    ASSERT_NE(native, 0u);
    zeltest::XFocusWatch watch(native);
    zeltest::XKeyboard keyboard(native);

    // The fader takes the keyboard focus only while its window holds the display's, which another
    // test process may take at any moment: a round in which the window was seen to lose it tells
    // nothing and is played again.
    bool decided = false;
    for (int round = 0; round < 10 && !decided; ++round)
    {
        const bool focused = zeltest::runMessageLoopUntil(
            [&]
            {
                fader.grabKeyboardFocus();
                return fader.hasKeyboardFocus(false);
            });
        if (!focused || !watch.start())
            continue;

        // What became of each key: the value it set, or how it went past the fader.
        std::vector<juce::String> outcomes;
        for (const auto& c : cases)
        {
            fader.setValue(-60.0, juce::dontSendNotification);
            counter.changes = 0;
            window.passedOver.clear();
            // The digits' key symbols are their characters.
            ASSERT_TRUE(keyboard.type(static_cast<unsigned long>(c.digit), true));
            // A key ends either as a change told through the message loop or as a key recorded by
            // the window. Waiting for both possibilities means a refused key does not have to run
            // into the time-out.
            EXPECT_TRUE(zeltest::runMessageLoopUntil(
                [&] { return counter.changes > 0 || !window.passedOver.isEmpty(); }))
                << "the key never arrived";
            outcomes.push_back(counter.changes > 0
                                   ? juce::String(fader.getValue())
                                   : "passed over as " + window.passedOver.joinIntoString(", "));
        }
        // Outcomes are compared only once the focus is known to have held for the whole round,
        // since keys that went to another window say nothing about the fader.
        if (!watch.keptFocus())
            continue;
        decided = true;
        for (size_t i = 0; i < outcomes.size(); ++i)
            EXPECT_EQ(outcomes[i], juce::String(cases[i].value)) << "Ctrl+" << cases[i].digit;
    }
    EXPECT_TRUE(decided) << "the window never kept the display's focus through a round";
    fader.removeListener(&counter);
}

TEST_F(FaderTest, OtherKeysAreTheSlidersOwnOrNotTaken)
{
    lnftest::ChannelFader fader;
    fader.setValue(-20.0, juce::dontSendNotification);

    struct Case
    {
        juce::KeyPress key;
        bool taken;
    };
    // These lie just outside what the fader takes: a digit needs Ctrl, not Alt, Shift or no
    // modifier; Ctrl with a letter does nothing; and an arrow is refused while Ctrl is held.
    const Case cases[] = {
        {juce::KeyPress('1', juce::ModifierKeys::altModifier, '1'), false},
        {juce::KeyPress('1', juce::ModifierKeys::shiftModifier, '!'), false},
        {juce::KeyPress('a', juce::ModifierKeys::ctrlModifier, 'a'), false},
        {juce::KeyPress(juce::KeyPress::upKey, juce::ModifierKeys::ctrlModifier, 0), false},
        {juce::KeyPress('1', {}, '1'), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.key.getTextDescription());
        EXPECT_EQ(fader.keyPressed(c.key), c.taken);
        EXPECT_EQ(fader.getValue(), -20.0);
    }
}

TEST_F(FaderTest, ArrowKeysMoveOneTableEntryAndStopAtTheEnds)
{
    struct Case
    {
        double from;
        int key;
        double to;
    };
    // A step starts from the entry where the value shows, not from the value itself. For -19.8
    // that is index 64, so one step up gives -19.5 at index 65.
    const Case cases[] = {
        {-128.0, juce::KeyPress::upKey, -122.0},   {-128.0, juce::KeyPress::rightKey, -122.0},
        {-128.0, juce::KeyPress::downKey, -128.0}, {-128.0, juce::KeyPress::leftKey, -128.0},
        {-20.0, juce::KeyPress::upKey, -19.75},    {-20.0, juce::KeyPress::downKey, -20.5},
        {-50.0, juce::KeyPress::upKey, -49.0},     {-49.0, juce::KeyPress::downKey, -50.0},
        {0.0, juce::KeyPress::upKey, 0.2},         {-5.0, juce::KeyPress::upKey, -4.8},
        {6.0, juce::KeyPress::upKey, 6.0},         {6.0, juce::KeyPress::rightKey, 6.0},
        {6.0, juce::KeyPress::downKey, 5.8},       {-19.8, juce::KeyPress::upKey, -19.5}, // shown at -19.75
    };

    ChangeCounter counter;

    lnftest::ChannelFader fader;
    fader.addListener(&counter);
    for (const auto& c : cases)
    {
        const juce::KeyPress key(c.key);
        SCOPED_TRACE(juce::String(c.from) + " " + key.getTextDescription());
        fader.setValue(c.from, juce::dontSendNotification);
        counter.changes = 0;
        EXPECT_TRUE(fader.keyPressed(key));
        EXPECT_EQ(fader.getValue(), c.to);
        EXPECT_GE(indexOf(fader.getValue()), 0);
        // No message loop runs between the key and this check, so a notification sent later would
        // be missed. At an end the key is still taken, but no listener is told.
        EXPECT_EQ(counter.changes, c.to != c.from ? 1 : 0) << "told at once";
    }
    fader.removeListener(&counter);
}

TEST_F(FaderTest, ACtrlDigitTellsTheListenersLater)
{
    ChangeCounter counter;

    lnftest::ChannelFader fader;
    fader.addListener(&counter);
    // Unlike an arrow key, a Ctrl digit posts its notification: the value changes at once, but the
    // count stays 0 until the message loop runs.
    fader.keyPressed(juce::KeyPress('5', juce::ModifierKeys::ctrlModifier, '5'));
    EXPECT_EQ(counter.changes, 0);
    EXPECT_TRUE(zeltest::runMessageLoopUntil([&] { return counter.changes == 1; }));
    fader.removeListener(&counter);
}

TEST_F(FaderTest, DragsFollowTheCapsTravelAndEndAtTheTableEnds)
{
    lnftest::ChannelFader fader;
    fader.setLookAndFeel(&lnf);
    fader.setBounds(0, 0, 100, 344); // slider area 300, cap travel 278
    EXPECT_EQ(fader.getMouseDragSensitivity(), 278);

    // Plays a whole gesture and returns the value reached before the button is released. The
    // motion is relative: it starts from the fader's present value, wherever the press lands.
    const auto drag = [&fader](float distanceUp)
    {
        const float y0 = 150.0f;
        fader.mouseDown(mouseAt(fader, y0, y0));
        fader.mouseDrag(mouseAt(fader, y0, y0 - distanceUp));
        const double value = fader.getValue();
        fader.mouseUp(mouseAt(fader, y0, y0 - distanceUp));
        return value;
    };

    fader.setValue(-128.0, juce::dontSendNotification);
    // From index 0, 139 of 278 pixels is 0.5 of the travel, and 0.5 * 178 is 89. That is 25 steps
    // of 0.25 dB above -19.75 at index 64.
    EXPECT_EQ(drag(139.0f), -13.5); // half the travel: index 89

    EXPECT_EQ(drag(2000.0f), 6.0);
    EXPECT_EQ(drag(-2000.0f), -128.0);

    // Every step of a slow drag lands on an entry.
    for (float distance = 0.0f; distance <= 278.0f; distance += 3.7f)
    {
        // Each drag leaves its value behind, so the fader goes back to the bottom first. One entry
        // takes about 1.56 pixels, so strides of 3.7 can end between entries and must be snapped.
        fader.setValue(-128.0, juce::dontSendNotification);
        EXPECT_GE(indexOf(drag(distance)), 0) << distance;
    }
    fader.setLookAndFeel(nullptr);
}

TEST_F(FaderTest, AFaderBuiltAfterTheStyleWasInstalledDrawsItsTrackOnceAdded)
{
    const lnftest::ScopedDefaultLookAndFeel installed(&lnf);
    lnftest::ChannelFader fader;
    fader.setValue(6.0, juce::dontSendNotification); // the cap at the top, clear of the probe
    fader.setBounds(0, 0, 100, 300);

    // Added only now: the framework tells a child of no change when the parent's style is the same.
    const auto background = lnf.findColour(CustomColourIds::panelBackgroundColourId);
    lnftest::Panel strip(background);
    strip.setSize(100, 300);
    strip.addAndMakeVisible(fader);

    ASSERT_TRUE(fader.getBackgroundImage().isValid());
    const auto image = zeltest::writeSnapshot(strip, "controls-fader-late");
    const auto area = lnf.getSliderLayout(fader).sliderBounds;
    const auto track = lnf.findColour(juce::Slider::trackColourId);
    ASSERT_NE(track, background);
    EXPECT_EQ(zeltest::pixelArgb(image, 50, area.getY() + area.getHeight() * 3 / 4), track.getARGB());
    // The track is centred on x 50 and reaches 11 pixels to each side, so x 65 lies 4 pixels clear
    // of it.
    EXPECT_EQ(zeltest::pixelArgb(image, 50 + 15, area.getCentreY()), background.getARGB())
        << "the track is 22 px wide";
}

TEST_F(FaderTest, UnderAStyleWithoutTheFaderInterfaceThereIsNoTrackImage)
{
    juce::LookAndFeel_V4 plain;
    lnftest::ChannelFader fader;
    fader.setLookAndFeel(&lnf);
    fader.setBounds(0, 0, 100, 300);
    EXPECT_TRUE(fader.getBackgroundImage().isValid());

    fader.setLookAndFeel(&plain);
    // The height has to differ from the 300 set before, because JUCE calls resized() only when the
    // size changes.
    fader.setBounds(0, 0, 100, 310);
    EXPECT_FALSE(fader.getBackgroundImage().isValid());

    juce::Image image;
    EXPECT_EQ(lnftest::paintCountingNonFinite(fader, image), 0);
    fader.setLookAndFeel(nullptr);
}
