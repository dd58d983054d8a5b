#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace utility
{

/** What a FlexListBox asks of its owner: the rows, their painting and components,
    and the notifications of clicks, keys, scrolling and selection. */
class FlexListBoxModel
{
public:
    virtual ~FlexListBoxModel() = default;

    virtual int getNumRows() = 0;

    /** rowIsSelected is the highlighted look; rowIsExpanded marks the tall (selected) row. */
    virtual void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool rowIsSelected,
                                  bool rowIsExpanded) = 0;

    /** The component to show over the row, reusing or deleting the one given; null for none. */
    virtual juce::Component* refreshComponentForRow(int row, bool isSelected, juce::Component* existing)
    {
        juce::ignoreUnused(row, isSelected);
        jassert(existing == nullptr); // a model that returns none never gets one back
        return nullptr;
    }

    virtual void listBoxItemClicked(int row, const juce::MouseEvent&) {}
    virtual void listBoxItemDoubleClicked(int row, const juce::MouseEvent&) {}
    virtual void backgroundClicked(const juce::MouseEvent&) {}
    virtual void selectedRowsChanged(int lastRowSelected) {}
    virtual void deleteKeyPressed(int lastRowSelected) {}
    virtual void returnKeyPressed(int lastRowSelected) {}
    virtual void listWasScrolled() {}
    virtual juce::var getDragSourceDescription(const juce::SparseSet<int>& rowsToDescribe) { return {}; }
    virtual juce::String getTooltipForRow(int row) { return {}; }
    virtual juce::MouseCursor getMouseCursorForRow(int row) { return juce::MouseCursor::NormalCursor; }
};

} // namespace utility
