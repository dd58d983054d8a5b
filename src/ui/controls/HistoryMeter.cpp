#include "ui/controls/HistoryMeter.h"

#include "ui/lookandfeel/CustomColourIds.h"
#include "ui/lookandfeel/CustomLookAndFeel.h"
#include "utility/AnimationClock.h"

namespace
{
constexpr float floorDb = -66.0f;

float barLevel(float levelDb)
{
    return (levelDb - floorDb) / -floorDb;
}

/** A bar at or below the floor has no height: it shows nothing. */
bool isShown(float level)
{
    return level > 0.0f;
}
} // namespace

HistoryMeter::HistoryMeter()
    : CustomLookAndFeelComponent("History Meter"), juce::ComponentMovementWatcher(this),
      showing(*this, [this] { updateClock(); })
{
    buildGradient();
    setOpaque(true);
}

HistoryMeter::~HistoryMeter()
{
    stopTimer();
}

void HistoryMeter::addMeterValue(float levelDb)
{
    if (!isTimerRunning())
        catchUp();

    peak = juce::jmax(peak, levelDb);

    if (!isTimerRunning() && isShown(barLevel(levelDb)))
        updateClock();
}

bool HistoryMeter::addBar()
{
    const float level = barLevel(peak);
    const HistoryMeterValue bar{level, colourGradient.getColourAtPosition(level)};
    peak = silenceDb;

    const bool wasFullAndUniform = history.size() >= historyLength && newestRun >= history.size();
    const bool sameAsNewest = !history.empty() && history.front() == bar;
    const bool wasBlank = shownBars == 0;

    newestRun = sameAsNewest ? newestRun + 1 : 1;
    history.push_front(bar);
    shownBars += isShown(level) ? 1u : 0u;
    while (history.size() > historyLength)
    {
        shownBars -= isShown(history.back().level) ? 1u : 0u;
        history.pop_back();
    }
    newestRun = juce::jmin(newestRun, static_cast<unsigned>(history.size()));

    // An empty bar joining empty ones shows nothing new, however full the history; nor does a
    // history full of one bar given the same again.
    if (wasBlank && !isShown(level))
        return false;
    return !(wasFullAndUniform && sameAsNewest && history.size() == historyLength);
}

void HistoryMeter::timerCallback()
{
    if (addBar())
        repaintIfShowing();
    lastBarMs = utility::AnimationClock::getMillisecondCounter();
    clockStarted = true;

    if (isRestingInSilence())
        stopTimer();
}

void HistoryMeter::catchUp()
{
    if (!clockStarted)
    {
        // The history begins with the first level or the first showing.
        lastBarMs = utility::AnimationClock::getMillisecondCounter();
        clockStarted = true;
        return;
    }

    const juce::uint32 periods =
        (utility::AnimationClock::getMillisecondCounter() - lastBarMs) / static_cast<juce::uint32>(tickMs);
    if (periods == 0)
        return;

    // Beyond a full history of silence behind the collected bar nothing more can change.
    const auto bars = juce::jmin(periods, historyLength + 1);
    bool changed = false;
    for (juce::uint32 i = 0; i < bars; ++i)
        changed = addBar() || changed;
    lastBarMs += periods * static_cast<juce::uint32>(tickMs);

    if (changed)
        repaintIfShowing();
}

bool HistoryMeter::isRestingInSilence() const
{
    return !isShown(barLevel(peak)) && shownBars == 0;
}

void HistoryMeter::updateClock()
{
    const bool shouldRun = showing.isShowing() && !isRestingInSilence();
    if (shouldRun == isTimerRunning())
        return;

    if (shouldRun)
    {
        catchUp();
        startTimer(tickMs);
    }
    else
    {
        stopTimer();
    }
}

void HistoryMeter::repaintIfShowing()
{
    if (showing.isShowing())
        repaint();
}

void HistoryMeter::paint(juce::Graphics& g)
{
    if (auto* lnf = getCustomLookAndFeel())
        lnf->drawHistoryMeter(g, history, *this);
}

void HistoryMeter::resized()
{
    historyLength = static_cast<unsigned>(juce::jmax(0, getWidth() / 2));
    updateClock();
}

void HistoryMeter::parentHierarchyChanged()
{
    buildGradient();
    updateClock();
}

void HistoryMeter::lookAndFeelChanged()
{
    buildGradient();
}

void HistoryMeter::buildGradient()
{
    // Zone colours from green at silence to red at full scale; bars already drawn keep theirs.
    colourGradient = juce::ColourGradient::horizontal(
        CustomLookAndFeel::findOwnColour(*this, CustomColourIds::meterLowColourId), 0.0f,
        CustomLookAndFeel::findOwnColour(*this, CustomColourIds::meterHighColourId), 1.0f);
    colourGradient.addColour(0.7, CustomLookAndFeel::findOwnColour(*this, CustomColourIds::meterMidColourId));
}
