#pragma once

#include "ui/controls/ClassicImageButton.h"

/** Folder button of the firmware and preset panels; looks the same whatever its toggle state.
    The name its panel passes is not used: it is always named "Browse Button". */
class BrowseButton : public ClassicImageButton
{
public:
    explicit BrowseButton(const juce::String& unusedName);
    ~BrowseButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BrowseButton)
};
