/*
 * Sets up a slider from a style number and lets an owner hook into its mouse events and painting.
 * The constructor fixes range, skew and drag mode once, while the style property can change later
 * and affects drawing only. Enabling or disabling starts a timer that moves enableFade step by
 * step, and the colour getters blend by that value at each paint.
 */
#include "ui/controls/ModernSlider.h"

#include "ui/lookandfeel/CustomColourIds.h"

ModernSlider::ModernSlider(const juce::String& name, ModernSliderstyle style) : juce::Slider(name)
{
    // Relies on the enum order: styles 0 to 8 are rotary, and autoGainStyle, 9, becomes a vertical
    // linear slider.
    const bool rotary = style <= arcMeterStyle;
    switch (style)
    {
    case panStyle:
        setRange(0.0, 1.0);
        break;
    case levelStyle:
        setRange(-128.0, 0.0, 0.5);
        // A skew above 1 gives the top of the range more travel: -64, the middle of the range,
        // sits at 0.5^4, about 6% of the way up.
        setSkewFactor(4.0);
        setSliderSnapsToMousePosition(false);
        break;
    case plusMinusSixStyle:
        setRange(-6.0, 6.0);
        setSliderSnapsToMousePosition(false);
        break;
    case dotBarStyle:
        setRange(-128.0, 0.0);
        setSkewFactor(2.0);
        setSliderSnapsToMousePosition(false);
        // Colours set on the component override the look-and-feel's, and a later setStyle does not
        // remove them.
        setColour(knobFaceColourId, juce::Colour(0xffbfc0c2));
        setColour(thumbColourId, juce::Colour(0xffe5e6ea));
        setColour(trackColourId, juce::Colour(0xffc5c6ca));
        setColour(CustomColourIds::shadowColourId, juce::Colour(0x2f000000));
        getProperties().set("scaleFromEdge", 0.02);
        getProperties().set("halfSeg", 1.0);
        getProperties().set("chamfer", 8.0);
        getProperties().set("shadow", 0.0);
        getProperties().set("ptr", 0.6);
        break;
    case dotStyle:
    case mirroredDotStyle:
    case mixDotStyle:
    case dotMeterStyle:
    case arcMeterStyle:
        setRange(0.0, 1.0);
        break;
    case autoGainStyle:
        // The framework's range; the number only tells the look-and-feel how to draw.
        break;
    }

    if (rotary)
    {
        setSliderStyle(RotaryVerticalDrag);
        setTextBoxStyle(NoTextBox, false, 80, 20);
    }
    else
    {
        setSliderStyle(LinearVertical);
    }

    // Values cut down to hundredths, never rounded up.
    textFromValueFunction = [](double value)
    {
        // Floor goes downward for negative values too: -3.456 becomes -346 hundredths, not -345.
        return juce::String(std::floor(value * 100.0) * 0.01);
    };
    getProperties().set("style", static_cast<int>(style));
    // With focus here, keys the slider does not use travel on to its parent, which can handle
    // them.
    setWantsKeyboardFocus(true);
}

ModernSlider::~ModernSlider()
{
    stopTimer();
}

void ModernSlider::setStyle(ModernSliderstyle style)
{
    // Setting the property does not repaint; the caller has to do that if the value stays the
    // same.
    getProperties().set("style", static_cast<int>(style));
}

void ModernSlider::mouseDown(const juce::MouseEvent& event)
{
    // The hook runs before the framework's handling, so an owner can change style and value before
    // the drag begins.
    if (onMouseDown)
        onMouseDown(event);
    juce::Slider::mouseDown(event);
}

void ModernSlider::mouseUp(const juce::MouseEvent& event)
{
    if (onMouseUp)
        onMouseUp(event);
    juce::Slider::mouseUp(event);
}

void ModernSlider::mouseEnter(const juce::MouseEvent& event)
{
    if (onMouseEnter)
        onMouseEnter(event);
    juce::Slider::mouseEnter(event);
}

void ModernSlider::mouseExit(const juce::MouseEvent& event)
{
    if (onMouseExit)
        onMouseExit(event);
    juce::Slider::mouseExit(event);
}

void ModernSlider::paint(juce::Graphics& g)
{
    // Unlike the mouse hooks, this one replaces the base behaviour instead of preceding it.
    if (onPaint)
        onPaint(g);
    else
        juce::Slider::paint(g);
}

void ModernSlider::modifierKeysChanged(const juce::ModifierKeys& modifiers)
{
    // Modifier keys mean something to the knob's owner, never a change of drag mode here.
    if (auto* parent = getParentComponent())
        parent->modifierKeysChanged(modifiers);
}

void ModernSlider::enablementChanged()
{
    juce::Slider::enablementChanged();
    // At 30 ticks a second a full fade lasts about a third of a second.
    startTimerHz(fadeHz);
}

void ModernSlider::timerCallback()
{
    // The target is read afresh at every tick, so a change in mid-fade turns back from the current
    // shade without a jump.
    const float target = isEnabled() ? 1.0f : 0.0f;
    if (enableFade == target)
    {
        stopTimer();
        return;
    }

    enableFade = juce::jlimit(0.0f, 1.0f, enableFade + (isEnabled() ? fadeStep : -fadeStep));
    // Steps of a tenth do not add up to exactly 0 or 1; a step that ends within rounding of the
    // target ends on it, so a full fade takes ten ticks.
    if (std::abs(enableFade - target) < fadeStep * 0.5f)
    {
        enableFade = target;
        stopTimer();
    }
    repaint();
}
