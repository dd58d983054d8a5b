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
    static const RoutingDefinition invalid{"INVALID", {VyxTypes::ROUTING_INVALID, 0}, false, false};
    return invalid;
}

const VyxTypes::RoutingSource& ProductRoutingDefinition::noSource()
{
    static const VyxTypes::RoutingSource none{VyxTypes::ROUTING_NONE, 0};
    return none;
}
