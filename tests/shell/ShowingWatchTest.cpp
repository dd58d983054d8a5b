#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "app/platform/ShowingWatch.h"
#include "support/AssertionFreeTest.h"
#include "support/MessageLoop.h"
#include "support/NativeWindow.h"
#include "support/WindowManagerStandIn.h"
#include "support/XRoundTripCounter.h"

using quorvel::ShowingWatch;
using zeltest::WindowManagerStandIn;
using zeltest::XRoundTripCounter;

namespace
{

/** A window on the desktop, with a panel in it holding the component watched. */
struct ShownWindow
{
    // Going onto the desktop comes last; the native window that window() looks up exists only from
    // then on.
    ShownWindow()
    {
        top.setBounds(0, 0, 120, 80);
        top.addAndMakeVisible(panel);
        panel.setBounds(10, 10, 100, 60);
        panel.addAndMakeVisible(leaf);
        leaf.setBounds(10, 10, 80, 40);
        top.setVisible(true);
        top.addToDesktop(0);
    }

    unsigned long window() const { return zeltest::nativeWindowOf(top); }

    // Destroyed in reverse order, so each child goes before its parent.
    juce::Component top, panel, leaf;
};

using ShowingWatchTest = zeltest::AssertionFreeTest;

} // namespace

TEST_F(ShowingWatchTest, AnswersFromTheWindowStateItLastHeardWithoutAskingTheServer)
{
    ShownWindow shown;
    WindowManagerStandIn windowManager;
    int changes = 0;
    ShowingWatch watch(shown.leaf, [&] { ++changes; });
    struct Case
    {
        const char* what;
        std::function<void()> change;
        bool showing;
        /** Calls back so far. */
        int changes;
    };
    // Each step starts from the state the one before it left. Only minimising and restoring raise
    // the count: hiding the panel gives false with 0 calls, while minimising the window gives
    // false and takes the count to 1.
    const Case cases[] = {
        {"on the desktop", [] {}, true, 0},
        {"panel hidden", [&] { shown.panel.setVisible(false); }, false, 0},
        {"panel shown", [&] { shown.panel.setVisible(true); }, true, 0},
        {"window minimised", [&] { windowManager.minimise(shown.window()); }, false, 1},
        {"window restored", [&] { windowManager.restore(shown.window()); }, true, 2},
        {"window hidden", [&] { shown.top.setVisible(false); }, false, 2},
        {"window shown", [&] { shown.top.setVisible(true); }, true, 2},
        {"off the desktop", [&] { shown.top.removeFromDesktop(); }, false, 2},
        {"on the desktop in a window made anew", [&] { shown.top.addToDesktop(0); }, true, 2},
        {"the new window minimised", [&] { windowManager.minimise(shown.window()); }, false, 3},
        {"the new window restored", [&] { windowManager.restore(shown.window()); }, true, 4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.change();
        // Returns at once when no new call is expected; the exact comparison after it catches
        // surplus ones.
        EXPECT_TRUE(zeltest::runMessageLoopUntil([&] { return changes >= c.changes; }));
        EXPECT_EQ(changes, c.changes);
        // A window is read once, when first asked about.
        EXPECT_EQ(watch.isShowing(), c.showing);
        // Made after the first question, so the one read of a new window is not counted.
        const XRoundTripCounter counter;
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(watch.isShowing(), c.showing);
        EXPECT_EQ(counter.total(), 0) << counter.describe();
    }
}

TEST_F(ShowingWatchTest, EachWatchHearsOfItsOwnWindowWhateverTheOthersDo)
{
    ShownWindow first, second;
    WindowManagerStandIn windowManager;
    int firstChanges = 0, secondChanges = 0, endedChanges = 0;
    // Two watches share the first window through different components; the third has the second
    // window.
    auto ended = std::make_unique<ShowingWatch>(first.leaf, [&] { ++endedChanges; });
    ShowingWatch ofFirst(first.panel, [&] { ++firstChanges; });
    ShowingWatch ofSecond(second.leaf, [&] { ++secondChanges; });
    ASSERT_TRUE(ended->isShowing());
    ASSERT_TRUE(ofFirst.isShowing());
    ASSERT_TRUE(ofSecond.isShowing());

    // The window stays followed for the watch left on it.
    ended.reset();
    windowManager.minimise(first.window());
    EXPECT_TRUE(zeltest::runMessageLoopUntil([&] { return firstChanges == 1; }));
    EXPECT_FALSE(ofFirst.isShowing());
    EXPECT_TRUE(ofSecond.isShowing());
    EXPECT_EQ(secondChanges, 0);
    EXPECT_EQ(endedChanges, 0);

    // The first window stays minimised, so a stray call to its watch would take firstChanges past
    // 1.
    windowManager.minimise(second.window());
    EXPECT_TRUE(zeltest::runMessageLoopUntil([&] { return secondChanges == 1; }));
    EXPECT_FALSE(ofSecond.isShowing());
    EXPECT_EQ(firstChanges, 1);
}
