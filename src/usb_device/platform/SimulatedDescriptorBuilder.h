#pragma once

#include <map>
#include <vector>

#include "usb_device/platform/SimulatedControlEngine.h"
#include "usb_device/platform/SimulatedDeviceDefinition.h"

namespace UacLib
{

/** The descriptors a simulated device serves. */
struct SimulatedDeviceImage
{
    std::vector<uint8_t> deviceDescriptor;
    /** Configuration blocks in index order, each wTotalLength bytes. */
    std::vector<std::vector<uint8_t>> configurations;
    /** String descriptors by index (index 0, the language list, is implied). */
    std::map<uint8_t, juce::String> strings;
};

/** Makes a device's descriptors from its definition: the device descriptor,
    configuration 0 (association, audio control with every entity, the streaming
    interfaces and the firmware-update run-time interface), configuration 1 (a
    vendor interface and the firmware-update interface) and the strings. */
class SimulatedDescriptorBuilder
{
public:
    /** Malformed variants of a configuration block. */
    enum class Fault
    {
        zeroLength, // the first feature unit's bLength is 0
        overrun,    // the last descriptor and the header's wTotalLength run past the block
        unitLoop,   // two feature units feed each other, a mixer unit feeds itself
        truncated   // the block ends halfway
    };

    /** Builds the descriptors and sets the definition's controls up in the engine. */
    static SimulatedDeviceImage build(const SimulatedDeviceDefinition& definition,
                                      SimulatedControlEngine& engine);

    static std::vector<uint8_t> withFault(std::vector<uint8_t> configuration, Fault fault);

    static constexpr uint8_t audioFunctionCategoryIoBox = 0x08;
    static constexpr uint8_t dfuInterfaceSubclass = 1;
};

} // namespace UacLib
