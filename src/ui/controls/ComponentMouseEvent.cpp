/*
 * Relays the mouse callbacks of whatever component it is attached to, handing the same event
 * object to each registered listener. Besides the listener list it holds no state, so calls are
 * not paired or filtered.
 */
#include "ui/controls/ComponentMouseEvent.h"

void ComponentMouseEvent::addListener(Listener* listener)
{
    listeners.add(listener);
}

void ComponentMouseEvent::removeListener(Listener* listener)
{
    listeners.remove(listener);
}

void ComponentMouseEvent::mouseDown(const juce::MouseEvent& event)
{
    listeners.call([&event](Listener& l) { l.componentMouseDown(event); });
}

void ComponentMouseEvent::mouseUp(const juce::MouseEvent& event)
{
    // No earlier press or pointer position is consulted here, so a release after dragging away
    // still arrives as a click.
    listeners.call([&event](Listener& l) { l.componentClicked(event); });
}

void ComponentMouseEvent::mouseEnter(const juce::MouseEvent& event)
{
    listeners.call([&event](Listener& l) { l.componentMouseEnter(event); });
}

void ComponentMouseEvent::mouseExit(const juce::MouseEvent& event)
{
    listeners.call([&event](Listener& l) { l.componentMouseExit(event); });
}
