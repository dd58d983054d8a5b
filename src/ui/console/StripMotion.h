#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** How the classic and modern strip containers place and move their strips. Each call does nothing
    for a null strip: a factory may leave a place empty. */
class StripMotion
{
public:
    StripMotion() = delete;

    /** Puts the strip at x on the container's top edge and shows it there. */
    static void showAt(juce::Component& container, juce::Component* strip, int x);
    /** Puts the strip at the container's top-left corner behind the strips already there, and shows
        it: the strips sliding off uncover it. */
    static void showBehind(juce::Component& container, juce::Component* strip);
    /** Slides the strip dx sideways, from where a running slide would end, so a quick relink still
        lands a whole step away. */
    static void slide(juce::ComponentAnimator& animator, juce::Component* strip, int dx, int durationMs);
};
