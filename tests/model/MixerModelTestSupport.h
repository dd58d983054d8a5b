#pragma once

// The mixer built straight on a simulated interface (no root object), and readers of what it
// wrote, taken from the simulated interface's request trace.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "InterfaceTestSupport.h"
#include "model/InputChannelModel.h"
#include "model/MixerModel.h"
#include "model/MixerNode.h"
#include "model/MixerOutputChannelModel.h"
#include "model/MonitorControllerModel.h"
#include "usb_device/UacUnitBase.h"

namespace mixertest
{

using roottest::SimulatedProduct;

constexpr std::uint8_t mixerUnitId = 20;
constexpr std::uint8_t inputFeatureUnitId = 10;
constexpr std::uint8_t mixFeatureUnitId = 21;
constexpr std::uint8_t outputFeatureUnitId = 22;
constexpr std::uint8_t monitorUnitId = 54;

/** The 1/256 dB word the device receives for a level. */
inline int deviceWord(double decibels)
{
    return UacLib::UacUnitBase::decibelsToDeviceValue(decibels);
}

/** Either side of a node at this volume and pan, as the device receives it. */
inline int nodeWord(double volume, double pan, bool left)
{
    MixerNode node([] {}, volume, pan);
    double l = 0.0, r = 0.0;
    node.getDbValues(l, r);
    return deviceWord(left ? l : r);
}

inline const int off = -128 * 256;

/** The last value written to a CUR control, as a signed 16-bit word; none when not written. */
inline std::optional<int> lastWord(const roottest::SimulatedInterface& device, std::uint8_t unit,
                                   std::uint8_t selector, std::uint8_t channel)
{
    std::optional<int> word;
    for (const auto& r : device.setsTo(unit))
        if (r.bRequest == 1 && r.wValue == ((selector << 8) | channel) && r.data.size() >= 2)
            word = static_cast<std::int16_t>(r.data[0] | (r.data[1] << 8));
    return word;
}

/** The last byte written to a CUR control; none when not written. */
inline std::optional<int> lastByte(const roottest::SimulatedInterface& device, std::uint8_t unit,
                                   std::uint8_t selector, std::uint8_t channel)
{
    std::optional<int> byte;
    for (const auto& r : device.setsTo(unit))
        if (r.bRequest == 1 && r.wValue == ((selector << 8) | channel) && !r.data.empty())
            byte = r.data[0];
    return byte;
}

/** The crosspoint word last written for an input and a global output. */
inline std::optional<int> crosspoint(const roottest::SimulatedInterface& device, const MixerModel& mixer,
                                     int input, int output)
{
    auto* unit = mixer.getMixerUnit(static_cast<unsigned int>(output));
    const auto channel = unit->calculateMixerControlNumber(
        static_cast<std::uint8_t>(input),
        static_cast<std::uint8_t>(mixer.getMixerUnitOutputChannel(static_cast<unsigned int>(output))));
    return lastWord(device, mixerUnitId, 1, channel);
}

/** A mixer on a simulated interface, built without the root object. */
struct MixerRig
{
    explicit MixerRig(SimulatedProduct product = SimulatedProduct::zel16)
        : MixerRig(UacLib::SimulatedProducts::getDefinition(product), product)
    {
    }

    /** The device's values may be prepared before the mixer reads them; the product definition
        may stand in for the simulated product's own. */
    MixerRig(const UacLib::SimulatedDeviceDefinition& definition, SimulatedProduct product,
             const std::function<void(UacLib::SimulatedControlEngine&)>& prepare = {},
             const ProductDefinition* productDefinition = nullptr)
        : device(definition)
    {
        if (prepare)
            prepare(device.engine());
        mixer = std::make_unique<MixerModel>(nullptr, device.audio.get(), 0,
                                             productDefinition != nullptr ? *productDefinition
                                                                          : roottest::productFor(product));
    }

    InputChannelModel& input(int i) { return *mixer->getInputChannel(static_cast<unsigned int>(i)); }
    MixerOutputChannelModel& output(int g) { return *mixer->getOutputChannel(static_cast<unsigned int>(g)); }
    MonitorControllerModel& monitor() { return *mixer->getMonitorController(); }
    UacLib::SimulatedControlEngine& engine() { return device.engine(); }
    void clearTrace() { device.usb->clearTrace(); }

    std::optional<int> lastWord(std::uint8_t unit, std::uint8_t selector, std::uint8_t channel) const
    {
        return mixertest::lastWord(device, unit, selector, channel);
    }
    std::optional<int> lastByte(std::uint8_t unit, std::uint8_t selector, std::uint8_t channel) const
    {
        return mixertest::lastByte(device, unit, selector, channel);
    }
    std::optional<int> crosspoint(int input, int output) const
    {
        return mixertest::crosspoint(device, *mixer, input, output);
    }

    roottest::SimulatedInterface device;
    std::unique_ptr<MixerModel> mixer;
};

} // namespace mixertest
