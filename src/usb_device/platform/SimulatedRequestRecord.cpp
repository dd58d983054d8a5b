/*
 * Turns a control request and the result its caller gives into a trace record.
 */
#include "usb_device/platform/SimulatedRequestRecord.h"

#include <algorithm>

#include "usb_device/UsbRequest.h"

namespace UacLib
{

SimulatedRequestRecord SimulatedRequestRecord::fromRequest(const UsbRequest& request, int result,
                                                           Outcome outcome)
{
    SimulatedRequestRecord entry;
    entry.bmRequestType = request.getBmRequestType();
    entry.bRequest = request.getBRequest();
    entry.wValue = request.getWValue();
    entry.wIndex = request.getWIndex();
    // wLength has 16 bits, so a longer data length is recorded as 65535 rather than wrapping
    // (65536 would read as 0).
    entry.wLength = static_cast<uint16_t>(std::min<uint32_t>(request.getDataLength(), 0xFFFF));
    entry.result = result;
    entry.outcome = outcome;
    return entry;
}

} // namespace UacLib
