#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/ClassicButtonImages.h"

/** Base of the classic picture buttons: the framework button does the clicking and toggling, this
    only paints the picture that the look and toggle state pick, at the button's fixed size. */
class ClassicImageButton : public juce::Button
{
public:
    ClassicImageButton(const juce::String& name, ClassicButtonImages images, int width, int height);
    ~ClassicImageButton() override;

    /** The picture that painting shows now; invalid when it shows none. */
    juce::Image getShownImage() const;

    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
    void resized() override {}

private:
    ClassicButtonImages images;
    juce::Rectangle<int> pictureArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ClassicImageButton)
};
