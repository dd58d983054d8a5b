#pragma once

#include <map>

#include <gtest/gtest.h>

#include "support/AssertionFreeTest.h"
#include "support/MouseEvents.h"
#include "ui/controls/MeterTimer.h"
#include "ui/lookandfeel/ZelLookAndFeel.h"

namespace metertest
{

/** The zel style, counting how often each meter or knob part is drawn. */
class CountingLookAndFeel : public ZelLookAndFeel
{
public:
    std::map<juce::String, int> draws;

    int total() const
    {
        int sum = 0;
        for (const auto& entry : draws)
            sum += entry.second;
        return sum;
    }

    void drawModernMeter(juce::Graphics& g, ModernMeterComponent& meter, juce::Image& image, int lit,
                         int peak) override
    {
        ++draws["meter"];
        ZelLookAndFeel::drawModernMeter(g, meter, image, lit, peak);
    }
    void drawCombinedMeterComponent(juce::Graphics& g, ModernCombinedMeterComponent& cell,
                                    juce::Rectangle<int> clipArea, bool clipped) override
    {
        ++draws["cell"];
        ZelLookAndFeel::drawCombinedMeterComponent(g, cell, clipArea, clipped);
    }
    void drawMeterGroup(juce::Graphics& g, MeterGroupComponent& group, juce::Rectangle<int> area) override
    {
        ++draws["group"];
        ZelLookAndFeel::drawMeterGroup(g, group, area);
    }
    void drawHistoryMeter(juce::Graphics& g, std::list<HistoryMeter::HistoryMeterValue>& values,
                          HistoryMeter& meter) override
    {
        ++draws["history"];
        ZelLookAndFeel::drawHistoryMeter(g, values, meter);
    }
    void drawRotarySlider(juce::Graphics& g, int x, int y, int w, int h, float position, float start,
                          float end, juce::Slider& slider) override
    {
        ++draws["knob"];
        ZelLookAndFeel::drawRotarySlider(g, x, y, w, h, position, start, end, slider);
    }
    void drawRotarySliderMeter(juce::Graphics& g, int x, int y, int w, int h, float level, float start,
                               float end, ModernSlider& slider) override
    {
        ++draws["ring"];
        lastRingLevel = level;
        ZelLookAndFeel::drawRotarySliderMeter(g, x, y, w, h, level, start, end, slider);
    }

    float lastRingLevel = 0.0f;
};

/** Stands in for a window's repaint queue: as the cached image of a top-level component (which
    owns it), it collects every area a descendant asks to have repainted, and paints just those
    areas as a window would. Requests still go on to a window if there is one. */
class RepaintProbe : public juce::CachedComponentImage
{
public:
    explicit RepaintProbe(juce::Component& topLevel) : owner(topLevel) {}

    /** Paints the areas asked for since the last call, clipped to them; returns whether there were any. */
    bool paintPending()
    {
        if (pending.isEmpty())
            return false;
        juce::Image image(juce::Image::ARGB, juce::jmax(1, owner.getWidth()),
                          juce::jmax(1, owner.getHeight()), true);
        juce::Graphics g(image);
        g.reduceClipRegion(pending);
        owner.paintEntireComponent(g, true);
        pending.clear();
        return true;
    }

    int requests = 0;
    juce::RectangleList<int> pending;

    void paint(juce::Graphics& g) override { owner.paintEntireComponent(g, false); }
    bool invalidateAll() override
    {
        ++requests;
        pending.add(owner.getLocalBounds());
        return true;
    }
    bool invalidate(const juce::Rectangle<int>& area) override
    {
        ++requests;
        pending.add(area);
        return true;
    }
    void releaseResources() override {}

private:
    juce::Component& owner;
};

/** A top-level component, visible even off the desktop so that its children's repaints reach its
    probe; declare the children after it. */
struct Console : juce::Component
{
    explicit Console(juce::LookAndFeel& lnf, int width = 400, int height = 400)
    {
        setLookAndFeel(&lnf);
        setBounds(0, 0, width, height);
        setVisible(true);
        setCachedComponentImage(&probe);
    }
    ~Console() override { setLookAndFeel(nullptr); }

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::black); }

    RepaintProbe& probe = *new RepaintProbe(*this);
};

/** A zel style that counts what it draws. The meter clock is ticked by hand; its own timer fires
    only while a test runs the message loop. */
class MeterTest : public zeltest::AssertionFreeTest
{
protected:
    static void tick(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            MeterTimer::getInstance()->tick();
    }

    CountingLookAndFeel lnf;
};

using zeltest::mouseEventOn;

} // namespace metertest
