/*
 * Draws a dot and a fading halo in the colour that a map gives for the current integer state.
 * Setting a state only stores it and asks for a repaint; the colour is looked up again at each
 * paint.
 */
#include "ui/controls/IndicatorLED.h"

IndicatorLED::IndicatorLED() : IndicatorLED(std::map<int, juce::Colour>{}) {}

IndicatorLED::IndicatorLED(std::map<int, juce::Colour> stateColours)
    : juce::Component("Indicator LED Compoent"), colours(std::move(stateColours))
{
}

void IndicatorLED::addState(int state, juce::Colour&& colour)
{
    colours.emplace(state, colour);
}

void IndicatorLED::setState(int state)
{
    if (state == currentState)
        return;
    currentState = state;
    repaint();
}

juce::Colour IndicatorLED::getCurrentColour() const
{
    const auto found = colours.find(currentState);
    return found != colours.end() ? found->second : juce::Colours::transparentBlack;
}

void IndicatorLED::paint(juce::Graphics& g)
{
    const auto colour = getCurrentColour();
    if (colour.isTransparent())
        return;

    const int w = getWidth(), h = getHeight();
    const int side = juce::jmin(w, h);
    const auto centre = getLocalBounds().getCentre().toFloat();

    const float dot = static_cast<float>(side / 3);
    g.setColour(colour);
    g.fillEllipse(juce::Rectangle<float>(dot, dot).withCentre(centre));

    // The halo starts at half the dot's opacity and fades to nothing at half the component's width
    // from the centre. At 20 by 20 the dot is 6 pixels across, since 20 / 3 is cut to 6, and the
    // halo ends 10 pixels out.
    g.setGradientFill(juce::ColourGradient(colour.withMultipliedAlpha(0.5f), centre,
                                           juce::Colours::transparentBlack,
                                           centre.translated(static_cast<float>(w) / 2.0f, 0.0f), true));
    g.fillRect(juce::Rectangle<float>(static_cast<float>(side), static_cast<float>(side)).withCentre(centre));
}
