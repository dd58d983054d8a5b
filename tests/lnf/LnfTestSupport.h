#pragma once

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "support/AssertionFreeTest.h"
#include "ui/controls/CustomScaledFader.h"
#include "ui/controls/FaderScales.h"
#include "ui/lookandfeel/ZelLookAndFeel.h"

namespace lnftest
{

/** A zel look-and-feel, made and dropped under the base's watch: every test fails if a framework
    assertion fired while it ran. */
class ZelTest : public zeltest::AssertionFreeTest
{
protected:
    ZelLookAndFeel lnf;
};

/** The software renderer, counting every coordinate, path or transform that is not finite. */
class FiniteCheckingRenderer : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit FiniteCheckingRenderer(const juce::Image& image) : juce::LowLevelGraphicsSoftwareRenderer(image)
    {
    }

    int nonFinite = 0;

    void setOrigin(juce::Point<int> o) override { LowLevelGraphicsSoftwareRenderer::setOrigin(o); }
    void addTransform(const juce::AffineTransform& t) override
    {
        check(t);
        LowLevelGraphicsSoftwareRenderer::addTransform(t);
    }
    void fillRect(const juce::Rectangle<float>& r) override
    {
        check(r);
        LowLevelGraphicsSoftwareRenderer::fillRect(r);
    }
    void fillRect(const juce::Rectangle<int>& r, bool replace) override
    {
        LowLevelGraphicsSoftwareRenderer::fillRect(r, replace);
    }
    void fillPath(const juce::Path& p, const juce::AffineTransform& t) override
    {
        check(p.getBounds());
        check(t);
        LowLevelGraphicsSoftwareRenderer::fillPath(p, t);
    }
    void clipToPath(const juce::Path& p, const juce::AffineTransform& t) override
    {
        check(p.getBounds());
        check(t);
        LowLevelGraphicsSoftwareRenderer::clipToPath(p, t);
    }
    void drawImage(const juce::Image& image, const juce::AffineTransform& t) override
    {
        check(t);
        LowLevelGraphicsSoftwareRenderer::drawImage(image, t);
    }
    void drawGlyph(int glyph, const juce::AffineTransform& t) override
    {
        check(t);
        LowLevelGraphicsSoftwareRenderer::drawGlyph(glyph, t);
    }
    void drawLine(const juce::Line<float>& line) override
    {
        check({line.getStartX(), line.getStartY(), line.getEndX(), line.getEndY()});
        LowLevelGraphicsSoftwareRenderer::drawLine(line);
    }

private:
    void check(std::initializer_list<float> values)
    {
        for (const float v : values)
            nonFinite += std::isfinite(v) ? 0 : 1;
    }
    void check(const juce::Rectangle<float>& r) { check({r.getX(), r.getY(), r.getWidth(), r.getHeight()}); }
    void check(const juce::AffineTransform& t)
    {
        check({t.mat00, t.mat01, t.mat02, t.mat10, t.mat11, t.mat12});
    }
};

/** Paints the component with its children into a cleared ARGB image of its size, through the
    checking renderer; returns how many non-finite values reached the renderer. */
inline int paintCountingNonFinite(juce::Component& component, juce::Image& image)
{
    image = juce::Image(juce::Image::ARGB, juce::jmax(1, component.getWidth()),
                        juce::jmax(1, component.getHeight()), true);
    FiniteCheckingRenderer renderer(image);
    {
        juce::Graphics g(renderer);
        component.paintEntireComponent(g, true);
    }
    return renderer.nonFinite;
}

/** Whether any pixel of the area differs from the colour: the area has ink on that background. */
inline bool hasInk(const juce::Image& image, juce::Rectangle<int> area, juce::Colour background)
{
    area = area.getIntersection(image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt(x, y) != background)
                return true;
    return false;
}

/** The first pixel where the two images differ, or "" if they are the same. */
inline std::string firstDifference(const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return "sizes differ";
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                return "at " + std::to_string(x) + "," + std::to_string(y);
    return {};
}

/** A fader as the channel strips set it up: -128 to +6 dB on the long scale, a click not moving
    the cap to the mouse. */
struct ChannelFader : CustomScaledFader
{
    ChannelFader() : CustomScaledFader("Fader")
    {
        setRange(-128.0, 6.0, 0.0);
        setScale(FaderScales::longFaderScale);
        setSliderSnapsToMousePosition(false);
    }
};

/** A plain component filled with one colour, with children laid out by the test. */
struct Panel : juce::Component
{
    explicit Panel(juce::Colour c) : colour(c) {}
    void paint(juce::Graphics& g) override { g.fillAll(colour); }
    juce::Colour colour;
};

/** Makes the look-and-feel every window's default for the scope, as the window manager does, and
    the framework's own again afterwards (null: only the restoring). */
struct ScopedDefaultLookAndFeel
{
    explicit ScopedDefaultLookAndFeel(juce::LookAndFeel* lookAndFeel = nullptr)
    {
        if (lookAndFeel != nullptr)
            CustomLookAndFeel::installAsDefault(lookAndFeel);
    }
    ~ScopedDefaultLookAndFeel() { CustomLookAndFeel::installAsDefault(nullptr); }
};

} // namespace lnftest
