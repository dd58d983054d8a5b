/*
 * Plays a device's automatic gain run as a small state machine driven by an outside clock. A host
 * write of the state word moves it to requested or back to idle; later calls to advance() compare
 * the clock with the stored times, take it to listening and then to an outcome. The armed inputs
 * are fixed when listening starts, and the meters are read for the whole window at its end, by
 * time stamp.
 */
#include "usb_device/platform/SimulatedTrimora.h"

#include <algorithm>
#include <cmath>

#include <juce_core/juce_core.h>

#include "usb_device/platform/SimulatedControlEngine.h"

namespace UacLib
{

namespace
{

// Little-endian two's complement: -3 dB is -768, stored as 00 FD FF FF.
std::vector<uint8_t> le32(int value)
{
    const auto raw = static_cast<uint32_t>(value);
    return {static_cast<uint8_t>(raw), static_cast<uint8_t>(raw >> 8), static_cast<uint8_t>(raw >> 16),
            static_cast<uint8_t>(raw >> 24)};
}

constexpr int gainUnitsPerDb = 256;

} // namespace

SimulatedTrimora::SimulatedTrimora(const SimulatedTrimoraDefinition& trimoraDefinition, Clock clockToUse)
    : definition(trimoraDefinition)
{
    setClock(std::move(clockToUse));
}

void SimulatedTrimora::setClock(Clock newClock)
{
    clock = std::move(newClock);
    if (!clock)
        clock = []
        {
            return juce::Time::getMillisecondCounterHiRes();
        };
}

void SimulatedTrimora::hostWrote(SimulatedControlEngine& engine, uint8_t unitId, uint8_t selector,
                                 uint16_t channel)
{
    if (unitId != definition.unitId || selector != definition.stateSelector || channel != 0)
        return;

    // A second start request during a run restarts the delay and drops the run so far.
    if (engine.getIntValue(unitId, selector, 0) == startRequested)
    {
        phase = Phase::requested;
        requestedAtMs = clock();
    }
    else
    {
        // Set up or stopped by the host: a run under way ends without an outcome.
        phase = Phase::idle;
    }
}

void SimulatedTrimora::advance(SimulatedControlEngine& engine)
{
    if (phase == Phase::idle)
        return;

    const double now = clock();
    if (phase == Phase::requested)
    {
        // At most one step is taken per call, so running is reported before an outcome even if the
        // clock has jumped past both times.
        if (now < requestedAtMs + startDelayMs)
            return;
        armed = armedInputs(engine);
        if (armed.empty())
        {
            phase = Phase::idle;
            report(engine, failed);
            return;
        }
        phase = Phase::listening;
        // The window counts from the call that noticed the start was due, not from the request
        // plus the delay.
        startedAtMs = now;
        report(engine, running);
        return;
    }

    if (now >= startedAtMs + runMs)
        finish(engine);
}

std::vector<int> SimulatedTrimora::armedInputs(const SimulatedControlEngine& engine) const
{
    std::vector<int> inputs;
    for (int input = 0; input < 256; ++input)
    {
        const auto channel = static_cast<uint16_t>(input);
        // Inputs are numbered from 0 without gaps: the first channel with no stored gain ends the
        // search.
        if (engine.getValue(definition.unitId, definition.gainSelector, channel).empty())
            break;
        if ((engine.getIntValue(definition.unitId, definition.armSelector, channel) & 1) != 0)
            inputs.push_back(input);
    }
    return inputs;
}

std::optional<double> SimulatedTrimora::loudest(const SimulatedControlEngine& engine, int input) const
{
    const auto* meters = engine.getMeters();
    if (meters == nullptr)
        return std::nullopt;

    std::optional<double> peak;
    // Both ends count, so 3000 ms in steps of 10 ms gives 301 readings.
    for (double t = startedAtMs; t <= startedAtMs + runMs; t += listenIntervalMs)
    {
        const auto level = meters->levelAt(definition.meterUnitId, definition.meterOffset, input, t);
        if (!level)
            return std::nullopt;
        peak = std::max(peak.value_or(*level), *level);
    }
    return peak;
}

void SimulatedTrimora::finish(SimulatedControlEngine& engine)
{
    phase = Phase::idle;

    // All gains are worked out before one is written, so a silent input leaves every gain as it
    // was.
    std::vector<int> gains;
    for (const int input : armed)
    {
        const auto peak = loudest(engine, input);
        if (!peak || *peak < quietestSignalDb)
        {
            report(engine, failed);
            return;
        }
        // A peak of -20.4 dB needs 8.4 dB, rounded to 8 and written as 2048.
        gains.push_back(juce::jlimit(definition.minimumGainDb, definition.maximumGainDb,
                                     static_cast<int>(std::lround(targetDb - *peak))));
    }

    for (size_t i = 0; i < armed.size(); ++i)
        engine.changeOnHardware(definition.unitId, definition.gainSelector, static_cast<uint16_t>(armed[i]),
                                le32(gains[i] * gainUnitsPerDb));
    report(engine, successful);
}

void SimulatedTrimora::report(SimulatedControlEngine& engine, State state)
{
    engine.changeOnHardware(definition.unitId, definition.stateSelector, 0, le32(state));
}

} // namespace UacLib
