/*
 * Lets one knob show either a parameter value or a level ring. setParameterValue switches to the
 * parameter and starts a timeout; when that runs out and the user is off the knob, timerCallback
 * switches to the ring. Incoming levels are only stored, and a callback on the shared meter clock
 * moves the ring toward them, registered only while the ring is shown and has something to do.
 * showingParameter and showingRing decide which display is live, and meterRemover tells whether
 * the callback is registered.
 */
#include "ui/controls/ModernSliderWithMeter.h"

#include <cmath>

#include "ui/lookandfeel/CustomLookAndFeel.h"

ModernSliderWithMeter::ModernSliderWithMeter(const juce::String& name,
                                             ModernSlider::ModernSliderstyle parameterStyleToUse,
                                             bool showParameterOnHover)
    : CustomLookAndFeelComponent(name), slider(name + "_slider", ModernSlider::dotMeterStyle),
      showOnHover(showParameterOnHover), parameterStyle(parameterStyleToUse)
{
    addAndMakeVisible(slider);
    // The false argument keeps modifier keys from switching the drag into velocity mode.
    slider.setVelocityModeParameters(1.0, 1, 0.0, false,
                                     static_cast<juce::ModifierKeys::Flags>(
                                         juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier |
                                         juce::ModifierKeys::commandModifier));

    slider.onMouseEnter = [this](const juce::MouseEvent&)
    {
        if (!showOnHover || !reactsToUser())
            return;
        mouseOver = true;
        // Passing the unchanged value brings up the parameter display and restarts the timeout
        // without reporting a change.
        setParameterValue(parameterValue);
    };
    slider.onMouseExit = [this](const juce::MouseEvent&)
    {
        // Leaving only drops the flag; the display goes back to the ring at the next timeout.
        if (showOnHover)
            mouseOver = false;
        else
            mouseDown = false;
    };
    slider.onMouseDown = [this](const juce::MouseEvent&)
    {
        if (!reactsToUser())
            return;
        mouseDown = true;
        setParameterValue(parameterValue);
    };
    slider.onMouseUp = [this](const juce::MouseEvent&)
    {
        // Cleared without asking reactsToUser, so a knob that stops reacting in mid-drag does not
        // hold the parameter display forever.
        mouseDown = false;
    };
    slider.onValueChange = [this]
    {
        if (!reactsToUser())
            return;
        // Changes made by setParameterValue are silent and do not come through here, so an owner
        // that sets the value gets no echo.
        parameterValue = slider.getValue();
        if (onParameterValueChange)
            onParameterValueChange();
    };
    slider.onPaint = [this](juce::Graphics& g)
    {
        paintKnob(g);
    };
}

ModernSliderWithMeter::~ModernSliderWithMeter()
{
    stopTimer();
    // The clock must never call into a dead knob; one already gone at shutdown is left alone.
    stopRing();
}

void ModernSliderWithMeter::setParameterValue(double value)
{
    // The ring must stop first, or its ticks would go on repainting the knob under the parameter
    // display.
    stopRing();
    showingRing = false;

    if (!showingParameter)
    {
        showingParameter = true;
        slider.setStyle(parameterStyle);
        // The slider repaints on a change of value only; the switch of display must be seen too.
        if (value == parameterValue)
            slider.repaint();
        if (onParameterDisplayChange)
            onParameterDisplayChange(true);
    }

    parameterValue = value;
    slider.setValue(value, juce::dontSendNotification);
    // Starting a running timer resets its countdown, so a steady flow of values keeps the
    // parameter on screen.
    startTimer(displayTimeoutMs);
}

void ModernSliderWithMeter::timerCallback()
{
    // The parameter stays while the user is on the knob; the timeout simply comes round again.
    if (mouseOver || mouseDown)
        return;

    showingParameter = false;
    // Set before startRing, which refuses to register while this is false.
    showingRing = true;
    stopTimer();
    slider.setStyle(meterStyle);
    if (onParameterDisplayChange)
        onParameterDisplayChange(false);
    // Takes one step at once, so the ring appears with a current level instead of waiting for the
    // clock.
    ringStep();
    slider.repaint();
    startRing();
}

void ModernSliderWithMeter::setMeterValue(float levelDb)
{
    // Stored even while the parameter is shown, so the ring has the latest level when it returns.
    meterValue = levelDb;
    if (levelDb > silenceDb)
        startRing();
}

void ModernSliderWithMeter::ringStep()
{
    float level = juce::jlimit(silenceDb, 0.0f, juce::jmax(meterValue, displayedMeterLevel - meterDecay));
    // Whole half decibels, cut toward zero.
    level = std::trunc(level * 2.0f) / 2.0f;
    if (level != displayedMeterLevel)
    {
        displayedMeterLevel = level;
        slider.repaint();
    }
    // Silent and at the floor: further steps would change nothing until a level comes.
    if (ringAtRest())
        stopRing();
}

bool ModernSliderWithMeter::ringAtRest() const
{
    // A silent input is not enough: the ring still needs ticks until its displayed level has
    // fallen too.
    return meterValue <= silenceDb && displayedMeterLevel <= silenceDb;
}

void ModernSliderWithMeter::startRing()
{
    // A remover that is already set means the callback is registered; a second one would make the
    // ring fall twice as fast.
    if (showingRing && !meterRemover && !ringAtRest())
        meterRemover = MeterTimer::getInstance()->addCallback([this] { ringStep(); });
}

void ModernSliderWithMeter::stopRing()
{
    if (meterRemover)
    {
        meterRemover();
        // Emptied so that a repeated stop does nothing and startRing can register again.
        meterRemover = nullptr;
    }
}

void ModernSliderWithMeter::paintKnob(juce::Graphics& g)
{
    auto* lnf = CustomLookAndFeel::of(slider);
    if (lnf == nullptr)
        return;

    // The proportion includes the slider's skew, whereas the ring below receives its level in dB.
    const auto proportion = static_cast<float>(slider.valueToProportionOfLength(slider.getValue()));
    const auto rotary = slider.getRotaryParameters();
    lnf->drawRotarySlider(g, knobArea.getX(), knobArea.getY(), knobArea.getWidth(), knobArea.getHeight(),
                          proportion, rotary.startAngleRadians, rotary.endAngleRadians, slider);
    if (!showingParameter)
        lnf->drawRotarySliderMeter(g, knobArea.getX(), knobArea.getY(), knobArea.getWidth(),
                                   knobArea.getHeight(), displayedMeterLevel, rotary.startAngleRadians,
                                   rotary.endAngleRadians, slider);
}

void ModernSliderWithMeter::setParameterStyle(ModernSlider::ModernSliderstyle style)
{
    parameterStyle = style;
    // While the ring is shown the style is only stored; the next setParameterValue applies it.
    if (showingParameter)
    {
        slider.setStyle(style);
        slider.repaint();
    }
}

void ModernSliderWithMeter::setRange(double minimum, double maximum, double interval)
{
    // The slider is built with the meter style's range of 0 to 1, and a parameter style changes
    // only the drawing, so any other range has to be set here.
    slider.setRange(minimum, maximum, interval);
}

void ModernSliderWithMeter::setSkewFactor(double skew)
{
    slider.setSkewFactor(skew, false);
}

void ModernSliderWithMeter::setSliderColour(int colourId, juce::Colour colour)
{
    slider.setColour(colourId, colour);
}

bool ModernSliderWithMeter::keyPressed(const juce::KeyPress& key)
{
    if (!key.getModifiers().isAltDown())
        return false;

    // Alt and an arrow: exactly one unit, whatever the slider's step.
    const int direction = key.getKeyCode() == juce::KeyPress::rightKey  ? 1
                          : key.getKeyCode() == juce::KeyPress::leftKey ? -1
                                                                        : 0;
    if (direction == 0)
        return false;

    // The slider limits the result to its range, so 0.3 in a range of 0 to 1 goes to 1. The
    // asynchronous notification reaches onValueChange, which stores and reports the value.
    slider.setValue(slider.getValue() + direction, juce::sendNotificationAsync);
    return true;
}

void ModernSliderWithMeter::resized()
{
    // Bounds come first, because the layout lookup that follows depends on the slider's size.
    slider.setBounds(getLocalBounds());
    updateKnobArea();
}

void ModernSliderWithMeter::lookAndFeelChanged()
{
    updateKnobArea();
}

void ModernSliderWithMeter::parentHierarchyChanged()
{
    updateKnobArea();
}

void ModernSliderWithMeter::updateKnobArea()
{
    // Cached for paintKnob; the layout comes from the look-and-feel, so it is fetched again when
    // that or the parent changes.
    knobArea = slider.getLookAndFeel().getSliderLayout(slider).sliderBounds;
}

void ModernSliderWithMeter::enablementChanged()
{
    // Passing the state on sets the slider's own flag, and its enablementChanged runs the colour
    // fade.
    slider.setEnabled(isEnabled());
}
