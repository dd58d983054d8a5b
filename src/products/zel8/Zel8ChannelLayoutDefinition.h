#pragma once

#include "products/ProductChannelLayoutDefinition.h"

/** The ZEL 8's mixer: four microphones, six playback channels, the main mix and the artist mix. */
class Zel8ChannelLayoutDefinition : public ProductChannelLayoutDefinition
{
public:
    const std::vector<VyxTypes::ChannelDefinition>& getChannelDefinitions() const override;
};
