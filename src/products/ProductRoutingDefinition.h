#pragma once

#include <cstdint>
#include <iterator>
#include <vector>

#include "model/VyxTypes.h"
#include "products/RoutingDefinition.h"

/** A product's routing tables: factory routing, the source numbers the routing matrix takes, the
    kinds of its destinations and the sources the routing views offer. */
class ProductRoutingDefinition
{
public:
    static constexpr std::uint8_t outputRouterUnitId = 51;
    static constexpr std::uint8_t inputRouterUnitId = 52;

    virtual ~ProductRoutingDefinition() = default;

    /** The factory source of a router destination; a destination outside the table answers "none". */
    virtual const VyxTypes::RoutingSource& getDefaultRouting(int destination, std::uint8_t unitId) const = 0;

    /** The source number written to the routing matrix for this destination; -1 for no source. */
    virtual int getRouterSourceIndex(VyxTypes::RoutingSource source, int destination, bool dualMono,
                                     std::uint8_t unitId) const = 0;

    /** The device's input number for a mixer input channel; -1 for a channel outside the table. */
    virtual int getDefaultInputForMixNode(unsigned int inputChannel, unsigned int unused) const = 0;

    virtual VyxTypes::OutputChannelType getOutputChannelType(unsigned int destination) const = 0;

    virtual const std::vector<RoutingDefinition>& getRoutingDefinitions() const = 0;

    /** The first entry offering this source, else the "INVALID" entry (source type -1). */
    virtual const RoutingDefinition& getRoutingDefinition(const VyxTypes::RoutingSource& source) const;

    static const RoutingDefinition& getInvalidRoutingDefinition();

protected:
    static const VyxTypes::RoutingSource& noSource();

    template <typename Table>
    static const VyxTypes::RoutingSource& lookUpRouting(const Table& table, int destination)
    {
        if (destination < 0 || static_cast<size_t>(destination) >= std::size(table))
            return noSource();
        return table[static_cast<size_t>(destination)];
    }

    /** Router source numbers of the products whose outputs come in pairs, the destination's
        parity picking the side: a direct source is inputOffset + index + parity, a microphone
        inputOffset + index alone; the main mix pair sits at mainMixOffset and the cue mix pairs
        follow from cueMixOffset. */
    static int pairedRouterSourceIndex(VyxTypes::RoutingSource source, int destination, int inputOffset,
                                       int mainMixOffset, int cueMixOffset);

    template <typename Table> static int lookUpInput(const Table& table, unsigned int channel)
    {
        return channel < std::size(table) ? table[channel] : -1;
    }
};
