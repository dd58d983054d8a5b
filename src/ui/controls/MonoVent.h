#pragma once

#include "ui/controls/ClassicPictureComponent.h"

/** Vent grille over a mono strip of the classic console. */
class MonoVent : public ClassicPictureComponent
{
public:
    MonoVent();
    ~MonoVent() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MonoVent)
};
