#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace utility
{

class FlexListBox;

/** Selects the row under the mouse, without scrolling, as the mouse moves over a
    list box or any of its children; leaving the list box deselects every row. */
class ListBoxMouseMoveSelector : public juce::MouseListener
{
public:
    explicit ListBoxMouseMoveSelector(FlexListBox& listBox);
    ~ListBoxMouseMoveSelector() override;

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;

private:
    FlexListBox& owner;

    JUCE_DECLARE_NON_COPYABLE(ListBoxMouseMoveSelector)
};

} // namespace utility
