#pragma once

#include <cstdint>
#include <vector>

namespace UacLib
{

class UsbRequest;

/** One control request as the simulated device saw it. */
struct SimulatedRequestRecord
{
    enum class Outcome
    {
        answered,
        stalled,  // unknown unit, selector, channel, offset or request
        failed,   // injected failure
        timedOut, // injected time-out
        unplugged // the device was gone (or went while the request ran)
    };

    uint8_t bmRequestType = 0;
    uint8_t bRequest = 0;
    uint16_t wValue = 0;
    uint16_t wIndex = 0;
    uint16_t wLength = 0;
    /** The time-out the request asked the back end for. */
    uint32_t timeoutMs = 0;
    /** The bytes sent (OUT) or returned (IN, lenDone bytes). */
    std::vector<uint8_t> data;
    int result = 0;
    Outcome outcome = Outcome::answered;

    /** The request's setup fields with its result; the time-out and the data are left to the caller. */
    static SimulatedRequestRecord fromRequest(const UsbRequest& request, int result, Outcome outcome);

    /** The eight setup bytes as they go on the wire. */
    std::vector<uint8_t> setupBytes() const
    {
        return {bmRequestType,
                bRequest,
                static_cast<uint8_t>(wValue & 0xFF),
                static_cast<uint8_t>(wValue >> 8),
                static_cast<uint8_t>(wIndex & 0xFF),
                static_cast<uint8_t>(wIndex >> 8),
                static_cast<uint8_t>(wLength & 0xFF),
                static_cast<uint8_t>(wLength >> 8)};
    }
};

} // namespace UacLib
