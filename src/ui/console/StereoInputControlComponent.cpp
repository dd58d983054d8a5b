/*
 * Holds one control block per channel and splits the width between them. The left half is rounded
 * down and the right takes the rest: 201 pixels become 100 and 101.
 */
#include "ui/console/StereoInputControlComponent.h"

StereoInputControlComponent::StereoInputControlComponent(InputChannelModel* leftChannel,
                                                         InputChannelModel* rightChannel)
    : left(leftChannel), right(rightChannel)
{
    addAndMakeVisible(left);
    addAndMakeVisible(right);
    setSize(2 * InputControlComponent::blockWidth, left.getHeight());
}

StereoInputControlComponent::~StereoInputControlComponent() = default;

void StereoInputControlComponent::resized()
{
    auto area = getLocalBounds();
    left.setBounds(area.removeFromLeft(getWidth() / 2));
    right.setBounds(area);
}
