/*
 * Builds a button whose symbol is a vector shape instead of text, with all four edges marked as
 * connected.
 */
#include "ui/controls/ModernPolarityButton.h"

ModernPolarityButton::ModernPolarityButton(const juce::String& name)
    : IlluminatedButton(name,
                        juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight |
                            juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom,
                        true)
{
    setButtonText(name);
    // The name stays the accessible text; the shape says it on screen.
    getProperties().set("ignoreText", true);
    addShape(createPolarityShape(), false);
}

juce::Path ModernPolarityButton::createPolarityShape()
{
    juce::Path shape;
    // The circle is centred on (0.5, 0.5) with radius 0.2; the slash joins the corners of its
    // bounding square, so both ends stick out beyond it.
    shape.addEllipse(0.3f, 0.3f, 0.4f, 0.4f);
    shape.startNewSubPath(0.3f, 0.7f);
    shape.lineTo(0.7f, 0.3f);
    return shape;
}
