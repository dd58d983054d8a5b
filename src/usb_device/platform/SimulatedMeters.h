#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <juce_core/juce_core.h>

#include "usb_device/platform/SimulatedDeviceDefinition.h"

namespace UacLib
{

/** The levels a simulated device's meter memory shows: at the floor (all zero, as the memory
    starts) or moving like music on every channel, for demos and the idle benchmark.

    Moving levels are a function of the time the clock gives when a block is read, so nothing
    runs between reads and a test sets the time by hand. Every channel has its own phrase,
    beat and phase, lies between -60 and -3 dB, and now and then clips (full scale, with its
    clip flag set) for a moment. */
class SimulatedMeters
{
public:
    enum class Mode
    {
        silence,
        moving
    };

    /** Milliseconds, from any origin. */
    using Clock = std::function<double()>;

    static constexpr const char* variable = "ZEL_SIMULATED_METERS";
    static constexpr double quietestDb = -60.0;
    static constexpr double loudestDb = -3.0;

    /** "silence" or "moving" (case and surrounding blanks ignored; empty is silence). Anything
        else is silence and logs one line. */
    static Mode parseMode(const juce::String& text);
    /** The mode ZEL_SIMULATED_METERS asks for, read and logged once per process. */
    static Mode modeFromEnvironment();

    /** Moving meters on the meter blocks of a device's mixer units (levels at offsets 0 and 1,
        clip flags at 2 and 3, inputs then outputs) and of the extension units that serve
        memory (level words); null for silence, which leaves the memory alone. Without a clock
        the framework's millisecond counter is used. */
    static std::unique_ptr<SimulatedMeters> create(const SimulatedDeviceDefinition& definition, Mode mode,
                                                   Clock clock = {});

    explicit SimulatedMeters(Clock clock);

    /** Level words (16 bits, little-endian, 65535 at 0 dB) and clip flags (one byte each) of
        the same channels share a group, so a channel's flag is set while its level clips. */
    void addLevels(uint8_t unitId, uint16_t offset, int group);
    void addClips(uint8_t unitId, uint16_t offset, int group);

    /** Writes the current values into a block about to be read; false when the block is not
        a meter block. */
    bool fill(uint8_t unitId, uint16_t offset, std::vector<uint8_t>& block) const;

    /** The level a block of level words shows for a channel at a time, in dB; empty when the
        block is not one of level words. */
    std::optional<double> levelAt(uint8_t unitId, uint16_t offset, int channel, double timeMs) const;

    /** The level of a channel at a time, in dB: within quietestDb..loudestDb, or 0 while it
        clips. */
    static double levelDb(int group, int channel, double timeMs);
    static bool isClipping(int group, int channel, double timeMs);

private:
    enum class Content
    {
        levels,
        clips
    };

    struct Block
    {
        uint8_t unitId;
        uint16_t offset;
        Content content;
        int group;
    };

    Clock clock;
    std::vector<Block> blocks;
};

} // namespace UacLib
