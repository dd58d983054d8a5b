#include <benchmark/benchmark.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/CustomScaledFader.h"
#include "ui/controls/FaderScales.h"
#include "ui/controls/ModernSlider.h"
#include "ui/lookandfeel/ZelLookAndFeel.h"

// What a repaint of the zel console costs per control, for the idle-CPU account: the meters and
// the flash clock repaint knobs and faders many times a second.

namespace
{

/** A channel fader as the strips set it up: its track drawn once per resize into an image,
    scale and cap on every paint. */
struct Fader : CustomScaledFader
{
    Fader() : CustomScaledFader("Fader")
    {
        setRange(-128.0, 6.0, 0.0);
        setScale(FaderScales::longFaderScale);
    }
};

void paintRepeatedly(benchmark::State& state, juce::Component& component)
{
    juce::Image target(juce::Image::ARGB, component.getWidth(), component.getHeight(), true);
    for (auto _ : state)
    {
        juce::Graphics g(target);
        component.paintEntireComponent(g, false);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

// One paint of a 100 x 640 channel fader with its cached track: the scale labels and the cap.
static void BM_ZelFaderPaint(benchmark::State& state)
{
    ZelLookAndFeel lnf;
    Fader fader;
    fader.setLookAndFeel(&lnf);
    fader.setBounds(0, 0, 100, 640);
    fader.setValue(-4.6, juce::dontSendNotification); // 70 % of the travel
    paintRepeatedly(state, fader);
}
BENCHMARK(BM_ZelFaderPaint);

// One paint of a 60 px level knob (style 1): track and value arcs, the body and its pointer.
static void BM_ZelKnobPaint(benchmark::State& state)
{
    ZelLookAndFeel lnf;
    ModernSlider knob("Bench Knob", ModernSlider::levelStyle);
    knob.setLookAndFeel(&lnf);
    knob.setSliderStyle(juce::Slider::RotaryVerticalDrag);
    knob.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    knob.setRange(0.0, 1.0);
    knob.setSkewFactor(1.0); // the arc drawn to 60 %
    knob.setValue(0.6, juce::dontSendNotification);
    knob.setBounds(0, 0, 60, 60);
    paintRepeatedly(state, knob);
}
BENCHMARK(BM_ZelKnobPaint);
