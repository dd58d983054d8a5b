#pragma once

#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "utility/FlexBoxAnimated.h"
#include "utility/FlexItemAnimator.h"
#include "utility/FlexListBoxModel.h"
#include "utility/ListBoxMouseMoveSelector.h"

namespace utility
{

/** A single-selection list box whose rows are stacked by a flex box, so that the
    selected row is expanded (taller than the others) and grows and shrinks with an
    animation. It scrolls with an up and a down button instead of scroll bars.

    Beyond that it behaves like juce::ListBox with multiple selection off, and takes
    its background and outline colours from juce::ListBox's colour ids. The row drawn
    as selected is the highlighted row (highlightRow); the expanded row is the
    selected one. Row components exist for rows 0 up to the last row on screen.
    Message thread only. */
class FlexListBox : public juce::Component, public juce::SettableTooltipClient, public juce::Button::Listener
{
public:
    class FlexListViewport;
    class FlexRowComponent;

    explicit FlexListBox(const juce::String& name = {}, FlexListBoxModel* model = nullptr);
    ~FlexListBox() override;

    void setModel(FlexListBoxModel* newModel);
    FlexListBoxModel* getModel() const noexcept { return model; }

    /** Re-reads the row count and refreshes every row from the model. */
    void updateContent();

    void setRowHeight(int newHeight);
    int getRowHeight() const noexcept { return rowHeight; }
    void setExpandedRowHeight(int newHeight);
    int getExpandedRowHeight() const noexcept { return expandedRowHeight; }

    void setRowSelectedOnMouseDown(bool isSelectedOnMouseDown) noexcept
    {
        selectOnMouseDown = isSelectedOnMouseDown;
    }
    void setClickingTogglesRowSelection(bool flipRowSelection) noexcept
    {
        clickingTogglesRowSelection = flipRowSelection;
    }
    void setMouseMoveSelectsRows(bool shouldSelect);

    //==============================================================================
    // Selection: one row at most; every way of selecting ends in the same step.
    void selectRow(int rowNumber, bool dontScrollToShowThisRow = false, bool deselectOthersFirst = true);
    void selectRangeOfRows(int firstRow, int lastRow, bool dontScrollToShowThisRange = false);
    void flipRowSelection(int rowNumber);
    void deselectRow(int rowNumber);
    void deselectAllRows();
    void setSelectedRows(const juce::SparseSet<int>& setOfRowsToBeSelected,
                         juce::NotificationType sendNotificationEventToModel = juce::sendNotification);
    juce::SparseSet<int> getSelectedRows() const { return selected; }
    void selectRowsBasedOnModifierKeys(int rowThatWasClickedOn, juce::ModifierKeys modifiers,
                                       bool isMouseUpEvent);
    bool isRowSelected(int rowNumber) const { return selected.contains(rowNumber); }
    int getNumSelectedRows() const { return selected.size(); }
    int getSelectedRow(int index = 0) const;
    int getLastRowSelected() const { return isRowSelected(lastRowSelected) ? lastRowSelected : -1; }

    /** The row drawn as selected: sets it, or clears it when it is that row and on is false. */
    void highlightRow(int rowNumber, bool on, bool dontScroll = false);
    bool isRowHighlighted(int rowNumber) const noexcept { return rowNumber == highlightedRow; }

    //==============================================================================
    // Geometry: rows are found where they are drawn, the expanded row included.
    int getRowContainingPosition(int x, int y) const;
    int getInsertionIndexForPosition(int x, int y) const;
    juce::Component* getComponentForRowNumber(int rowNumber) const;
    int getRowNumberOfComponent(const juce::Component* rowComponent) const;
    juce::Rectangle<int> getRowPosition(int rowNumber, bool relativeToComponentTopLeft) const;
    void setVerticalPosition(double newProportion);
    double getVerticalPosition() const;
    int getVisibleRowWidth() const;
    void scrollToEnsureRowIsOnscreen(int row);
    int getNumRowsOnScreen() const;
    void setMinimumContentWidth(int newMinimumWidth);
    int getVisibleContentWidth() const;
    juce::ScrollBar& getVerticalScrollBar() const;
    juce::ScrollBar& getHorizontalScrollBar() const;
    FlexListViewport* getViewport() const noexcept { return viewport.get(); }

    void setOutlineThickness(int outlineThickness);
    int getOutlineThickness() const noexcept { return outlineThickness; }
    void setHeaderComponent(std::unique_ptr<juce::Component> newHeaderComponent);
    juce::Component* getHeaderComponent() const noexcept { return headerComponent.get(); }
    void repaintRow(int rowNumber);

    juce::ScaledImage createSnapshotOfRows(const juce::SparseSet<int>& rows, int& x, int& y);
    void startDragAndDrop(const juce::MouseEvent& e, const juce::SparseSet<int>& rowsToDrag,
                          const juce::var& dragDescription, bool allowDraggingToOtherWindows);

    /** The height the scroll buttons take, 33 for each. */
    int getScrollButtonsHeight() const noexcept;
    void canScrollUp(bool canScroll);
    void canScrollDown(bool canScroll);
    juce::ShapeButton* getUpButton() const noexcept { return upButton.get(); }
    juce::ShapeButton* getDownButton() const noexcept { return downButton.get(); }

    //==============================================================================
    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;
    void colourChanged() override;
    void parentHierarchyChanged() override;
    bool keyPressed(const juce::KeyPress& key) override;
    bool keyStateChanged(bool isKeyDown) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void buttonClicked(juce::Button* button) override;

    static constexpr int scrollButtonHeight = 33;

    /** The viewport holding the row components, stacked by its own flex box and
        animated by its own flex-item animator (destroyed with it, not at shutdown). */
    class FlexListViewport : public juce::Viewport
    {
    public:
        explicit FlexListViewport(FlexListBox& owner);
        ~FlexListViewport() override;

        FlexBoxAnimated& getRowBox() noexcept { return rowBox; }
        FlexItemAnimator& getRowAnimator() noexcept { return animator; }

        int getNumRowComponents() const noexcept { return static_cast<int>(rows.size()); }
        FlexRowComponent* getRowComponent(int row) const;
        int getRowNumberOfComponent(const juce::Component* rowComponent) const;
        int getRowAt(juce::Point<int> positionInContent) const;

        /** Sizes the content for the rows; refreshes the rows when forced, or when asked
            and the resizing did not already. */
        void updateVisibleArea(bool refreshRows, bool forceRefresh = false);
        void updateRows(bool force);
        void setExpanded(int row, bool expand, bool dontScroll);
        void layOutRows();

        int getFirstWholeIndex() const noexcept { return firstWholeIndex; }
        int getLastWholeIndex() const noexcept { return lastWholeIndex; }

        void visibleAreaChanged(const juce::Rectangle<int>&) override;
        void paint(juce::Graphics& g) override;
        bool keyPressed(const juce::KeyPress& key) override;

    private:
        FlexListBox& owner;
        std::vector<std::unique_ptr<FlexRowComponent>> rows;
        FlexBoxAnimated rowBox;
        FlexItemAnimator animator;
        int firstIndex = 0, firstWholeIndex = 0, lastWholeIndex = 0;
        bool hasUpdated = false;

        JUCE_DECLARE_NON_COPYABLE(FlexListViewport)
    };

private:
    friend class FlexListViewport;
    friend class FlexRowComponent;

    void selectRowInternal(int row, bool dontScroll);
    void collapseAndRefresh();
    void updateScrollButton(juce::ShapeButton& button, bool enabled);
    int getRowTop(int row) const;
    int getHeightOfRow(int row) const;

    FlexListBoxModel* model = nullptr;
    std::unique_ptr<FlexListViewport> viewport;
    std::unique_ptr<juce::Component> headerComponent;
    std::unique_ptr<ListBoxMouseMoveSelector> mouseMoveSelector;
    std::unique_ptr<juce::ShapeButton> upButton, downButton;
    juce::SparseSet<int> selected;
    int totalRows = 0;
    int rowHeight = 22;
    int minimumRowWidth = 0;
    int expandedRowHeight = 44;
    int outlineThickness = 0;
    int lastRowSelected = -1;
    bool clickingTogglesRowSelection = false; // kept for callers; single selection never flips
    bool initialUpdateDone = false;
    bool selectOnMouseDown = true;
    int highlightedRow = -1;
    juce::Colour disabledScrollButtonColour{juce::Colours::white.withAlpha(static_cast<juce::uint8>(31))};
    bool scrollUpPossible = false, scrollDownPossible = false;

    JUCE_DECLARE_NON_COPYABLE(FlexListBox)
};

} // namespace utility
