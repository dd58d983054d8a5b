/*
 * Drives the load, save and manage preset panels with clicks, keys and selections, then checks the
 * stored presets, one mixer level, and the message boxes and file choosers they raised. For load
 * and save, a test builds a list of steps and hands it to runLoad or runSave, which queues the
 * first step, blocks in the modal call while the steps run, and returns the script with its
 * outcome. The manage panel and the snapshots use a bare panel without a window. The fixture
 * shares one simulated console, a temporary home folder and scripted answers for boxes and
 * choosers, so a test that runs several dialogues must reset the level, answers or recorded boxes
 * it relies on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "model/InputChannelModel.h"
#include "model/MixerNode.h"
#include "model/SaveRestore.h"
#include "presets/LoadPresetTestSupport.h"
#include "support/AssertionFreeTest.h"
#include "support/ConsoleFixture.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/ScriptedDialogues.h"
#include "support/ScriptedFileChooser.h"
#include "support/Snapshot.h"
#include "support/TemporaryConfigHome.h"
#include "ui/dialogues/LoadPresetDialogueComponent.h"
#include "ui/dialogues/ManagePresetsDialogueComponent.h"
#include "ui/dialogues/ManagePresetsDialogueWindow.h"
#include "ui/dialogues/PresetListModel.h"
#include "ui/dialogues/SavePresetDialogue.h"
#include "ui/dialogues/SavePresetDialogueComponent.h"

namespace
{

// These must equal the names the panels report through getName. With a mismatch findDialogueWindow
// returns null, and the script ends on its first message with stepsRun at 0.
const char* const loadPanelName = "Load Preset Dialogue Component";
const char* const savePanelName = "Save Preset Dialogue Component";

/** The open dialogue window whose panel has that name; null when there is none. */
juce::DialogWindow* findDialogueWindow(const juce::String& panelName)
{
    for (int i = juce::TopLevelWindow::getNumTopLevelWindows(); --i >= 0;)
        if (auto* window = dynamic_cast<juce::DialogWindow*>(juce::TopLevelWindow::getTopLevelWindow(i)))
            if (auto* content = window->getContentComponent();
                content != nullptr && content->getName() == panelName)
                return window;
    return nullptr;
}

// Searches depth first: each child is tested before its own descendants, and the first one
// matching both type and name wins. The parent itself is not tested. Where siblings share a name,
// this returns just the first, so such buttons need another way to be told apart.
template <typename ComponentType> ComponentType* findChild(juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* match = dynamic_cast<ComponentType*>(child); match != nullptr && child->getName() == name)
            return match;
        if (auto* nested = findChild<ComponentType>(*child, name))
            return nested;
    }
    return nullptr;
}

/** Steps run inside a dialogue's modal loop, each in a message of its own posted after what the
    previous step set off (button clicks are messages too), so each sees the outcome of the last.
    The script stops at the first step that finds the window ended; a window still open after the
    last step is recorded and ended, so no run can hang. */
class ModalScript
{
public:
    using Step = std::function<void(juce::DialogWindow&)>;

    // Nothing is posted here, so the script can be built before the dialogue exists. The panel
    // name is looked up afresh for each message, and no window pointer is kept between steps.
    ModalScript(juce::String panelNameToFind, std::vector<Step> stepsToRun)
        : panelName(std::move(panelNameToFind)), steps(std::move(stepsToRun))
    {
    }

    /** Posts the first step; call right before the dialogue's showModalDialogue. */
    void start() { post(0); }

    /** Lets any step still queued run out after the modal call returned. */
    void finish()
    {
        // A step that closes the window still posts the next message, and that message holds a
        // pointer to this script. Pumping until it has run and set finished keeps it from firing
        // after the script is gone. It also means the returned script has nothing queued that
        // points at the local object.
        zeltest::runMessageLoopUntil([this] { return finished; });
    }

    /** Steps that found the window open and ran. */
    int stepsRun = 0;
    /** The window outlived the last step (and was then ended by the script). */
    bool leftOpen = false;

private:
    void post(size_t index)
    {
        // The message captures this, so the script must stay at the same address from start until
        // finish returns.
        juce::MessageManager::callAsync([this, index] { run(index); });
    }

    // Example with two steps, a selection and an OK click: run(0) selects, run(1) queues the click
    // and then run(2). The click is handled first and closes the window, so run(2) finds nothing
    // open and leaves leftOpen false with stepsRun at 2. Had the click been ignored, run(2) would
    // equal steps.size() and set leftOpen.
    void run(size_t index)
    {
        auto* window = findDialogueWindow(panelName);
        // A window can still exist after its modal state has ended, so being found is not enough.
        // Passing false accepts a window that is modal but not the foremost modal component.
        const bool open = window != nullptr && window->isCurrentlyModal(false);
        if (!open)
        {
            finished = true;
            return;
        }
        // This comes after the open check, so a window closed by the last step is not counted as
        // left open.
        if (index == steps.size())
        {
            leftOpen = true;
            finished = true;
            window->exitModalState(0);
            return;
        }
        // A gtest ASSERT inside a step returns from that step only. The count still goes up and
        // the next step still runs, so stepsRun says that a step was called, not that it
        // succeeded.
        steps[index](*window);
        ++stepsRun;
        post(index + 1);
    }

    juce::String panelName;
    std::vector<Step> steps;
    bool finished = false;
};

class ClassicPresetDialoguesTest : public zeltest::AssertionFreeTest
{
protected:
    const ProductDefinition& product() { return *console.device.product; }
    // The level of this one node is the witness in the tests: each preset is saved with its own
    // value, so the level read afterwards tells which preset, if any, was loaded.
    MixerNode& node() { return *console.mixer().getInputChannel(0)->getMixerNode(0); }

    /** Saves the device's settings with the first mix node at the level as the named preset. */
    void savePreset(const juce::String& name, double level)
    {
        // The node stays at this level after saving. Tests that go on to load therefore set a
        // different level first, or an unchanged mixer would look like a successful load.
        node().setVolumeDB(level);
        ASSERT_TRUE(SaveRestore(&console.interface(), nullptr, product()).savePreset(name));
    }

    juce::StringArray presetNames() { return loadpagetest::storedNames(product()); }

    juce::File presetFolder() { return juce::File(SaveRestore::getPresetPath(product())); }

    /** Runs the load dialogue with the steps posted into its modal loop. */
    ModalScript runLoad(std::vector<ModalScript::Step> steps)
    {
        ModalScript script(loadPanelName, std::move(steps));
        ManagePresetsDialogueWindow dialogue(&console.interface(), nullptr, product());
        // The modal call blocks until the window ends, so the first step has to be queued before
        // it; posted afterwards, it would come too late to close anything.
        script.start();
        // The result is expected to be empty however the dialogue ends, whether a preset was
        // loaded, the user cancelled or the script closed the window.
        EXPECT_EQ(dialogue.showModalDialogue(nullptr), juce::String());
        script.finish();
        // The dialogue object is still in scope here, so this checks that the window is gone once
        // the modal call is over, not merely after the destructor.
        EXPECT_EQ(findDialogueWindow(loadPanelName), nullptr);
        return script;
    }

    // Works as runLoad does, on the save window. The expected result is 0 for a save and a cancel
    // alike, so callers tell the outcomes apart by leftOpen, the stored names and the recorded
    // boxes.
    ModalScript runSave(std::vector<ModalScript::Step> steps)
    {
        ModalScript script(savePanelName, std::move(steps));
        SavePresetDialogue dialogue(&console.interface(), nullptr, product());
        script.start();
        EXPECT_EQ(dialogue.showModalDialogue(nullptr), 0);
        script.finish();
        EXPECT_EQ(findDialogueWindow(savePanelName), nullptr);
        return script;
    }

    // The cast result is dereferenced unchecked, so the window must hold the load panel. Steps
    // passed to runLoad meet this because their window was found by that panel's name.
    static LoadPresetDialogueComponent& loadPanel(juce::DialogWindow& window)
    {
        return *dynamic_cast<LoadPresetDialogueComponent*>(window.getContentComponent());
    }

    static SavePresetDialogueComponent& savePanel(juce::DialogWindow& window)
    {
        return *dynamic_cast<SavePresetDialogueComponent*>(window.getContentComponent());
    }

    /** Clicks a panel button through its own click path (a posted click, as a key or mouse gives). */
    static ModalScript::Step clickButton(const juce::String& buttonName)
    {
        return [buttonName](juce::DialogWindow& window)
        {
            auto* button = findChild<juce::Button>(*window.getContentComponent(), buttonName);
            ASSERT_NE(button, nullptr) << buttonName;
            // triggerClick only queues the click. The step returns before the button acts, so its
            // effect can first be seen in the following step.
            button->triggerClick();
        };
    }

    static juce::Array<int> selectedRowsOf(const juce::ListBox& list)
    {
        juce::Array<int> rows;
        // The index counts selected rows, not list rows: with rows 0 and 2 selected, i runs over 0
        // and 1 and yields 0 and 2.
        for (int i = 0; i < list.getNumSelectedRows(); ++i)
            rows.add(list.getSelectedRow(i));
        return rows;
    }

    /** The texts of the rows' labels on screen, top to bottom. */
    static juce::StringArray shownNames(const juce::ListBox& list)
    {
        juce::StringArray names;
        // A row scrolled out of view has no component, so the cast gives null and the name is
        // skipped. The result can be shorter than the model's row count.
        for (int row = 0; row < list.getModel()->getNumRows(); ++row)
            if (auto* label = dynamic_cast<juce::Label*>(list.getComponentForRowNumber(row)))
                names.add(label->getText());
        return names;
    }

    static ModalScript::Step selectRows(std::vector<int> rows)
    {
        return [rows](juce::DialogWindow& window)
        {
            auto& list = loadPanel(window).getPresetList();
            // Clearing first makes the result independent of any selection the panel opened with,
            // and lets an empty row list mean that nothing is selected. The last false in
            // selectRow then adds each row instead of replacing the one before.
            list.deselectAllRows();
            for (int row : rows)
                list.selectRow(row, false, false);
        };
    }

    /** The point of the row's label in window coordinates, offset from its left edge. */
    static juce::Point<int> rowPoint(juce::DialogWindow& window, int row, int x = 40)
    {
        auto& list = loadPanel(window).getPresetList();
        auto* label = list.getComponentForRowNumber(row);
        // EXPECT is used because ASSERT cannot return from a function with a value. After the
        // failure is recorded, the null check gives back the origin instead of dereferencing the
        // label.
        EXPECT_NE(label, nullptr) << "row " << row << " has no label on screen";
        if (label == nullptr)
            return {};
        return window.getLocalPoint(label, juce::Point<int>(x, label->getHeight() / 2));
    }

    static ModalScript::Step typeName(const juce::String& name)
    {
        return [name](juce::DialogWindow& window)
        {
            // Replaces the whole content of the field without key events, so an empty string
            // leaves the field empty.
            savePanel(window).getNameEditor().setText(name);
        };
    }

    // Members are built in this order and destroyed in reverse, so the temporary home is in place
    // before the console is created and outlives it.
    zeltest::TemporaryConfigHome home;
    zeltest::ConsoleFixture console{UacLib::SimulatedProduct::zel8};
    // The boxes member collects the message boxes raised, across several dialogue runs until a
    // test clears it; answers supplies the replies, 0 for Cancel and 1 for OK.
    zeltest::ScriptedDialogues boxes;
    // The answers member supplies the picked files, an empty juce::File standing for a cancelled
    // chooser, while requests records how each chooser was opened.
    zeltest::ScriptedFileChooser files;
};

// ---- Load panel -------------------------------------------------------------------------------

TEST_F(ClassicPresetDialoguesTest, OkLoadsOnlyWithExactlyOneRowSelectedAndAlwaysCloses)
{
    savePreset("Alpha", -10.0);
    savePreset("Bravo", -20.0);
    savePreset("Charlie", -30.0);

    struct Case
    {
        const char* what;
        std::vector<int> rows;
        double expectedLevel;
    };
    // The presets sit in name order, so row 1 is Bravo at -20. For rows 0 and 2 the level must
    // stay at -3, which rules out loading either Alpha at -10 or Charlie at -30.
    const Case cases[] = {
        {"no row", {}, -3.0},
        {"two rows", {0, 2}, -3.0},
        {"one row", {1}, -20.0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Sets a level that none of the presets holds, so each case starts alike and a load cannot
        // be missed.
        node().setVolumeDB(-3.0);
        const auto script = runLoad({selectRows(c.rows), clickButton("Ok Button")});
        EXPECT_FALSE(script.leftOpen);
        EXPECT_EQ(script.stepsRun, 2);
        EXPECT_DOUBLE_EQ(node().getVolumeDB(), c.expectedLevel);
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ClassicPresetDialoguesTest, CancelClosesWithoutLoading)
{
    savePreset("Alpha", -10.0);
    node().setVolumeDB(-3.0);

    const auto script = runLoad({selectRows({0}), clickButton("Cancel Button")});

    EXPECT_FALSE(script.leftOpen);
    EXPECT_DOUBLE_EQ(node().getVolumeDB(), -3.0);
}

TEST_F(ClassicPresetDialoguesTest, ClicksOnRowsSelectAndADoubleClickLoadsAndCloses)
{
    savePreset("Alpha", -10.0);
    savePreset("Bravo", -20.0);
    savePreset("Charlie", -30.0);
    node().setVolumeDB(-3.0);

    juce::Array<int> afterSingleClick, afterCommandClick;
    const auto script = runLoad({
        [&](juce::DialogWindow& window)
        {
            auto& list = loadPanel(window).getPresetList();
            zeltest::clickThroughPeer(window, rowPoint(window, 0));
            // The selection is copied inside the step, since the list is gone once the modal call
            // returns.
            afterSingleClick = selectedRowsOf(list);
            zeltest::clickThroughPeer(window, rowPoint(window, 2), juce::ModifierKeys::commandModifier);
            afterCommandClick = selectedRowsOf(list);
        },
        [&](juce::DialogWindow& window)
        {
            // Two clicks in quick succession on the same spot of an unselected row.
            const auto point = rowPoint(window, 1);
            // Row 1 must be unselected at this point, because a click on a selected row opens its
            // name for editing. The first click selects it and the second completes the double
            // click, which loads Bravo.
            zeltest::clickThroughPeer(window, point);
            zeltest::clickThroughPeer(window, point);
        },
    });

    EXPECT_EQ(afterSingleClick, juce::Array<int>{0});
    EXPECT_EQ(afterCommandClick, (juce::Array<int>{0, 2}));
    EXPECT_FALSE(script.leftOpen);
    EXPECT_DOUBLE_EQ(node().getVolumeDB(), -20.0);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ClassicPresetDialoguesTest, ALoadThatFailsIsReported)
{
    savePreset("Alpha", -10.0);
    node().setVolumeDB(-3.0);

    // The preset's file goes while the list still shows it.
    const auto script = runLoad({
        [this](juce::DialogWindow& window)
        {
            for (const auto& file : presetFolder().findChildFiles(juce::File::findFiles, false, "*.xml"))
                file.deleteFile();
            const auto point = rowPoint(window, 0);
            zeltest::clickThroughPeer(window, point);
            zeltest::clickThroughPeer(window, point);
        },
    });

    // The dialogue closes even though the load failed; the single box is how the user learns of
    // it, and the level stays at -3.
    EXPECT_FALSE(script.leftOpen);
    EXPECT_DOUBLE_EQ(node().getVolumeDB(), -3.0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Could not load preset");
    EXPECT_EQ(boxes.boxes[0].style, VyxTypes::GUI_STYLE_CLASSIC);
    EXPECT_EQ(boxes.boxes[0].kind, quorvel::ShellDialogues::Kind::plain);
    EXPECT_FALSE(boxes.boxes[0].withCancel);
}

TEST_F(ClassicPresetDialoguesTest, RenameKeepsTheOldNameUnlessTheNewOneIsFree)
{
    struct Case
    {
        const char* newName;
        bool refused;
        juce::StringArray expectedPresets;
    };
    // A name already taken, an empty one and one of spaces are refused. With the free name, Alpha
    // becomes Zulu and sorts behind Bravo, so the expected order changes too.
    const Case cases[] = {
        {"Bravo", true, {"Alpha", "Bravo"}},
        {"", true, {"Alpha", "Bravo"}},
        {"   ", true, {"Alpha", "Bravo"}},
        {"Zulu", false, {"Bravo", "Zulu"}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.newName);
        // Empties the folder so that each case starts with exactly Alpha and Bravo, whatever the
        // case before left behind.
        for (const auto& file : presetFolder().findChildFiles(juce::File::findFiles, false, "*.xml"))
            file.deleteFile();
        savePreset("Alpha", -10.0);
        savePreset("Bravo", -20.0);
        const auto filesBefore = presetFolder().findChildFiles(juce::File::findFiles, false, "*.xml");

        bool editorShown = false;
        juce::String refusedLabelText;
        juce::StringArray shownAfter;
        // Starts at -1 so that a step that never ran cannot pass for a list with no rows selected.
        int selectedAfter = -1;
        const auto script = runLoad({
            selectRows({0}),
            [&](juce::DialogWindow& window)
            {
                // A click on the selected row opens its name for editing; Return ends the edit.
                zeltest::clickThroughPeer(window, rowPoint(window, 0, 60));
                auto* label =
                    dynamic_cast<juce::Label*>(loadPanel(window).getPresetList().getComponentForRowNumber(0));
                ASSERT_NE(label, nullptr);
                auto* editor = label->getCurrentTextEditor();
                editorShown = editor != nullptr;
                ASSERT_NE(editor, nullptr);
                editor->setText(c.newName);
                editor->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
            },
            [&](juce::DialogWindow& window)
            {
                // The outcome is read in a step of its own, after any messages that ending the
                // edit has queued.
                auto& list = loadPanel(window).getPresetList();
                shownAfter = shownNames(list);
                if (auto* label = dynamic_cast<juce::Label*>(list.getComponentForRowNumber(0)))
                    refusedLabelText = label->getText();
                selectedAfter = list.getNumSelectedRows();
            },
        });

        // None of the steps closes the window, so it is the script that ends it, whether the
        // rename was accepted or refused.
        EXPECT_TRUE(script.leftOpen);
        EXPECT_TRUE(editorShown);
        EXPECT_EQ(presetNames(), c.expectedPresets);
        EXPECT_EQ(shownAfter, c.expectedPresets);
        // Checked for refusals only: after the successful rename, row 0 shows Bravo because the
        // renamed preset has moved to row 1.
        if (c.refused)
            EXPECT_EQ(refusedLabelText, "Alpha");
        EXPECT_EQ(selectedAfter, 0);

        const auto filesAfter = presetFolder().findChildFiles(juce::File::findFiles, false, "*.xml");
        // juce::File compares by path, so equal lists mean no file was added, removed or renamed;
        // contents are not compared.
        if (c.refused)
            EXPECT_EQ(filesAfter, filesBefore);
        else
            EXPECT_FALSE(filesBefore.getFirst().existsAsFile()) << "the file keeps its old name";
    }
}

TEST_F(ClassicPresetDialoguesTest, DeleteRemovesExactlyTheSelectedPresetsEvenOutOfView)
{
    // More presets than the list shows, so the last selected row has no component.
    juce::StringArray names;
    // The zero padding makes name order match number order, so row 1 is "Preset 01" and row 23 is
    // "Preset 23". Without it, "Preset 10" would sort before "Preset 2".
    for (int i = 0; i < 24; ++i)
        names.add("Preset " + juce::String(i).paddedLeft('0', 2));
    for (const auto& name : names)
        savePreset(name, -10.0);

    juce::StringArray shownAfterDelete;
    const auto script = runLoad({
        [](juce::DialogWindow& window)
        {
            auto& list = loadPanel(window).getPresetList();
            // Must come before the selection, because selectRow may scroll the list and give row
            // 23 a component.
            ASSERT_EQ(list.getComponentForRowNumber(23), nullptr) << "row 23 should be out of view";
            list.selectRow(1, false, true);
            // The last argument is false so that row 1 stays selected; the call before passes true
            // to drop any earlier selection.
            list.selectRow(23, false, false);
        },
        clickButton("Delete Button"),
        [&](juce::DialogWindow& window)
        {
            auto& panel = loadPanel(window);
            EXPECT_EQ(panel.getPresetList().getNumSelectedRows(), 0);
            shownAfterDelete = juce::StringArray(panel.getListModel().getPresetNames().begin(),
                                                 panel.getListModel().getPresetNames().size());
        },
    });

    EXPECT_TRUE(script.leftOpen);
    // Removing two names from the 24 leaves 22 in their old order, and both the stored names and
    // the list must match that order exactly.
    auto expected = names;
    expected.removeString("Preset 01");
    expected.removeString("Preset 23");
    EXPECT_EQ(presetNames(), expected);
    EXPECT_EQ(shownAfterDelete, expected);
}

TEST_F(ClassicPresetDialoguesTest, BrowseLoadsThePickedFileAndReportsOneWithoutAPreset)
{
    node().setVolumeDB(-25.0);
    const auto goodFile = home.folder.getChildFile("exported.xml");
    ASSERT_TRUE(SaveRestore(&console.interface(), nullptr, product()).saveToFile(goodFile, {}));
    const auto badFile = home.folder.getChildFile("not-a-preset.xml");
    // The file is valid XML but holds no preset, so it is the content that is turned down, not the
    // parsing.
    ASSERT_TRUE(badFile.replaceWithText("<presets/>"));

    node().setVolumeDB(-3.0);
    files.answers = {juce::File()};
    auto script = runLoad({clickButton("Browse Button")});
    EXPECT_TRUE(script.leftOpen) << "a cancelled chooser leaves the dialogue open";
    EXPECT_DOUBLE_EQ(node().getVolumeDB(), -3.0);

    files.answers = {goodFile};
    script = runLoad({clickButton("Browse Button")});
    EXPECT_FALSE(script.leftOpen);
    EXPECT_DOUBLE_EQ(node().getVolumeDB(), -25.0);
    // No box has been recorded up to here, so the single one found after the next run comes from
    // the bad file.
    EXPECT_TRUE(boxes.boxes.empty());

    files.answers = {badFile};
    script = runLoad({clickButton("Browse Button")});
    EXPECT_FALSE(script.leftOpen);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Could not load preset");

    ASSERT_EQ(files.requests.size(), 3u);
    for (const auto& request : files.requests)
    {
        EXPECT_EQ(request.title, "Load Settings");
        EXPECT_FALSE(request.forSaving);
    }
}

TEST_F(ClassicPresetDialoguesTest, LoadPanelSnapshotWithThreePresets)
{
    savePreset("Live Room", -10.0);
    savePreset("Mixdown", -20.0);
    savePreset("Vocal Booth", -30.0);

    LoadPresetDialogueComponent panel(product());
    ASSERT_EQ(panel.getPresetList().getModel()->getNumRows(), 3);
    panel.getPresetList().selectRow(1);
    const auto image = zeltest::writeSnapshot(panel, "classic-load-preset");

    ASSERT_EQ(image.getWidth(), 400);
    ASSERT_EQ(image.getHeight(), 600);
    // The selected row is filled grey across the list; the panel around the list is the picture.
    auto& list = panel.getPresetList();
    // getRowPosition is relative to the list's own corner. Adding the list's position turns it
    // into panel coordinates, which are also the image's pixels at 400 by 600.
    const auto selectedRow = list.getRowPosition(1, true) + list.getPosition();
    // Samples three pixels in from the right edge, where the row's fill must reach, at half the
    // row's height.
    EXPECT_EQ(zeltest::pixelArgb(image, selectedRow.getRight() - 3, selectedRow.getCentreY()),
              juce::Colours::grey.getARGB());
    EXPECT_NE(zeltest::pixelArgb(image, 10, 10), juce::Colours::white.getARGB());
}

TEST_F(ClassicPresetDialoguesTest, SavePanelSnapshotShowsThePlaceholderInTheNameWell)
{
    SavePresetDialogueComponent panel;
    const auto image = zeltest::writeSnapshot(panel, "classic-save-preset");

    ASSERT_EQ(image.getWidth(), 400);
    ASSERT_EQ(image.getHeight(), 300);
    EXPECT_EQ(panel.getPresetName(), "") << "the placeholder is drawn, not stored";
    // Some of the placeholder's grey lands inside the name field.
    const auto field = panel.getNameEditor().getBounds();
    // Both loops stop at the first pixel brighter than 0.35. The check tells something only as
    // long as the empty well is darker than that, so a lighter background calls for another
    // threshold.
    bool greySeen = false;
    for (int x = field.getX(); x < field.getCentreX() && !greySeen; ++x)
        for (int y = field.getY(); y < field.getBottom() && !greySeen; ++y)
            greySeen = image.getPixelAt(x, y).getBrightness() > 0.35f;
    EXPECT_TRUE(greySeen);
}

// ---- Manage panel ------------------------------------------------------------------------------

TEST_F(ClassicPresetDialoguesTest, ManagePanelDeletesTheSelectedPresetsAndReportsDone)
{
    savePreset("Alpha", -10.0);
    savePreset("Bravo", -20.0);
    savePreset("Charlie", -30.0);

    // The listener is declared before the panel, so it is destroyed after it, and it is removed
    // again at the end of the test.
    struct DoneCounter : ManagePresetsDialogueComponent::Listener
    {
        void done() override { ++count; }
        int count = 0;
    } listener;

    ManagePresetsDialogueComponent panel(product());
    panel.addListener(&listener);
    panel.getPresetList().selectRow(0, false, true);
    panel.getPresetList().selectRow(2, false, false);

    // Both buttons are named "Done Button"; they differ by their text.
    const auto buttonWithText = [&panel](const juce::String& text)
    {
        for (auto* child : panel.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*>(child);
                button != nullptr && button->getButtonText() == text)
                return button;
        // The cast gives both return statements the same type, which the lambda's deduced return
        // type requires.
        return static_cast<juce::TextButton*>(nullptr);
    };
    ASSERT_NE(buttonWithText("-"), nullptr);
    ASSERT_NE(buttonWithText("Done"), nullptr);

    buttonWithText("-")->triggerClick();
    // There is no modal loop here, so the test pumps messages itself until the queued click has
    // been handled. Removing rows 0 and 2 leaves one name, Bravo.
    ASSERT_TRUE(zeltest::runMessageLoopUntil([this] { return presetNames().size() == 1; }));
    EXPECT_EQ(presetNames(), juce::StringArray{"Bravo"});
    EXPECT_EQ(panel.getPresetList().getPresetNames(), juce::Array<juce::String>{"Bravo"});
    EXPECT_EQ(panel.getPresetList().getNumSelectedRows(), 0);
    // Deleting must not notify the listener; only the other button does.
    EXPECT_EQ(listener.count, 0);

    buttonWithText("Done")->triggerClick();
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&listener] { return listener.count == 1; }));
    panel.removeListener(&listener);
}

// ---- Save panel -------------------------------------------------------------------------------

TEST_F(ClassicPresetDialoguesTest, BlankNamesAndThePlaceholderAreRefused)
{
    for (const char* name : {"Name", "", "   "})
    {
        // The quotes make the empty name and the spaces visible in a failure message.
        SCOPED_TRACE(juce::String("\"") + name + "\"");
        // Cleared for each name, so the count of one below belongs to this run alone.
        boxes.boxes.clear();
        const auto script = runSave({typeName(name), clickButton("Large Save Button")});

        EXPECT_TRUE(script.leftOpen);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0],
                  (quorvel::ShellDialogues::Box{"Warning // Invalid name", "Please specify a preset name",
                                                VyxTypes::GUI_STYLE_CLASSIC,
                                                quorvel::ShellDialogues::Kind::plain, false}));
        EXPECT_TRUE(presetNames().isEmpty());
    }
}

TEST_F(ClassicPresetDialoguesTest, ANewNameIsSavedAndCloses)
{
    node().setVolumeDB(-17.0);
    const auto script = runSave({typeName("Tracking"), clickButton("Large Save Button")});

    EXPECT_FALSE(script.leftOpen);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(presetNames(), juce::StringArray{"Tracking"});

    // Moves the level away from the saved -17, so reading -17 afterwards proves that it came from
    // the preset.
    node().setVolumeDB(-3.0);
    ASSERT_TRUE(SaveRestore(&console.interface(), nullptr, product()).restorePreset("Tracking"));
    EXPECT_DOUBLE_EQ(node().getVolumeDB(), -17.0);
}

TEST_F(ClassicPresetDialoguesTest, ReturnInTheNameFieldSaves)
{
    // Starts as true so that the check below fails if the step never runs.
    bool editorConsumedReturn = true;
    const auto script = runSave({
        typeName("Keyed"),
        [&](juce::DialogWindow& window)
        {
            auto& panel = savePanel(window);
            const juce::KeyPress returnKey(juce::KeyPress::returnKey);
            editorConsumedReturn = panel.getNameEditor().keyPressed(returnKey);
            // What the editor leaves goes up to its parent, as the framework passes keys on.
            if (!editorConsumedReturn)
                panel.keyPressed(returnKey);
        },
    });

    EXPECT_FALSE(editorConsumedReturn);
    EXPECT_FALSE(script.leftOpen);
    EXPECT_EQ(presetNames(), juce::StringArray{"Keyed"});
}

TEST_F(ClassicPresetDialoguesTest, AnExistingNameIsReplacedOnlyAfterOk)
{
    savePreset("Tracking", -10.0);
    const auto file = SaveRestore::getPresetFileForName("Tracking", product());
    ASSERT_TRUE(file.existsAsFile());
    const auto before = file.loadFileAsString();

    // Differs from the stored -10, so a file overwritten in spite of Cancel would no longer match
    // the text read before.
    node().setVolumeDB(-30.0);
    boxes.answers = {0};
    auto script = runSave({typeName("Tracking"), clickButton("Large Save Button")});

    EXPECT_TRUE(script.leftOpen) << "Cancel keeps the dialogue open";
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Warning // Preset file already exists");
    EXPECT_EQ(boxes.boxes[0].text, "Preset already exists.\nDo you want to replace?");
    EXPECT_TRUE(boxes.boxes[0].withCancel);
    EXPECT_EQ(boxes.boxes[0].style, VyxTypes::GUI_STYLE_CLASSIC);
    EXPECT_EQ(file.loadFileAsString(), before);

    boxes.boxes.clear();
    boxes.answers = {1};
    script = runSave({typeName("Tracking"), clickButton("Large Save Button")});

    EXPECT_FALSE(script.leftOpen);
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(presetNames(), juce::StringArray{"Tracking"});
    node().setVolumeDB(-3.0);
    ASSERT_TRUE(SaveRestore(&console.interface(), nullptr, product()).restorePreset("Tracking"));
    // The level is -30 and not -10, which shows that the second run replaced the preset's content
    // and did not just keep its name.
    EXPECT_DOUBLE_EQ(node().getVolumeDB(), -30.0);
}

TEST_F(ClassicPresetDialoguesTest, AFailedSaveIsReportedAndKeepsTheDialogueOpen)
{
    // A plain file where the preset folder belongs: nothing can be written below it.
    ASSERT_TRUE(presetFolder().getParentDirectory().createDirectory());
    ASSERT_TRUE(presetFolder().replaceWithText("in the way"));
    const auto blockedFile = presetFolder().getChildFile("export.xml");

    files.answers = {blockedFile};
    // Both ways of saving are tried in one run. The browse step can only happen if the first
    // failure left the window open, and the two boxes show that each attempt was reported.
    const auto script =
        runSave({typeName("Tracking"), clickButton("Large Save Button"), clickButton("Browse Button")});

    EXPECT_TRUE(script.leftOpen);
    ASSERT_EQ(boxes.boxes.size(), 2u);
    for (const auto& box : boxes.boxes)
    {
        EXPECT_EQ(box.text, "Could not save preset");
        EXPECT_EQ(box.style, VyxTypes::GUI_STYLE_CLASSIC);
        EXPECT_EQ(box.kind, quorvel::ShellDialogues::Kind::plain);
        EXPECT_FALSE(box.withCancel);
    }
}

TEST_F(ClassicPresetDialoguesTest, BrowseWritesThePickedFile)
{
    node().setVolumeDB(-22.0);
    const auto target = home.folder.getChildFile("Studio Export.xml");

    files.answers = {juce::File()};
    auto script = runSave({clickButton("Browse Button")});
    EXPECT_TRUE(script.leftOpen) << "a cancelled chooser leaves the dialogue open";

    files.answers = {target};
    script = runSave({clickButton("Browse Button")});

    EXPECT_FALSE(script.leftOpen);
    ASSERT_TRUE(target.existsAsFile());
    ASSERT_EQ(files.requests.size(), 2u);
    EXPECT_EQ(files.requests[1].title, "Save Settings");
    EXPECT_TRUE(files.requests[1].forSaving);
    EXPECT_TRUE(files.requests[1].warnAboutOverwriting);

    node().setVolumeDB(-3.0);
    ASSERT_TRUE(SaveRestore(&console.interface(), nullptr, product()).restoreFromFile(target));
    EXPECT_DOUBLE_EQ(node().getVolumeDB(), -22.0);
    // The target lies directly in the temporary home and not in the preset folder, so it can be
    // restored by path but is not listed.
    EXPECT_TRUE(presetNames().isEmpty()) << "an exported file is no preset of the folder";
}

TEST_F(ClassicPresetDialoguesTest, CancelClosesTheSaveDialogueWithoutSaving)
{
    // A valid name is typed first, so only the cancel can account for nothing being stored.
    const auto script = runSave({typeName("Tracking"), clickButton("Cancel Button")});

    EXPECT_FALSE(script.leftOpen);
    EXPECT_TRUE(presetNames().isEmpty());
    EXPECT_TRUE(boxes.boxes.empty());
}

} // namespace
