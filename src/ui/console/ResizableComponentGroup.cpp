/*
 * Leaves the placing of its children to the owner's callback, which runs on each resize when set.
 */
#include "ui/console/ResizableComponentGroup.h"

ResizableComponentGroup::ResizableComponentGroup(std::function<void()> layoutCallback)
    : juce::Component("ResizableGroupComponent"), layout(std::move(layoutCallback))
{
    jassert(layout != nullptr);
}

void ResizableComponentGroup::resized()
{
    if (layout != nullptr)
        layout();
}
