/*
 * A list box whose rows are items of a column flex box, with at most one row selected and that row
 * shown expanded. updateContent reads the row count from the model; the viewport then sizes its
 * content, creates or drops row components and lays them out. Mouse and key input ends in
 * selectRowInternal, which changes the selection first and then has the viewport animate the
 * heights and scroll. Scrolling leads back through visibleAreaChanged to the same row update. Rows
 * keep no model of their own but ask the list box for it at each use, so a null model is allowed
 * throughout.
 */
#include "utility/FlexListBox.h"

namespace utility
{

namespace
{
// Counted in milliseconds; with the animator's 20 ms timer, about ten steps.
constexpr int expansionMs = 200;

// True when a mouse drag could scroll the list, which mouseDown uses to put off selecting until it
// is clear that the press was a click.
bool viewportWouldScrollOnDrag(const juce::Viewport& viewport)
{
    return viewport.getScrollOnDragMode() == juce::Viewport::ScrollOnDragMode::all &&
           (viewport.canScrollVertically() || viewport.canScrollHorizontally());
}

// Three corners on a circle of radius 11 around (11, 11), the first at the top, so it points up
// inside a 22 by 22 square. The constructor flips it within the same 22 for the down button.
juce::Path createTriangle()
{
    juce::Path triangle;
    triangle.addPolygon({11.0f, 11.0f}, 3, 11.0f);
    return triangle;
}
} // namespace

//==============================================================================
class FlexListBox::FlexRowComponent : public juce::Component, public juce::TooltipClient
{
public:
    explicit FlexRowComponent(FlexListBox& listBox) : owner(listBox) {}

    // The selected flag handed to the model is the highlight given by highlightRow, because that
    // is what updateRows passes to update(). The real selection reaches the model here as
    // expanded.
    void paint(juce::Graphics& g) override
    {
        if (auto* m = owner.getModel())
            m->paintListBoxItem(row, g, getWidth(), getHeight(), selected, expanded);
    }

    // Gives this component its row number and highlight. If neither changed and force is false,
    // the model is not asked again, so a plain scroll does not rebuild custom components;
    // updateContent forces it, as the data behind the same row may differ.
    void update(int newRow, bool nowSelected, bool force)
    {
        if (row != newRow || selected != nowSelected)
        {
            repaint();
            row = newRow;
            selected = nowSelected;
        }
        else if (!force)
        {
            return;
        }

        if (auto* m = owner.getModel())
        {
            setMouseCursor(m->getMouseCursorForRow(row));
            // release() passes ownership of the old component into the call, and the row then owns
            // whatever comes back, the same one or another. The row must not touch the old pointer
            // after this.
            customComponent.reset(m->refreshComponentForRow(newRow, nowSelected, customComponent.release()));

            if (customComponent != nullptr)
            {
                addAndMakeVisible(*customComponent);
                customComponent->setBounds(getLocalBounds());
            }
        }
    }

    // Changes only the flag and the painting. The height comes from the flex item, which
    // setExpanded animates or updateRows sets in the viewport.
    void setExpanded(bool shouldBeExpanded)
    {
        if (expanded != shouldBeExpanded)
        {
            expanded = shouldBeExpanded;
            repaint();
        }
    }

    bool isExpanded() const noexcept { return expanded; }
    int getRow() const noexcept { return row; }
    juce::Component* getCustomComponent() const noexcept { return customComponent.get(); }

    void mouseDown(const juce::MouseEvent& e) override
    {
        // Cleared before the enabled check, so a press on a disabled row cannot leave an earlier
        // gesture's state for mouseUp.
        isDragging = false;
        isDraggingToScroll = false;
        selectRowOnMouseUp = false;

        if (!isEnabled())
            return;

        // Selection waits for mouseUp if the list box asks for that, if the row is already
        // selected, or if the press may turn into a scroll.
        if (!owner.selectOnMouseDown || owner.isRowSelected(row) ||
            viewportWouldScrollOnDrag(*owner.getViewport()))
            selectRowOnMouseUp = true;
        else
            performSelection(e, false);
    }

    void mouseUp(const juce::MouseEvent& e) override
    {
        // A press that became a row drag or a scroll no longer counts as a click.
        if (isEnabled() && selectRowOnMouseUp && !(isDragging || isDraggingToScroll))
            performSelection(e, true);
    }

    void mouseDoubleClick(const juce::MouseEvent& e) override
    {
        if (isEnabled())
            if (auto* m = owner.getModel())
                m->listBoxItemDoubleClicked(row, e);
    }

    void mouseDrag(const juce::MouseEvent& e) override
    {
        if (auto* m = owner.getModel())
        {
            // isDragging holds the gesture to a single drag start, however many drag events
            // follow.
            if (isEnabled() && e.mouseWasDraggedSinceMouseDown() && !isDragging)
            {
                juce::SparseSet<int> rowsToDrag;

                // With selection on mouse down, the press has usually selected this row, so the
                // selection is what is dragged. Otherwise an unselected row is dragged alone and
                // the selection stays as it is.
                if (owner.selectOnMouseDown || owner.isRowSelected(row))
                    rowsToDrag = owner.getSelectedRows();
                else
                    rowsToDrag.addRange(juce::Range<int>::withStartAndLength(row, 1));

                if (rowsToDrag.size() > 0)
                {
                    const auto description = m->getDragSourceDescription(rowsToDrag);

                    // A void or empty description means the row cannot be dragged. isDragging then
                    // stays false, so the release can still select the row.
                    if (!(description.isVoid() ||
                          (description.isString() && description.toString().isEmpty())))
                    {
                        isDragging = true;
                        owner.startDragAndDrop(e, rowsToDrag, description, true);
                    }
                }
            }
        }

        // Once set it stays set until the next press, so a scroll that has stopped before the
        // release still prevents a selection.
        if (!isDraggingToScroll)
            isDraggingToScroll = owner.getViewport()->isCurrentlyScrollingOnDrag();
    }

    void resized() override
    {
        if (customComponent != nullptr)
            customComponent->setBounds(getLocalBounds());
    }

    juce::String getTooltip() override
    {
        if (auto* m = owner.getModel())
            return m->getTooltipForRow(row);
        return {};
    }

private:
    void performSelection(const juce::MouseEvent& e, bool isMouseUp)
    {
        // A popup-menu click on the selected row leaves the selection as it is.
        const juce::Component::SafePointer<FlexRowComponent> self(this);
        owner.selectRowsBasedOnModifierKeys(row, e.mods, isMouseUp);

        if (self != nullptr)
            if (auto* m = owner.getModel())
                m->listBoxItemClicked(row, e);
    }

    FlexListBox& owner;
    std::unique_ptr<juce::Component> customComponent;
    // Matches no real row, so the first update() always takes the changed path and fetches the
    // custom component.
    int row = -1;
    bool selected = false, isDragging = false, isDraggingToScroll = false, selectRowOnMouseUp = false;
    bool expanded = false;

    JUCE_DECLARE_NON_COPYABLE(FlexRowComponent)
};

//==============================================================================
FlexListBox::FlexListViewport::FlexListViewport(FlexListBox& listBox) : owner(listBox)
{
    // Focus stays with the list box, whose keyPressed moves the selection.
    setWantsKeyboardFocus(false);
    // No bars are shown, but vertical scrolling without one stays allowed; horizontal does not.
    setScrollBarsShown(false, false, true, false);

    auto content = std::make_unique<juce::Component>();
    content->setWantsKeyboardFocus(false);
    // The true hands the content component to the viewport, which deletes it.
    setViewedComponent(content.release(), true);

    auto& box = rowBox.flexBox;
    // One unwrapped column packed at the top: rows stack in index order at their own heights, and
    // spare room stays below the last one.
    box.flexDirection = juce::FlexBox::Direction::column;
    box.flexWrap = juce::FlexBox::Wrap::noWrap;
    box.alignContent = juce::FlexBox::AlignContent::flexStart;
    box.alignItems = juce::FlexBox::AlignItems::flexStart;
    box.justifyContent = juce::FlexBox::JustifyContent::flexStart;
}

// Cancels without moving to the final sizes, so no layout runs during destruction. The flex items
// refer to the row components and are therefore cleared first.
FlexListBox::FlexListViewport::~FlexListViewport()
{
    animator.cancelAllAnimations(false);
    rowBox.flexBox.items.clear();
    rows.clear();
}

FlexListBox::FlexRowComponent* FlexListBox::FlexListViewport::getRowComponent(int row) const
{
    return juce::isPositiveAndBelow(row, getNumRowComponents()) ? rows[static_cast<size_t>(row)].get()
                                                                : nullptr;
}

// Compares with the row components themselves; a model's custom component inside a row gives -1.
int FlexListBox::FlexListViewport::getRowNumberOfComponent(const juce::Component* rowComponent) const
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].get() == rowComponent)
            return static_cast<int>(i);
    return -1;
}

// Uses the bounds as laid out at this moment, so it is right in the middle of an expansion too.
int FlexListBox::FlexListViewport::getRowAt(juce::Point<int> positionInContent) const
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]->getBounds().contains(positionInContent))
            return static_cast<int>(i);
    return -1;
}

// Sizes the content and refreshes the rows if asked to or if the size changed. Moving or resizing
// the content can call back through visibleAreaChanged and update the rows already; hasUpdated
// records that, so the work is not done twice.
void FlexListBox::FlexListViewport::updateVisibleArea(bool refreshRows, bool forceRefresh)
{
    hasUpdated = false;

    auto& content = *getViewedComponent();
    const auto visibleHeight = getMaximumVisibleHeight();
    const auto newWidth = juce::jmax(owner.minimumRowWidth, getMaximumVisibleWidth());
    // Room for one expanded row and the others at the plain height.
    const auto newHeight =
        owner.totalRows > 0 ? owner.expandedRowHeight + owner.rowHeight * (owner.totalRows - 1) : 0;
    auto newY = content.getY();

    // Closes a gap below the content after it has shrunk. With 240 of content in a view of 100 and
    // a y of -200, the end would sit at 40, so y becomes -140.
    if (newY + newHeight < visibleHeight && newHeight > visibleHeight)
        newY = visibleHeight - newHeight;

    const auto resizedContent = content.getWidth() != newWidth || content.getHeight() != newHeight;
    content.setBounds(content.getX(), newY, newWidth, newHeight);
    // Animation steps lay out in the remembered bounds, so these must be current even when
    // updateRows is not called below.
    rowBox.setLastLayoutBounds(content.getLocalBounds());

    // A forced refresh runs even after a nested update, because the nested one did not make the
    // model refresh unchanged rows.
    if (forceRefresh || ((refreshRows || resizedContent) && !hasUpdated))
        updateRows(forceRefresh);
}

// Keeps components for rows 0 up to the last one showing, with vector position, flex item index
// and row number being the same. Rows scrolled off at the top stay, since those below are placed
// after them.
void FlexListBox::FlexListViewport::updateRows(bool force)
{
    hasUpdated = true;

    auto& content = *getViewedComponent();
    const auto plainHeight = owner.rowHeight;
    const auto y = getViewPositionY();
    const auto visibleHeight = getMaximumVisibleHeight();
    const auto width = static_cast<float>(content.getWidth());

    // All in plain row heights. With rows of 20, y 50 and a view of 100, firstIndex is 2,
    // firstWholeIndex 3 and lastWholeIndex 6, and needed is 169 / 20 = 8, so rows 0 to 7.
    firstIndex = y / plainHeight;
    firstWholeIndex = (y + plainHeight - 1) / plainHeight;
    lastWholeIndex = juce::jmax(0, (y + visibleHeight - plainHeight) / plainHeight);
    // Every row down to the last one showing, even in part (rows above an expanded
    // row only move further down, so the plain height gives enough).
    const auto needed = juce::jmin(owner.totalRows, (y + visibleHeight + plainHeight - 1) / plainHeight);

    auto& items = rowBox.flexBox.items;
    // Removal goes from the end so that the remaining indexes, by which the animator knows its
    // items, stay valid. The animation goes first, then the item, then the component the item
    // points to.
    while (getNumRowComponents() > needed)
    {
        const auto last = getNumRowComponents() - 1;
        animator.cancelAnimation(&rowBox, last, false);
        items.removeLast();
        rows.pop_back();
    }

    while (getNumRowComponents() < needed)
    {
        const auto row = getNumRowComponents();
        auto component = std::make_unique<FlexRowComponent>(owner);
        // Set before the first layout, so a selected row that scrolls into view appears expanded
        // at once, without an animation.
        component->setExpanded(owner.isRowSelected(row));
        content.addAndMakeVisible(*component);

        juce::FlexItem item(*component);
        item.flexShrink = 0.0f; // rows keep their heights; the content clips any overflow
        items.add(item);
        rows.push_back(std::move(component));
    }

    for (int i = 0; i < getNumRowComponents(); ++i)
    {
        // The animator owns the size of a running item; setting the end height here would make the
        // row jump.
        if (!animator.isAnimating(&rowBox, i))
        {
            auto& item = items.getReference(i);
            item.width = width;
            item.height = static_cast<float>(
                rows[static_cast<size_t>(i)]->isExpanded() ? owner.expandedRowHeight : plainHeight);
        }
        rows[static_cast<size_t>(i)]->update(i, i == owner.highlightedRow, force);
    }

    layOutRows();

    if (auto* header = owner.headerComponent.get())
        header->setBounds(owner.outlineThickness + content.getX(),
                          owner.outlineThickness + scrollButtonHeight,
                          juce::jmax(owner.getWidth() - owner.outlineThickness * 2, content.getWidth()),
                          header->getHeight());

    // Up is possible as soon as row 0 is cut off: y 1 with rows of 20 gives a firstWholeIndex of
    // 1. Down goes by plain heights: 10 such rows in a view of 100 allow it up to y 119, where
    // lastWholeIndex is 9, and no longer at 120.
    owner.canScrollUp(firstWholeIndex > 0);
    owner.canScrollDown(lastWholeIndex < owner.totalRows);
}

// Expands the given row and collapses the others, animating only rows whose state changes. The
// selection must be updated before the call: scrolling may create the row's component, and that
// reads its expanded state from the selection.
void FlexListBox::FlexListViewport::setExpanded(int row, bool expand, bool dontScroll)
{
    const auto width = static_cast<float>(getViewedComponent()->getWidth());

    for (int i = 0; i < getNumRowComponents(); ++i)
    {
        auto& component = *rows[static_cast<size_t>(i)];
        const auto shouldExpand = expand && i == row;

        if (component.isExpanded() != shouldExpand)
        {
            component.setExpanded(shouldExpand);
            animator.animateFlexItem(
                &rowBox, i, width,
                static_cast<float>(shouldExpand ? owner.expandedRowHeight : owner.rowHeight), expansionMs,
                0.0, 0.0);
        }
    }

    if (expand && !dontScroll)
    {
        const auto plainHeight = owner.rowHeight;

        // Uses the whole-row indexes from the last updateRows. A row at or past the last whole one
        // scrolls up far enough to leave some room for its growth: with first 3, last 6 and row 7
        // of height 20, y becomes 20 * (3 + 7 - 6 + 1) = 100, putting the row's top at 140.
        if (row < firstWholeIndex)
            setViewPosition(getViewPositionX(), row * plainHeight);
        else if (row >= lastWholeIndex)
            setViewPosition(getViewPositionX(),
                            juce::jmax(0, plainHeight * (firstWholeIndex + row - lastWholeIndex + 1)));
    }

    layOutRows();
}

void FlexListBox::FlexListViewport::layOutRows()
{
    // layOut also stores these bounds, which later animation steps use again.
    rowBox.layOut(getViewedComponent()->getLocalBounds());
}

void FlexListBox::FlexListViewport::visibleAreaChanged(const juce::Rectangle<int>&)
{
    // Rows are brought up to date before the model hears of the scroll, so it can ask for the
    // components now showing.
    updateVisibleArea(true);

    if (auto* m = owner.getModel())
        m->listWasScrolled();
}

void FlexListBox::FlexListViewport::paint(juce::Graphics& g)
{
    // An opaque component has to fill its whole area itself; otherwise the list box's background
    // shows through.
    if (isOpaque())
        g.fillAll(owner.findColour(juce::ListBox::backgroundColourId));
}

bool FlexListBox::FlexListViewport::keyPressed(const juce::KeyPress& key)
{
    // The keys the viewport would scroll with belong to the list box's selection.
    if (juce::Viewport::respondsToKey(key) && key.getModifiers().getRawFlags() == 0)
        return false;

    // With a modifier held, the viewport's own scrolling keys still work.
    return juce::Viewport::keyPressed(key);
}

//==============================================================================
FlexListBox::FlexListBox(const juce::String& name, FlexListBoxModel* m) : juce::Component(name), model(m)
{
    const auto triangle = createTriangle();
    auto flipped = triangle;
    flipped.applyTransform(juce::AffineTransform::verticalFlip(22.0f));

    upButton = std::make_unique<juce::ShapeButton>("UpButton", juce::Colours::grey, juce::Colours::white,
                                                   juce::Colours::white);
    upButton->setShape(triangle, false, true, false);
    downButton = std::make_unique<juce::ShapeButton>("DownButton", juce::Colours::grey, juce::Colours::white,
                                                     juce::Colours::white);
    downButton->setShape(flipped, false, true, false);

    for (auto* button : {upButton.get(), downButton.get()})
    {
        button->addListener(this);
        updateScrollButton(*button, false);
        addAndMakeVisible(*button);
    }

    viewport = std::make_unique<FlexListViewport>(*this);
    addAndMakeVisible(*viewport);

    // Needed for the arrow, page, return and delete keys to arrive in keyPressed.
    setWantsKeyboardFocus(true);
    // Uses the viewport, so it has to come after its creation.
    colourChanged();
}

// The selector and the rows hold references to this list box, so they are destroyed here, while
// its members still exist.
FlexListBox::~FlexListBox()
{
    mouseMoveSelector.reset();
    headerComponent.reset();
    viewport.reset();
}

// A null model empties the list: updateContent then counts no rows and drops the selection.
// Setting the same model again does nothing; for changed data call updateContent.
void FlexListBox::setModel(FlexListBoxModel* newModel)
{
    if (model != newModel)
    {
        model = newModel;
        repaint();
        updateContent();
    }
}

void FlexListBox::setMouseMoveSelectsRows(bool shouldSelect)
{
    if (!shouldSelect)
        mouseMoveSelector.reset();
    else if (mouseMoveSelector == nullptr)
        mouseMoveSelector = std::make_unique<ListBoxMouseMoveSelector>(*this);
}

// To be called when the model's rows change. It reads the count anew, drops a selection past the
// end and forces the existing rows to refresh. With row 7 selected and 5 rows left, the selection
// becomes empty and the model is told -1.
void FlexListBox::updateContent()
{
    initialUpdateDone = true;
    totalRows = model != nullptr ? model->getNumRows() : 0;

    auto selectionChanged = false;
    // The set is sorted, so checking its last element is enough.
    if (!selected.isEmpty() && selected[selected.size() - 1] >= totalRows)
    {
        selected.removeRange({totalRows, std::numeric_limits<int>::max()});
        lastRowSelected = getSelectedRow(0);
        selectionChanged = true;
    }

    viewport->updateVisibleArea(true, true);
    // Makes the viewport work out its scroll state again for the new content size.
    viewport->resized();

    if (selectionChanged && model != nullptr)
        model->selectedRowsChanged(lastRowSelected);
}

void FlexListBox::setRowHeight(int newHeight)
{
    // At least 1, because the row arithmetic divides by this height.
    rowHeight = juce::jmax(1, newHeight);
    // One step scrolls a whole row vertically and 20 pixels horizontally.
    viewport->setSingleStepSizes(20, rowHeight);
    updateContent();
}

void FlexListBox::setExpandedRowHeight(int newHeight)
{
    expandedRowHeight = juce::jmax(1, newHeight);
    updateContent();
}

//==============================================================================
void FlexListBox::selectRow(int rowNumber, bool dontScrollToShowThisRow, bool)
{
    // The unnamed third argument has no effect: a new selection replaces the old one in any case.
    selectRowInternal(rowNumber, dontScrollToShowThisRow);
}

// The common path for selecting. A row that is already selected causes no scroll and no message; a
// row out of range, such as -1, clears the selection.
void FlexListBox::selectRowInternal(int row, bool dontScroll)
{
    if (selected.size() == 1 && selected[0] == row)
        return;

    if (!juce::isPositiveAndBelow(row, totalRows))
    {
        deselectAllRows();
        return;
    }

    selected.clear();
    selected.addRange({row, row + 1});

    // Without a size there is no visible range to scroll by.
    if (getWidth() == 0 || getHeight() == 0)
        dontScroll = true;

    viewport->setExpanded(row, true, dontScroll);
    lastRowSelected = row;

    // Comes last, so the model sees the finished state and may call back into the list box.
    if (model != nullptr)
        model->selectedRowsChanged(row);
}

void FlexListBox::selectRangeOfRows(int, int lastRow, bool dontScrollToShowThisRange)
{
    // Only one row can be selected, so of the range only its last row counts.
    selectRowInternal(lastRow, dontScrollToShowThisRange);
}

void FlexListBox::flipRowSelection(int rowNumber)
{
    if (isRowSelected(rowNumber))
        deselectRow(rowNumber);
    else
        selectRowInternal(rowNumber, false);
}

// Row -1 matches no component, so all expanded rows collapse. Rows shrinking in the animation keep
// their running height through the refresh that follows.
void FlexListBox::collapseAndRefresh()
{
    viewport->setExpanded(-1, false, true);
    viewport->updateRows(false);
}

void FlexListBox::deselectRow(int rowNumber)
{
    if (!selected.contains(rowNumber))
        return;

    selected.removeRange({rowNumber, rowNumber + 1});
    // Falls back to -1 when nothing else is selected, which the model then receives.
    if (rowNumber == lastRowSelected)
        lastRowSelected = getSelectedRow(0);

    collapseAndRefresh();

    if (model != nullptr)
        model->selectedRowsChanged(lastRowSelected);
}

// Sends nothing if there was no selection, so repeated calls are harmless.
void FlexListBox::deselectAllRows()
{
    if (selected.isEmpty())
        return;

    selected.clear();
    lastRowSelected = -1;
    collapseAndRefresh();

    if (model != nullptr)
        model->selectedRowsChanged(-1);
}

void FlexListBox::setSelectedRows(const juce::SparseSet<int>& setOfRowsToBeSelected,
                                  juce::NotificationType sendNotificationEventToModel)
{
    auto rows = setOfRowsToBeSelected;
    // Drops rows past the end, so the choice below cannot fall on a row that does not exist.
    rows.removeRange({totalRows, std::numeric_limits<int>::max()});

    // One row at most, and that one expanded: the last row selected if the set has
    // it, else the set's first.
    const auto row = rows.contains(lastRowSelected) ? lastRowSelected : (rows.isEmpty() ? -1 : rows[0]);
    selected.clear();
    if (row >= 0)
        selected.addRange({row, row + 1});
    lastRowSelected = row;

    // Never scrolls, unlike a selection by mouse or key.
    viewport->setExpanded(row, row >= 0, true);
    viewport->updateRows(false);

    // Only the plain sendNotification value reports the change. There is no test for an unchanged
    // selection, so the model is told of that as well.
    if (model != nullptr && sendNotificationEventToModel == juce::sendNotification)
        model->selectedRowsChanged(lastRowSelected);
}

void FlexListBox::selectRowsBasedOnModifierKeys(int row, juce::ModifierKeys modifiers, bool)
{
    // Shift and command clicks act like plain ones, since only one row can be selected.
    if (!modifiers.isPopupMenu() || !isRowSelected(row))
        selectRowInternal(row, false);
}

int FlexListBox::getSelectedRow(int index) const
{
    return juce::isPositiveAndBelow(index, selected.size()) ? selected[index] : -1;
}

// The highlight is separate from the selection and does not expand a row. Turning it off for a row
// that does not have it leaves the present highlight alone, though the list still scrolls to that
// row unless told not to.
void FlexListBox::highlightRow(int rowNumber, bool on, bool dontScroll)
{
    if (on)
        highlightedRow = rowNumber;
    else if (highlightedRow == rowNumber)
        highlightedRow = -1;

    if (!dontScroll)
        scrollToEnsureRowIsOnscreen(rowNumber);

    viewport->updateRows(false);
}

//==============================================================================
int FlexListBox::getRowTop(int row) const
{
    const auto expandedRow = getSelectedRow(0);
    return row * rowHeight + (expandedRow >= 0 && expandedRow < row ? expandedRowHeight - rowHeight : 0);
}

int FlexListBox::getHeightOfRow(int row) const
{
    // The test for 0 or more keeps row -1 from matching the -1 that stands for no selection.
    return row >= 0 && row == getSelectedRow(0) ? expandedRowHeight : rowHeight;
}

int FlexListBox::getRowContainingPosition(int x, int y) const
{
    // Points over the header or outside the viewport belong to no row.
    if (!juce::isPositiveAndBelow(x, getWidth()) || !viewport->getBounds().contains(x, y))
        return -1;

    const auto row =
        viewport->getRowAt(viewport->getViewedComponent()->getLocalPoint(this, juce::Point<int>(x, y)));
    return juce::isPositiveAndBelow(row, totalRows) ? row : -1;
}

// The index at which a dropped item would go: before the first row whose middle lies below the
// point. With plain rows of 20, y 25 is past row 0's middle at 10 but not row 1's at 30, so the
// result is 1.
int FlexListBox::getInsertionIndexForPosition(int x, int y) const
{
    if (!juce::isPositiveAndBelow(x, getWidth()))
        return -1;

    const auto inContent = viewport->getViewedComponent()->getLocalPoint(this, juce::Point<int>(x, y));
    for (int i = 0; i < viewport->getNumRowComponents(); ++i)
    {
        const auto bounds = viewport->getRowComponent(i)->getBounds();
        if (inContent.y < bounds.getCentreY())
            return juce::jlimit(0, totalRows, i);
    }

    // Past the middle of the last row component, plain heights are rounded instead. With 4 rows of
    // 20, y 95 gives 105 / 20 = 5, limited to 4, the end of the list.
    return juce::jlimit(0, totalRows, (inContent.y + rowHeight / 2) / rowHeight);
}

// Null both for a row without a component, such as one below the view, and for a row whose model
// supplies no custom component.
juce::Component* FlexListBox::getComponentForRowNumber(int rowNumber) const
{
    if (auto* row = viewport->getRowComponent(rowNumber))
        return row->getCustomComponent();
    return nullptr;
}

int FlexListBox::getRowNumberOfComponent(const juce::Component* rowComponent) const
{
    return viewport->getRowNumberOfComponent(rowComponent);
}

// Calculates the settled position first, then prefers the component's real bounds if there is one,
// which differ while rows animate. The width is that of the content, which can be wider than the
// view.
juce::Rectangle<int> FlexListBox::getRowPosition(int rowNumber, bool relativeToComponentTopLeft) const
{
    auto top = getRowTop(rowNumber);
    auto height = getHeightOfRow(rowNumber);

    if (auto* row = viewport->getRowComponent(rowNumber))
    {
        top = row->getY();
        height = row->getHeight();
    }

    auto y = viewport->getY() + top;
    // Without this the position ignores how far the list is scrolled.
    if (relativeToComponentTopLeft)
        y -= viewport->getViewPositionY();

    return {viewport->getX(), y, viewport->getViewedComponent()->getWidth(), height};
}

// Proportion of the part that does not fit: with content of 240 and a view of 100, 0.5 scrolls to
// 70. A list that fits entirely stays at 0.
void FlexListBox::setVerticalPosition(double proportion)
{
    const auto offscreen = viewport->getViewedComponent()->getHeight() - viewport->getHeight();
    viewport->setViewPosition(viewport->getViewPositionX(),
                              juce::jmax(0, juce::roundToInt(proportion * offscreen)));
}

double FlexListBox::getVerticalPosition() const
{
    const auto offscreen = viewport->getViewedComponent()->getHeight() - viewport->getHeight();
    // Returns 0 when everything fits, which also avoids dividing by 0.
    return offscreen > 0 ? viewport->getViewPositionY() / static_cast<double>(offscreen) : 0.0;
}

int FlexListBox::getVisibleRowWidth() const
{
    return viewport->getViewWidth();
}

// Scrolls as little as needed, using settled heights, so a row still growing will be in view at
// its full size. A row cut off at the top is aligned there, one cut off below at the bottom.
void FlexListBox::scrollToEnsureRowIsOnscreen(int row)
{
    const auto top = getRowTop(row);
    const auto bottom = top + getHeightOfRow(row);
    const auto viewY = viewport->getViewPositionY();

    if (top < viewY)
        viewport->setViewPosition(viewport->getViewPositionX(), top);
    else if (bottom > viewY + viewport->getMaximumVisibleHeight())
        viewport->setViewPosition(viewport->getViewPositionX(),
                                  juce::jmax(0, bottom - viewport->getMaximumVisibleHeight()));
}

int FlexListBox::getNumRowsOnScreen() const
{
    // Whole rows at the plain height; an expanded row is not taken into account.
    return viewport->getMaximumVisibleHeight() / rowHeight;
}

void FlexListBox::setMinimumContentWidth(int newMinimumWidth)
{
    minimumRowWidth = newMinimumWidth;
    updateContent();
}

int FlexListBox::getVisibleContentWidth() const
{
    return viewport->getMaximumVisibleWidth();
}

juce::ScrollBar& FlexListBox::getVerticalScrollBar() const
{
    return viewport->getVerticalScrollBar();
}

juce::ScrollBar& FlexListBox::getHorizontalScrollBar() const
{
    return viewport->getHorizontalScrollBar();
}

void FlexListBox::setOutlineThickness(int newThickness)
{
    outlineThickness = newThickness;
    resized();
}

void FlexListBox::setHeaderComponent(std::unique_ptr<juce::Component> newHeaderComponent)
{
    // Takes ownership, and the previous header is destroyed here. Passing null removes the header,
    // and resized() gives its room back to the rows.
    headerComponent = std::move(newHeaderComponent);
    if (headerComponent != nullptr)
        addAndMakeVisible(*headerComponent);
    resized();
}

void FlexListBox::repaintRow(int rowNumber)
{
    repaint(getRowPosition(rowNumber, true));
}

// Draws the given rows, as far as they are on screen, into one half-transparent image for
// dragging. imageX and imageY return its top left corner in list box coordinates.
juce::ScaledImage FlexListBox::createSnapshotOfRows(const juce::SparseSet<int>& rows, int& imageX,
                                                    int& imageY)
{
    juce::Rectangle<int> imageArea;
    juce::Array<FlexRowComponent*> shown;

    for (int i = 0; i < viewport->getNumRowComponents(); ++i)
    {
        if (!rows.contains(i))
            continue;
        auto* rowComponent = viewport->getRowComponent(i);
        const auto area = getLocalArea(rowComponent, rowComponent->getLocalBounds());
        // Rows above the view still have components, so those outside it must be left out.
        if (area.intersects(viewport->getBounds()))
        {
            imageArea = imageArea.isEmpty() ? area : imageArea.getUnion(area);
            shown.add(rowComponent);
        }
    }

    // A partly scrolled row may reach beyond the list box; only the part inside goes into the
    // image.
    imageArea = imageArea.getIntersection(getLocalBounds());
    imageX = imageArea.getX();
    imageY = imageArea.getY();

    // Twice the resolution for a sharp image on dense screens; the returned ScaledImage carries
    // the factor, so it is still shown at normal size. An area of 200 by 60 at scale 1 gives 400
    // by 120 pixels.
    constexpr auto additionalScale = 2.0f;
    const auto listScale = juce::Component::getApproximateScaleFactorForComponent(this) * additionalScale;
    juce::Image snapshot(
        juce::Image::ARGB,
        juce::jmax(1, juce::roundToInt(static_cast<float>(imageArea.getWidth()) * listScale)),
        juce::jmax(1, juce::roundToInt(static_cast<float>(imageArea.getHeight()) * listScale)), true);

    for (auto* rowComponent : shown)
    {
        juce::Graphics g(snapshot);
        g.setOrigin((getLocalPoint(rowComponent, juce::Point<int>()) - imageArea.getPosition()) *
                    additionalScale);

        const auto rowScale =
            juce::Component::getApproximateScaleFactorForComponent(rowComponent) * additionalScale;
        // Skips a row of which nothing falls inside the image.
        if (g.reduceClipRegion(rowComponent->getLocalBounds() * rowScale))
        {
            g.beginTransparencyLayer(0.6f);
            g.addTransform(juce::AffineTransform::scale(rowScale));
            rowComponent->paintEntireComponent(g, false);
            g.endTransparencyLayer();
        }
    }

    return {snapshot, additionalScale};
}

void FlexListBox::startDragAndDrop(const juce::MouseEvent& e, const juce::SparseSet<int>& rowsToDrag,
                                   const juce::var& dragDescription, bool allowDraggingToOtherWindows)
{
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor(this);
    jassert(container != nullptr); // dragging rows needs a drag-and-drop container above the list box
    if (container == nullptr)
        return;

    int x = 0, y = 0;
    const auto image = createSnapshotOfRows(rowsToDrag, x, y);
    // From the mouse to the image's corner, so the image appears over the rows it shows. A corner
    // at (0, 40) and a mouse at (30, 50) give (-30, -10).
    auto offset = juce::Point<int>(x, y) - e.getEventRelativeTo(this).position.toInt();
    container->startDragging(dragDescription, this, image, allowDraggingToOtherWindows, &offset, &e.source);
}

//==============================================================================
int FlexListBox::getScrollButtonsHeight() const noexcept
{
    return (upButton != nullptr ? scrollButtonHeight : 0) + (downButton != nullptr ? scrollButtonHeight : 0);
}

void FlexListBox::updateScrollButton(juce::ShapeButton& button, bool enabled)
{
    button.setEnabled(enabled);
    // A button that cannot scroll is hidden from screen readers too.
    button.setAccessible(enabled);
    if (enabled)
        button.setColours(juce::Colours::grey, juce::Colours::white, juce::Colours::white);
    else
        button.setColours(disabledScrollButtonColour, disabledScrollButtonColour, disabledScrollButtonColour);
    button.repaint();
}

// updateRows calls this on each pass, so the button is touched only when the state really changes.
void FlexListBox::canScrollUp(bool canScroll)
{
    if (canScroll != scrollUpPossible && upButton != nullptr)
    {
        scrollUpPossible = canScroll;
        updateScrollButton(*upButton, canScroll);
    }
}

void FlexListBox::canScrollDown(bool canScroll)
{
    if (canScroll != scrollDownPossible && downButton != nullptr)
    {
        scrollDownPossible = canScroll;
        updateScrollButton(*downButton, canScroll);
    }
}

void FlexListBox::buttonClicked(juce::Button* button)
{
    if (button == upButton.get() && scrollUpPossible)
        viewport->setViewPosition(0, viewport->getViewPositionY() - rowHeight);
    else if (button == downButton.get() && scrollDownPossible)
        viewport->setViewPosition(0, viewport->getViewPositionY() + rowHeight);
}

//==============================================================================
void FlexListBox::paint(juce::Graphics& g)
{
    // Fills the list at its first painting if nobody has called updateContent before.
    if (!initialUpdateDone)
        updateContent();

    g.fillAll(findColour(juce::ListBox::backgroundColourId));
}

// Drawn after the children so that rows and header cannot cover the outline.
void FlexListBox::paintOverChildren(juce::Graphics& g)
{
    if (outlineThickness > 0)
    {
        g.setColour(findColour(juce::ListBox::outlineColourId));
        g.drawRect(getLocalBounds(), outlineThickness);
    }
}

void FlexListBox::resized()
{
    // Square buttons as high as a row, centred: a width of 200 and rows of 20 give x 90.
    const auto buttonX = (getWidth() - rowHeight) / 2;
    if (upButton != nullptr)
        upButton->setBounds(buttonX, 0, rowHeight, rowHeight);
    if (downButton != nullptr)
        downButton->setBounds(buttonX, getHeight() - rowHeight, rowHeight, rowHeight);

    const auto headerHeight = headerComponent != nullptr ? headerComponent->getHeight() : 0;
    // Leaves room for outline, header and both buttons. The header itself is placed in updateRows,
    // because its x depends on the scrolling.
    viewport->setBoundsInset(juce::BorderSize<int>(
        outlineThickness + headerHeight + (upButton != nullptr ? scrollButtonHeight : 0), outlineThickness,
        outlineThickness + (downButton != nullptr ? scrollButtonHeight : 0), outlineThickness));
    viewport->setSingleStepSizes(20, rowHeight);
    // Rows are updated only if the new size changes the content or moves the visible area.
    viewport->updateVisibleArea(false);
}

void FlexListBox::visibilityChanged()
{
    viewport->updateVisibleArea(true);
}

void FlexListBox::colourChanged()
{
    // A component marked opaque must cover its area, so this follows the background colour's
    // alpha. The viewport has to agree, since its paint() tests the same flag.
    setOpaque(findColour(juce::ListBox::backgroundColourId).isOpaque());
    viewport->setOpaque(isOpaque());
    repaint();
}

void FlexListBox::parentHierarchyChanged()
{
    // Colours may be inherited from a parent, so a new parent can change them.
    colourChanged();
}

// Navigation keys move from the last selected row and are limited to the list. With nothing
// selected, last is -1: up gives row 0 and down row 1. In an empty list, down and end ask for row
// -1, which selectRowInternal treats as clearing the selection.
bool FlexListBox::keyPressed(const juce::KeyPress& key)
{
    // The page size in plain rows: a view of 100 with rows of 20 moves 5, from row 3 to row 8 if
    // there are that many.
    const auto numVisibleRows = viewport->getHeight() / rowHeight;
    const auto last = lastRowSelected;

    if (key.isKeyCode(juce::KeyPress::upKey))
        selectRow(juce::jmax(0, last - 1));
    else if (key.isKeyCode(juce::KeyPress::downKey))
        selectRow(juce::jmin(totalRows - 1, juce::jmax(0, last) + 1));
    else if (key.isKeyCode(juce::KeyPress::pageUpKey))
        selectRow(juce::jmax(0, juce::jmax(0, last) - numVisibleRows));
    else if (key.isKeyCode(juce::KeyPress::pageDownKey))
        selectRow(juce::jmin(totalRows - 1, juce::jmax(0, last) + numVisibleRows));
    else if (key.isKeyCode(juce::KeyPress::homeKey))
        selectRow(0);
    else if (key.isKeyCode(juce::KeyPress::endKey))
        selectRow(totalRows - 1);
    else if (key.isKeyCode(juce::KeyPress::returnKey))
    {
        // Reported only if that row is still selected. The key counts as used either way, so it
        // does not go on to a parent.
        if (isRowSelected(last) && model != nullptr)
            model->returnKeyPressed(last);
    }
    else if (key.isKeyCode(juce::KeyPress::deleteKey) || key.isKeyCode(juce::KeyPress::backspaceKey))
    {
        if (isRowSelected(last) && model != nullptr)
            model->deleteKeyPressed(last);
    }
    else
    {
        return false;
    }

    return true;
}

// Claims the state change while one of these keys is held, so parents do not act on it as well.
// Delete and backspace are handled in keyPressed but not claimed here.
bool FlexListBox::keyStateChanged(bool isKeyDown)
{
    using juce::KeyPress;
    return isKeyDown && (KeyPress::isKeyCurrentlyDown(KeyPress::upKey) ||
                         KeyPress::isKeyCurrentlyDown(KeyPress::pageUpKey) ||
                         KeyPress::isKeyCurrentlyDown(KeyPress::downKey) ||
                         KeyPress::isKeyCurrentlyDown(KeyPress::pageDownKey) ||
                         KeyPress::isKeyCurrentlyDown(KeyPress::homeKey) ||
                         KeyPress::isKeyCurrentlyDown(KeyPress::endKey) ||
                         KeyPress::isKeyCurrentlyDown(KeyPress::returnKey));
}

// Clicks on rows go to the row components, so this gets those on the list box's own area. A
// release after a drag does not count.
void FlexListBox::mouseUp(const juce::MouseEvent& e)
{
    if (e.mouseWasClicked() && model != nullptr)
        model->backgroundClicked(e);
}

} // namespace utility
