#pragma once

#include <cstdint>

namespace UacLib
{

/** Names one device control that changed: built from the state word and handed
    by value to every handler registered for the unit. */
struct UacUnitControlId
{
    uint8_t unitId = 0;
    uint16_t channel = 0;
    uint8_t controlSelector = 0;

    bool operator==(const UacUnitControlId& other) const
    {
        return unitId == other.unitId && channel == other.channel && controlSelector == other.controlSelector;
    }
    bool operator!=(const UacUnitControlId& other) const { return !(*this == other); }
};

} // namespace UacLib
