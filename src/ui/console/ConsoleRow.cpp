#include "ui/console/ConsoleRow.h"

#include "model/InputChannelModel.h"
#include "model/MixerModel.h"

void ConsoleRow::forEachGroup(const MixerModel* mixer, VyxTypes::ChannelType type, const GroupVisitor& visit)
{
    if (mixer == nullptr)
        return;

    const auto& channels = mixer->getInputChannels();
    const int count = channels.size();
    unsigned int index = 0;
    for (int i = 0; i < count; ++i)
    {
        auto* channel = channels.getUnchecked(i);
        if (channel->getInputType() != type)
            continue;

        // A linkable channel pairs only with a next channel of its own type; the last of a
        // shortened layout stands alone.
        InputChannelModel* partner = nullptr;
        if (channel->getStereoLinkable() && i + 1 < count &&
            channels.getUnchecked(i + 1)->getInputType() == type)
            partner = channels.getUnchecked(i + 1);

        visit(index, channel, partner);

        if (partner != nullptr)
        {
            index += 2;
            ++i;
        }
        else
        {
            index += 1;
        }
    }
}

int ConsoleRow::desktopWidth()
{
    return juce::Desktop::getInstance().getDisplays().getTotalBounds(true).getWidth();
}

juce::Point<int> ConsoleRow::availableSpace(const juce::Component& content, juce::Point<int> offScreen)
{
    auto* parent = content.getParentComponent();
    if (!content.isShowing() || parent == nullptr)
        return offScreen;

    const auto& displays = juce::Desktop::getInstance().getDisplays();
    const auto corner = parent->getScreenPosition();
    const auto* display = displays.getDisplayForPoint(corner);
    if (display == nullptr)
        display = displays.getPrimaryDisplay();
    if (display == nullptr)
        return offScreen;
    return {display->userArea.getRight() - corner.x - 2, display->userArea.getBottom() - corner.y};
}
