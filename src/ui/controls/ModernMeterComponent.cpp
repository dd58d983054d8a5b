/*
 * Turns a stream of dB levels into a bar length and a peak position in pixels. setMeterValue only
 * stores the target, timerCallback moves the displayed level and peak toward it, and paint passes
 * the resulting pixels to the look-and-feel along with a cached background image. The shared clock
 * may rest, so a level above the floor has to wake it.
 */
#include "ui/controls/ModernMeterComponent.h"

#include "ui/lookandfeel/CustomLookAndFeel.h"

ModernMeterComponent::ModernMeterComponent(ModernMeterstyle meterStyle)
    : CustomLookAndFeelComponent("Modern Meter Component"), peakHold(meterStyle == vertical),
      style(meterStyle)
{
    setAccessible(true);
    setOpaque(true);
    MeterTimer::getInstance()->addListener(this);
}

ModernMeterComponent::~ModernMeterComponent()
{
    // At shutdown the clock may have gone first; never make a new one just to leave it.
    if (auto* clock = MeterTimer::getInstanceWithoutCreating())
        clock->removeListener(this);
}

void ModernMeterComponent::setMeterValue(float levelDb)
{
    meterValue = levelDb;
    if (levelDb > floorDb)
        if (auto* clock = MeterTimer::getInstanceWithoutCreating())
            clock->wake();
}

bool ModernMeterComponent::isAtRest() const
{
    // All three must be down: after the input falls silent, the bar and the peak still need ticks
    // to sink.
    return meterValue <= floorDb && displayed <= floorDb && peak <= floorDb;
}

int ModernMeterComponent::pixelsFor(float levelDb) const
{
    const int length = style == vertical ? getHeight() : getWidth();
    // Maps -66..0 dB to 0..1, so -33 dB on a length of 132 lights 66 pixels; levels outside the
    // range are clamped first.
    const float proportion = (juce::jlimit(floorDb, 0.0f, levelDb) - floorDb) / -floorDb;
    return static_cast<int>(static_cast<float>(length) * proportion);
}

void ModernMeterComponent::timerCallback()
{
    // From -10 with a new level of -30 the bar passes -12, -14 and so on, arriving after ten
    // ticks.
    displayed = juce::jlimit(floorDb, 0.0f, juce::jmax(meterValue, displayed - fallPerTickDb));

    if (peakHold)
    {
        if (displayed >= peak)
        {
            peak = displayed;
            // Reaching the peak again restarts the full hold; otherwise 50 ticks count down before
            // the peak starts to fall.
            holdCount = peakHoldTicks;
        }
        else if (holdCount > 0)
        {
            --holdCount;
        }
        else
        {
            peak -= fallPerTickDb;
        }
    }
    // Clamped in both styles: an unheld peak sits at the floor, never at a negative pixel.
    peak = juce::jlimit(floorDb, 0.0f, peak);

    const int newBar = pixelsFor(displayed);
    const int newPeak = pixelsFor(peak);
    if (newBar != barLength || newPeak != peakPosition)
    {
        barLength = newBar;
        peakPosition = newPeak;
        repaint();
    }
}

void ModernMeterComponent::paint(juce::Graphics& g)
{
    if (auto* lnf = getCustomLookAndFeel())
        lnf->drawModernMeter(g, *this, background, barLength, peakPosition);
}

void ModernMeterComponent::resized()
{
    // The same levels map to other pixels at a new size, so both are recomputed without waiting
    // for a tick.
    barLength = pixelsFor(displayed);
    peakPosition = pixelsFor(peak);
    renderBackground();
}

void ModernMeterComponent::lookAndFeelChanged()
{
    renderBackground();
    repaint();
}

void ModernMeterComponent::renderBackground()
{
    if (getHeight() <= 0 || getWidth() <= 0)
        return;

    // The new image is not cleared, so its pixels are undefined until the look-and-feel draws over
    // them.
    background = juce::Image(juce::Image::RGB, getWidth(), getHeight(), false);
    if (auto* lnf = getCustomLookAndFeel())
    {
        juce::Graphics g(background);
        lnf->drawModernMeterBackground(g, *this, colourGradient);
    }
}
