#pragma once

#include <juce_core/juce_core.h>

#include "model/VyxTypes.h"

/** One selectable source of a routing destination, in the order the routing views list them. */
struct RoutingDefinition
{
    juce::String name; // a "\n" breaks the button text into two lines
    VyxTypes::RoutingSource source;
    bool availableInDualMono = false;
    bool availableOnHeadphones = false;
};
