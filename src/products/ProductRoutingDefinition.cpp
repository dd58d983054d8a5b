/*
 * Looks a routing source up in a product's table and computes router source numbers for paired
 * outputs, answering with a sentinel when nothing fits.
 */
#include "products/ProductRoutingDefinition.h"

const RoutingDefinition&
ProductRoutingDefinition::getRoutingDefinition(const VyxTypes::RoutingSource& source) const
{
    for (const auto& definition : getRoutingDefinitions())
        if (definition.source == source)
            return definition;
    return getInvalidRoutingDefinition();
}

const RoutingDefinition& ProductRoutingDefinition::getInvalidRoutingDefinition()
{
    // A function-local static, so the reference handed out stays valid after the call.
    static const RoutingDefinition invalid{"INVALID", {VyxTypes::ROUTING_INVALID, 0}, false, false};
    return invalid;
}

const VyxTypes::RoutingSource& ProductRoutingDefinition::noSource()
{
    static const VyxTypes::RoutingSource none{VyxTypes::ROUTING_NONE, 0};
    return none;
}

int ProductRoutingDefinition::pairedRouterSourceIndex(VyxTypes::RoutingSource source, int destination,
                                                      int inputOffset, int mainMixOffset, int cueMixOffset)
{
    // The parity is 0 or 1. With cueMixOffset 10, cue mix 2 at destination 5 gives 10 + 4 + 1 =
    // 15.
    const int parity = destination & 1;
    switch (source.type)
    {
    case VyxTypes::ROUTING_DIRECT:
        return source.index + parity + inputOffset;
    case VyxTypes::ROUTING_CUE_MIX:
        return cueMixOffset + 2 * source.index + parity;
    case VyxTypes::ROUTING_NONE:
        return -1;
    case VyxTypes::ROUTING_MIC_INPUT:
        return source.index + inputOffset;
    // Every type not listed above takes the main mix pair, whatever its index.
    default:
        return mainMixOffset + parity;
    }
}
