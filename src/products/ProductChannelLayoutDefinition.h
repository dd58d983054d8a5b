#pragma once

#include <vector>

#include "model/VyxTypes.h"

/** A product's mixer channels, inputs first, in mixer order. */
class ProductChannelLayoutDefinition
{
public:
    virtual ~ProductChannelLayoutDefinition() = default;

    /** The i-th row; an index at or past the end throws std::out_of_range. */
    virtual const VyxTypes::ChannelDefinition& getChannelDefinition(unsigned int i) const
    {
        return getChannelDefinitions().at(i);
    }

    virtual const std::vector<VyxTypes::ChannelDefinition>& getChannelDefinitions() const = 0;
};
