#include "ui/controls/MeterComponent.h"

#include <array>
#include <cmath>
#include <utility>

#include "ui/lookandfeel/ClassicArtwork.h"

MeterComponent::MeterComponent()
    : juce::Component("Meter"), litImage(ClassicArtwork::get("masterMeters_on_34x326_80x350y_png")),
      unlitImage(ClassicArtwork::get("meters_off_34x326with_background_png"))
{
    setSize(meterWidth, meterHeight);
    MeterTimer::getInstance()->addListener(this);
}

MeterComponent::~MeterComponent()
{
    // At shutdown the clock may have gone first; never make a new one just to leave it.
    if (auto* clock = MeterTimer::getInstanceWithoutCreating())
        clock->removeListener(this);
}

void MeterComponent::setValue(double levelDb)
{
    // Out-of-range levels would never settle (an endless fall towards minus infinity), so the
    // bar keeps to the range it can show.
    targetLevel = std::isnan(levelDb) ? silenceDb : juce::jlimit(silenceDb, ceilingDb, levelDb);
    if (!isAtRest())
        if (auto* clock = MeterTimer::getInstanceWithoutCreating())
            clock->wake();
}

int MeterComponent::litHeightFor(double levelDb)
{
    static constexpr std::array<std::pair<double, int>, 33> steps{{
        {0.0, 165},   {-1.0, 160},  {-2.0, 155},  {-3.0, 150},  {-4.0, 145},  {-6.0, 140},  {-8.0, 135},
        {-10.0, 130}, {-12.0, 125}, {-14.0, 120}, {-16.0, 115}, {-18.0, 110}, {-20.0, 105}, {-22.0, 100},
        {-24.0, 95},  {-26.0, 90},  {-28.0, 85},  {-30.0, 80},  {-32.0, 75},  {-34.0, 70},  {-36.0, 65},
        {-38.0, 60},  {-40.0, 55},  {-42.0, 50},  {-44.0, 45},  {-46.0, 40},  {-48.0, 35},  {-50.0, 30},
        {-52.0, 25},  {-54.0, 20},  {-56.0, 15},  {-60.0, 10},  {-66.0, 5},
    }};

    for (const auto& [threshold, pixels] : steps)
        if (levelDb >= threshold)
            return juce::jmin(pixels, meterHeight);
    return 0; // below the last step, or no level at all
}

void MeterComponent::timerCallback()
{
    if (displayedLevel == targetLevel)
        return;

    displayedLevel =
        targetLevel > displayedLevel ? targetLevel : juce::jmax(targetLevel, displayedLevel - fallPerTickDb);

    const int height = litHeightFor(displayedLevel);
    if (height != barHeight)
    {
        barHeight = height;
        repaint();
    }
}

void MeterComponent::paint(juce::Graphics& g)
{
    // Each picture row pair maps to one screen row, so the scale stays put as the bar grows.
    const int h = barHeight;
    g.setColour(juce::Colours::black);
    if (h < meterHeight)
        g.drawImage(unlitImage, 0, 0, meterWidth, meterHeight - h, 0, 0, 34, 326 - 2 * h, false);
    if (h > 0)
        g.drawImage(litImage, 0, meterHeight - h, meterWidth, h, 0, 326 - 2 * h, 34, 2 * h, false);
}
