#pragma once

#include <cstdint>

namespace network
{

/** A node's role. The application always runs as an advertising node; every other
    value makes a listening node (see NetworkController). */
enum NodeType : std::int32_t
{
    listeningNode = 0,
    advertisingNode = 1
};

} // namespace network
