/*
 * Paints one picture chosen from the toggle state and the mouse. The picture area is fixed at
 * construction, so later bounds do not stretch it. Painting uses the flags it is handed,
 * getShownImage() the button's current state.
 */
#include "ui/controls/ClassicImageButton.h"

ClassicImageButton::ClassicImageButton(const juce::String& name, ClassicButtonImages i, int width, int height)
    : juce::Button(name), images(std::move(i)), pictureArea(width, height)
{
    setSize(width, height);
}

ClassicImageButton::~ClassicImageButton() = default;

juce::Image ClassicImageButton::getShownImage() const
{
    return images.imageFor(getToggleState(), isOver(), isDown());
}

void ClassicImageButton::paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    ClassicButtonImages::drawPicture(g, images.imageFor(getToggleState(), isMouseOver, isButtonDown),
                                     pictureArea);
}
