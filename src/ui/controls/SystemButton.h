#pragma once

#include "ui/controls/ClassicImageButton.h"

/** Shows and hides the classic system panel. */
class SystemButton : public ClassicImageButton
{
public:
    SystemButton();
    ~SystemButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SystemButton)
};
