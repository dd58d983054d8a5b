#pragma once

#include "ui/controls/ClassicImageButton.h"

/** Shows and hides the mic/line channels of the classic console. */
class ViewMicLineButton : public ClassicImageButton
{
public:
    ViewMicLineButton();
    ~ViewMicLineButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ViewMicLineButton)
};
