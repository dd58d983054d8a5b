#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace utility
{

/** A flex box that remembers the bounds it was last laid out in, so that
    FlexItemAnimator can lay it out again while one of its items changes size.
    Held by the animator through a weak reference. (juce::FlexBox is final, so the
    box is a member: set its direction, alignment and items directly.) */
class FlexBoxAnimated
{
public:
    FlexBoxAnimated() = default;
    ~FlexBoxAnimated();

    /** Remembers the bounds and lays the box out in them. */
    void layOut(juce::Rectangle<int> bounds);

    /** Lays the box out again in the bounds it was last given. */
    void layOutAgain() { flexBox.performLayout(lastLayoutBounds); }

    void setLastLayoutBounds(juce::Rectangle<int> bounds) noexcept { lastLayoutBounds = bounds; }
    juce::Rectangle<int> getLastLayoutBounds() const noexcept { return lastLayoutBounds; }

    juce::FlexBox flexBox;

private:
    juce::Rectangle<int> lastLayoutBounds;

    JUCE_DECLARE_WEAK_REFERENCEABLE(FlexBoxAnimated)
    JUCE_DECLARE_NON_COPYABLE(FlexBoxAnimated)
};

} // namespace utility
