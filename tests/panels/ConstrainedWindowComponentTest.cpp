/*
 * Checks a content component that imposes its own size limits and aspect ratio on the window
 * around it. The content sets its limits, is placed in a juce::DocumentWindow and then has init
 * called with that window, which makes the window resizable and puts the limits into force.
 * Simulated drags show the content staying within them, with the menu bar's height added to the
 * window. The remaining tests cover a content that is destroyed first and a null window.
 */
#include <memory>

#include <gtest/gtest.h>

#include "support/AssertionFreeTest.h"
#include "ui/console/ConstrainedWindowComponent.h"

namespace
{

/** A content with the limits and aspect flag a subclass would set. */
class LimitedContent : public ConstrainedWindowComponent
{
public:
    // Setting the flag alone does not fix the ratio: that happens in init, and only when it gets a
    // window.
    LimitedContent(bool keepAspect, int width, int height)
    {
        fixedAspect = keepAspect;
        constrainer.setSizeLimits(200, 100, 1200, 900);
        setSize(width, height);
    }
};

/** A menu bar with one menu, as the product windows carry above their content. */
class OneMenu : public juce::MenuBarModel
{
public:
    juce::StringArray getMenuBarNames() override { return {"File"}; }
    juce::PopupMenu getMenuForIndex(int, const juce::String&) override { return {}; }
    void menuItemSelected(int, int) override {}
};

/** As the fixed-size product window holds its content: not owned, the window sized to it, the
    menu bar inside the window above it. */
struct ContentWindow
{
    ContentWindow(LimitedContent& content, bool onDesktop)
        : window("Constrained", juce::Colours::grey, juce::DocumentWindow::closeButton, onDesktop)
    {
        window.setUsingNativeTitleBar(true);
        window.setMenuBar(&menu);
        // Starts out fixed, so that a resizable window later can only be the work of init.
        window.setResizable(false, false);
        window.setContentNonOwned(&content, true);
        if (onDesktop)
            window.setVisible(true);
    }
    // The window owns neither the menu nor the content, so it lets go of both while they still
    // exist.
    ~ContentWindow()
    {
        window.setMenuBar(nullptr);
        window.clearContentComponent();
    }

    /** Resizes the window as a drag of its bottom-right corner would. */
    void dragTo(int width, int height)
    {
        // The last four flags name the edges being dragged, in the order top, left, bottom, right.
        // The tests get the window's constrainer by calling init, so init has to run before a
        // drag.
        window.getConstrainer()->setBoundsForComponent(&window, window.getBounds().withSize(width, height),
                                                       false, false, true, true);
    }

    OneMenu menu;
    juce::DocumentWindow window;
};

class ConstrainedWindowComponentTest : public zeltest::AssertionFreeTest
{
};

TEST_F(ConstrainedWindowComponentTest, TheContentKeepsToItsLimitsWithTheMenuBarAboveIt)
{
    for (bool onDesktop : {false, true})
    {
        SCOPED_TRACE(onDesktop ? "on the desktop" : "off the desktop");
        LimitedContent content(false, 600, 300);
        ContentWindow holder(content, onDesktop);
        auto& window = holder.window;
        ASSERT_FALSE(window.isResizable());
        const int menuBarHeight = window.getContentComponentBorder().getTopAndBottom();
        // Without a bar of some height the sums below would hold even if init ignored it.
        ASSERT_GT(menuBarHeight, 0);

        content.init(&window);
        EXPECT_TRUE(window.isResizable());
        EXPECT_EQ(content.getConstrainer().getMinimumWidth(), 200);
        EXPECT_EQ(content.getConstrainer().getMaximumHeight(), 900);
        EXPECT_EQ(content.getConstrainer().getFixedAspectRatio(), 0.0);

        holder.dragTo(5000, 5000);
        // The window may end up narrower than 1200, so the expected width is the smaller of the
        // two.
        EXPECT_EQ(content.getWidth(), juce::jmin(1200, window.getWidth()));
        EXPECT_LE(content.getHeight(), 900);
        EXPECT_EQ(window.getHeight() - content.getHeight(), menuBarHeight);

        holder.dragTo(10, 10);
        EXPECT_EQ(content.getWidth(), 200);
        EXPECT_EQ(content.getHeight(), 100);
        EXPECT_EQ(window.getHeight(), 100 + menuBarHeight);

        // What the window system is told (it takes the native frame off again) leaves room for the bar.
        if (!onDesktop || !window.getPeer()->getFrameSizeIfPresent())
        {
            EXPECT_EQ(window.getConstrainer()->getMinimumHeight(), 100 + menuBarHeight);
            EXPECT_EQ(window.getConstrainer()->getMaximumHeight(), 900 + menuBarHeight);
        }
    }
}

TEST_F(ConstrainedWindowComponentTest, AFixedAspectKeepsTheContentsOwnRatio)
{
    LimitedContent content(true, 400, 400);
    ContentWindow holder(content, true);
    content.init(&holder.window);
    EXPECT_DOUBLE_EQ(content.getConstrainer().getFixedAspectRatio(), 1.0);

    // One target is wider than a square, one taller and one beyond both limits. The content has to
    // stay square each time, so the height limit of 900 also holds the width, although 1200 is
    // allowed.
    for (auto [width, height] : {std::pair{900, 500}, std::pair{300, 800}, std::pair{5000, 5000}})
    {
        SCOPED_TRACE(juce::String(width) + " x " + juce::String(height));
        holder.dragTo(width, height);
        EXPECT_EQ(content.getWidth(), content.getHeight());
        EXPECT_GE(content.getWidth(), 200);
        EXPECT_LE(content.getHeight(), 900);
    }
}

TEST_F(ConstrainedWindowComponentTest, TheWindowDropsTheLimitsWhenTheContentGoesFirst)
{
    auto content = std::make_unique<LimitedContent>(true, 600, 300);
    OneMenu menu;
    juce::DocumentWindow window("Constrained", juce::Colours::grey, juce::DocumentWindow::closeButton, false);
    window.setContentNonOwned(content.get(), true);
    content->init(&window);
    ASSERT_NE(window.getConstrainer(), nullptr);

    window.clearContentComponent();
    content.reset();
    // The limits belong to the content, so the window has to be without a constrainer once the
    // content is gone.
    EXPECT_EQ(window.getConstrainer(), nullptr);
    window.setSize(50, 50); // no limits left behind to reach
    EXPECT_EQ(window.getWidth(), 50);
}

TEST_F(ConstrainedWindowComponentTest, WithoutAWindowNothingHappens)
{
    LimitedContent content(true, 600, 300);
    content.init(nullptr);
    // The flag was true and the size gives a ratio of 2, yet without a window none is set.
    EXPECT_EQ(content.getConstrainer().getFixedAspectRatio(), 0.0);
}

} // namespace
