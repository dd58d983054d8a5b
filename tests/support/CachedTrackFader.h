#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/CustomScaledFader.h"
#include "ui/lookandfeel/CustomLookAndFeel.h"

namespace zeltest
{

/** A fader as the channel strips build it: the track cached in an image at each resize, scale
    and cap painted over it. */
class CachedTrackFader : public CustomScaledFader
{
public:
    CachedTrackFader() : CustomScaledFader("Fader") { setRange(0.0, 1.0); }

    void resized() override
    {
        auto& lookAndFeel = getLookAndFeel();
        layout = lookAndFeel.getSliderLayout(*this);
        track = {};
        if (auto* custom = CustomLookAndFeel::of(*this);
            custom != nullptr && layout.sliderBounds.getHeight() > 0)
        {
            track = juce::Image(juce::Image::ARGB, getWidth(), layout.sliderBounds.getHeight(), true);
            juce::Graphics g(track);
            custom->drawModernLinearSliderBackground(g, track.getWidth(), track.getHeight(), *this);
        }
        juce::Slider::resized();
    }

    void paint(juce::Graphics& g) override
    {
        if (track.isValid())
            g.drawImageAt(track, layout.sliderBounds.getX(), layout.sliderBounds.getY());
        juce::Slider::paint(g);
    }

    juce::Slider::SliderLayout layout;
    juce::Image track;
};

} // namespace zeltest
