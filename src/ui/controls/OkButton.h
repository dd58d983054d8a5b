#pragma once

#include "ui/controls/ClassicModifierImageButton.h"

/** OK of the classic dialogues; reports the modifier keys of its click.
    The name its panel passes is not used: it is always named "Ok Button". */
class OkButton : public ClassicModifierImageButton
{
public:
    explicit OkButton(const juce::String& unusedName);
    ~OkButton() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OkButton)
};
