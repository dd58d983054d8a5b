#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "support/ScreenRect.h"

namespace zeltest
{

/** The X window behind a component on the desktop; 0 without one. */
inline unsigned long nativeWindowOf(const juce::Component& component)
{
    auto* peer = component.getPeer();
    return peer != nullptr ? reinterpret_cast<unsigned long>(peer->getNativeHandle()) : 0;
}

/** Where the component says it is on the screen, in the X server's pixels. */
inline ScreenRect physicalBoundsOf(const juce::Component& component)
{
    const auto r = juce::Desktop::getInstance().getDisplays().logicalToPhysical(component.getScreenBounds());
    return {r.getX(), r.getY(), r.getWidth(), r.getHeight()};
}

} // namespace zeltest
