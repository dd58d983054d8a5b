#include "utility/FlexBoxAnimated.h"

namespace utility
{

FlexBoxAnimated::~FlexBoxAnimated()
{
    // Animation tasks see the box gone before its items are.
    masterReference.clear();
    flexBox.items.clear();
}

void FlexBoxAnimated::layOut(juce::Rectangle<int> bounds)
{
    lastLayoutBounds = bounds;
    flexBox.performLayout(bounds);
}

} // namespace utility
