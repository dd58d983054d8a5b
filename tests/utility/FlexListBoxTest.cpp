/*
 * Drives a list box whose selected row grows from 22 to 44 px while the row selected before it
 * shrinks back. A recording model supplies the row count and stores the selection messages, the
 * viewport's row animator is stepped by hand on a manual clock, and row heights and scroll
 * positions are read back from the list. Tests that change the model's row count call
 * updateContent() afterwards. The hover tests put the list in a desktop window and send mouse
 * events through its peer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "utility/AnimationClock.h"
#include "utility/FlexListBox.h"

namespace
{

struct RecordingModel : public utility::FlexListBoxModel
{
    int getNumRows() override { return rows; }
    void paintListBoxItem(int, juce::Graphics&, int, int, bool, bool) override {}
    void selectedRowsChanged(int lastRowSelected) override { selections.push_back(lastRowSelected); }

    int rows = 5;
    // Messages in order of arrival; -1 records that the selection became empty.
    std::vector<int> selections;
};

/** A list box whose viewport is visibleRows plain rows high, between its two 33 px
    scroll buttons, with its expansion animations stepped by hand. */
struct ListFixture : public ::testing::Test
{
    void build(int rows, int visibleHeight)
    {
        model.rows = rows;
        // Replaces the list of an earlier call, so a test may build more than once. The model
        // stays, along with the selections it has recorded.
        list = std::make_unique<utility::FlexListBox>("list", &model);
        // The buttons' height is added, so visibleHeight is what remains for the viewport.
        list->setBounds(0, 0, 200, visibleHeight + list->getScrollButtonsHeight());
        list->updateContent();
    }

    void stepAnimation(int ms)
    {
        clock.advance(ms);
        list->getViewport()->getRowAnimator().timerCallback();
    }

    int heightOfRow(int row) const { return list->getRowPosition(row, false).getHeight(); }
    int viewY() const { return list->getViewport()->getViewPositionY(); }

    utility::AnimationClock::ManualTime clock;
    RecordingModel model;
    // Declared last, so the list is destroyed before the model it points to.
    std::unique_ptr<utility::FlexListBox> list;
};

TEST_F(ListFixture, ContentHasRoomForOneExpandedRowAndRowsDownToTheLastOneShowing)
{
    build(5, 100);
    // The room for an expanded row is there before anything is selected: 44 + 88 = 132, where five
    // plain rows would take 110.
    EXPECT_EQ(list->getViewport()->getViewedComponent()->getHeight(), 44 + 22 * 4);
    EXPECT_EQ(list->getViewport()->getY(), 33);
    EXPECT_EQ(list->getViewport()->getHeight(), 100);
    // 100 px show rows 0 to 3 whole and row 4 in part: row 4 is drawn too.
    EXPECT_EQ(list->getViewport()->getNumRowComponents(), 5);

    build(10, 66);
    EXPECT_EQ(list->getViewport()->getNumRowComponents(), 3);
    // The view now covers 44 to 110, which ends with row 4. Rows 0 and 1 lie above it and still
    // count, so there are five components, not three.
    list->getViewport()->setViewPosition(0, 44);
    EXPECT_EQ(list->getViewport()->getNumRowComponents(), 5) << "rows 0 up to the last one on screen";
    list->getViewport()->setViewPosition(0, 0);
    EXPECT_EQ(list->getViewport()->getNumRowComponents(), 3);
}

TEST_F(ListFixture, SelectingExpandsTheRowAndCollapsesTheLastIn200Ms)
{
    // The view is as high as the content, 132 px, so selecting a row cannot scroll it.
    build(5, 132);

    list->selectRow(2);
    EXPECT_EQ(model.selections, std::vector<int>{2});
    EXPECT_EQ(heightOfRow(2), 22) << "not before time passes";
    stepAnimation(100);
    // Half of the 200 ms adds half of the 22 px.
    EXPECT_EQ(heightOfRow(2), 33);
    stepAnimation(100);
    EXPECT_EQ(heightOfRow(2), 44);
    // With true the position counts from the top of the list box: 33 for the button, 44 for two
    // plain rows and 44 for the expanded one, so 121.
    EXPECT_EQ(list->getRowPosition(3, true).getY(), list->getViewport()->getY() + 22 * 2 + 44);
    EXPECT_FALSE(list->getViewport()->getRowAnimator().isAnimating());

    list->selectRow(3);
    stepAnimation(100);
    // The rows swap heights at the same pace, so together they take 66 px at the start, the middle
    // and the end.
    EXPECT_EQ(heightOfRow(2), 33);
    EXPECT_EQ(heightOfRow(3), 33);
    stepAnimation(100);
    EXPECT_EQ(heightOfRow(2), 22);
    EXPECT_EQ(heightOfRow(3), 44);
    EXPECT_EQ(model.selections, (std::vector<int>{2, 3}));
}

TEST_F(ListFixture, SelectionEdgeCases)
{
    build(5, 132);

    // Row 7 does not exist among five. With nothing selected the call sends no message; further
    // down the same call clears a selection and sends -1.
    list->selectRow(7);
    EXPECT_TRUE(model.selections.empty()) << "nothing was selected";

    list->selectRow(2);
    list->selectRow(2);
    EXPECT_EQ(model.selections, std::vector<int>{2}) << "selecting the selected row changes nothing";

    list->selectRow(7);
    EXPECT_EQ(model.selections, (std::vector<int>{2, -1}));
    EXPECT_EQ(list->getNumSelectedRows(), 0);
    stepAnimation(200);
    EXPECT_EQ(heightOfRow(2), 22) << "the row collapses with its selection";

    list->selectRow(4);
    model.rows = 3;
    list->updateContent();
    EXPECT_EQ(model.selections, (std::vector<int>{2, -1, 4, -1})) << "a row that went away is deselected";

    // A set of rows keeps one, expanded like any selection.
    juce::SparseSet<int> rows;
    // The end of a JUCE range is exclusive, so this holds rows 1 and 2, of which row 1 is kept.
    rows.addRange({1, 3});
    list->setSelectedRows(rows, juce::dontSendNotification);
    EXPECT_EQ(list->getNumSelectedRows(), 1);
    EXPECT_EQ(list->getLastRowSelected(), 1);
    stepAnimation(200);
    EXPECT_EQ(heightOfRow(1), 44);
    EXPECT_EQ(heightOfRow(2), 22);
    // Still the four messages from before, as the set was applied with dontSendNotification.
    EXPECT_EQ(model.selections.size(), 4u);
}

TEST_F(ListFixture, KeysMoveTheSelectionFromNoneToTheSecondOrFirstRow)
{
    struct Case
    {
        int keyCode;
        int selected;
    };
    // With nothing selected, down acts as if row 0 were selected and lands on row 1, while up
    // lands on row 0.
    const Case cases[] = {
        {juce::KeyPress::downKey, 1},
        {juce::KeyPress::upKey, 0},
        {juce::KeyPress::endKey, 4},
        {juce::KeyPress::homeKey, 0},
    };
    for (const auto& c : cases)
    {
        // A fresh list for each key, so that no selection carries over from the case before.
        build(5, 132);
        EXPECT_TRUE(list->keyPressed(juce::KeyPress(c.keyCode)));
        EXPECT_EQ(list->getLastRowSelected(), c.selected) << c.keyCode;
    }
    // A key the list has no use for is reported as not handled.
    EXPECT_FALSE(list->keyPressed(juce::KeyPress('x')));
}

TEST_F(ListFixture, DownButtonStaysEnabledUntilTheViewReachesTheEnd)
{
    build(10, 66); // content 44 + 9 x 22 = 242, so the view ends at 176
    auto* up = list->getUpButton();
    auto* down = list->getDownButton();
    EXPECT_FALSE(up->isEnabled());
    EXPECT_TRUE(down->isEnabled());

    // Eight clicks of 22 px make 176, exactly the end of the scrolling range, so the button goes
    // off with the eighth click and not before.
    for (int click = 1; click <= 8; ++click)
    {
        // Calls the list's handler directly, without going through the button's own mouse
        // handling.
        list->buttonClicked(down);
        EXPECT_EQ(viewY(), 22 * click);
        EXPECT_TRUE(up->isEnabled());
        EXPECT_EQ(down->isEnabled(), click < 8) << "after click " << click;
    }

    list->buttonClicked(up);
    EXPECT_EQ(viewY(), 154);
    EXPECT_TRUE(down->isEnabled());
}

/** The list box on a real window, so that mouse moves reach it as they would from a user. */
struct HoveredList : public ListFixture
{
    void show(int rows, int visibleHeight)
    {
        build(rows, visibleHeight);
        list->setMouseMoveSelectsRows(true);
        // Creates the peer that moveTo() sends its events through, so this must come before any
        // hovering.
        list->addToDesktop(0);
        list->setVisible(true);
    }

    // Runs before the base fixture destroys the list. The pointer is null if a test never built
    // one.
    ~HoveredList() override
    {
        if (list != nullptr)
            list->removeFromDesktop();
    }

    /** Moves the mouse to a point of the viewport's content area (y from the first row's top). */
    void hover(int x, int contentY)
    {
        // Subtracts the scroll position and adds the viewport's offset: in an unscrolled list,
        // content y 71 becomes 33 + 71 = 104 in the window.
        moveTo({static_cast<float>(x), static_cast<float>(list->getViewport()->getY() + contentY - viewY())});
    }

    void moveTo(juce::Point<float> position)
    {
        // The empty modifiers mean that no mouse button is down, so this is a plain move and not a
        // drag.
        list->getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, position, {},
                                          juce::MouseInputSource::defaultPressure,
                                          juce::MouseInputSource::defaultOrientation,
                                          juce::Time::currentTimeMillis());
    }
};

TEST_F(HoveredList, HoverSelectsWithoutScrollingAndLeavingDeselects)
{
    show(10, 110);
    hover(50, 3 * 22 + 5);
    EXPECT_EQ(list->getLastRowSelected(), 3);

    // Row 4 spans 88 to 110 and ends at the view's lower edge. Expanded it would reach 132, yet
    // hovering must leave the view where it is.
    hover(50, 4 * 22 + 5); // the last whole row: a selection by key or click would scroll
    EXPECT_EQ(list->getLastRowSelected(), 4);
    EXPECT_EQ(viewY(), 0);

    moveTo({-20.0f, -20.0f});
    EXPECT_EQ(list->getNumSelectedRows(), 0);
    EXPECT_EQ(model.selections.back(), -1);
}

TEST_F(HoveredList, HoverBelowAnExpandedRowPicksTheRowDrawnThere)
{
    show(10, 110);
    hover(50, 22 + 5);
    ASSERT_EQ(list->getLastRowSelected(), 1);
    stepAnimation(200);
    ASSERT_EQ(heightOfRow(1), 44); // row 1 spans 22 to 66, row 2 66 to 88

    hover(50, 70); // 70 / 22 would say row 3
    EXPECT_EQ(list->getLastRowSelected(), 2);

    // Half-way through the swap, and after it, the same spot stays on row 2: no flicker.
    stepAnimation(100);
    // Row 1 is down to 33 px, so row 2 spans 55 to 88 and still contains 71.
    hover(50, 71);
    EXPECT_EQ(list->getLastRowSelected(), 2);
    stepAnimation(100);
    // Row 1 is back to 22 px and row 2 spans 44 to 88, so 70 is inside it as well.
    hover(50, 70);
    EXPECT_EQ(list->getLastRowSelected(), 2);
    // Two messages in all: moving within the selected row sends none.
    EXPECT_EQ(model.selections, (std::vector<int>{1, 2}));
}

} // namespace
