#include "products/factories/ModernInputStrip.h"

#include "ui/console/MonoChannelComponent.h"
#include "ui/console/StereoChannelComponent.h"

namespace
{
template <typename Strip>
std::unique_ptr<ModernChannelStripComponent> withAnalogueRow(std::unique_ptr<Strip> strip, bool analogueRow)
{
    if (analogueRow)
        strip->createAnalogueButtons();
    return strip;
}
} // namespace

std::unique_ptr<ModernChannelStripComponent> ModernInputStrip::build(int mixView, bool inputControlsVisible,
                                                                     InputChannelModel* left,
                                                                     InputChannelModel* right,
                                                                     bool soloAndMute, bool analogueRow, bool)
{
    if (left == nullptr)
        return nullptr;
    if (right == nullptr)
        return withAnalogueRow(
            std::make_unique<MonoChannelComponent>(mixView, inputControlsVisible, left, soloAndMute),
            analogueRow);
    return withAnalogueRow(
        std::make_unique<StereoChannelComponent>(mixView, inputControlsVisible, left, right, soloAndMute),
        analogueRow);
}

std::unique_ptr<ModernChannelStripComponent>
ModernInputStrip::buildTalkback(int, bool, InputChannelModel*, MonitorControllerModel*, TalkbackInputControls)
{
    return nullptr;
}
