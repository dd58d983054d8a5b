#pragma once

#include <map>

#include <juce_gui_basics/juce_gui_basics.h>

/** A coloured status light (the clock status of the system panel): a small dot with a soft glow
    in the colour of its current state. A state without a colour shows nothing. */
class IndicatorLED : public juce::Component
{
public:
    IndicatorLED();
    explicit IndicatorLED(std::map<int, juce::Colour> stateColours);

    /** Adds a colour for a state that has none; a state that has one keeps it. */
    void addState(int state, juce::Colour&& colour);
    /** Repaints only on a change. */
    void setState(int state);
    int getState() const { return currentState; }
    /** The colour drawn for the current state; transparent when it has none. */
    juce::Colour getCurrentColour() const;

    void paint(juce::Graphics&) override;

private:
    std::map<int, juce::Colour> colours;
    int currentState = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(IndicatorLED)
};
