#pragma once

#include "products/ProductChannelLayoutDefinition.h"

/** The ZEL 16's 44 mixer channels: 8 microphones, 16 digital inputs, 10 playback channels, the main
    mix and four stereo cue mixes. */
class ZelRackChannelLayoutDefinition : public ProductChannelLayoutDefinition
{
public:
    const std::vector<VyxTypes::ChannelDefinition>& getChannelDefinitions() const override;
};
