#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/ClassicButtonImages.h"
#include "ui/lookandfeel/ClassicArtwork.h"

/** Base of the classic pieces that only show one picture: unscaled at their fixed size in the
    top-left corner, however large their bounds. */
class ClassicPictureComponent : public juce::Component
{
public:
    ClassicPictureComponent(const juce::String& name, const juce::String& pictureName, int width, int height)
        : juce::Component(name), picture(ClassicArtwork::get(pictureName)), pictureArea(width, height)
    {
        setSize(width, height);
    }

    void paint(juce::Graphics& g) override { ClassicButtonImages::drawPicture(g, picture, pictureArea); }
    void resized() override {}

private:
    juce::Image picture;
    juce::Rectangle<int> pictureArea;

    JUCE_DECLARE_NON_COPYABLE(ClassicPictureComponent)
};
