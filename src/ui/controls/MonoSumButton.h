#pragma once

#include "ui/controls/ClassicModifierImageButton.h"

/** Classic mono sum of the monitor output. */
class MonoSumButton : public ClassicModifierImageButton
{
public:
    MonoSumButton();
    ~MonoSumButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MonoSumButton)
};
