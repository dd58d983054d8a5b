#pragma once

#include "products/Defaults.h"

class QuorvelInterface;

namespace Product
{

/** The ZEL 8's factory settings: the artist mix off, every input off both mixes with the first
    DAW pair on the main mix, the DAW and loop-back returns linked, outputs 1 and 2 at unity and 3
    and 4 off, and the loop-back fed by the loop-back playback pair. The monitor controller and the
    system settings stay as the device reports them. */
class Zel8Defaults : public Defaults
{
public:
    explicit Zel8Defaults(QuorvelInterface& interfaceToRestore) : quorvelInterface(interfaceToRestore) {}

    void restore() override;

    void restoreMixer();
    void restoreInputChannels();
    void restoreOutputChannels();
    void restoreMonitorController() {}
    void restoreSystem() {}

private:
    QuorvelInterface& quorvelInterface;
};

} // namespace Product
