#pragma once

#include <cstdint>
#include <vector>

#include <juce_core/juce_core.h>

namespace UacLib
{

/** One control of a simulated entity, served by CUR (and RANGE when it has a range). */
struct SimulatedControl
{
    uint8_t selector = 0;
    /** Bytes of the value; 0 for a value of any length (a name, say). */
    uint8_t width = 1;
    /** Channels 0 to channels - 1 answer; any other channel stalls. */
    uint16_t channels = 1;
    /** Initial value of every channel, zero-filled to the width. */
    std::vector<uint8_t> initial;
    /** The RANGE answer; without one, RANGE stalls. */
    std::vector<uint8_t> range;
};

/** One block served by MEM at an offset (meter words, clip flags). */
struct SimulatedMemory
{
    uint16_t offset = 0;
    uint32_t size = 0;
};

enum class SimulatedEntityKind
{
    clockSource,
    clockSelector,
    inputTerminal,
    outputTerminal,
    mixerUnit,
    selectorUnit,
    featureUnit,
    extensionUnit
};

/** One row of a simulated product's unit table. The descriptor bytes and the
    controls the device answers are both made from these rows, so a product is
    extended by adding rows, not code. */
struct SimulatedEntity
{
    SimulatedEntityKind kind = SimulatedEntityKind::featureUnit;
    uint8_t id = 0;
    /** Input pins (mixer, selector and extension units), the source (feature
        unit, output terminal) or the clock pins (clock selector). */
    std::vector<uint8_t> sources;
    /** Output channels of input terminals, mixer and extension units. */
    uint8_t channels = 0;
    uint16_t terminalType = 0;
    /** bCSourceID of a terminal. */
    uint8_t clockId = 0;
    uint16_t extensionCode = 0;
    /** bmAttributes of a clock source: the clock type in bits 0 and 1. */
    uint8_t clockAttributes = 0;
    /** bmaControls of each audio channel of a feature unit (the master has mute and volume). */
    uint32_t featureChannelControls = 0;
    /** The entity's string descriptor; none when empty. */
    juce::String name;
    /** Vendor controls beyond those the entity's kind brings. */
    std::vector<SimulatedControl> controls;
    std::vector<SimulatedMemory> memory;

    static SimulatedEntity clockSource(uint8_t id, uint8_t attributes, const juce::String& name)
    {
        SimulatedEntity e;
        e.kind = SimulatedEntityKind::clockSource;
        e.id = id;
        e.clockAttributes = attributes;
        e.name = name;
        return e;
    }

    static SimulatedEntity clockSelector(uint8_t id, std::vector<uint8_t> pins, const juce::String& name)
    {
        SimulatedEntity e;
        e.kind = SimulatedEntityKind::clockSelector;
        e.id = id;
        e.sources = std::move(pins);
        e.name = name;
        return e;
    }

    static SimulatedEntity inputTerminal(uint8_t id, uint16_t type, uint8_t channels, uint8_t clockId,
                                         const juce::String& name,
                                         std::vector<SimulatedControl> controls = {})
    {
        SimulatedEntity e;
        e.kind = SimulatedEntityKind::inputTerminal;
        e.id = id;
        e.terminalType = type;
        e.channels = channels;
        e.clockId = clockId;
        e.name = name;
        e.controls = std::move(controls);
        return e;
    }

    static SimulatedEntity outputTerminal(uint8_t id, uint16_t type, uint8_t source, uint8_t clockId,
                                          const juce::String& name,
                                          std::vector<SimulatedControl> controls = {})
    {
        SimulatedEntity e;
        e.kind = SimulatedEntityKind::outputTerminal;
        e.id = id;
        e.terminalType = type;
        e.sources = {source};
        e.clockId = clockId;
        e.name = name;
        e.controls = std::move(controls);
        return e;
    }

    static SimulatedEntity featureUnit(uint8_t id, uint8_t source, uint32_t channelControls,
                                       const juce::String& name)
    {
        SimulatedEntity e;
        e.kind = SimulatedEntityKind::featureUnit;
        e.id = id;
        e.sources = {source};
        e.featureChannelControls = channelControls;
        e.name = name;
        return e;
    }

    static SimulatedEntity mixerUnit(uint8_t id, std::vector<uint8_t> sources, uint8_t outputs,
                                     const juce::String& name)
    {
        SimulatedEntity e;
        e.kind = SimulatedEntityKind::mixerUnit;
        e.id = id;
        e.sources = std::move(sources);
        e.channels = outputs;
        e.name = name;
        return e;
    }

    static SimulatedEntity selectorUnit(uint8_t id, std::vector<uint8_t> sources, const juce::String& name)
    {
        SimulatedEntity e;
        e.kind = SimulatedEntityKind::selectorUnit;
        e.id = id;
        e.sources = std::move(sources);
        e.name = name;
        return e;
    }

    static SimulatedEntity extensionUnit(uint8_t id, uint16_t code, std::vector<uint8_t> sources,
                                         uint8_t channels, const juce::String& name,
                                         std::vector<SimulatedControl> controls,
                                         std::vector<SimulatedMemory> memory = {})
    {
        SimulatedEntity e;
        e.kind = SimulatedEntityKind::extensionUnit;
        e.id = id;
        e.extensionCode = code;
        e.sources = std::move(sources);
        e.channels = channels;
        e.name = name;
        e.controls = std::move(controls);
        e.memory = std::move(memory);
        return e;
    }
};

/** Where a simulated device keeps its automatic gain setting (Trimora) and what it listens to;
    a unit ID of 0 means the device has none. */
struct SimulatedTrimoraDefinition
{
    uint8_t unitId = 0;
    /** Per input: the gain in 1/256 dB, and the arm word (bit 0 arms the input). */
    uint8_t gainSelector = 1;
    uint8_t armSelector = 4;
    /** Device-wide, on channel 0: 0 stopped, 1 set up, 2 start requested, 3 running,
        4 successful, 5 failed. */
    uint8_t stateSelector = 5;
    /** The meter block of level words, one per input from input 0, that a run listens to. */
    uint8_t meterUnitId = 0;
    uint16_t meterOffset = 0;
    int minimumGainDb = 0;
    int maximumGainDb = 0;
};

/** Everything a simulated device is made from. */
struct SimulatedDeviceDefinition
{
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t releaseNumber = 0;
    juce::String manufacturer;
    juce::String productName;
    juce::String serialNumber;
    /** In descriptor order; the first output terminal is the hardware output. */
    std::vector<SimulatedEntity> entities;
    /** The control that serves the state word (unit 0: none). */
    uint8_t stateUnitId = 0;
    uint8_t stateSelector = 0;
    /** Units whose host SETs the hardware reports back through the state word. */
    std::vector<uint8_t> echoingUnitIds;
    SimulatedTrimoraDefinition trimora;
};

} // namespace UacLib
