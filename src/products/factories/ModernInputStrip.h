#pragma once

#include <memory>

class InputChannelModel;
class ModernChannelStripComponent;

namespace ModernInputStrip
{
/** A mono strip for left alone, a stereo strip when right is given, none without left; with solo
    and mute and the polarity and +10 dB row where the product has them. */
std::unique_ptr<ModernChannelStripComponent> build(int mixView, bool inputControlsVisible,
                                                   InputChannelModel* left, InputChannelModel* right,
                                                   bool soloAndMute, bool analogueRow);
} // namespace ModernInputStrip
