#pragma once

#include <optional>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "LnfTestSupport.h"
#include "support/MessageLoop.h"
#include "ui/lookandfeel/VyxLookAndFeel.h"

namespace classictest
{

/** A classic look-and-feel, made and dropped under the base's watch. */
class ClassicTest : public zeltest::AssertionFreeTest
{
protected:
    VyxLookAndFeel lnf;
};

/** A slider of the size with the value at proportion p of a 0..1 range. */
struct ProportionSlider : juce::Slider
{
    ProportionSlider(juce::Slider::SliderStyle style, int w, int h, double p)
        : juce::Slider(style, juce::Slider::NoTextBox)
    {
        setRange(0.0, 1.0, 0.0);
        setValue(p, juce::dontSendNotification);
        setSize(w, h);
    }
};

/** One picture drawn: which pixels of which image, and where they landed. */
struct DrawnImage
{
    const juce::uint8* pixels = nullptr; // first source pixel
    juce::Rectangle<int> sourceSize;     // width and height of the source part
    juce::Rectangle<float> target;

    /** The part of the picture that was drawn, if the source pixels lie inside it. */
    std::optional<juce::Rectangle<int>> sourceIn(const juce::Image& picture) const
    {
        const juce::Image::BitmapData data(picture, juce::Image::BitmapData::readOnly);
        const auto* begin = data.data;
        const auto* end = begin + (size_t)data.lineStride * (size_t)data.height;
        if (pixels < begin || pixels >= end)
            return std::nullopt;
        const auto offset = (int)(pixels - begin);
        return juce::Rectangle<int>(offset % data.lineStride / data.pixelStride, offset / data.lineStride,
                                    sourceSize.getWidth(), sourceSize.getHeight());
    }
};

/** The software renderer, noting every picture drawn through it (source pixels and target), so a
    test can tell which frame of a strip was shown even when the frames look alike. */
class RecordingRenderer : public lnftest::FiniteCheckingRenderer
{
public:
    using FiniteCheckingRenderer::FiniteCheckingRenderer;

    std::vector<DrawnImage> drawn;

    void drawImage(const juce::Image& image, const juce::AffineTransform& t) override
    {
        const juce::Image::BitmapData data(image, juce::Image::BitmapData::readOnly);
        drawn.push_back(
            {data.data, {image.getWidth(), image.getHeight()}, image.getBounds().toFloat().transformedBy(t)});
        FiniteCheckingRenderer::drawImage(image, t);
    }
};

/** Which of the look-and-feel's pictures each draw came from (nullopt for foreign ones). */
inline std::vector<std::optional<VyxLookAndFeel::Artwork>> artworkDrawn(const VyxLookAndFeel& lnf,
                                                                        const std::vector<DrawnImage>& drawn)
{
    std::vector<std::optional<VyxLookAndFeel::Artwork>> result;
    for (const auto& d : drawn)
    {
        std::optional<VyxLookAndFeel::Artwork> found;
        for (int i = 0; i < VyxLookAndFeel::numArtwork && !found; ++i)
            if (d.sourceIn(lnf.getArtwork((VyxLookAndFeel::Artwork)i)))
                found = (VyxLookAndFeel::Artwork)i;
        result.push_back(found);
    }
    return result;
}

/** A window far from the corner where other tests open theirs, with the real pointer moved onto
    its controls: hover drawing asks where the pointer is, not only which events came. The pointer
    goes back where it was afterwards. */
class HoverWindow : public juce::Component
{
public:
    HoverWindow(int width, int height)
    {
        setBounds(1500, 800, width, height);
        addToDesktop(0);
        setVisible(true);
    }
    ~HoverWindow() override
    {
        leave();
        juce::Desktop::setMousePosition(pointerBefore);
    }

    /** Puts the pointer on the child's centre; false if the child never saw it arrive. */
    bool hover(juce::Component& child)
    {
        const auto local = getLocalPoint(&child, child.getLocalBounds().getCentre());
        return zeltest::runMessageLoopUntil(
            [&]
            {
                move(local);
                return child.isMouseOver();
            });
    }

    void leave()
    {
        if (getPeer() != nullptr)
            move({-50, -50});
    }

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::black); }

private:
    void move(juce::Point<int> local)
    {
        juce::Desktop::setMousePosition(localPointToGlobal(local));
        getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, local.toFloat(), {},
                                    juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation,
                                    juce::Time::currentTimeMillis());
    }

    juce::Point<int> pointerBefore = juce::Desktop::getMousePosition();
};

} // namespace classictest
