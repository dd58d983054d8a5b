#pragma once

#include "ui/controls/ClassicImageButton.h"

/** Shows and hides the DAW channels of the classic console. */
class ViewDAWButton : public ClassicImageButton
{
public:
    ViewDAWButton();
    ~ViewDAWButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ViewDAWButton)
};
