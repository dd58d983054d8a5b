#pragma once

#include "products/ProductRoutingDefinition.h"

/** The ZEL 8's router: outputs 1 to 4 on destinations 0 to 3 and the loop-back pair 4/5 to the host. */
class Zel8RoutingDefinition : public ProductRoutingDefinition
{
public:
    const VyxTypes::RoutingSource& getDefaultRouting(int destination, std::uint8_t unitId) const override;
    int getRouterSourceIndex(VyxTypes::RoutingSource source, int destination, bool dualMono,
                             std::uint8_t unitId) const override;
    int getDefaultInputForMixNode(unsigned int inputChannel, unsigned int unused) const override;
    VyxTypes::OutputChannelType getOutputChannelType(unsigned int destination) const override;
    const std::vector<RoutingDefinition>& getRoutingDefinitions() const override;
};
