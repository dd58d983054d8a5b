#pragma once

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "support/ComponentSearch.h"

namespace zeltest
{

/** A mouse event on the component as the framework would deliver it: at position, with the
    keys and buttons held, the button pressed at downPosition (the same point unless dragged), as
    the clicks-th press of a run of quick clicks. */
inline juce::MouseEvent mouseEventAt(juce::Component& component, juce::Point<float> position,
                                     juce::ModifierKeys mods, juce::Point<float> downPosition, int clicks = 1)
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
            clicks,
            position != downPosition};
}

/** The same, at the component's centre without moving. */
inline juce::MouseEvent mouseEventOn(juce::Component& component, juce::ModifierKeys mods = {}, int clicks = 1)
{
    const auto centre = component.getLocalBounds().getCentre().toFloat();
    return mouseEventAt(component, centre, mods, centre, clicks);
}

/** Mouse input handed to the peer of a component on the desktop as the windowing system would, so
    the framework's own hit testing and click counting apply; the real pointer stays where it is.
    The windowing layer keeps the keys in the current modifiers and passes the buttons with the
    event. */
inline void mouseThroughPeer(juce::Component& onDesktop, juce::Point<int> position, juce::ModifierKeys mods)
{
    juce::ModifierKeys::currentModifiers = mods;
    onDesktop.getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, position.toFloat(),
                                          mods, juce::MouseInputSource::defaultPressure,
                                          juce::MouseInputSource::defaultOrientation,
                                          juce::Time::currentTimeMillis());
}

/** A left click at the position through the peer, with the keys held: a move there, a press and a
    release; no keys are current afterwards. */
inline void clickThroughPeer(juce::Component& onDesktop, juce::Point<int> position,
                             juce::ModifierKeys keys = {})
{
    mouseThroughPeer(onDesktop, position, keys);
    mouseThroughPeer(onDesktop, position, keys.withFlags(juce::ModifierKeys::leftButtonModifier));
    mouseThroughPeer(onDesktop, position, keys.withoutMouseButtons());
    juce::ModifierKeys::currentModifiers = {};
}

/** A left click on the named button under root, through the peer of the window that holds it; a
    failure of the test when there is no such button. */
inline void clickNamed(juce::Component& root, const juce::String& name)
{
    auto* button = findNamed<juce::Button>(root, name);
    ASSERT_NE(button, nullptr) << name;
    auto* window = button->getTopLevelComponent();
    clickThroughPeer(*window, window->getLocalPoint(button, button->getLocalBounds().getCentre()));
}

} // namespace zeltest
