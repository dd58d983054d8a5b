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
    LimitedContent(bool keepAspect, int width, int height)
    {
        fixedAspect = keepAspect;
        constrainer.setSizeLimits(200, 100, 1200, 900);
        setSize(width, height);
    }
};

/** As the fixed-size product window holds its content: not owned, the window sized to it. */
struct ContentWindow
{
    ContentWindow(LimitedContent& content, bool onDesktop)
        : window("Constrained", juce::Colours::grey, juce::DocumentWindow::closeButton, onDesktop)
    {
        window.setUsingNativeTitleBar(true);
        window.setResizable(false, false);
        window.setContentNonOwned(&content, true);
        if (onDesktop)
            window.setVisible(true);
    }
    ~ContentWindow() { window.clearContentComponent(); }

    juce::DocumentWindow window;
};

class ConstrainedWindowComponentTest : public zeltest::AssertionFreeTest
{
};

TEST_F(ConstrainedWindowComponentTest, InitInstallsTheLimitsAndMakesTheWindowResizable)
{
    for (bool keepAspect : {false, true})
    {
        SCOPED_TRACE(keepAspect ? "fixed aspect" : "free aspect");
        LimitedContent content(keepAspect, 600, 300);
        ContentWindow holder(content, false);
        auto& window = holder.window;
        ASSERT_FALSE(window.isResizable());

        content.init(&window);
        EXPECT_TRUE(window.isResizable());
        EXPECT_EQ(window.getConstrainer(), &content.getConstrainer());
        EXPECT_EQ(content.getConstrainer().getMinimumWidth(), 200);
        EXPECT_EQ(content.getConstrainer().getMaximumHeight(), 900);
        // No native frame yet: the window's own size gives the ratio.
        EXPECT_DOUBLE_EQ(content.getConstrainer().getFixedAspectRatio(), keepAspect ? 2.0 : 0.0);

        // Resizing through the window's constrainer keeps to the limits (and the ratio).
        window.getConstrainer()->setBoundsForComponent(&window, {0, 0, 2000, 2000}, false, false, true, true);
        EXPECT_LE(window.getWidth(), 1200);
        EXPECT_LE(window.getHeight(), 900);
        if (keepAspect)
            EXPECT_EQ(window.getWidth(), 2 * window.getHeight());
    }
}

TEST_F(ConstrainedWindowComponentTest, AShownWindowCountsItsNativeFrameIntoTheRatio)
{
    LimitedContent content(true, 500, 400);
    ContentWindow holder(content, true);
    auto& window = holder.window;
    ASSERT_NE(window.getPeer(), nullptr);
    // Under a bare X server there may be no frame at all; it then counts as 0.
    juce::BorderSize<int> frame;
    if (auto present = window.getPeer()->getFrameSizeIfPresent())
        frame = *present;

    content.init(&window);
    const double expected = (window.getWidth() + frame.getLeftAndRight()) /
                            static_cast<double>(window.getHeight() + frame.getTopAndBottom());
    EXPECT_DOUBLE_EQ(content.getConstrainer().getFixedAspectRatio(), expected);
    EXPECT_TRUE(window.isResizable());
}

TEST_F(ConstrainedWindowComponentTest, WithoutAWindowNothingHappens)
{
    LimitedContent content(true, 600, 300);
    content.init(nullptr);
    EXPECT_EQ(content.getConstrainer().getFixedAspectRatio(), 0.0);
}

} // namespace
