#pragma once

#include "products/Defaults.h"

class QuorvelInterface;

namespace Product
{

/** The ZEL 4's factory settings: the blend knob on the inputs side and the pan centred, and on
    the loop-back mix only the loop-back return at unity, every host-playback pair linked. */
class Zel4Defaults : public Defaults
{
public:
    explicit Zel4Defaults(QuorvelInterface& interfaceToRestore) : quorvelInterface(interfaceToRestore) {}

    void restore() override;

    void restoreInputChannels();

private:
    QuorvelInterface& quorvelInterface;
};

} // namespace Product
