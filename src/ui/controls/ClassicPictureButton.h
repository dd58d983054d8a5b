#pragma once

#include <utility>

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/ClassicButtonImages.h"

/** The painting of the classic picture buttons, on whichever button base does the clicking and
    toggling: only the picture that the look and toggle state pick, at the button's fixed size. */
template <typename ButtonBase> class ClassicPictureButton : public ButtonBase
{
public:
    ClassicPictureButton(const juce::String& name, ClassicButtonImages buttonImages, int width, int height)
        : ButtonBase(name), images(std::move(buttonImages)), pictureArea(width, height)
    {
        this->setSize(width, height);
    }

    /** The picture that painting shows now; invalid when it shows none. */
    juce::Image getShownImage() const
    {
        return images.imageFor(this->getToggleState(), this->isOver(), this->isDown());
    }

    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override
    {
        ClassicButtonImages::drawPicture(
            g, images.imageFor(this->getToggleState(), isMouseOver, isButtonDown), pictureArea);
    }
    void resized() override {}

private:
    ClassicButtonImages images;
    juce::Rectangle<int> pictureArea;

    JUCE_DECLARE_NON_COPYABLE(ClassicPictureButton)
};
