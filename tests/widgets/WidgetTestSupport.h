#pragma once

#include <gtest/gtest.h>

#include "lnf/LnfTestSupport.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"

namespace widgettest
{

/** The zel look-and-feel as every window's default, as the window manager installs it before it
    opens a view; the framework's own again afterwards. */
class WidgetTest : public lnftest::ZelTest
{
protected:
    WidgetTest() { CustomLookAndFeel::installAsDefault(&lnf); }
    ~WidgetTest() override { CustomLookAndFeel::installAsDefault(nullptr); }
};

/** A small window at the screen's top-left corner, driven by mouse events handed to its peer as
    the windowing system would hand them (the real pointer stays where it is). */
class TestWindow : public juce::Component
{
public:
    TestWindow(int width, int height)
    {
        setOpaque(true);
        setBounds(0, 0, width, height);
    }
    ~TestWindow() override
    {
        // Leave the pointer outside, so no later window starts under it.
        if (getPeer() != nullptr)
            mouse({-50, -50}, {});
    }

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::black); }

    void show()
    {
        addToDesktop(0);
        setVisible(true);
    }

    void mouse(juce::Point<int> position, juce::ModifierKeys mods)
    {
        zeltest::mouseThroughPeer(*this, position, mods);
    }
    void moveTo(juce::Point<int> position, juce::ModifierKeys mods = {}) { mouse(position, mods); }
    void press(juce::Point<int> position, juce::ModifierKeys mods = {})
    {
        mouse(position, mods.withFlags(juce::ModifierKeys::leftButtonModifier));
    }
    void release(juce::Point<int> position, juce::ModifierKeys mods = {})
    {
        mouse(position, mods.withoutMouseButtons());
    }
    /** Moves onto the point, presses and releases there with the keys held. */
    void click(juce::Point<int> position, juce::ModifierKeys mods = {})
    {
        moveTo(position, mods);
        press(position, mods);
        release(position, mods);
    }
    /** The centre of a component inside this window, in window coordinates. */
    juce::Point<int> centreOf(const juce::Component& c) const
    {
        return getLocalPoint(&c, c.getLocalBounds().getCentre());
    }
};

} // namespace widgettest
