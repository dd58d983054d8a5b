/*
 * Declares the routing rules for a device with two routers, told apart by the unit id passed to
 * each query.
 */
#pragma once

#include "products/ProductRoutingDefinition.h"

/** The ZEL 16's output router (unit 51, 29 destinations) and input router (unit 52, 25). */
class ZelRackRoutingDefinition : public ProductRoutingDefinition
{
public:
    const VyxTypes::RoutingSource& getDefaultRouting(int destination, std::uint8_t unitId) const override;
    int getRouterSourceIndex(VyxTypes::RoutingSource source, int destination, bool dualMono,
                             std::uint8_t unitId) const override;
    int getDefaultInputForMixNode(unsigned int inputChannel, unsigned int unused) const override;
    VyxTypes::OutputChannelType getOutputChannelType(unsigned int destination) const override;
    const std::vector<RoutingDefinition>& getRoutingDefinitions() const override;

    /* getRouterSourceIndex picks one of these two by unit id. With dualMono set, a cue mix
       resolves to its single mono source instead of the left or right one. */
    int getInputSourceIndex(VyxTypes::RoutingSource source, int destination, bool dualMono) const;
    int getOutputSourceIndex(VyxTypes::RoutingSource source, int destination, bool dualMono) const;
};
