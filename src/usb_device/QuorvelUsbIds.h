#pragma once

#include <cstdint>

namespace UacLib
{

/** The vendor's USB vendor ID. The network layer uses the same number as its
    discovery port and framing magic, so there is exactly one definition. */
constexpr uint16_t quorvelVendorId = 0x3E5B;

} // namespace UacLib
