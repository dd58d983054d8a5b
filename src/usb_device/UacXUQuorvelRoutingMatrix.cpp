/*
 * Reads and writes the source of one routing destination; both directions use the same selector,
 * with the destination as the channel byte, and return the request's own result.
 */
#include "usb_device/UacXUQuorvelRoutingMatrix.h"

#include "usb_device/UacExtensionUnit.h"

namespace UacLib
{

int UacXUQuorvelRoutingMatrix::getRouteSource(UacExtensionUnit* unit, int8_t destination, uint8_t& source)
{
    return unit->sendGetCurRequest(routeSourceSelector, static_cast<uint8_t>(destination), source);
}

int UacXUQuorvelRoutingMatrix::setRouteSource(UacExtensionUnit* unit, int8_t destination, uint8_t source)
{
    return unit->sendSetCurRequest(routeSourceSelector, static_cast<uint8_t>(destination), source);
}

} // namespace UacLib
