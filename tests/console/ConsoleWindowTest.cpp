/*
 * Exercises a console window and its content on simulated products: the opening layout, the
 * content class chosen for a style, teardown, refitting after rows are hidden or shown, the title
 * and visibility news. Tests build their own Console, whose fixture supplies the device interface,
 * the models and the product factory, so they can change a model while a view is open and then
 * look at the view. Layout and animation finish on the message loop, so bounds are read only after
 * settling or after the resize has ended.
 */
#include <gtest/gtest.h>

#include "console/ModernWindowContentTestSupport.h"
#include "model/InputChannelModel.h"
#include "support/AssertionFreeTest.h"
#include "support/Snapshot.h"
#include "ui/console/ClassicWindowContent.h"
#include "ui/lookandfeel/CustomColourIds.h"

namespace
{

using contenttest::boundsOf;
using contenttest::Console;
using contenttest::keysOf;
using UacLib::SimulatedProduct;

class ConsoleWindowTest : public zeltest::AssertionFreeTest
{
};

TEST_F(ConsoleWindowTest, TheZel8ConsoleLaysOutFivePairsBesideTheMasterColumn)
{
    Console console(SimulatedProduct::zel8);
    auto& window = console.openWindow(&console.fixture.productFactory());
    // Must succeed before any bounds are read; an unsettled layout would make the numbers below
    // meaningless.
    ASSERT_TRUE(console.settle());
    auto& content = console.content();

    EXPECT_EQ(window.getContentComponent(), &content);
    EXPECT_EQ(content.getName(), "Modern Window Content");
    EXPECT_EQ(keysOf(content), (std::vector<std::string>{"0/0", "0/2", "2/0", "2/2", "2/4"}));
    std::vector<juce::Rectangle<int>> expected;
    // Five pairs of 200 px fill 0 to 1000, the x at which the master column starts. Their height
    // is the window's 640 less the scroll bar's thickness, although the viewport itself keeps the
    // full 640.
    for (int x : {0, 200, 400, 600, 800})
        expected.emplace_back(x, 0, 200, 640 - content.getStripViewport().getScrollBarThickness());
    EXPECT_EQ(boundsOf(content), expected);

    // The widths add up: 1000 for the strips plus 220 for the master column gives 1220, which is
    // also the maximum. The minimum of 220 is the master column alone, and a user chosen width of
    // 0 means nobody has picked one.
    EXPECT_EQ(content.getBounds(), juce::Rectangle<int>(0, 0, 1220, 640));
    EXPECT_EQ(content.getMinimumWidth(), 220);
    EXPECT_EQ(content.getMaximumWidth(), 1220);
    EXPECT_EQ(content.getUserChosenWidth(), 0);
    EXPECT_EQ(content.getMasterSection()->getBounds(), juce::Rectangle<int>(1000, 0, 220, 640));
    EXPECT_EQ(content.getStripViewport().getBounds(), juce::Rectangle<int>(0, 0, 1000, 640));
    // The shade is the last 25 px of the viewport: 975 + 25 = 1000, flush with the master column.
    EXPECT_EQ(content.getEdgeShade().getBounds(), juce::Rectangle<int>(975, 0, 25, 640));

    // Between its panels and the monitor block at its foot the master column shows its own ground.
    const auto image = zeltest::writeSnapshot(window, "console-zel8");
    EXPECT_EQ(zeltest::pixelArgb(image, 1100, 420),
              content.getMasterSection()->findColour(CustomColourIds::panelBackgroundColourId).getARGB());
}

TEST_F(ConsoleWindowTest, EveryStyleButTheClassicOneGetsTheModernContent)
{
    Console console(SimulatedProduct::zel8);
    for (auto style : {VyxTypes::GUI_STYLE_CLASSIC, VyxTypes::GUI_STYLE_MODERN, VyxTypes::GUI_STYLE_ZEL})
    {
        // Only the style differs between the three windows. Each is a local of the loop body, so
        // it is gone before the next is built and before the Console whose strips it points to.
        ConsoleWindow window(&console.fixture.interface(), &console.strips, nullptr, style,
                             VyxTypes::MAIN_WINDOW, console.definition(), nullptr);
        const bool modern = dynamic_cast<ModernWindowContent*>(window.getWindowContent()) != nullptr;
        EXPECT_EQ(modern, style != VyxTypes::GUI_STYLE_CLASSIC) << style;
        // Checked as well as the modern cast so that a null content, or one of some third class,
        // fails instead of passing as "not modern".
        EXPECT_EQ(dynamic_cast<ClassicWindowContent*>(window.getWindowContent()) != nullptr, !modern);
        // Off the desktop until whoever places it shows it.
        EXPECT_FALSE(window.isOnDesktop());
        window.showInPlace();
        EXPECT_TRUE(window.isShowing());
    }
}

TEST_F(ConsoleWindowTest, AContentDestroyedWithARealClockBoxOpenTakesTheBoxAlong)
{
    Console console(SimulatedProduct::zel16);
    // Taken before the content is opened, so the later count of one more shows that the box is the
    // only top-level window added.
    const int windowsBefore = juce::TopLevelWindow::getNumTopLevelWindows();
    auto& content = console.openBare();
    auto* system = console.fixture.interface().getSystem();
    system->setPreferredClockSource(SystemModel::OPTICAL_2);
    console.fixture.poll();
    // Optical 2 has no signal on the simulated device.
    ASSERT_EQ(system->getClockStatus(SystemModel::OPTICAL_INPUT_PORT, 1), SystemModel::NO_SIGNAL);
    // The box is looked for right after this call, with no message loop run in between, so it has
    // to be open by the time the call returns.
    system->updateParameter(SystemModel::CLOCK_STATUS_OPTICAL_2);

    ASSERT_TRUE(content.isClockSourceInvalidBoxOpen());
    EXPECT_EQ(juce::TopLevelWindow::getNumTopLevelWindows(), windowsBefore + 1);
    auto* modal = juce::ModalComponentManager::getInstance()->getModalComponent(0);
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(modal->getName(), "ERROR // CLOCK SOURCE INVALID");

    // Destroys the content while its box is still modal. The content reference dangles from here
    // on and must not be used.
    console.bare.reset();
    // Waits for both conditions, because a box can leave the screen and still be registered as
    // modal. The count is compared with the one from before the content existed.
    EXPECT_TRUE(zeltest::runMessageLoopUntil(
        [&]
        {
            return juce::TopLevelWindow::getNumTopLevelWindows() == windowsBefore &&
                   juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0;
        }));
}

/** Changes every model the console listens to, so a view left registered would be reached. */
void touchEveryModel(zeltest::ConsoleFixture& fixture)
{
    auto& mixer = fixture.mixer();
    if (auto* system = fixture.interface().getSystem())
    {
        // Two different modes in a row, so at least one of the calls is a real change whatever the
        // mode was before.
        system->setOpticalInputMode(0, SystemModel::ADAT);
        system->setOpticalInputMode(0, SystemModel::SPDIF);
        system->updateParameter(SystemModel::SAMPLE_RATE);
        system->updateParameter(SystemModel::CLOCK_STATUS_OPTICAL_1);
    }
    if (auto* monitor = mixer.getMonitorController())
    {
        monitor->setTalkbackInput(0);
        monitor->setTalkbackInput(-1);
    }
    for (auto* channel : mixer.getInputChannels())
    {
        channel->setName("Touched");
        channel->setName({});
    }
    // Needs a mixer with at least two input channels; the indices are not checked.
    auto* first = mixer.getInputChannels()[0];
    auto* second = mixer.getInputChannels()[1];
    // Links the first two channels and then unlinks them. The second goes first both times, so
    // when the first changes, its partner already holds the matching mode.
    second->setMode(InputChannelModel::STEREO_RIGHT);
    first->setMode(InputChannelModel::STEREO_LEFT);
    second->setMode(InputChannelModel::MONO);
    first->setMode(InputChannelModel::MONO);
    fixture.poll();
}

TEST_F(ConsoleWindowTest, OpeningAndClosingTwentyTimesLeavesNoWindowAndNoListenerBehind)
{
    for (auto product : {SimulatedProduct::zel8, SimulatedProduct::zel16})
    {
        SCOPED_TRACE(static_cast<int>(product));
        Console console(product);
        const int windowsBefore = juce::TopLevelWindow::getNumTopLevelWindows();

        // Of the twenty cycles, 0, 4, 8 and so on run the message loop, 1, 5, 9 and so on only
        // take a snapshot, and the remaining ten destroy the window straight after showing it.
        for (int cycle = 0; cycle < 20; ++cycle)
        {
            auto window = console.fixture.productFactory().buildWindow(
                VyxTypes::MAIN_WINDOW, console.definition(), nullptr, VyxTypes::GUI_STYLE_ZEL, nullptr);
            ASSERT_NE(dynamic_cast<ConsoleWindow*>(window.get()), nullptr);
            window->showInPlace();
            // Some windows go after their first paint has been answered, some before it has been
            // (a snapshot paints them, the fit that follows is still queued), some unpainted.
            if (cycle % 4 == 0)
                zeltest::runMessageLoopFor(30);
            else if (cycle % 4 == 1)
                window->createComponentSnapshot(window->getLocalBounds());
            window.reset();
        }
        // Anything still queued for a closed window finds it gone.
        zeltest::runMessageLoopFor(30);

        EXPECT_EQ(juce::TopLevelWindow::getNumTopLevelWindows(), windowsBefore);
        // Runs once the windows are gone but while the Console still keeps the models alive, which
        // is the only time a leftover listener could be called.
        touchEveryModel(console.fixture);
    }
}

TEST_F(ConsoleWindowTest, AWidthTheWindowAnimatesToOrThroughIsNeverTheUsersAndRowsStillRefitIt)
{
    using P = WindowContent::GuiProperty;
    struct Step
    {
        P property;
        bool visible;
        // Used only for the steps under test; set-up steps wait for the resize to end instead.
        // With 0 the next step follows without a pause.
        int thenWaitMs;
    };
    struct Case
    {
        const char* what;
        std::vector<Step> setUp;
        std::vector<Step> steps;
        int windowX; // where the window stands before the steps; negative: where it was centred
    };
    const Case cases[] = {
        {"a hide and a show within the animation",
         {},
         {{P::ANALOGUE_INPUTS, false, 300}, {P::ANALOGUE_INPUTS, true, 0}},
         -1},
        {"a show and a hide within the animation",
         {{P::DAW_RETURNS, false, 0}},
         {{P::DAW_RETURNS, true, 300}, {P::DAW_RETURNS, false, 0}},
         -1},
        {"two shows back to back",
         {{P::ANALOGUE_INPUTS, false, 0}, {P::DAW_RETURNS, false, 0}},
         {{P::ANALOGUE_INPUTS, true, 0}, {P::DAW_RETURNS, true, 0}},
         -1},
        // The display leaves less room than the strips want: the fit stops at its edge.
        {"a show the display cuts short",
         {{P::ANALOGUE_INPUTS, false, 0}},
         {{P::ANALOGUE_INPUTS, true, 0}},
         1000},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Console console(SimulatedProduct::zel8);
        auto& window = console.openWindow();
        ASSERT_TRUE(console.settle());
        auto& content = console.content();
        const auto resizeEnds = [&]
        {
            return zeltest::runMessageLoopUntil([&] { return !window.isAnimatingResize(); });
        };
        for (const auto& step : c.setUp)
        {
            content.setVisibility(step.property, step.visible);
            // Each set-up resize has to finish first, otherwise the steps below would start from a
            // width still in motion.
            ASSERT_TRUE(resizeEnds());
        }
        ASSERT_EQ(content.getUserChosenWidth(), 0);
        if (c.windowX >= 0)
            window.setTopLeftPosition(c.windowX, window.getY());

        for (const auto& step : c.steps)
        {
            content.setVisibility(step.property, step.visible);
            // Proves that the step really set the window resizing; without it a case could pass
            // with no animation at all.
            ASSERT_TRUE(window.isAnimatingResize());
            zeltest::runMessageLoopFor(step.thenWaitMs);
        }
        ASSERT_TRUE(resizeEnds());

        // The width that shows everything: with the 220 px master column and five 200 px pairs it
        // is 1220.
        const int natural =
            content.getMasterSection()->getWidth() + ConsoleRow::widthOf(content.getContainers());
        const int room = ConsoleRow::availableSpace(content, {}).x;
        // Checks the case itself: a centred window must have room to spare, while the one moved to
        // x = 1000 must not.
        ASSERT_EQ(natural < room, c.windowX < 0);
        // The fit stops at the natural width or at the room available, whichever is smaller.
        EXPECT_EQ(content.getWidth(), juce::jmin(natural, room));
        EXPECT_EQ(content.getUserChosenWidth(), 0);
        // Only where everything fits must the strips stay within the viewport; a window cut short
        // has to scroll.
        if (natural < room)
            EXPECT_LE(content.getStripHolder().getWidth(), content.getStripViewport().getWidth())
                << "a scroll bar";
    }
}

TEST_F(ConsoleWindowTest, TheTitleFollowsThePresetName)
{
    Console console(SimulatedProduct::zel8);
    auto& window = console.openWindow();
    EXPECT_EQ(window.getName(), "ZEL Mixer");
    window.currentPresetNameChanged("Live Set");
    EXPECT_EQ(window.getName(), "Live Set - ZEL");
    // An empty preset name leaves the bare product name, without the separator and without going
    // back to the opening title.
    window.currentPresetNameChanged({});
    EXPECT_EQ(window.getName(), "ZEL");
}

TEST_F(ConsoleWindowTest, TheWindowsVisibilityNewsReachesTheContent)
{
    Console console(SimulatedProduct::zel16);
    auto& window = console.openWindow();
    // Sends true and then false for the same window, so a content that ignored the news or kept
    // its first value would fail.
    window.windowManagerVisibilityChanged(VyxTypes::SYSTEM_PANEL_WINDOW, true);
    EXPECT_TRUE(console.content().getWindowVisibility(VyxTypes::SYSTEM_PANEL_WINDOW));
    window.windowManagerVisibilityChanged(VyxTypes::SYSTEM_PANEL_WINDOW, false);
    EXPECT_FALSE(console.content().getWindowVisibility(VyxTypes::SYSTEM_PANEL_WINDOW));
}

} // namespace
