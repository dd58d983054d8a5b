#pragma once

#include "ui/controls/ClassicPictureButton.h"

/** Base of the classic picture buttons: the framework button does the clicking and toggling. */
class ClassicImageButton : public ClassicPictureButton<juce::Button>
{
public:
    using ClassicPictureButton::ClassicPictureButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ClassicImageButton)
};
