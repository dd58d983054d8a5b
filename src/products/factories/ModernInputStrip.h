#pragma once

#include <memory>

class InputChannelModel;
class ModernChannelStripComponent;
class MonitorControllerModel;

namespace ModernInputStrip
{
/** A mono strip for left alone, a stereo strip when right is given, none without left; with solo
    and mute and the polarity and +10 dB row where the product has them, and the mic-pre block when
    the product shows one and left has input controls. */
std::unique_ptr<ModernChannelStripComponent> build(int mixView, bool inputControlsVisible,
                                                   InputChannelModel* left, InputChannelModel* right,
                                                   bool soloAndMute, bool analogueRow, bool inputControls);

/** When a talkback strip gets a mic-pre block. */
enum class TalkbackInputControls
{
    none,
    /** whenever the channel has input controls */
    whenAvailable,
    /** only when, besides, its input index is below the input-control unit's input count */
    whenBelowInputCount
};

/** The strip of a channel in talkback mode; the monitor controller may be null. */
std::unique_ptr<ModernChannelStripComponent> buildTalkback(int mixView, bool inputControlsVisible,
                                                           InputChannelModel* channel,
                                                           MonitorControllerModel* monitor,
                                                           TalkbackInputControls inputControls);
} // namespace ModernInputStrip
