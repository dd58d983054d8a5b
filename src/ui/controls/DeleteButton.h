#pragma once

#include "ui/controls/ClassicImageButton.h"

/** Delete of the classic preset list; looks the same whatever its toggle state.
    The name its panel passes is not used: it is always named "Delete Button". */
class DeleteButton : public ClassicImageButton
{
public:
    explicit DeleteButton(const juce::String& unusedName);
    ~DeleteButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DeleteButton)
};
