#pragma once

#include <optional>

#include "usb_device/platform/SimulatedDeviceDefinition.h"

namespace UacLib
{

enum class SimulatedProduct
{
    zel16,
    zel16WithoutOpticalClocks, // optical input 1 as one clock source (44) instead of two (42, 43)
    zel4,
    zel8
};

/** The unit tables of the simulated products. */
namespace SimulatedProducts
{

constexpr uint16_t zel16ProductId = 10;
constexpr uint16_t zel4ProductId = 6;
constexpr uint16_t zel8ProductId = 7;

SimulatedDeviceDefinition getDefinition(SimulatedProduct product);

/** "zel16", "zel16-no-optical", "zel4" or "zel8" (case ignored). */
std::optional<SimulatedProduct> fromName(const juce::String& name);
juce::String getName(SimulatedProduct product);

} // namespace SimulatedProducts

} // namespace UacLib
