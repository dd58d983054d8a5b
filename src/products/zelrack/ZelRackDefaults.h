#pragma once

#include "products/Defaults.h"

class QuorvelInterface;

namespace Product
{

/** The ZEL 16's factory settings: every input off the mixes with the first host-playback pair on
    the main mix, the monitor controller neutral, mix outputs at 0 dB, the loop-back fed by the
    first DAW pair, both optical ports in ADAT mode and the internal clock. */
class ZelRackDefaults : public Defaults
{
public:
    explicit ZelRackDefaults(QuorvelInterface& interfaceToRestore) : quorvelInterface(interfaceToRestore) {}

    void restore() override;

    void restoreInputChannels();
    void restoreMonitorController();
    void restoreOutputChannels();
    void restoreRouting();
    void restoreSystem();

private:
    QuorvelInterface& quorvelInterface;
};

} // namespace Product
