/*
 * Declares the routing answers for destinations 0 to 3, all const and without stored state.
 */
#pragma once

#include "products/ProductRoutingDefinition.h"

/** The ZEL 4's router: main outputs 0/1 and the loop-back pair 2/3 to the host. */
class Zel4RoutingDefinition : public ProductRoutingDefinition
{
public:
    const VyxTypes::RoutingSource& getDefaultRouting(int destination, std::uint8_t unitId) const override;
    /* The dualMono and unitId arguments are ignored for this product, so the index depends on
       source and destination alone. */
    int getRouterSourceIndex(VyxTypes::RoutingSource source, int destination, bool dualMono,
                             std::uint8_t unitId) const override;
    int getDefaultInputForMixNode(unsigned int inputChannel, unsigned int unused) const override;
    VyxTypes::OutputChannelType getOutputChannelType(unsigned int destination) const override;
    const std::vector<RoutingDefinition>& getRoutingDefinitions() const override;
};
