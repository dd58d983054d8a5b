#pragma once

#include "ui/console/InputControlComponent.h"

/** The mic-pre blocks of a linked pair side by side, left channel on the left. */
class StereoInputControlComponent : public juce::Component
{
public:
    StereoInputControlComponent(InputChannelModel* left, InputChannelModel* right);
    ~StereoInputControlComponent() override;

    void resized() override;

    InputControlComponent& getLeft() { return left; }
    InputControlComponent& getRight() { return right; }

private:
    InputControlComponent left;
    InputControlComponent right;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(StereoInputControlComponent)
};
