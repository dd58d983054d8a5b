/*
 * Assembles console channel strips from options the product factories pass in. A strip is created
 * as its concrete type, gets its optional rows and blocks, and is then returned as a pointer to
 * the common base. Ordinary and talkback strips follow separate rules for the input control block,
 * and a missing channel yields no strip.
 */
#include "products/factories/ModernInputStrip.h"

#include "model/InputChannelModel.h"
#include "model/InputControlModel.h"
#include "ui/console/InputControlComponent.h"
#include "ui/console/MonoChannelComponent.h"
#include "ui/console/StereoChannelComponent.h"
#include "ui/console/StereoInputControlComponent.h"
#include "ui/console/TalkbackChannelComponent.h"

namespace
{
// Takes the concrete strip type so that createAnalogueButtons can be called on it before the
// pointer is converted to the base type. Ownership passes through to the caller.
template <typename Strip>
std::unique_ptr<ModernChannelStripComponent> withAnalogueRow(std::unique_ptr<Strip> strip, bool analogueRow)
{
    if (analogueRow)
        strip->createAnalogueButtons();
    return strip;
}

bool talkbackGetsInputControls(const InputChannelModel& channel, ModernInputStrip::TalkbackInputControls rule)
{
    const auto* inputControl = channel.getInputControlModel();
    switch (rule)
    {
    case ModernInputStrip::TalkbackInputControls::whenAvailable:
        return inputControl != nullptr;
    case ModernInputStrip::TalkbackInputControls::whenBelowInputCount:
        // The index is cast so that both sides compare as signed. With an input count of 8, index
        // 7 gets the block and index 8 does not.
        return inputControl != nullptr &&
               static_cast<int>(channel.getInputChannelIndex()) < inputControl->getInputCount();
    case ModernInputStrip::TalkbackInputControls::none:
        break;
    }
    return false;
}
} // namespace

std::unique_ptr<ModernChannelStripComponent>
ModernInputStrip::build(int mixView, bool inputControlsVisible, InputChannelModel* left,
                        InputChannelModel* right, bool soloAndMute, bool analogueRow, bool inputControls)
{
    if (left == nullptr)
        return nullptr;

    // Left alone decides this, for a stereo strip too; right is not asked for its input controls.
    const bool withBlock = inputControls && left->getInputControlModel() != nullptr;
    if (right == nullptr)
    {
        auto strip = withAnalogueRow(
            std::make_unique<MonoChannelComponent>(mixView, inputControlsVisible, left, soloAndMute),
            analogueRow);
        if (withBlock)
            strip->addCustomComponent(std::make_unique<InputControlComponent>(left));
        return strip;
    }

    auto strip = withAnalogueRow(
        std::make_unique<StereoChannelComponent>(mixView, inputControlsVisible, left, right, soloAndMute),
        analogueRow);
    if (withBlock)
        strip->addCustomComponent(std::make_unique<StereoInputControlComponent>(left, right));
    return strip;
}

std::unique_ptr<ModernChannelStripComponent>
ModernInputStrip::buildTalkback(int mixView, bool inputControlsVisible, InputChannelModel* channel,
                                MonitorControllerModel* monitor, TalkbackInputControls inputControls)
{
    if (channel == nullptr)
        return nullptr;

    auto strip = std::make_unique<TalkbackChannelComponent>(mixView, inputControlsVisible, channel, monitor);
    // Unlike build, the choice follows the product's rule, not a plain flag. The channel was
    // checked above, so it can be dereferenced here.
    if (talkbackGetsInputControls(*channel, inputControls))
        strip->addCustomComponent(std::make_unique<InputControlComponent>(channel));
    return strip;
}
