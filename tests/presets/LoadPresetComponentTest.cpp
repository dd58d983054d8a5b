/*
 * Drives the preset loading page through presses, keys and button clicks handed straight to its
 * parts, then compares the rows shown, the files in the preset folder and the calls reaching a
 * recording listener. Preset files are written first, open() builds the page hidden from them, and
 * show() or putOnScreen() ends its fade-in. Message boxes and file choices are scripted, and the
 * rename delay is ended by calling the row's timer callback directly. Several cases destroy the
 * page inside its own callbacks, so no row or label reference may be used after such a call.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "model/SaveRestore.h"
#include "presets/LoadPresetTestSupport.h"
#include "presets/PresetTestSupport.h"
#include "support/AssertionFreeTest.h"
#include "support/ConsoleFixture.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/PermissionsEnforced.h"
#include "support/ScriptedDialogues.h"
#include "support/ScriptedFileChooser.h"
#include "support/Snapshot.h"
#include "support/TemporaryConfigHome.h"
#include "ui/dialogues/CustomFocusTraverser.h"
#include "ui/dialogues/LoadPresetComponent.h"
#include "ui/dialogues/ModernPresetListModel.h"
#include "ui/dialogues/PresetListComponent.h"
#include "ui/dialogues/PresetModel.h"

namespace
{

using UacLib::SimulatedProduct;

// Keeps what the page reports, in order and across pages: a test that opens a second page with the
// same recorder sees the calls of both unless it clears the arrays.
struct LoadRecorder : LoadPresetComponent::Listener
{
    void loadFile(const juce::File& file) override
    {
        files.add(file);
        if (onLoad)
            onLoad();
    }
    void loadPreset(const juce::String& name) override
    {
        // The name is stored before onLoad runs, because onLoad may destroy the page that is
        // making this call.
        presets.add(name);
        if (onLoad)
            onLoad();
    }

    juce::Array<juce::File> files;
    juce::StringArray presets;
    // Optional hook run inside the listener call; left empty, the recorder only records.
    std::function<void()> onLoad;
};

/** A mouse press on the component as its row hears it (the row listens to its label and X). */
juce::MouseEvent pressOn(juce::Component& component, int clicks)
{
    return zeltest::mouseEventOn(component, juce::ModifierKeys::leftButtonModifier, clicks);
}

/** Puts a counting lister in place for the test's lifetime. */
struct CountedListing
{
    // Forwards to the real listing after counting, so the page still gets its true names. The
    // lister captures this object, which is why the destructor must take it out again.
    CountedListing()
    {
        ModernPresetListModel::setPresetListerForTesting(
            [this](const ProductDefinition& product, juce::Array<juce::String>& names)
            {
                ++count;
                SaveRestore::listPresets(product, names);
            });
    }
    ~CountedListing() { ModernPresetListModel::setPresetListerForTesting(nullptr); }

    int count = 0;
};

// Member order matters here. The page is declared last and so destroyed first, while the window it
// may sit in, the recorder it calls and the scripted dialogues still exist; the temporary
// configuration home is built before the console and outlives it.
class LoadPageBase : public zeltest::AssertionFreeTest
{
public:
    explicit LoadPageBase(SimulatedProduct simulated) : console(simulated) {}

    const ProductDefinition& product() { return *console.device.product; }

    // With no names given nothing is written, and the page lists whatever the folder already
    // holds. The page stays hidden, and done calls are only counted, so it lives on after a load
    // unless a test replaces the callback.
    LoadPresetComponent& open(const juce::StringArray& names = {})
    {
        if (!names.isEmpty())
            loadpagetest::writePresetFiles(product(), names);
        // The new page is fully built before the assignment destroys an old one. Tests that clear
        // the folder between rounds therefore reset the page themselves first.
        page = std::make_unique<LoadPresetComponent>(product());
        page->setBounds(0, 0, 800, 627);
        page->addListener(&recorder);
        page->setDoneCallback([this] { ++doneCount; });
        return *page;
    }

    /** Shown, with its fade-in over. */
    void show()
    {
        page->setVisible(true);
        page->resized(); // ends the running sequence at its shown places
        // Called by hand instead of waiting for the animation; until it has run, the page gives no
        // focus order of its own.
        page->animationCompleted();
    }

    /** In a window on the display, where a name editor can take the keyboard focus. */
    void putOnScreen()
    {
        window = std::make_unique<juce::Component>();
        window->setBounds(page->getBounds());
        // The window only refers to the page, which the fixture keeps owning. Both must be
        // visible, and the window on the desktop, before the page counts as showing.
        window->addAndMakeVisible(*page);
        window->addToDesktop(0);
        window->setVisible(true);
        show();
    }

    PresetListComponent& list() { return page->getPresetList(); }

    PresetModel& row(int index)
    {
        // A missing row throws, which fails the test with the index instead of dereferencing null.
        // The reference belongs to a place in the list, not to a preset: after a deletion the same
        // component can show the next name.
        auto* found = list().getComponentForRowNumber(index);
        if (found == nullptr)
            throw std::runtime_error("no row " + std::to_string(index));
        return *found;
    }

    // Reads the labels as displayed, whereas stored() reads the folder. Comparing both reveals a
    // list that no longer matches the disk.
    juce::StringArray rowNames()
    {
        juce::StringArray names;
        for (int index = 0; index < list().getNumRows(); ++index)
            names.add(row(index).getNameLabel().getText());
        return names;
    }

    juce::StringArray stored() { return loadpagetest::storedNames(product()); }

    // Returns indices rather than a count, so a test can tell that the X is on the selected row
    // and on no other.
    std::vector<int> rowsShowingX()
    {
        std::vector<int> shown;
        for (int index = 0; index < list().getNumRows(); ++index)
            if (row(index).getDeleteButton().isVisible())
                shown.push_back(index);
        return shown;
    }

    /** Opens the row's name for editing the way a second click does, types and commits. The row
        may be gone afterwards. */
    void rename(int index, const juce::String& typed)
    {
        // Off the screen the delay would run out without opening an editor, so the page must be
        // showing before the press.
        if (!page->isShowing())
            putOnScreen();
        auto& target = row(index);
        // Selecting first makes the press below count as the second click, the one that starts the
        // rename delay.
        if (!target.isSelected())
            list().selectRow(index);
        target.mouseDown(pressOn(target.getNameLabel(), 1));
        // A failed ASSERT in a helper returns from the helper alone, so the calling test carries
        // on to its own checks.
        ASSERT_TRUE(target.isTimerRunning());
        target.timerCallback(); // the 300 ms have passed
        auto& label = target.getNameLabel();
        ASSERT_TRUE(label.isBeingEdited());
        EXPECT_FALSE(target.getDeleteButton().isVisible());
        // The text is set without a change message; it takes effect through the commit on the next
        // line.
        label.getCurrentTextEditor()->setText(typed, false);
        // False means the typed text is kept, not discarded. The commit may rebuild the list or
        // even destroy the page, so neither target nor label may be touched after it.
        label.hideEditor(false);
    }

    zeltest::TemporaryConfigHome home;
    zeltest::ConsoleFixture console;
    zeltest::ScriptedDialogues dialogues;
    zeltest::ScriptedFileChooser chooser;
    LoadRecorder recorder;
    int doneCount = 0;
    std::unique_ptr<juce::Component> window;
    std::unique_ptr<LoadPresetComponent> page;
};

class LoadPage : public LoadPageBase
{
protected:
    LoadPage() : LoadPageBase(SimulatedProduct::zel8) {}
};

// GetParam() can be used while the first base is being built, because the test framework stores
// the parameter statically and sets it before it constructs the fixture.
class LoadPageOfProduct : public LoadPageBase, public ::testing::WithParamInterface<SimulatedProduct>
{
protected:
    LoadPageOfProduct() : LoadPageBase(GetParam()) {}
};

// Written out of alphabetical order, so the expected alpha, bravo, charlie shows that the page
// sorts the names.
const juce::StringArray threeNames{"charlie", "alpha", "bravo"};

} // namespace

//==============================================================================
TEST_P(LoadPageOfProduct, OpensOnItsOwnPresetsWithTheFirstSelected)
{
    // Another product's preset in the same folder is not listed.
    const auto& other = GetParam() == SimulatedProduct::zel8 ? zeltest::productFor(SimulatedProduct::zel4)
                                                             : zeltest::productFor(SimulatedProduct::zel8);
    // Precondition for the check: if the two products had separate folders, the foreign preset
    // would be absent from the list for the wrong reason.
    ASSERT_EQ(SaveRestore::getPresetPath(other), SaveRestore::getPresetPath(product()));
    loadpagetest::writePresetFiles(other, {"zz other product"});
    // Moving the foreign file away frees the name preset0.xml for the presets that open() writes
    // next, so both products' files are in the folder when the page lists it.
    juce::File(SaveRestore::getPresetPath(product()))
        .getChildFile("preset0.xml")
        .moveFileTo(juce::File(SaveRestore::getPresetPath(product())).getChildFile("other.xml"));

    open(threeNames);

    EXPECT_EQ(rowNames(), juce::StringArray({"alpha", "bravo", "charlie"}));
    EXPECT_EQ(list().getSelectedRow(), 0);
    EXPECT_TRUE(row(0).isSelected());
    // The first row is selected as soon as the page is built, and its X is out although the page
    // is still hidden.
    EXPECT_EQ(rowsShowingX(), std::vector<int>{0});
    EXPECT_EQ(page->getLoadButton().getTitle(), "Load alpha");
    EXPECT_EQ(row(0).getNameLabel().findColour(juce::Label::textColourId), juce::Colours::white);
    EXPECT_EQ(row(1).getNameLabel().findColour(juce::Label::textColourId), juce::Colours::grey);

    // Built hidden, with the headings and buttons transparent until the page shows.
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(page->getLoadButton().getAlpha(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Products, LoadPageOfProduct,
                         ::testing::Values(SimulatedProduct::zel8, SimulatedProduct::zel4));

TEST_F(LoadPage, AnEmptyFolderOffersOnlyTheButtons)
{
    open();
    show();

    EXPECT_EQ(list().getNumRows(), 0);
    // The title is "Load " plus the selected name, so without a selection only the prefix with its
    // trailing space is left.
    EXPECT_EQ(page->getLoadButton().getTitle(), "Load ");

    auto traverser = page->createKeyboardFocusTraverser();
    auto* order = dynamic_cast<CustomFocusTraverser*>(traverser.get());
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->getOrder(),
              (std::vector<juce::Component*>{&page->getLoadButton(), &page->getLoadFromFileButton()}));

    // With nothing selected, LOAD must reach neither the listeners nor the done callback;
    // otherwise an owner would close the page without a preset having been loaded.
    page->buttonClicked(&page->getLoadButton(), {});
    EXPECT_TRUE(recorder.presets.isEmpty());
    EXPECT_EQ(doneCount, 0);
}

TEST_F(LoadPage, FocusGoesThroughEachRowsLabelAndXThenTheButtons)
{
    open({"alpha", "bravo"});

    // Hidden, or still fading in: the framework's own order.
    EXPECT_EQ(page->buildFocusTraverser(), nullptr);
    // Becoming visible starts the fade-in, during which the page is visible but still returns no
    // traverser.
    page->setVisible(true);
    EXPECT_TRUE(page->isAnimating());
    EXPECT_EQ(page->buildFocusTraverser(), nullptr);
    page->animationCompleted();

    auto traverser = page->createKeyboardFocusTraverser();
    auto* order = dynamic_cast<CustomFocusTraverser*>(traverser.get());
    ASSERT_NE(order, nullptr);
    auto& label0 = row(0).getNameLabel();
    auto& x0 = row(0).getDeleteButton();
    // The X of row 1 belongs to the order although that row is not selected and its X is hidden.
    const std::vector<juce::Component*> expected{&label0,
                                                 &x0,
                                                 &row(1).getNameLabel(),
                                                 &row(1).getDeleteButton(),
                                                 &page->getLoadButton(),
                                                 &page->getLoadFromFileButton()};
    EXPECT_EQ(order->getOrder(), expected);
    EXPECT_EQ(order->getDefaultComponent(page.get()), &label0);

    // Tab from a row's label reaches the page's order through the row and the list.
    auto fromLabel = static_cast<juce::Component&>(label0).createKeyboardFocusTraverser();
    EXPECT_EQ(fromLabel->getNextComponent(&label0), &x0);
    auto forAccessibility = page->createFocusTraverser();
    // The order is circular: after the last entry, the file button, comes the first label again.
    EXPECT_EQ(forAccessibility->getNextComponent(&page->getLoadFromFileButton()), &label0);
}

TEST_F(LoadPage, RenamesOrRefusesTheTypedName)
{
    struct Case
    {
        const char* typed;
        const char* title; // null: accepted
        const char* text;
        juce::StringArray namesAfter;
    };
    // Row 0, "alpha", is renamed in each case. Blank text is refused whether empty or only spaces,
    // "bravo" collides with another row, and "zulu" is accepted and sorts last, so the renamed
    // preset moves from the first place to the third.
    const Case cases[] = {
        {"", "Invalid preset name", "Please enter a valid preset name.", {"alpha", "bravo", "charlie"}},
        {"   ", "Invalid preset name", "Please enter a valid preset name.", {"alpha", "bravo", "charlie"}},
        {"bravo",
         "Preset already exists",
         "Please enter a unique preset name.",
         {"alpha", "bravo", "charlie"}},
        {"zulu", nullptr, nullptr, {"bravo", "charlie", "zulu"}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String("typed \"") + c.typed + "\"");
        // The page goes before its folder does, then both are made anew, so a rename in one round
        // cannot affect the next.
        page.reset();
        juce::File(SaveRestore::getPresetPath(product())).deleteRecursively();
        dialogues.boxes.clear();
        open(threeNames);

        rename(0, c.typed);

        EXPECT_EQ(stored(), c.namesAfter);
        EXPECT_EQ(rowNames(), c.namesAfter);
        if (c.title == nullptr)
        {
            EXPECT_TRUE(dialogues.boxes.empty());
            // After an accepted rename nothing is selected: the preset may have moved to another
            // place, so no row shows an X and LOAD has no name.
            EXPECT_EQ(list().getSelectedRow(), -1);
            EXPECT_TRUE(rowsShowingX().empty());
            EXPECT_EQ(page->getLoadButton().getTitle(), "Load ");
            continue;
        }

        ASSERT_EQ(dialogues.boxes.size(), 1u);
        EXPECT_EQ(dialogues.boxes.front(),
                  (quorvel::ShellDialogues::Box{c.title, c.text, VyxTypes::GUI_STYLE_MODERN,
                                                quorvel::ShellDialogues::Kind::warning, false}));
        // The stored name is back, at its own width, with the X beside it again.
        EXPECT_EQ(list().getSelectedRow(), 0);
        EXPECT_EQ(rowsShowingX(), std::vector<int>{0});
        EXPECT_LT(row(0).getNameLabel().getWidth(), row(0).getWidth() - row(0).getHeight());
        EXPECT_EQ(row(0).getDeleteButton().getX(), row(0).getNameLabel().getRight());
    }
}

TEST_F(LoadPage, ARefusedNameSurvivesThePageClosingUnderItsMessageBox)
{
    for (const juce::String typed : {"", "bravo"})
    {
        SCOPED_TRACE(typed);
        open(threeNames);
        // Runs while the message box is open, that is, inside the label's commit in rename(). The
        // row, the label and the page are all gone when control returns up through them.
        dialogues.whileOpen = [this]
        {
            page.reset();
        };

        rename(0, typed);

        EXPECT_EQ(page, nullptr);
        EXPECT_EQ(dialogues.boxes.size(), 1u);
        // Cleared for the next round, which again expects exactly one box.
        dialogues.boxes.clear();
        juce::File(SaveRestore::getPresetPath(product())).deleteRecursively();
    }
}

TEST_F(LoadPage, AFolderThatCannotBeWrittenIsReportedAndNothingIsLost)
{
    struct Case
    {
        const char* what;
        std::function<void(LoadPage&)> act;
        const char* title;
    };
    const Case cases[] = {
        {"renaming", [](LoadPage& t) { t.rename(0, "zulu"); }, "Could not rename preset"},
        {"deleting by the X",
         [](LoadPage& t)
         {
             auto& selected = t.row(0);
             selected.buttonClicked(&selected.getDeleteButton(), {});
         },
         "Could not delete preset"},
        {"deleting by the delete key",
         [](LoadPage& t)
         {
             // Row 2 is not the selected one: the delete key acts on the row whose label received
             // it, while the X case above uses the selected row.
             auto& other = t.row(2);
             other.keyPressed(juce::KeyPress(juce::KeyPress::deleteKey), &other.getNameLabel());
         },
         "Could not delete preset"},
    };
    const juce::StringArray sorted{"alpha", "bravo", "charlie"};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        page.reset();
        const auto folder = presettest::presetFolder(product());
        folder.deleteRecursively();
        dialogues.boxes.clear();
        open(threeNames);
        putOnScreen();

        // Read-only for this thread, even as root.
        ASSERT_EQ(::chmod(folder.getFullPathName().toRawUTF8(), 0555), 0);
        {
            // The inner scope limits the enforcement to the action itself; it has ended by the
            // time the permissions are restored.
            zeltest::PermissionsEnforced enforced;
            c.act(*this);
        }
        ::chmod(folder.getFullPathName().toRawUTF8(), 0755);

        ASSERT_EQ(dialogues.boxes.size(), 1u);
        EXPECT_EQ(dialogues.boxes.front(),
                  (quorvel::ShellDialogues::Box{c.title, "The preset folder could not be written.",
                                                VyxTypes::GUI_STYLE_MODERN,
                                                quorvel::ShellDialogues::Kind::warning, false}));
        EXPECT_EQ(stored(), sorted);
        EXPECT_EQ(rowNames(), sorted);
        // Counts files of every kind, so a half-finished rename that left a temporary file would
        // show up here even if the preset names looked right.
        EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 3)
            << "nothing left behind";
    }
}

TEST_F(LoadPage, DeletingKeepsTheSelectedPlace)
{
    open(threeNames);
    list().selectRow(1);

    auto& x = row(1).getDeleteButton();
    ASSERT_TRUE(x.isVisible());
    x.triggerClick();
    // triggerClick() only posts the click, so the message loop has to run before the file
    // disappears.
    ASSERT_TRUE(zeltest::runMessageLoopUntil([this] { return stored().size() == 2; }));

    EXPECT_EQ(rowNames(), juce::StringArray({"alpha", "charlie"}));
    // The selection stays with the place, not the name: "bravo" leaves place 1, "charlie" moves up
    // from place 2 into it and becomes the selected preset.
    EXPECT_EQ(list().getSelectedRow(), 1);
    EXPECT_TRUE(row(1).isSelected());
    EXPECT_EQ(rowsShowingX(), std::vector<int>{1});
    EXPECT_EQ(page->getLoadButton().getTitle(), "Load charlie");
}

TEST_F(LoadPage, TheLastRowDeletesItselfByItsXOrTheDeleteKey)
{
    open(threeNames);

    // The X of the last row: the row and its button go during the button's own click.
    list().selectRow(2);
    row(2).getDeleteButton().triggerClick();
    ASSERT_TRUE(zeltest::runMessageLoopUntil([this] { return list().getNumRows() == 2; }));
    EXPECT_EQ(stored(), juce::StringArray({"alpha", "bravo"}));

    // Nothing holds the selected place now: LOAD says so and loads nothing.
    EXPECT_TRUE(rowsShowingX().empty());
    EXPECT_EQ(page->getLoadButton().getTitle(), "Load ");
    page->buttonClicked(&page->getLoadButton(), {});
    EXPECT_TRUE(recorder.presets.isEmpty());
    EXPECT_EQ(doneCount, 0);

    // The delete key on the last row's label, as the window hands it to the label's listener.
    auto& last = row(1);
    // Called directly, so the deletion is done when it returns and no message loop is needed. It
    // also removes the row it is called on, so last must not be used afterwards.
    EXPECT_TRUE(last.keyPressed(juce::KeyPress(juce::KeyPress::deleteKey), &last.getNameLabel()));
    EXPECT_EQ(list().getNumRows(), 1);
    EXPECT_EQ(stored(), juce::StringArray({"alpha"}));
}

TEST_F(LoadPage, APendingRenameEndsWhenItsRowShowsAnotherPreset)
{
    open(threeNames);
    list().selectRow(1);
    auto& second = row(1);
    second.mouseDown(pressOn(second.getNameLabel(), 1));
    ASSERT_TRUE(second.isTimerRunning());

    // The row component is reused for the new name, which keeps the reference second valid. Had
    // its timer kept running, the editor would have opened on "charlie" for a press made on
    // "bravo".
    page->getListModel().deletePreset("alpha"); // "charlie" moves into the second place

    EXPECT_EQ(second.getNameLabel().getText(), "charlie");
    EXPECT_FALSE(second.isTimerRunning());

    // Off the screen (the page hidden meanwhile) the delay runs out without an editor.
    second.mouseDown(pressOn(second.getNameLabel(), 1));
    // open() alone puts the page in no window, so its label is not showing and cannot take an
    // editor; the row then keeps its X.
    second.timerCallback();
    EXPECT_FALSE(second.getNameLabel().isBeingEdited());
    EXPECT_TRUE(second.getDeleteButton().isVisible());
}

TEST_F(LoadPage, DoubleClickLoadsWithoutOpeningTheEditor)
{
    struct Case
    {
        const char* what;
        int rowIndex;
    };
    // The rows differ in what the first press does: on row 1 it meets an unselected name, while on
    // the selected row 0 it is the kind of press that starts the rename delay, which the second
    // press must end.
    for (const auto& c : {Case{"unselected row", 1}, Case{"selected row", 0}})
    {
        SCOPED_TRACE(c.what);
        page.reset();
        recorder.presets.clear();
        doneCount = 0;
        open(threeNames);

        auto& target = row(c.rowIndex);
        auto& label = target.getNameLabel();
        const auto name = label.getText();
        target.mouseDown(pressOn(label, 1));
        // A double click arrives as two presses with click counts 1 and 2; the load must happen
        // once, on the second.
        target.mouseDown(pressOn(label, 2));

        EXPECT_EQ(recorder.presets, juce::StringArray({name}));
        EXPECT_EQ(doneCount, 1);
        EXPECT_FALSE(target.isTimerRunning());
        EXPECT_FALSE(label.isBeingEdited());
    }
}

TEST_F(LoadPage, LoadingSurvivesTheOwnerClosingThePage)
{
    // From the done callback, as an owner that closes at once does.
    open(threeNames);
    // Replaces the counting callback, so the load from this first page leaves doneCount at 0.
    page->setDoneCallback([this] { page.reset(); });
    auto& first = row(0);
    // The page and the row are destroyed while this call is still running in the row; first
    // dangles as soon as it returns.
    first.mouseDown(pressOn(first.getNameLabel(), 2));
    EXPECT_EQ(page, nullptr);

    // From a listener: the done callback then has no page to run for.
    open(threeNames);
    recorder.onLoad = [this]
    {
        page.reset();
    };
    auto& second = row(1);
    // The key still has to be reported as consumed, although the row that handled it no longer
    // exists.
    EXPECT_TRUE(second.keyPressed(juce::KeyPress(juce::KeyPress::returnKey), &second.getNameLabel()));
    EXPECT_EQ(page, nullptr);
    // "alpha" comes from the first page and "bravo" from the second. The count below stays 0
    // because the second page went away before its done callback's turn.
    EXPECT_EQ(recorder.presets, juce::StringArray({"alpha", "bravo"}));
    EXPECT_EQ(doneCount, 0);
}

TEST_F(LoadPage, TheKeyboardFocusOnAnyOfItsPartsGoesWithThePage)
{
    struct Case
    {
        const char* part;
        std::function<juce::Component&(LoadPage&)> find;
    };
    const Case cases[] = {
        {"LOAD button",
         [](LoadPage& t) -> juce::Component&
         {
             return t.page->getLoadButton();
         }},
        {"file button",
         [](LoadPage& t) -> juce::Component&
         {
             return t.page->getLoadFromFileButton();
         }},
        {"first name",
         [](LoadPage& t) -> juce::Component&
         {
             return t.row(0).getNameLabel();
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.part);
        open(threeNames);
        putOnScreen();
        auto& part = c.find(*this);
        // Another test process may hold the display's focus: the part must have it as the page goes,
        // and no message is handled in between that could take it away.
        ASSERT_TRUE(zeltest::runMessageLoopUntil(
            [&]
            {
                part.grabKeyboardFocus();
                return part.hasKeyboardFocus(false);
            }));

        // The parts go one by one: none may hand the focus to the page as it goes.
        page.reset();
        // If a part passed the focus to the page during its destruction, the focused component
        // would point into an object that is going away. Only no focus at all or the surviving
        // window is accepted.
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        EXPECT_TRUE(focused == nullptr || focused == window.get());
    }
}

TEST_F(LoadPage, ListenersHearTheLastAddedFirst)
{
    open(threeNames);
    juce::StringArray heard;
    LoadRecorder early, late;
    early.onLoad = [&heard]
    {
        heard.add("early");
    };
    late.onLoad = [&heard]
    {
        heard.add("late");
    };
    page->removeListener(&recorder);
    page->addListener(&early);
    page->addListener(&late);
    // Adding a listener twice must not make it hear twice, and adding null must be ignored: four
    // additions here yield just two calls, newest first.
    page->addListener(&late);
    page->addListener(nullptr);

    page->buttonClicked(&page->getLoadButton(), {});

    EXPECT_EQ(heard, juce::StringArray({"late", "early"}));
    EXPECT_EQ(late.presets, juce::StringArray({"alpha"}));
    EXPECT_EQ(doneCount, 1);
}

TEST_F(LoadPage, LoadsAFileChosenInTheSystemDialogue)
{
    open(threeNames);
    const auto file = home.folder.getChildFile("exported.xml");

    // One answer for each request, in order; the default-constructed File stands for a cancelled
    // dialogue. The file itself is not created here, since the page is only expected to pass on
    // the chosen path.
    chooser.answers = {juce::File(), file};
    page->buttonClicked(&page->getLoadFromFileButton(), {}); // cancelled
    EXPECT_TRUE(recorder.files.isEmpty());
    EXPECT_EQ(doneCount, 0);

    // For the chosen file the owner closes the page inside buttonClicked(), as a real owner may.
    page->setDoneCallback([this] { page.reset(); });
    page->buttonClicked(&page->getLoadFromFileButton(), {});
    EXPECT_EQ(recorder.files, juce::Array<juce::File>({file}));
    EXPECT_EQ(page, nullptr);

    ASSERT_EQ(chooser.requests.size(), 2u);
    EXPECT_EQ(chooser.requests[0].title, "Load Settings");
    EXPECT_FALSE(chooser.requests[0].forSaving);
}

TEST_F(LoadPage, RowKeysSelectRenameLoadAndDelete)
{
    struct Case
    {
        const char* what;
        int rowIndex;
        juce::KeyPress key;
        bool consumed;
        std::function<void(LoadPage&)> check;
    };
    // A fresh page has row 0 selected, which separates the two space cases: on row 1 the key only
    // selects, on row 0 it starts the rename delay.
    const Case cases[] = {
        {"space on another row selects it", 1, juce::KeyPress(juce::KeyPress::spaceKey), true,
         [](LoadPage& t)
         {
             EXPECT_EQ(t.list().getSelectedRow(), 1);
             EXPECT_FALSE(t.row(1).isTimerRunning());
         }},
        {"space on the selected row starts the rename", 0, juce::KeyPress(juce::KeyPress::spaceKey), true,
         [](LoadPage& t)
         {
             EXPECT_TRUE(t.row(0).isTimerRunning());
         }},
        {"return loads", 2, juce::KeyPress(juce::KeyPress::returnKey), true,
         [](LoadPage& t)
         {
             EXPECT_EQ(t.recorder.presets, juce::StringArray({"charlie"}));
             EXPECT_EQ(t.doneCount, 1);
         }},
        {"delete deletes", 1, juce::KeyPress(juce::KeyPress::deleteKey), true,
         [](LoadPage& t)
         {
             EXPECT_EQ(t.stored(), juce::StringArray({"alpha", "charlie"}));
         }},
        {"a letter goes on", 1, juce::KeyPress('a'), false,
         [](LoadPage& t)
         {
             EXPECT_EQ(t.list().getSelectedRow(), 0);
             EXPECT_EQ(t.stored().size(), 3);
         }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        page.reset();
        juce::File(SaveRestore::getPresetPath(product())).deleteRecursively();
        recorder.presets.clear();
        doneCount = 0;
        open(threeNames);

        auto& target = row(c.rowIndex);
        EXPECT_EQ(target.keyPressed(c.key, &target.getNameLabel()), c.consumed);
        // The check fetches rows again through the fixture, because the key may have deleted or
        // rebuilt the target.
        c.check(*this);
    }
}

TEST_F(LoadPage, CursorKeysMoveTheSelectionButNotPastTheEnds)
{
    open(threeNames);

    // At either end the key is returned as unused and the selection stays, rather than wrapping
    // round or being swallowed.
    EXPECT_FALSE(list().keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_EQ(list().getSelectedRow(), 0);
    EXPECT_TRUE(list().keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_TRUE(list().keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ(list().getSelectedRow(), 2);
    EXPECT_EQ(page->getLoadButton().getTitle(), "Load charlie");
    EXPECT_FALSE(list().keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_EQ(list().getSelectedRow(), 2);
    EXPECT_TRUE(list().keyPressed(juce::KeyPress(juce::KeyPress::upKey)));
    EXPECT_EQ(list().getSelectedRow(), 1);

    // A key the row does not use is not consumed there either, so it reaches the list.
    EXPECT_FALSE(row(1).keyPressed(juce::KeyPress(juce::KeyPress::upKey), &row(1).getNameLabel()));
}

TEST_F(LoadPage, ALongNameLeavesRoomForTheX)
{
    const auto longName = juce::String::repeatedString("W", 60);
    open({"short", longName});
    list().selectRow(1);

    // Upper-case W sorts before lower-case s, so the long name is in row 0, and the row selected
    // above is the short one.
    auto& longRow = row(0);
    ASSERT_EQ(longRow.getNameLabel().getText(), longName);
    const int rowWidth = longRow.getWidth(), rowHeight = longRow.getHeight();
    ASSERT_EQ(rowWidth, LoadPresetComponent::listWidth);
    ASSERT_EQ(rowHeight, PresetListComponent::rowHeight);
    // The width is capped at 400 - 24 - 22 = 354: the row less one square for the X and 22 pixels
    // of margin. Centring then puts the label at x = 23.
    EXPECT_EQ(longRow.getNameLabel().getWidth(), rowWidth - rowHeight - 22);
    EXPECT_EQ(longRow.getNameLabel().getBounds().getCentreX(), rowWidth / 2);
    EXPECT_EQ(longRow.getDeleteButton().getBounds(),
              juce::Rectangle<int>(longRow.getNameLabel().getRight(), 0, rowHeight, rowHeight));

    auto& shortRow = row(1);
    const auto textWidth = shortRow.getNameLabel().getFont().getStringWidth("short");
    // A name that fits gets its text width plus the same 22 pixels. With a text 30 wide the label
    // would be 52 wide and start at (400 - 52) / 2 = 174.
    EXPECT_EQ(shortRow.getNameLabel().getWidth(), textWidth + 22);
    EXPECT_EQ(shortRow.getNameLabel().getX(), (rowWidth - textWidth - 22) / 2);
}

TEST_F(LoadPage, ListsTheFolderOncePerUpdate)
{
    // Must be in place before open(), as building the page already lists the folder once.
    CountedListing listing;
    loadpagetest::writePresetFiles(product(), loadpagetest::numberedNames(200));

    open();
    EXPECT_EQ(listing.count, 1);
    EXPECT_EQ(list().getNumRows(), 200);
    show();
    // Neither showing nor resizing may read the folder again; both work on the names already held.
    page->setBounds(0, 0, 800, 700);
    EXPECT_EQ(listing.count, 1);
    // The last of the 200 rows has a component too, even though it lies far outside the visible
    // part.
    EXPECT_EQ(rowNames()[199], "preset 0199");

    page->getListModel().deletePreset("preset 0100");
    EXPECT_EQ(listing.count, 2);
    // Besides renaming, this puts the page on screen and selects a row, yet the folder is listed
    // only once more. A rename keeps the number of presets, so 199 remain after the one deletion.
    rename(5, "renamed");
    EXPECT_EQ(listing.count, 3);
    EXPECT_EQ(list().getNumRows(), 199);
}

TEST_F(LoadPage, LaysOutItsPartsBelowTheLogo)
{
    // 800 × 627: work area (20, 20, 760, 587); headings of 60 under a 50-pixel logo strip; the
    // list area is 0.45 × 627 = 282 high from y 190.
    open(threeNames);
    show();

    // Three rows of 24 make 72, centred in the list area: 190 + (282 - 72) / 2 = 295. LOAD follows
    // directly below the area at 190 + 282 = 472, and the file button ends at the bottom of the
    // work area, 607 - 40 = 567.
    EXPECT_EQ(page->getViewport().getBounds(), juce::Rectangle<int>(200, 295, 400, 72));
    EXPECT_EQ(list().getBounds(), juce::Rectangle<int>(0, 0, 400, 72));
    EXPECT_EQ(page->getLoadButton().getBounds(), juce::Rectangle<int>(340, 472, 120, 40));
    EXPECT_EQ(page->getLoadFromFileButton().getBounds(), juce::Rectangle<int>(300, 567, 200, 40));

    // Many rows: the viewport keeps 25 pixels of the list area free and scrolls.
    page.reset();
    loadpagetest::writePresetFiles(product(), loadpagetest::numberedNames(40));
    open();
    // Forty rows need 960 pixels, so the height is capped at 257. The 12 in the position below is
    // the centring, (282 - 257) / 2 rounded down.
    EXPECT_EQ(page->getViewport().getHeight(), 282 - 25);
    EXPECT_EQ(list().getHeight(), 40 * 24);
    // Hidden: 25 pixels lower, except the file button.
    EXPECT_EQ(page->getViewport().getY(), 190 + 12 + 25);
    EXPECT_EQ(page->getLoadFromFileButton().getY(), 567);
}

TEST_F(LoadPage, Snapshot)
{
    open({"studio a", "tracking", "mixdown", "late night", juce::String::repeatedString("long name ", 8)});
    struct Backdrop : juce::Component
    {
        void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xff101010)); }
    } backdrop;
    backdrop.setBounds(page->getBounds());
    // The page is placed on an opaque backdrop of one known colour, so that any other pixel found
    // in the logo strip must have been drawn by the page.
    backdrop.addAndMakeVisible(*page);
    show();
    // Sorted, the names begin with "late night" and then the repeated "long name", so the selected
    // row is the one whose text is too long and whose X has the least room.
    list().selectRow(1);

    const auto image = zeltest::writeSnapshot(backdrop, "load_preset_page");

    // Something of the logo is drawn in its strip, and the X of the selected row beside its name.
    bool logoDrawn = false;
    for (int x = 20; x < 780 && !logoDrawn; ++x)
        for (int y = 25; y < 65 && !logoDrawn; ++y)
            logoDrawn = zeltest::pixelArgb(image, x, y) != 0xff101010;
    EXPECT_TRUE(logoDrawn);
    auto& selectedRow = row(1);
    EXPECT_TRUE(selectedRow.getDeleteButton().isVisible());
    // The backdrop is local and goes before the page, which belongs to the fixture, so the two are
    // separated first.
    backdrop.removeChildComponent(page.get());
}
