#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "usb_device/platform/SimulatedDeviceDefinition.h"

namespace UacLib
{

class SimulatedControlEngine;

/** The automatic gain setting (Trimora) as a simulated device runs it.

    The host writes the device-wide state: 2 (start requested) starts a run, anything else ends
    one. About startDelayMs later the device reports 3 (running) and listens to the armed inputs'
    meters for runMs; then it sets each armed input's gain and reports 4 (successful), or leaves
    the gains alone and reports 5 (failed) when no input is armed (at once, without running) or an
    armed input gives no signal (silent meters). Every change goes out through the state word, as
    the hardware reports a change.

    The simulated meters do not follow the gain, so the level a run hears is taken as the input's
    at 0 dB: the gain set is the one that would bring the run's loudest moment to targetDb, in
    whole decibels within the definition's range, and a second run sets the same.

    Nothing runs on its own: the engine moves the run on to the clock's time at each request it
    answers, as the host's polling keeps asking while a run is under way. */
class SimulatedTrimora
{
public:
    /** Milliseconds, from any origin. */
    using Clock = std::function<double()>;

    enum State
    {
        stopped = 0,
        setUp = 1,
        startRequested = 2,
        running = 3,
        successful = 4,
        failed = 5
    };

    static constexpr double startDelayMs = 100.0;
    static constexpr double runMs = 3000.0;
    static constexpr double targetDb = -12.0;
    /** A run's loudest moment below this is no signal. */
    static constexpr double quietestSignalDb = -50.0;
    /** How often within a run the meters are listened to. */
    static constexpr double listenIntervalMs = 10.0;

    /** Without a clock the framework's millisecond counter is used. */
    explicit SimulatedTrimora(const SimulatedTrimoraDefinition& definition, Clock clock = {});

    void setClock(Clock newClock);

    /** After a host SET has been stored: a write of the state starts or ends a run. */
    void hostWrote(SimulatedControlEngine& engine, uint8_t unitId, uint8_t selector, uint16_t channel);

    /** Reports what is due by now: running once the start is, then the outcome. */
    void advance(SimulatedControlEngine& engine);

    bool isRunUnderWay() const noexcept { return phase != Phase::idle; }

private:
    enum class Phase
    {
        idle,
        requested,
        listening
    };

    std::vector<int> armedInputs(const SimulatedControlEngine& engine) const;
    /** The loudest level of an input over the run; empty without meters. */
    std::optional<double> loudest(const SimulatedControlEngine& engine, int input) const;
    void finish(SimulatedControlEngine& engine);
    void report(SimulatedControlEngine& engine, State state);

    SimulatedTrimoraDefinition definition;
    Clock clock;
    Phase phase = Phase::idle;
    double requestedAtMs = 0.0;
    double startedAtMs = 0.0;
    std::vector<int> armed;
};

} // namespace UacLib
