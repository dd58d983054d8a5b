#pragma once

#include "products/ProductChannelLayoutDefinition.h"

/** The ZEL 4's loop-back mixer: two microphones, main and loop-back playback, the loop-back mix. */
class Zel4ChannelLayoutDefinition : public ProductChannelLayoutDefinition
{
public:
    const std::vector<VyxTypes::ChannelDefinition>& getChannelDefinitions() const override;
};
