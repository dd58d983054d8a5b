#pragma once

#include "ui/controls/ClassicPictureButton.h"
#include "ui/controls/ModifierKeyButton.h"

/** Base of the classic picture buttons that report clicks with their modifier keys. */
class ClassicModifierImageButton : public ClassicPictureButton<ModifierKeyButton>
{
public:
    using ClassicPictureButton::ClassicPictureButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ClassicModifierImageButton)
};
