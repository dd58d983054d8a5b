#pragma once

// Helpers of the strip tests: the crosspoints a channel writes, interfaces whose input channels
// have a chosen set of feature controls, and the strips' geometry.

#include <deque>
#include <memory>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "model/InputChannelModel.h"
#include "model/MixerModel.h"
#include "support/AssertionFreeTest.h"
#include "support/ConsoleFixture.h"
#include "support/SimulatedQuorvelInterface.h"
#include "usb_device/UacFeatureUnit.h"
#include "usb_device/UacMixerUnit.h"
#include "usb_device/platform/SimulatedProducts.h"
#include "usb_device/platform/SimulatedRequestRecord.h"

namespace striptest
{

/** A mixer crosspoint as it goes on the wire: the unit and the control's channel number. */
using Crosspoint = std::pair<int, int>;

/** The two crosspoints (left and right output) of a channel in one stereo mix. */
inline std::set<Crosspoint> crosspointsOf(const MixerModel& mixer, const InputChannelModel& channel, int mix)
{
    std::set<Crosspoint> points;
    for (unsigned int output :
         {2u * static_cast<unsigned int>(mix), 2u * static_cast<unsigned int>(mix) + 1u})
    {
        auto* unit = mixer.getMixerUnit(output);
        if (unit == nullptr)
            continue;
        const auto number =
            unit->calculateMixerControlNumber(static_cast<uint8_t>(channel.getInputChannelIndex()),
                                              static_cast<uint8_t>(mixer.getMixerUnitOutputChannel(output)));
        points.insert({unit->getId(), number});
    }
    return points;
}

inline std::set<int> mixerUnitIds(const MixerModel& mixer)
{
    std::set<int> units;
    for (int output = 0; output < mixer.getNumOutputChannels(); ++output)
        if (auto* unit = mixer.getMixerUnit(static_cast<unsigned int>(output)))
            units.insert(unit->getId());
    return units;
}

/** Whether the record is a crosspoint level write: SET CUR of the mixer control of one of the units. */
inline bool isCrosspointWrite(const UacLib::SimulatedRequestRecord& record, const std::set<int>& mixerUnits)
{
    return record.bmRequestType == 0x21 && record.bRequest == 1 &&
           (record.wValue >> 8) == UacLib::UacMixerUnit::mixerControl &&
           mixerUnits.count(record.wIndex >> 8) > 0;
}

/** Every crosspoint level written in the trace. */
inline std::set<Crosspoint> crosspointWrites(const std::deque<UacLib::SimulatedRequestRecord>& trace,
                                             const MixerModel& mixer)
{
    const auto mixerUnits = mixerUnitIds(mixer);
    std::set<Crosspoint> points;
    for (const auto& record : trace)
        if (isCrosspointWrite(record, mixerUnits))
            points.insert({record.wIndex >> 8, record.wValue & 0xFF});
    return points;
}

inline int countCrosspointWrites(const std::deque<UacLib::SimulatedRequestRecord>& trace,
                                 const MixerModel& mixer)
{
    const auto mixerUnits = mixerUnitIds(mixer);
    int count = 0;
    for (const auto& record : trace)
        count += isCrosspointWrite(record, mixerUnits);
    return count;
}

/** Which feature controls the input channels of a simulated ZEL 8 offer. */
enum class InputFeatures
{
    polarityAndBoost,
    polarityOnly,
    boostOnly,
    none
};

inline uint32_t featureBits(InputFeatures features)
{
    switch (features)
    {
    case InputFeatures::polarityAndBoost:
        return UacLib::UacFeatureUnit::phaseInverter | UacLib::UacFeatureUnit::inputGain;
    case InputFeatures::polarityOnly:
        return UacLib::UacFeatureUnit::phaseInverter;
    case InputFeatures::boostOnly:
        return UacLib::UacFeatureUnit::inputGain;
    case InputFeatures::none:
        break;
    }
    return 0;
}

/** A simulated ZEL 8 whose input feature unit has only the given controls, in the zel style. */
struct Zel8Variant
{
    explicit Zel8Variant(InputFeatures features) : device(definitionWith(features)) {}

    static UacLib::SimulatedDeviceDefinition definitionWith(InputFeatures features)
    {
        auto definition = UacLib::SimulatedProducts::getDefinition(UacLib::SimulatedProduct::zel8);
        for (auto& entity : definition.entities)
            if (entity.kind == UacLib::SimulatedEntityKind::featureUnit && entity.name == "Input Features")
                entity.featureChannelControls = featureBits(features);
        return definition;
    }

    InputChannelModel& channel(int index) { return *device.get().getMixer()->getInputChannel(index); }

    zeltest::ScopedZelLookAndFeel style;
    zeltest::SimulatedQuorvelInterface device;
};

/** Links a stereo-linkable pair as the container does: the second channel first. */
inline void linkPair(InputChannelModel& left, InputChannelModel& right)
{
    right.setMode(InputChannelModel::STEREO_RIGHT);
    left.setMode(InputChannelModel::STEREO_LEFT);
}

/** A child's bounds in the strip's coordinates, or an empty rectangle when it is not on it. */
inline juce::Rectangle<int> boundsIn(const juce::Component& strip, const juce::Component& child)
{
    if (!strip.isParentOf(&child) || !child.isVisible())
        return {};
    return strip.getLocalArea(child.getParentComponent(), child.getBounds());
}

} // namespace striptest
