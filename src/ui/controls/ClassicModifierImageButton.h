#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/ClassicButtonImages.h"
#include "ui/controls/ModifierKeyButton.h"

/** Base of the classic picture buttons that report clicks with their modifier keys; paints as
    ClassicImageButton does. */
class ClassicModifierImageButton : public ModifierKeyButton
{
public:
    ClassicModifierImageButton(const juce::String& name, ClassicButtonImages images, int width, int height);
    ~ClassicModifierImageButton() override;

    /** The picture that painting shows now; invalid when it shows none. */
    juce::Image getShownImage() const;

    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
    void resized() override {}

private:
    ClassicButtonImages images;
    juce::Rectangle<int> pictureArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ClassicModifierImageButton)
};
