/*
 * Stateless helpers that turn the mixer's flat channel list into groups for strip containers,
 * configure the flex row and measure the room on the display. Grouping walks the mixer once per
 * channel type and hands each single channel or pair to a visitor, while availability of digital
 * channels is asked separately from the system model. The row flags travel between XML and the
 * content through the content's own visibility calls, so nothing is stored here.
 */
#include "ui/console/ConsoleRow.h"

#include "model/InputChannelModel.h"
#include "model/MixerModel.h"
#include "model/SystemModel.h"
#include "ui/console/WindowContent.h"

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
        // Channels of other types are passed over without advancing index, so it counts within the
        // type and not within the mixer.
        if (channel->getInputType() != type)
            continue;

        // A linkable channel pairs only with a next channel of its own type; the last of a
        // shortened layout stands alone.
        InputChannelModel* partner = nullptr;
        if (channel->getStereoLinkable() && i + 1 < count &&
            channels.getUnchecked(i + 1)->getInputType() == type)
            partner = channels.getUnchecked(i + 1);

        // Five linkable channels in a row arrive as index 0 with a partner, 2 with a partner and 4
        // with null.
        visit(index, channel, partner);

        if (partner != nullptr)
        {
            index += 2;
            // Steps over the partner, which would otherwise be visited again as the first channel
            // of a group.
            ++i;
        }
        else
        {
            index += 1;
        }
    }
}

bool ConsoleRow::carriesChannel(const SystemModel* systemModel, VyxTypes::ChannelType type,
                                unsigned int index)
{
    // Without a system model there is nothing to ask, so digital channels count as carried too.
    return type != VyxTypes::DIGITAL_INPUT || systemModel == nullptr ||
           systemModel->isDigitalInputAvailable(static_cast<int>(index));
}

void ConsoleRow::setUpFlexBox(juce::FlexBox& flexBox)
{
    flexBox.flexDirection = juce::FlexBox::Direction::row;
    flexBox.flexWrap = juce::FlexBox::Wrap::noWrap;
    flexBox.alignContent = juce::FlexBox::AlignContent::flexStart;
    flexBox.alignItems = juce::FlexBox::AlignItems::flexStart;
    flexBox.justifyContent = juce::FlexBox::JustifyContent::flexEnd;
}

void ConsoleRow::writeRowVisibility(WindowContent& content, juce::XmlElement& element)
{
    // Written as 1 or 0, which getBoolAttribute reads back as true or false.
    element.setAttribute("analogue-inputs-visible",
                         content.getVisibility(WindowContent::ANALOGUE_INPUTS) ? 1 : 0);
    element.setAttribute("digital-inputs-visible",
                         content.getVisibility(WindowContent::DIGITAL_INPUTS) ? 1 : 0);
    element.setAttribute("daw-inputs-visible", content.getVisibility(WindowContent::DAW_RETURNS) ? 1 : 0);
}

void ConsoleRow::readRowVisibility(WindowContent& content, const juce::XmlElement& element)
{
    content.setVisibility(WindowContent::ANALOGUE_INPUTS,
                          element.getBoolAttribute("analogue-inputs-visible", true));
    content.setVisibility(WindowContent::DIGITAL_INPUTS,
                          element.getBoolAttribute("digital-inputs-visible", false));
    content.setVisibility(WindowContent::DAW_RETURNS, element.getBoolAttribute("daw-inputs-visible", true));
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
    // Measured from the parent's corner, not from the display's edge: a user area ending at 1920
    // by 1040 with the corner at (100, 60) leaves 1818 by 980.
    return {display->userArea.getRight() - corner.x - 2, display->userArea.getBottom() - corner.y};
}
