#pragma once

#include <cstdint>

#include <juce_core/juce_core.h>

#include "network/NodeType.h"

namespace network
{

/** One node's identity and state. */
struct NodeState
{
    std::uint64_t nodeId = 0;
    NodeType nodeType = static_cast<NodeType>(0);
    juce::String name;
    bool connected = false;
    juce::Time lastSeen;
};

} // namespace network
