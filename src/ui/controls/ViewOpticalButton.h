#pragma once

#include "ui/controls/ClassicImageButton.h"

/** Shows and hides the optical channels of the classic console. */
class ViewOpticalButton : public ClassicImageButton
{
public:
    ViewOpticalButton();
    ~ViewOpticalButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ViewOpticalButton)
};
