#pragma once

// The host's writes in a simulated device's trace, as a view test compares them.

#include <cstdint>
#include <deque>
#include <ostream>
#include <tuple>
#include <vector>

#include "usb_device/platform/SimulatedRequestRecord.h"

namespace zeltest
{

/** One SET CUR to a unit: selector, channel and the data as a signed 16-bit word (a single byte
    as it is). */
struct UnitWrite
{
    int selector, channel, value;

    bool operator==(const UnitWrite& o) const
    {
        return std::tie(selector, channel, value) == std::tie(o.selector, o.channel, o.value);
    }
};

inline std::ostream& operator<<(std::ostream& os, const UnitWrite& w)
{
    return os << "{selector " << w.selector << ", channel " << w.channel << ", value " << w.value << "}";
}

/** Every SET CUR with data to the unit, oldest first. */
inline std::vector<UnitWrite> unitWrites(const std::deque<UacLib::SimulatedRequestRecord>& trace, int unit)
{
    std::vector<UnitWrite> writes;
    for (const auto& r : trace)
    {
        if (r.bmRequestType != 0x21 || r.bRequest != 1 || (r.wIndex >> 8) != unit || r.data.empty())
            continue;
        const int value =
            r.data.size() >= 2 ? static_cast<std::int16_t>(r.data[0] | (r.data[1] << 8)) : r.data[0];
        writes.push_back({r.wValue >> 8, r.wValue & 0xFF, value});
    }
    return writes;
}

/** How many class requests to any unit the host wrote. */
inline int hostWriteCount(const std::deque<UacLib::SimulatedRequestRecord>& trace)
{
    int count = 0;
    for (const auto& r : trace)
        count += r.bmRequestType == 0x21 ? 1 : 0;
    return count;
}

} // namespace zeltest
