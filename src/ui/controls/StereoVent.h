#pragma once

#include "ui/controls/ClassicPictureComponent.h"

/** Vent grille over a stereo strip of the classic console. */
class StereoVent : public ClassicPictureComponent
{
public:
    StereoVent();
    ~StereoVent() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(StereoVent)
};
