#include "utility/ListBoxMouseMoveSelector.h"

#include "utility/FlexListBox.h"

namespace utility
{

ListBoxMouseMoveSelector::ListBoxMouseMoveSelector(FlexListBox& listBox) : owner(listBox)
{
    owner.addMouseListener(this, true);
}

ListBoxMouseMoveSelector::~ListBoxMouseMoveSelector()
{
    owner.removeMouseListener(this);
}

void ListBoxMouseMoveSelector::mouseMove(const juce::MouseEvent& e)
{
    // The rows are hit-tested where they are drawn: the expanded row (or one still
    // growing or shrinking) moves every row below it away from row x row height.
    const auto position = e.getEventRelativeTo(&owner).position.toInt();
    owner.selectRow(owner.getRowContainingPosition(position.x, position.y), true);
}

void ListBoxMouseMoveSelector::mouseExit(const juce::MouseEvent& e)
{
    mouseMove(e);
}

} // namespace utility
