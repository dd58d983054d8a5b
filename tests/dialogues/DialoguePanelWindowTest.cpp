// The window the boxes lend their panel to, as the desktop gets it.

#include <gtest/gtest.h>

#include <vector>

#include "MessageBoxTestSupport.h"
#include "ui/dialogues/DialoguePanelWindow.h"

using messageboxtest::MessageBoxTest;

namespace
{

/** Every size the panel's window has while it has a native window, taken whenever the panel
    changes place or window, or its window changes size. */
class NativeSizes : public juce::ComponentListener
{
public:
    explicit NativeSizes(juce::Component& watchedPanel) : panel(watchedPanel)
    {
        panel.addComponentListener(this);
    }

    ~NativeSizes() override
    {
        panel.removeComponentListener(this);
        if (window != nullptr)
            window->removeComponentListener(this);
    }

    void componentParentHierarchyChanged(juce::Component&) override
    {
        auto* top = panel.getTopLevelComponent();
        if (top != &panel && top != window.getComponent())
        {
            if (window != nullptr)
                window->removeComponentListener(this);
            window = top;
            window->addComponentListener(this);
        }
        take();
    }

    void componentMovedOrResized(juce::Component&, bool, bool) override { take(); }

    std::vector<juce::Rectangle<int>> sizes;

private:
    void take()
    {
        if (window != nullptr && window->getPeer() != nullptr)
            sizes.push_back(window->getLocalBounds());
    }

    juce::Component& panel;
    juce::Component::SafePointer<juce::Component> window;
};

// A native window that starts at another size is shrunk only once the window manager has it, and
// the framework may take that first size back, stretching the panel away from where it was drawn.
TEST_F(MessageBoxTest, AFittedWindowHasItsPanelsSizeFromItsFirstNativeWindowOn)
{
    for (const auto size : {juce::Rectangle<int>(400, 300), juce::Rectangle<int>(260, 130)})
    {
        SCOPED_TRACE(size.toString());
        juce::Component panel;
        panel.setSize(size.getWidth(), size.getHeight());
        NativeSizes sizes(panel);

        auto* window = DialoguePanelWindow::launchFitted(panel, "Fitted", nullptr);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isUsingNativeTitleBar());
        EXPECT_FALSE(window->isResizable());
        EXPECT_TRUE(window->isCurrentlyModal());
        EXPECT_TRUE(window->isShowing());
        ASSERT_TRUE(zeltest::deliverPostedMessages());

        ASSERT_FALSE(sizes.sizes.empty());
        for (const auto& seen : sizes.sizes)
            EXPECT_EQ(seen.toString(), size.toString());
        EXPECT_EQ(panel.getBounds().toString(), size.toString());

        DialoguePanelWindow::end(window, &panel, 0);
        ASSERT_TRUE(messageboxtest::noDialogueWindowsLeft());
        EXPECT_EQ(panel.getParentComponent(), nullptr) << "the panel outlives its window";
    }
}

} // namespace
