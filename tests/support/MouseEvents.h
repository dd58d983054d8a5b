#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zeltest
{

/** A mouse event on the component as the framework would deliver it: at position, with the
    keys and buttons held, the button pressed at downPosition (the same point unless dragged). */
inline juce::MouseEvent mouseEventAt(juce::Component& component, juce::Point<float> position,
                                     juce::ModifierKeys mods, juce::Point<float> downPosition)
{
    const auto now = juce::Time::getCurrentTime();
    return {juce::Desktop::getInstance().getMainMouseSource(),
            position,
            mods,
            juce::MouseInputSource::defaultPressure,
            juce::MouseInputSource::defaultOrientation,
            juce::MouseInputSource::defaultRotation,
            juce::MouseInputSource::defaultTiltX,
            juce::MouseInputSource::defaultTiltY,
            &component,
            &component,
            now,
            downPosition,
            now,
            1,
            position != downPosition};
}

/** The same, at the component's centre without moving. */
inline juce::MouseEvent mouseEventOn(juce::Component& component, juce::ModifierKeys mods = {})
{
    const auto centre = component.getLocalBounds().getCentre().toFloat();
    return mouseEventAt(component, centre, mods, centre);
}

} // namespace zeltest
