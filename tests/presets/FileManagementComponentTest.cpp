/*
 * Drives the preset manager's save and load pages through buttons, keys and boxes, and checks the
 * device level, the stored preset, the name told to the owner and what becomes of the page. One
 * channel's volume stands for a whole preset: a test stores one level, moves to another and looks
 * which comes back. Dialogues and the file chooser are scripted and last for a whole test, while a
 * bench belongs to one pass, so boxes recorded earlier are cleared where a pass waits for a new
 * one. Closing is finished from the message loop, so tests run that before expecting a page to be
 * gone.
 */
#include <gtest/gtest.h>

#include "app/FixedSizeWindow.h"
#include "model/InputChannelModel.h"
#include "model/MixerNode.h"
#include "presets/PresetTestSupport.h"
#include "products/factories/Zel4Factory.h"
#include "support/AssertionFreeTest.h"
#include "support/MouseEvents.h"
#include "ui/dialogues/FileManagementComponent.h"
#include "ui/dialogues/PresetListComponent.h"
#include "ui/dialogues/PresetModel.h"

namespace
{

using UacLib::SimulatedProduct;

/** A preset manager as a console holds it (over a cover, beside it in one parent) or as the ZEL 4's
    preset window holds it (nothing to cover), on one product's simulated device. */
struct ManagerBench
{
    // With covering false the cover still sits in the holder, but the manager gets a null pointer
    // in its place. The manager is added last, so it lies above the cover, and by
    // addChildComponent, so it stays hidden until a page is asked for. The callback captures this,
    // so a bench must stay where it was built.
    ManagerBench(SimulatedProduct product, bool covering) : fixture(product)
    {
        holder.setSize(800, 677);
        cover.setBounds(holder.getLocalBounds());
        cover.setWantsKeyboardFocus(true); // as a console takes the keys for its controls
        holder.addAndMakeVisible(cover);
        manager = std::make_unique<FileManagementComponent>(
            &fixture.interface(), nullptr, covering ? &cover : nullptr,
            [this](const juce::String& name) { told.push_back(name); });
        holder.addChildComponent(*manager);
        manager->setBounds(holder.getLocalBounds());
    }

    // The manager was given pointers to the device's interface and the cover and calls back into
    // told, so it goes before any of them.
    ~ManagerBench() { manager.reset(); }

    // Asks for the page and runs the message loop until it is visible, since over a cover the page
    // is not up at once. Gives null when the wait fails, so a caller asserts on the result before
    // using it; the pointer is good only until the manager closes the page.
    SavePresetComponent* showSave()
    {
        manager->showSavePresetUI();
        const bool up = zeltest::runMessageLoopUntil(
            [this] { return manager->getSavePage() != nullptr && manager->getSavePage()->isVisible(); });
        return up ? manager->getSavePage() : nullptr;
    }

    LoadPresetComponent* showLoad()
    {
        manager->showLoadPresetUI();
        const bool up = zeltest::runMessageLoopUntil(
            [this] { return manager->getLoadPage() != nullptr && manager->getLoadPage()->isVisible(); });
        return up ? manager->getLoadPage() : nullptr;
    }

    /** The page gone, the overlay faded out and the manager hidden. */
    bool waitUntilClosed()
    {
        return zeltest::runMessageLoopUntil(
            [this]
            {
                return manager->getViewState() == FileManagementComponent::NOTHING_SHOWN &&
                       !manager->isClosePending() && !manager->isVisible() &&
                       !manager->getOverlay().isFading();
            });
    }

    /** Saves the device's settings as a preset with the level given, without the manager. */
    void storePreset(const juce::String& name, double levelDb)
    {
        // Leaves the device at levelDb, so a test that wants to see a load take effect sets
        // another level afterwards. A failed assertion here only returns from this helper: the
        // test is marked as failed but runs on.
        node().setVolumeDB(levelDb);
        // Goes straight to the store, which replaces a preset of the same name without asking; the
        // question belongs to the manager.
        ASSERT_TRUE(SaveRestore(&fixture.interface(), nullptr, product()).savePreset(name));
    }

    MixerNode& node() { return *fixture.mixer().getInputChannel(0)->getMixerNode(0); }
    const ProductDefinition& product() { return fixture.interface().getProductDefinition(); }

    zeltest::ConsoleFixture fixture;
    juce::Component holder, cover;
    // The names the owner callback received, in order. Tests compare the whole vector, so a second
    // or stray call shows up as well as a missing one.
    std::vector<juce::String> told;
    std::unique_ptr<FileManagementComponent> manager;
};

// Built anew for each test but shared by the passes inside one, so presets stored in one pass are
// still there in the next, and recorded boxes and requests carry over too.
class PresetManagerTest : public zeltest::AssertionFreeTest
{
protected:
    zeltest::TemporaryConfigHome configHome;
    zeltest::ScriptedDialogues dialogues;
    zeltest::ScriptedFileChooser chooser;
};

struct ProductCase
{
    SimulatedProduct product;
    bool covering;
};

const ProductCase productCases[] = {{SimulatedProduct::zel8, true}, {SimulatedProduct::zel4, false}};

juce::String traceOf(const ProductCase& c)
{
    return juce::String(c.product == SimulatedProduct::zel8 ? "ZEL 8" : "ZEL 4") +
           (c.covering ? " over a console" : " as a whole window");
}

TEST_F(PresetManagerTest, SavingWritesThePresetTellsItsNameAndClosesThePage)
{
    for (const auto& c : productCases)
    {
        SCOPED_TRACE(traceOf(c));
        ManagerBench bench(c.product, c.covering);
        bench.node().setVolumeDB(-12.0);
        auto* page = bench.showSave();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(bench.manager->getViewState(), FileManagementComponent::SAVE_PRESET_SHOWN);
        // The holder is 677 high and the strip takes 50, which leaves 627.
        EXPECT_EQ(page->getBounds(), juce::Rectangle<int>(0, 50, 800, 627)) << "below the back arrow's strip";
        if (c.covering)
            EXPECT_FALSE(bench.cover.isAccessible()) << "the console is out of reach while a page is up";

        page->getNameEditor().setText("Live Set", true);
        ASSERT_TRUE(presettest::clickAndWait(page->getSaveButton(), [&] { return !bench.told.empty(); }));
        EXPECT_TRUE(SaveRestore::presetExists("Live Set", bench.product()));
        EXPECT_EQ(bench.told, std::vector<juce::String>{"Live Set"});
        EXPECT_EQ(bench.manager->getCurrentPresetName(), "Live Set");
        // No question about replacing either, though on the second pass the ZEL 8 already has a
        // Live Set: a name counts as taken only within its own product.
        EXPECT_TRUE(dialogues.boxes.empty());

        ASSERT_TRUE(bench.waitUntilClosed());
        EXPECT_EQ(bench.manager->getSavePage(), nullptr);
        EXPECT_TRUE(bench.cover.isAccessible());

        // The next save page starts with that name; loading it back restores the level.
        page = bench.showSave();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getNameEditor().getText(), "Live Set");
        // Moved away from -12 first, so that the level found afterwards can only have come from
        // the preset.
        bench.node().setVolumeDB(-30.0);
        SaveRestore store(&bench.fixture.interface(), nullptr, bench.product());
        ASSERT_TRUE(store.restorePreset("Live Set"));
        EXPECT_DOUBLE_EQ(bench.node().getVolumeDB(), -12.0);
    }
}

TEST_F(PresetManagerTest, ReplacingAPresetNeedsOkAndCancelKeepsThePageAndTheName)
{
    for (const int answer : {1, 0})
    {
        SCOPED_TRACE(answer == 1 ? "OK" : "Cancel");
        ManagerBench bench(SimulatedProduct::zel8, true);
        // On the Cancel pass the OK pass has left Live Set at -30 dB, so the preset is put back to
        // -12 dB first.
        bench.storePreset("Live Set", -12.0);
        // Stored and live level now differ: a preset that reads -30 dB later was replaced, one
        // that reads -12 dB was kept.
        bench.node().setVolumeDB(-30.0);
        dialogues.boxes.clear();
        // Queued before the click, because the box is shown and answered in the course of it. 1
        // stands for OK and 0 for Cancel.
        dialogues.answers = {answer};

        auto* page = bench.showSave();
        ASSERT_NE(page, nullptr);
        page->getNameEditor().setText("Live Set", true);
        ASSERT_TRUE(
            presettest::clickAndWait(page->getSaveButton(), [&] { return !dialogues.boxes.empty(); }));
        EXPECT_EQ(dialogues.boxes.front(),
                  (quorvel::ShellDialogues::Box{"Preset already exists", "Click OK to replace",
                                                VyxTypes::GUI_STYLE_MODERN,
                                                quorvel::ShellDialogues::Kind::warning, true}));

        SaveRestore store(&bench.fixture.interface(), nullptr, bench.product());
        if (answer == 1)
        {
            ASSERT_TRUE(bench.waitUntilClosed());
            EXPECT_EQ(bench.told, std::vector<juce::String>{"Live Set"});
            EXPECT_EQ(bench.manager->getCurrentPresetName(), "Live Set");
            // Neither -12 nor -30, so the restore has to move the level for the check to pass.
            bench.node().setVolumeDB(0.0);
            ASSERT_TRUE(store.restorePreset("Live Set"));
            EXPECT_DOUBLE_EQ(bench.node().getVolumeDB(), -30.0) << "replaced";
        }
        else
        {
            // Nothing waits to close it: the page stays with the name typed.
            EXPECT_FALSE(bench.manager->isClosePending());
            EXPECT_EQ(bench.manager->getSavePage(), page);
            EXPECT_EQ(page->getNameEditor().getText(), "Live Set");
            EXPECT_TRUE(bench.told.empty());
            EXPECT_EQ(bench.manager->getCurrentPresetName(), "");
            ASSERT_TRUE(store.restorePreset("Live Set"));
            EXPECT_DOUBLE_EQ(bench.node().getVolumeDB(), -12.0) << "kept";
        }
    }
}

TEST_F(PresetManagerTest, ExportWritesTheFileAndKeepsThePageAndTheName)
{
    ManagerBench bench(SimulatedProduct::zel8, true);
    bench.storePreset("Live Set", -12.0);
    auto* loadPage = bench.showLoad();
    ASSERT_NE(loadPage, nullptr);
    // The test picks no row: with one preset stored, the button loads it straight away.
    ASSERT_TRUE(presettest::clickAndWait(loadPage->getLoadButton(), [&] { return !bench.told.empty(); }));
    ASSERT_TRUE(bench.waitUntilClosed());

    auto* page = bench.showSave();
    ASSERT_NE(page, nullptr);
    const auto file = configHome.folder.getChildFile("gig.xml");
    chooser.answers.push_back(file);
    // An export tells no one and closes nothing, so the file itself is what the wait watches.
    ASSERT_TRUE(presettest::clickAndWait(page->getExportButton(), [&] { return file.existsAsFile(); }));

    EXPECT_TRUE(dialogues.boxes.empty());
    EXPECT_EQ(bench.manager->getSavePage(), page);
    EXPECT_FALSE(bench.manager->isClosePending());
    EXPECT_EQ(bench.manager->getCurrentPresetName(), "Live Set");
    EXPECT_EQ(bench.told, std::vector<juce::String>{"Live Set"}) << "only the load told the owner";
    // The store names an exported preset after its file.
    SaveRestore::VyxPresetFile exported(file.getFullPathName(), false);
    ASSERT_NE(exported.getPreset(bench.product()), nullptr);
    EXPECT_EQ(exported.getPreset(bench.product())->getStringAttribute("name"), "gig");
}

TEST_F(PresetManagerTest, LoadingAPresetRestoresItTellsItsNameAndClosesThePage)
{
    for (const auto& c : productCases)
    {
        SCOPED_TRACE(traceOf(c));
        ManagerBench bench(c.product, c.covering);
        bench.storePreset("Live Set", -12.0);
        bench.node().setVolumeDB(-30.0);

        auto* page = bench.showLoad();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(bench.manager->getViewState(), FileManagementComponent::LOAD_PRESET_SHOWN);
        ASSERT_TRUE(presettest::clickAndWait(page->getLoadButton(), [&] { return !bench.told.empty(); }));
        EXPECT_DOUBLE_EQ(bench.node().getVolumeDB(), -12.0);
        EXPECT_EQ(bench.told, std::vector<juce::String>{"Live Set"});
        EXPECT_EQ(bench.manager->getCurrentPresetName(), "Live Set");
        ASSERT_TRUE(bench.waitUntilClosed());
        EXPECT_EQ(bench.manager->getLoadPage(), nullptr);
    }
}

TEST_F(PresetManagerTest, LoadingAFileNamesThePresetAfterItWithoutTellingTheOwner)
{
    ManagerBench bench(SimulatedProduct::zel8, true);
    const auto file = configHome.folder.getChildFile("Gig Night.xml");
    bench.node().setVolumeDB(-12.0);
    // Writes the file through the store while the device is at -12 dB; the move to -30 dB after it
    // lets the wait below see the load happen.
    ASSERT_TRUE(SaveRestore(&bench.fixture.interface(), nullptr, bench.product()).saveToFile(file, {}));
    bench.node().setVolumeDB(-30.0);

    auto* page = bench.showLoad();
    ASSERT_NE(page, nullptr);
    chooser.answers.push_back(file);
    // told stays empty when a file is loaded, so the wait watches the level instead. It compares
    // exactly: -12.0 has to come back from the file just as it was written.
    ASSERT_TRUE(presettest::clickAndWait(page->getLoadFromFileButton(),
                                         [&] { return bench.node().getVolumeDB() == -12.0; }));
    ASSERT_TRUE(bench.waitUntilClosed());
    EXPECT_EQ(chooser.requests.front().title, "Load Settings");
    EXPECT_EQ(bench.manager->getCurrentPresetName(), "Gig Night");
    EXPECT_TRUE(bench.told.empty());

    auto* savePage = bench.showSave();
    ASSERT_NE(savePage, nullptr);
    EXPECT_EQ(savePage->getNameEditor().getText(), "Gig Night");
}

TEST_F(PresetManagerTest, AFailureIsShownAndKeepsThePageTheNameAndTheOwnersTitle)
{
    // Two ways to fail at saving and three at loading; a new one needs a row in the table and a
    // branch in the switch.
    enum class Attempt
    {
        saveWithoutPresetFolder,
        exportIntoAFile,
        loadVanishedPreset,
        loadForeignFile,
        loadFileWithoutSettings
    };
    struct Case
    {
        const char* label;
        Attempt attempt;
        const char* title;
        const char* text;
    };
    // The last two rows expect the same sentence but for the file's name: a file with no preset
    // for the product and one whose preset is bare are refused alike.
    const Case cases[] = {
        {"save with the preset folder a plain file", Attempt::saveWithoutPresetFolder,
         "Could not save preset", "The preset could not be written."},
        {"export beneath a plain file", Attempt::exportIntoAFile, "Could not save preset",
         "The preset could not be written."},
        {"load a preset deleted meanwhile", Attempt::loadVanishedPreset, "Could not load preset",
         "The preset could not be read."},
        {"load a file without this product's preset", Attempt::loadForeignFile, "Could not load preset",
         "The file other.xml cannot be used: it holds no settings for the ZEL 8."},
        {"load a file whose preset for this product holds no settings", Attempt::loadFileWithoutSettings,
         "Could not load preset", "The file bare.xml cannot be used: it holds no settings for the ZEL 8."},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        ManagerBench bench(SimulatedProduct::zel8, true);
        // What the case before left behind goes.
        presettest::presetFolder(bench.product()).deleteRecursively();
        // Needs the folder's place free again: the first case leaves a plain file there, and the
        // third deletes the preset.
        bench.storePreset("Live Set", -12.0);
        // The last name the manager knows, from a load that worked.
        auto* loadPage = bench.showLoad();
        ASSERT_NE(loadPage, nullptr);
        ASSERT_TRUE(presettest::clickAndWait(loadPage->getLoadButton(), [&] { return !bench.told.empty(); }));
        ASSERT_TRUE(bench.waitUntilClosed());
        bench.told.clear();
        dialogues.boxes.clear();
        const auto plainFile = configHome.folder.getChildFile("plain");
        ASSERT_TRUE(plainFile.replaceWithText("not a folder"));

        juce::Component* page = nullptr;
        switch (c.attempt)
        {
        case Attempt::saveWithoutPresetFolder:
        {
            // Root ignores read-only modes: a plain file where the folder belongs stops any write.
            const auto folder = presettest::presetFolder(bench.product());
            ASSERT_TRUE(folder.deleteRecursively());
            ASSERT_TRUE(folder.replaceWithText("not a folder"));
            auto* savePage = bench.showSave();
            ASSERT_NE(savePage, nullptr);
            page = savePage;
            savePage->getNameEditor().setText("Encore", true);
            ASSERT_TRUE(presettest::clickAndWait(savePage->getSaveButton(),
                                                 [&] { return !dialogues.boxes.empty(); }));
            break;
        }
        case Attempt::exportIntoAFile:
        {
            auto* savePage = bench.showSave();
            ASSERT_NE(savePage, nullptr);
            page = savePage;
            // plain is a file, so plain/gig.xml has no folder it could be created in.
            chooser.answers.push_back(plainFile.getChildFile("gig.xml"));
            ASSERT_TRUE(presettest::clickAndWait(savePage->getExportButton(),
                                                 [&] { return !dialogues.boxes.empty(); }));
            break;
        }
        case Attempt::loadVanishedPreset:
        {
            auto* load = bench.showLoad();
            ASSERT_NE(load, nullptr);
            page = load;
            // Deleted only once the page is up, so the page still offers a preset that is gone
            // from the store.
            ASSERT_TRUE(SaveRestore::deletePreset("Live Set", bench.product()));
            ASSERT_TRUE(
                presettest::clickAndWait(load->getLoadButton(), [&] { return !dialogues.boxes.empty(); }));
            break;
        }
        case Attempt::loadForeignFile:
        {
            auto* load = bench.showLoad();
            ASSERT_NE(load, nullptr);
            page = load;
            const auto foreign = configHome.folder.getChildFile("other.xml");
            ASSERT_TRUE(foreign.replaceWithText("<presets><preset product=\"someone else\"/></presets>"));
            chooser.answers.push_back(foreign);
            ASSERT_TRUE(presettest::clickAndWait(load->getLoadFromFileButton(),
                                                 [&] { return !dialogues.boxes.empty(); }));
            break;
        }
        case Attempt::loadFileWithoutSettings:
        {
            auto* load = bench.showLoad();
            ASSERT_NE(load, nullptr);
            page = load;
            const auto bare = configHome.folder.getChildFile("bare.xml");
            // Here the preset does name this product, and only the settings inside the element are
            // absent, so it is the lack of content that has to be noticed.
            ASSERT_TRUE(bare.replaceWithText(
                "<presets><preset company=\"quorvel ltd\" product=\"zel 8\" name=\"Bare\"/></presets>"));
            chooser.answers.push_back(bare);
            ASSERT_TRUE(presettest::clickAndWait(load->getLoadFromFileButton(),
                                                 [&] { return !dialogues.boxes.empty(); }));
            break;
        }
        }

        ASSERT_EQ(dialogues.boxes.size(), 1u);
        const auto& box = dialogues.boxes.front();
        EXPECT_EQ(box.title, c.title);
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.kind, quorvel::ShellDialogues::Kind::warning);
        EXPECT_EQ(box.style, VyxTypes::GUI_STYLE_MODERN);
        EXPECT_FALSE(box.withCancel);

        // Nothing closes it later either.
        ASSERT_TRUE(zeltest::deliverPostedMessages());
        EXPECT_FALSE(bench.manager->isClosePending());
        // One of the two getters matches, depending on whether the attempt was made on the save or
        // the load page; once the page had been closed, neither would.
        const bool pageStillUp = bench.manager->getSavePage() == page || bench.manager->getLoadPage() == page;
        EXPECT_TRUE(pageStillUp);
        EXPECT_TRUE(bench.manager->isVisible());
        // Encore, gig.xml and other.xml were tried in between, and none of them may take the place
        // of the name from the load.
        EXPECT_EQ(bench.manager->getCurrentPresetName(), "Live Set");
        EXPECT_TRUE(bench.told.empty());
    }
}

// A window can go while a modal box waits for the user (the interface unplugged, say): once the box
// returns, nothing may be saved, loaded or told.
TEST_F(PresetManagerTest, TheManagerOrItsWindowGoingWhileABoxIsUpLeavesEverythingAsItWas)
{
    enum class Box
    {
        replace,
        presetLoadFailed,
        fileLoadFailed
    };
    struct Case
    {
        const char* label;
        Box box;
        const char* title;
    };
    const Case cases[] = {
        {"replacing a preset", Box::replace, "Preset already exists"},
        {"loading a preset deleted meanwhile", Box::presetLoadFailed, "Could not load preset"},
        {"loading a file without this product's preset", Box::fileLoadFailed, "Could not load preset"},
    };

    for (const auto& c : cases)
    {
        // Each box is tried twice, six passes in all: once only the manager is destroyed, once the
        // window that contains it.
        for (const bool windowGoes : {false, true})
        {
            SCOPED_TRACE(juce::String(c.label) +
                         (windowGoes ? ", the preset window goes" : ", the manager goes"));
            ManagerBench bench(SimulatedProduct::zel4, false);
            // The config home lasts for the whole test, so presets of earlier passes are cleared
            // before this one's Live Set is stored.
            presettest::presetFolder(bench.product()).deleteRecursively();
            bench.storePreset("Live Set", -12.0);
            // A save would write -30 and a load would bring back -12, so either one going ahead
            // after the box would show.
            bench.node().setVolumeDB(-30.0);
            dialogues.boxes.clear();

            // The bench's own manager, or the one in the ZEL 4's preset window as its factory builds it.
            Zel4Factory factory(&bench.fixture.interface());
            std::unique_ptr<StatefulDocumentWindow> window;
            // A plain pointer that dangles once the box has been up, as do the page and the
            // trigger button reached through it; from then on only alive may be asked about the
            // manager.
            FileManagementComponent* manager = bench.manager.get();
            if (windowGoes)
            {
                // The last argument, the close callback, is null: the test destroys the window
                // itself.
                window =
                    factory.buildWindow(VyxTypes::PRESET_MANAGER_WINDOW,
                                        bench.product().getWindowDefinition(VyxTypes::PRESET_MANAGER_WINDOW),
                                        nullptr, VyxTypes::GUI_STYLE_ZEL, nullptr);
                auto* fixed = dynamic_cast<FixedSizeWindow*>(window.get());
                ASSERT_NE(fixed, nullptr);
                fixed->showInPlace();
                manager = dynamic_cast<FileManagementComponent*>(fixed->getWindowContentComponent());
                ASSERT_NE(manager, nullptr);
            }
            const juce::Component::SafePointer<FileManagementComponent> alive(manager);
            // Runs while the box is open, in the middle of the page's own click handling. The
            // button, the page and the manager are therefore destroyed beneath a call that is
            // still running and has to notice this on its return. The lambda refers to this pass's
            // window and bench, so it is set anew in every pass.
            dialogues.whileOpen = [&]
            {
                if (windowGoes)
                    window.reset();
                else
                    bench.manager.reset();
            };

            juce::Button* trigger = nullptr;
            if (c.box == Box::replace)
            {
                manager->showSavePresetUI();
                ASSERT_TRUE(
                    zeltest::runMessageLoopUntil([&] { return manager->getSavePage()->isVisible(); }));
                manager->getSavePage()->getNameEditor().setText("Live Set", true);
                trigger = &manager->getSavePage()->getSaveButton();
            }
            else
            {
                manager->showLoadPresetUI();
                ASSERT_TRUE(
                    zeltest::runMessageLoopUntil([&] { return manager->getLoadPage()->isVisible(); }));
                if (c.box == Box::presetLoadFailed)
                {
                    ASSERT_TRUE(SaveRestore::deletePreset("Live Set", bench.product()));
                    trigger = &manager->getLoadPage()->getLoadButton();
                }
                else
                {
                    const auto foreign = configHome.folder.getChildFile("other.xml");
                    ASSERT_TRUE(
                        foreign.replaceWithText("<presets><preset product=\"someone else\"/></presets>"));
                    chooser.answers.push_back(foreign);
                    trigger = &manager->getLoadPage()->getLoadFromFileButton();
                }
            }

            // The condition looks only at dialogues, which outlives the manager and its page.
            ASSERT_TRUE(presettest::clickAndWait(*trigger, [&] { return !dialogues.boxes.empty(); }));
            ASSERT_TRUE(zeltest::deliverPostedMessages());
            // A SafePointer turns null when its component is deleted, so this proves that the
            // manager really went while the box was up.
            EXPECT_EQ(alive, nullptr);
            ASSERT_EQ(dialogues.boxes.size(), 1u);
            EXPECT_EQ(dialogues.boxes.front().title, c.title);
            EXPECT_TRUE(bench.told.empty());
            EXPECT_DOUBLE_EQ(bench.node().getVolumeDB(), -30.0) << "nothing loaded";
            if (c.box == Box::replace)
            {
                // The box was answered OK, but with no one left to act on it.
                ASSERT_TRUE(SaveRestore(&bench.fixture.interface(), nullptr, bench.product())
                                .restorePreset("Live Set"));
                EXPECT_DOUBLE_EQ(bench.node().getVolumeDB(), -12.0) << "not replaced";
            }
        }
    }
}

TEST_F(PresetManagerTest, EveryWayOutClosesOnlyOnceTheCallThatAskedHasReturned)
{
    enum class Way
    {
        escapeOnLoadPage,
        escapeTwiceInNameField,
        backArrow,
        doubleClickOnRow,
        saveButton
    };
    const std::pair<const char*, Way> ways[] = {
        {"escape on the load page", Way::escapeOnLoadPage},
        {"escape twice in the name field", Way::escapeTwiceInNameField},
        {"back arrow", Way::backArrow},
        {"double click on a row", Way::doubleClickOnRow},
        {"SAVE", Way::saveButton}};

    // The table's order matters: Encore is stored only by the last way, so row 0 is Live Set for
    // the double click, and SAVE meets no question about replacing.
    for (const auto& [label, way] : ways)
    {
        SCOPED_TRACE(label);
        ManagerBench bench(SimulatedProduct::zel8, true);
        bench.storePreset("Live Set", -12.0);
        // The keys need a window that can hold the keyboard focus. It is declared after the bench,
        // so it is gone before the holder it was given is destroyed.
        presettest::FocusWindow window(bench.holder);
        window.takeFocus();

        switch (way)
        {
        case Way::escapeOnLoadPage:
        {
            auto* page = bench.showLoad();
            ASSERT_NE(page, nullptr);
            EXPECT_TRUE(
                presettest::pressKey(page->getLoadButton(), juce::KeyPress(juce::KeyPress::escapeKey)));
            EXPECT_EQ(bench.manager->getLoadPage(), page) << "still there until the key has been handled";
            break;
        }
        case Way::escapeTwiceInNameField:
        {
            auto* page = bench.showSave();
            ASSERT_NE(page, nullptr);
            auto& editor = page->getNameEditor();
            EXPECT_TRUE(presettest::pressKey(editor, juce::KeyPress(juce::KeyPress::escapeKey)));
            // The focus should move on from the field to SAVE. If something else on the display
            // takes the focus meanwhile, that would never be seen, so losing it ends the wait too.
            ASSERT_TRUE(zeltest::runMessageLoopUntil(
                [&] { return page->getSaveButton().hasKeyboardFocus(false) || !window.holdsFocus(); }));
            EXPECT_FALSE(bench.manager->isClosePending()) << "the first escape only leaves the field";
            EXPECT_TRUE(
                presettest::pressKey(page->getSaveButton(), juce::KeyPress(juce::KeyPress::escapeKey)));
            break;
        }
        case Way::backArrow:
        {
            auto* page = bench.showSave();
            ASSERT_NE(page, nullptr);
            // Called directly and not through the message loop, so the next line looks at the
            // moment the handler has returned: the page must still exist.
            bench.manager->getOverlay().getBackButton().clicked(juce::ModifierKeys());
            EXPECT_EQ(bench.manager->getSavePage(), page);
            break;
        }
        case Way::doubleClickOnRow:
        {
            auto* page = bench.showLoad();
            ASSERT_NE(page, nullptr);
            auto* row = page->getPresetList().getComponentForRowNumber(0);
            ASSERT_NE(row, nullptr);
            // The second press of a double click, as the framework hands it to the row.
            const auto doubleClick = zeltest::mouseEventOn(*row, juce::ModifierKeys::leftButtonModifier, 2);
            // The load is expected inside mouseDown itself: -30 before the call, -12 right after
            // it, and the page still there.
            bench.node().setVolumeDB(-30.0);
            row->mouseDown(doubleClick);
            EXPECT_DOUBLE_EQ(bench.node().getVolumeDB(), -12.0);
            EXPECT_EQ(bench.manager->getLoadPage(), page);
            break;
        }
        case Way::saveButton:
        {
            auto* page = bench.showSave();
            ASSERT_NE(page, nullptr);
            page->getNameEditor().setText("Encore", true);
            page->getSaveButton().clicked(juce::ModifierKeys());
            EXPECT_EQ(bench.told, std::vector<juce::String>{"Encore"});
            EXPECT_EQ(bench.manager->getSavePage(), page);
            break;
        }
        }

        // Holds for each of the five ways: the close has been asked for but not carried out.
        EXPECT_TRUE(bench.manager->isClosePending());
        ASSERT_TRUE(bench.waitUntilClosed());
        // The console is in reach again. (Whether it has the keys back depends on the display's
        // focus, which another test process may take at any moment: not checked here.)
        EXPECT_TRUE(bench.cover.isAccessible());
        EXPECT_FALSE(bench.manager->getOverlay().isHoldingMeterPause());
    }
}

TEST_F(PresetManagerTest, ReturnInTheNameFieldSaves)
{
    ManagerBench bench(SimulatedProduct::zel4, false);
    auto* page = bench.showSave();
    ASSERT_NE(page, nullptr);
    page->getNameEditor().setText("Encore", true);
    // Return does the work of SAVE. Encore is new in this test's config home, so no box comes
    // between the key and the save.
    EXPECT_TRUE(presettest::pressKey(page->getNameEditor(), juce::KeyPress(juce::KeyPress::returnKey)));
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return !bench.told.empty(); }));
    EXPECT_TRUE(SaveRestore::presetExists("Encore", bench.product()));
    ASSERT_TRUE(bench.waitUntilClosed());
}

TEST_F(PresetManagerTest, AskingForAPageAgainBeforeTheCloseKeepsTheNewPage)
{
    ManagerBench bench(SimulatedProduct::zel8, true);
    ASSERT_NE(bench.showSave(), nullptr);
    // No message runs between this and the request for the load page, so the close is still
    // waiting when the new page is asked for. It has to be dropped, not carried out on the page
    // that came after.
    bench.manager->close();
    auto* page = bench.showLoad();
    ASSERT_NE(page, nullptr);
    // A leftover close would be delivered here and take the load page with it.
    ASSERT_TRUE(zeltest::deliverPostedMessages());
    EXPECT_EQ(bench.manager->getLoadPage(), page);
    EXPECT_EQ(bench.manager->getViewState(), FileManagementComponent::LOAD_PRESET_SHOWN);
    EXPECT_TRUE(bench.manager->isVisible());
}

//==============================================================================
/** The ZEL 4's control panel stand-in: a whole-window content with a manager embedded over it. */
class PanelWithPresets : public WindowContentComponent
{
public:
    // The manager takes the address of background, so background is declared ahead of it: built
    // first, destroyed last. It is also added first, so the manager lies over it, hidden until a
    // page is asked for.
    explicit PanelWithPresets(QuorvelInterface* quorvelInterface)
        : presets(quorvelInterface, nullptr, &background, nullptr)
    {
        setSize(720, 450);
        background.setBounds(getLocalBounds());
        addAndMakeVisible(background);
        addChildComponent(presets);
        presets.setBounds(getLocalBounds());
    }

    juce::Component background;
    FileManagementComponent presets;
};

// Puts the panel into the main window and leaves the other windows as Zel4Factory builds them, so
// the preset window tested below is the product's own.
struct PanelFactory : Zel4Factory
{
    using Zel4Factory::Zel4Factory;
    std::unique_ptr<WindowContentComponent> buildWindowComponent(int windowId) override
    {
        if (windowId == VyxTypes::MAIN_WINDOW)
            return std::make_unique<PanelWithPresets>(quorvelInterface);
        return Zel4Factory::buildWindowComponent(windowId);
    }
};

TEST_F(PresetManagerTest, ThePresetWindowClosesWithItsPageAndAnEmbeddedManagerLeavesItsWindowOpen)
{
    zeltest::ConsoleFixture fixture(SimulatedProduct::zel4);
    const auto& definitions = fixture.interface().getProductDefinition();
    PanelFactory factory(&fixture.interface());

    enum class Way
    {
        escape,
        backArrow,
        save,
        load
    };
    // save has to come before load: it relies on Encore not being stored yet, or a box would ask
    // about replacing it, while load stores Encore itself and may overwrite it.
    for (const auto way : {Way::escape, Way::backArrow, Way::save, Way::load})
    {
        // Prints the way as its number: 0 escape, 1 back arrow, 2 save, 3 load.
        SCOPED_TRACE(static_cast<int>(way));
        int closes = 0;
        // Declared apart from the assignment, so that the callback can refer to it and destroy the
        // window through it.
        std::unique_ptr<StatefulDocumentWindow> window;
        window = factory.buildWindow(VyxTypes::PRESET_MANAGER_WINDOW,
                                     definitions.getWindowDefinition(VyxTypes::PRESET_MANAGER_WINDOW),
                                     nullptr, VyxTypes::GUI_STYLE_ZEL,
                                     [&]
                                     {
                                         ++closes;
                                         window.reset(); // as the window manager does
                                     });
        auto* fixed = dynamic_cast<FixedSizeWindow*>(window.get());
        ASSERT_NE(fixed, nullptr);
        fixed->showInPlace();
        auto* manager = dynamic_cast<FileManagementComponent*>(fixed->getWindowContentComponent());
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->getBounds().getWidth(), 800);
        EXPECT_EQ(manager->getBounds().getHeight(), 677);

        switch (way)
        {
        case Way::escape:
            manager->showLoadPresetUI();
            ASSERT_NE(manager->getLoadPage(), nullptr);
            EXPECT_TRUE(manager->getLoadPage()->isVisible())
                << "nothing to fade over: the page is up at once";
            EXPECT_TRUE(presettest::pressKey(manager->getLoadPage()->getLoadButton(),
                                             juce::KeyPress(juce::KeyPress::escapeKey)));
            break;
        case Way::backArrow:
            // This window gives its manager nothing to cover, so the page is up without a wait;
            // the same goes for the save and load cases below.
            manager->showSavePresetUI();
            manager->getOverlay().getBackButton().clicked(juce::ModifierKeys());
            break;
        case Way::save:
            manager->showSavePresetUI();
            manager->getSavePage()->getNameEditor().setText("Encore", true);
            manager->getSavePage()->getSaveButton().clicked(juce::ModifierKeys());
            break;
        case Way::load:
            ASSERT_TRUE(SaveRestore(&fixture.interface(), nullptr, definitions).savePreset("Encore"));
            manager->showLoadPresetUI();
            manager->getLoadPage()->getLoadButton().clicked(juce::ModifierKeys());
            break;
        }

        // The callback destroys the window, and with it the page whose handler has just run, so it
        // has to wait for the message loop.
        EXPECT_EQ(closes, 0) << "not from inside the page's own call";
        ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return window == nullptr; }));
        // Gives a second close the chance to arrive, which the count of 1 would then catch.
        ASSERT_TRUE(zeltest::deliverPostedMessages());
        EXPECT_EQ(closes, 1);
    }

    // Embedded in another window's content, closing the page closes nothing else.
    int closes = 0;
    // The callback only counts, since this window is meant to outlive the page.
    auto panelWindow =
        factory.buildWindow(VyxTypes::MAIN_WINDOW, definitions.getWindowDefinition(VyxTypes::MAIN_WINDOW),
                            nullptr, VyxTypes::GUI_STYLE_ZEL, [&] { ++closes; });
    panelWindow->showInPlace();
    auto* panel = dynamic_cast<PanelWithPresets*>(
        dynamic_cast<FixedSizeWindow&>(*panelWindow).getWindowContentComponent());
    ASSERT_NE(panel, nullptr);
    panel->presets.showSavePresetUI();
    // The embedded manager has a background to cover, so unlike in the preset window the page
    // needs the message loop before it is visible.
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return panel->presets.getSavePage()->isVisible(); }));
    EXPECT_TRUE(presettest::pressKey(panel->presets.getSavePage()->getSaveButton(),
                                     juce::KeyPress(juce::KeyPress::escapeKey)));
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return !panel->presets.isVisible(); }));
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(panelWindow->isVisible());
}

} // namespace
