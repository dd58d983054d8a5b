#pragma once

// Helpers of the mic-pre and talkback strip tests: the values a view wrote to one control of an
// extension unit, and whether it wrote anything.

#include <cstdint>
#include <deque>
#include <vector>

#include "usb_device/platform/SimulatedRequestRecord.h"

namespace ictest
{

/** The values of every SET CUR of that unit, selector and channel in the trace, oldest first. */
inline std::vector<int> valuesWritten(const std::deque<UacLib::SimulatedRequestRecord>& trace, int unitId,
                                      int selector, int channel)
{
    std::vector<int> values;
    for (const auto& record : trace)
    {
        if (record.bmRequestType != 0x21 || record.bRequest != 1 || (record.wIndex >> 8) != unitId ||
            (record.wValue >> 8) != selector || (record.wValue & 0xFF) != channel)
            continue;
        uint32_t value = 0;
        for (size_t i = record.data.size(); i-- > 0;)
            value = (value << 8) | record.data[i];
        values.push_back(static_cast<int>(value));
    }
    return values;
}

/** Whether the trace holds any SET request at all. */
inline bool anySet(const std::deque<UacLib::SimulatedRequestRecord>& trace)
{
    for (const auto& record : trace)
        if ((record.bmRequestType & 0x80) == 0)
            return true;
    return false;
}

} // namespace ictest
