#pragma once

#include "usb_device/UacXUBase.h"

namespace UacLib
{

class UacExtensionUnit;

/** The routing extension units: one source per destination channel. */
class UacXUQuorvelRoutingMatrix : public UacXUBase
{
public:
    static constexpr uint8_t routeSourceSelector = 6;

    int16_t getExtensionCode() const override { return 0; }

    /** 2 on failure (source 0), 0 on success. */
    int getRouteSource(UacExtensionUnit* unit, int8_t destination, uint8_t& source);
    int setRouteSource(UacExtensionUnit* unit, int8_t destination, uint8_t source);
};

} // namespace UacLib
