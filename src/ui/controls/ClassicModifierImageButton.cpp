/*
 * Does the picture painting on top of ModifierKeyButton, which supplies the click handling. Toggle
 * state, mouse-over and pressed pick the image, and it is drawn into an area that keeps the size
 * given at construction.
 */
#include "ui/controls/ClassicModifierImageButton.h"

ClassicModifierImageButton::ClassicModifierImageButton(const juce::String& name, ClassicButtonImages i,
                                                       int width, int height)
    : ModifierKeyButton(name), images(std::move(i)), pictureArea(width, height)
{
    setSize(width, height);
}

ClassicModifierImageButton::~ClassicModifierImageButton() = default;

juce::Image ClassicModifierImageButton::getShownImage() const
{
    return images.imageFor(getToggleState(), isOver(), isDown());
}

void ClassicModifierImageButton::paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    ClassicButtonImages::drawPicture(g, images.imageFor(getToggleState(), isMouseOver, isButtonDown),
                                     pictureArea);
}
