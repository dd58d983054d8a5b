/*
 * Drives the load and save preset pages through real windows and checks what the user would meet:
 * pixels, titles, keyboard focus, message boxes and the presets left in the store. Some tests
 * build a ZEL 8 console window straight from the product factory and open a page by calling its
 * content. The others start the shell with a simulated device attached and reach the pages through
 * command shortcuts. Because pages, boxes and button clicks take effect through the message loop,
 * nearly every action is followed by a bounded wait on a visible state before anything is checked.
 * The parameterised suite at the end repeats one scenario, a half-typed rename interrupted by a
 * shortcut, for two products and three keys.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "console/ModernWindowContentTestSupport.h"
#include "presets/LoadPresetTestSupport.h"
#include "presets/PresetTestSupport.h"
#include "shell/ShellTestSupport.h"
#include "support/ComponentSearch.h"
#include "support/ModalWatchdog.h"
#include "support/MouseEvents.h"
#include "support/NativeWindow.h"
#include "support/Snapshot.h"
#include "support/XKeyboard.h"
#include "ui/controls/MeterTimer.h"
#include "ui/dialogues/FileManagementComponent.h"
#include "ui/dialogues/ModernPresetListModel.h"
#include "ui/dialogues/PresetListComponent.h"
#include "ui/dialogues/PresetModel.h"

namespace
{

using UacLib::SimulatedProduct;

/** The ZEL 8's mixer window as its factory builds it, in the zel style. */
class PresetConsoleTest : public zeltest::AssertionFreeTest
{
protected:
    PresetConsoleTest() : console(SimulatedProduct::zel8) {}

    // Builds the window through the factory, shows it and hands its ownership to the fixture's
    // console, so that a test can destroy it early with console.window.reset(). The other helpers
    // of this fixture read that window and need this call first.
    ModernWindowContent& openConsole()
    {
        auto window = console.fixture.productFactory().buildWindow(
            VyxTypes::MAIN_WINDOW, console.definition(), nullptr, VyxTypes::GUI_STYLE_ZEL, nullptr);
        window->showInPlace();
        console.window.reset(dynamic_cast<ConsoleWindow*>(window.release()));
        return console.content();
    }

    // Dereferences without a check, so the console must be open and its product must be one that
    // shows the pages inside the console window.
    FileManagementComponent& screens() { return *console.content().getPresetScreens(); }

    /** The overlay fully tinted and every part of the page at rest. */
    bool pageAtRest()
    {
        // Call this only after a page has been asked for. The page is picked once, before the
        // wait, and the load page is preferred if it exists.
        auto& s = screens();
        juce::Component* page = s.getLoadPage();
        if (page == nullptr)
            page = s.getSavePage();
        return zeltest::runMessageLoopUntil(
            [&]
            {
                // Read afresh on each pass of the loop, from whichever page exists at that moment.
                const bool pageAnimating = s.getLoadPage() != nullptr ? s.getLoadPage()->isAnimating()
                                                                      : s.getSavePage()->isAnimating();
                // The overlay's fade, the page's own animation and JUCE's shared animator are
                // separate, so each must have finished. A snapshot taken earlier would catch a
                // half-faded tint or a page still moving.
                return page != nullptr && page->isVisible() && !pageAnimating && s.getOverlay().isActive() &&
                       !s.getOverlay().isFading() &&
                       !juce::Desktop::getInstance().getAnimator().isAnimating();
            });
    }

    /** The first strip's colour stripe, in the window's coordinates. */
    juce::Point<int> stripePoint()
    {
        auto& content = console.content();
        auto* strip = content.getContainers().begin()->second->getFirstStrip();
        const auto bounds = console.window->getLocalArea(strip, strip->getLocalBounds());
        // One pixel below the strip's top edge and halfway across it. The same point is sampled
        // before and after a page opens, so the layout must not change in between.
        return {bounds.getCentreX(), bounds.getY() + 1};
    }

    // Members are constructed in this order and destroyed in reverse: the temporary configuration
    // home exists before the console does and outlives it.
    zeltest::TemporaryConfigHome configHome;
    zeltest::ScriptedDialogues dialogues;
    zeltest::ScriptedFileChooser chooser;
    contenttest::Console console;
};

/** Within two steps per channel: the tint is drawn over the console's picture. */
::testing::AssertionResult nearColour(juce::uint32 actual, juce::Colour expected)
{
    // Alpha is left out of the comparison. With red expected at 59, actual values from 57 to 61
    // pass and 62 fails; one channel out of range is enough to fail. The result also serves as a
    // plain condition, as in the pixel count of the save page test.
    const juce::Colour a(actual);
    const auto off = [](juce::uint8 x, juce::uint8 y)
    {
        return std::abs(int(x) - int(y));
    };
    if (off(a.getRed(), expected.getRed()) <= 2 && off(a.getGreen(), expected.getGreen()) <= 2 &&
        off(a.getBlue(), expected.getBlue()) <= 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << a.toDisplayString(true) << " is not near " << expected.toDisplayString(true);
}

TEST_F(PresetConsoleTest, LoadPageOverTheZel8ConsoleTintsTheStripsBehindIt)
{
    // Stored before the window is opened, so that the list has exactly three rows to show later.
    for (const auto* name : {"Live Set", "Gig Night", "Rehearsal"})
        ASSERT_TRUE(SaveRestore(&console.fixture.interface(), nullptr,
                                console.fixture.interface().getProductDefinition())
                        .savePreset(name));
    auto& content = openConsole();
    ASSERT_TRUE(console.settle());
    const auto stripe = stripePoint();
    const auto before = zeltest::writeSnapshot(*console.window, "zel8-console-before-presets");
    // Pins the untinted colour, red 59, green 179, blue 134. The expected tint further down is
    // computed from this same value, so that check would mean nothing if the stripe had started
    // out different.
    ASSERT_EQ(zeltest::pixelArgb(before, stripe.x, stripe.y), 0xff3bb386u);

    content.showLoadPresetUI();
    ASSERT_TRUE(pageAtRest());
    EXPECT_EQ(screens().getBounds(), content.getLocalBounds());
    auto* page = screens().getLoadPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getPresetList().getNumRows(), 3);

    const auto image = zeltest::writeSnapshot(*console.window, "zel8-load-preset");
    // The expected colour is the overlay's tint blended over the stripe's known colour. The
    // drawing code may round differently from this calculation, hence the comparison by nearness.
    const auto tinted =
        juce::Colour(0xff3bb386).overlaidWith(juce::Colour(FileManagementComponent::overlayTintArgb));
    EXPECT_TRUE(nearColour(zeltest::pixelArgb(image, stripe.x, stripe.y), tinted));

    // The list sits in the middle of the window.
    const auto list =
        console.window->getLocalArea(&page->getViewport(), page->getViewport().getLocalBounds());
    // One pixel of slack covers the halving of odd widths: a window 901 pixels wide gives 450
    // here.
    EXPECT_NEAR(list.getCentreX(), console.window->getWidth() / 2, 1);
}

TEST_F(PresetConsoleTest, SavePageOverTheZel8ConsoleDrawsThePlaceholderInGrey)
{
    auto& content = openConsole();
    ASSERT_TRUE(console.settle());
    content.showSavePresetUI();
    ASSERT_TRUE(pageAtRest());
    auto* page = screens().getSavePage();
    ASSERT_NE(page, nullptr);
    auto& editor = page->getNameEditor();
    EXPECT_EQ(editor.getText(), "");
    EXPECT_FALSE(editor.hasKeyboardFocus(false))
        << "the placeholder shows only while the field is not focused";

    const auto image = zeltest::writeSnapshot(*console.window, "zel8-save-preset");
    // Four pixels are trimmed from every side, so that the field's edge cannot add to the grey
    // count.
    const auto field = console.window->getLocalArea(&editor, editor.getLocalBounds()).reduced(4);
    EXPECT_NEAR(field.getCentreX(), console.window->getWidth() / 2, 1);
    int grey = 0;
    // Counts pixels rather than comparing a picture. Smoothed edges of the letters blend with the
    // background and mostly fall outside the two-step tolerance, so it is chiefly the solid parts
    // of the strokes that count.
    for (int y = field.getY(); y < field.getBottom(); ++y)
        for (int x = field.getX(); x < field.getRight(); ++x)
            if (nearColour(zeltest::pixelArgb(image, x, y),
                           juce::Colour(TextEditorWithPlaceholder::greyArgb)))
                ++grey;
    EXPECT_GT(grey, 20) << "the words ENTER MIX NAME HERE in grey";
}

TEST_F(PresetConsoleTest, AFileWithOnlyTheConsolesViewForTheProductLoadsItAndOneWithNothingIsRefused)
{
    auto& content = openConsole();
    ASSERT_TRUE(console.settle());
    // Reads the view back from what the content would serialise, not from a widget. A missing
    // attribute reads as false in JUCE and would therefore count as hidden.
    const auto viewOf = [&]
    {
        juce::XmlElement state("state");
        content.serialiseSettings(&state);
        return state.getBoolAttribute("analogue-inputs-visible") ? "analogue inputs shown"
                                                                 : "analogue inputs hidden";
    };
    ASSERT_STREQ(viewOf(), "analogue inputs shown");
    // Wraps the inner elements in a file holding one preset for one product. The preset's name is
    // always "Chosen", with a capital, which differs from the file name used below.
    const auto presetOf = [](const juce::String& product, const juce::String& inner)
    {
        return "<presets><preset company=\"quorvel ltd\" product=\"" + product +
               "\" schema-version=\"0.1.0\" software-version=\"4.4.0\" name=\"Chosen\">" + inner +
               "</preset></presets>";
    };
    const juce::String hidden = "<gui analogue-inputs-visible=\"0\"/>";

    // One file to load and what should follow. The first case carries a device element and a view,
    // but for another product, so for the ZEL 8 it counts as holding nothing. The second names the
    // right product and is empty. The third has a view and no device element, which is enough to
    // load.
    struct Case
    {
        const char* what;
        juce::String content;
        const char* refusal; // null: loaded
        const char* view;
    };
    // The refused files first: each case starts from the view as the console opened.
    const Case cases[] = {
        {"nothing for the ZEL 8", presetOf("zel 16", "<device/>" + hidden),
         "The file chosen.xml cannot be used: it holds no settings for the ZEL 8.", "analogue inputs shown"},
        {"an empty preset for the ZEL 8", presetOf("zel 8", {}),
         "The file chosen.xml cannot be used: it holds no settings for the ZEL 8.", "analogue inputs shown"},
        {"the view alone", presetOf("zel 8", hidden), nullptr, "analogue inputs hidden"},
    };
    // The order of the cases matters: the last one hides the analogue inputs and nothing shows
    // them again, so a case added after it would fail the check at the top of the loop.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_STREQ(viewOf(), "analogue inputs shown");
        const auto file = configHome.folder.getChildFile("chosen.xml");
        ASSERT_TRUE(file.replaceWithText(c.content));
        // Boxes and trace are emptied for each case, so that the checks below see only what this
        // file caused and not the console's start or an earlier case.
        dialogues.boxes.clear();
        console.fixture.clearTrace();

        content.showLoadPresetUI();
        ASSERT_TRUE(pageAtRest());
        // The answer has to be queued before the click, because the chooser takes it from here
        // when the button asks for a file. triggerClick only posts the click; it is carried out
        // once the message loop below runs.
        chooser.answers.push_back(file);
        screens().getLoadPage()->getLoadFromFileButton().triggerClick();
        // Either outcome ends the wait: a refusal puts up a box, a successful load closes the
        // page. A wrong outcome thus shows up in the checks below rather than as a timeout.
        ASSERT_TRUE(zeltest::runMessageLoopUntil(
            [&] {
                return !dialogues.boxes.empty() ||
                       screens().getViewState() == FileManagementComponent::NOTHING_SHOWN;
            }));

        EXPECT_STREQ(viewOf(), c.view);
        const auto& trace = console.fixture.trace();
        // Bit 0x80 of a USB request type gives the direction, set for transfers from the device to
        // the host. A read such as 0xC0 is allowed; a write such as 0x40 masks to 0 and fails the
        // check.
        EXPECT_TRUE(std::none_of(trace.begin(), trace.end(),
                                 [](const auto& r) { return (r.bmRequestType & 0x80) == 0; }))
            << "the device's settings stay as they were";
        if (c.refusal == nullptr)
        {
            EXPECT_TRUE(dialogues.boxes.empty());
            // The name comes from the file, chosen.xml, and not from the name attribute inside it,
            // which is "Chosen".
            EXPECT_EQ(screens().getCurrentPresetName(), "chosen");
            continue;
        }
        ASSERT_EQ(dialogues.boxes.size(), 1u);
        EXPECT_EQ(dialogues.boxes.front().title, "Could not load preset");
        EXPECT_EQ(dialogues.boxes.front().text, c.refusal);
        EXPECT_EQ(screens().getViewState(), FileManagementComponent::LOAD_PRESET_SHOWN);
        // A refusal leaves the load page up, so it is closed here and waited for; the next case
        // then opens a page of its own.
        screens().close();
        ASSERT_TRUE(zeltest::runMessageLoopUntil(
            [&] { return screens().getViewState() == FileManagementComponent::NOTHING_SHOWN; }));
    }
}

TEST_F(PresetConsoleTest, ClosingTheConsoleWithAPageUpGivesTheMetersTheirClockBack)
{
    // The fixture holds the meters still for its own tests; here they run as in the program.
    MeterTimer::getInstance()->setMetersActive(true);
    ASSERT_TRUE(MeterTimer::getInstance()->areMetersActive());

    auto& content = openConsole();
    ASSERT_TRUE(console.settle());
    content.showLoadPresetUI();
    // The pause is taken by the overlay, so the test waits for the overlay to report it before
    // looking at the timer.
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return screens().getOverlay().isHoldingMeterPause(); }));
    EXPECT_FALSE(MeterTimer::getInstance()->areMetersActive());

    // The window goes while the page is still up, with no call to close it first. The check
    // follows without running the message loop, so the pause must be given up during destruction
    // itself and not by a later message.
    console.window.reset();
    EXPECT_TRUE(MeterTimer::getInstance()->areMetersActive());
}

//==============================================================================
/** The ZEL 8's mixer window with the program's own message boxes, whose keys go through the X
    server. The keys go where the display's focus is, so it runs on a display of its own. */
class PresetBoxKeysTest : public zeltest::AssertionFreeTest
{
protected:
    static constexpr unsigned long escapeKeysym = 0xff1b;

    /** Keys that reach the window past everything inside it. */
    struct PassedOver : juce::KeyListener
    {
        bool keyPressed(const juce::KeyPress& key, juce::Component*) override
        {
            // Returning false leaves the key unconsumed, so listening does not change what happens
            // to it.
            keys.add(key.getTextDescription());
            return false;
        }
        juce::StringArray keys;
    };

    zeltest::TemporaryConfigHome configHome;
    contenttest::Console console{SimulatedProduct::zel8};
};

TEST_F(PresetBoxKeysTest, OnceABoxOverAPageHasClosedEscapeLeavesThePage)
{
    const auto& product = console.fixture.interface().getProductDefinition();
    // Each pass builds a window of its own, one for the save page and one for the load page, and
    // destroys it at the end.
    for (const bool load : {false, true})
    {
        SCOPED_TRACE(load ? "load page, a preset gone meanwhile" : "save page, no name");
        ASSERT_TRUE(SaveRestore(&console.fixture.interface(), nullptr, product).savePreset("Live Set"));
        auto window = console.fixture.productFactory().buildWindow(
            VyxTypes::MAIN_WINDOW, console.definition(), nullptr, VyxTypes::GUI_STYLE_ZEL, nullptr);
        window->showInPlace();
        console.window.reset(dynamic_cast<ConsoleWindow*>(window.release()));
        ASSERT_TRUE(console.settle());
        auto& consoleWindow = *console.window;
        // Asking for the front once may not be enough, as the window system grants focus in its
        // own time. The request is repeated until the peer reports that it has the focus.
        ASSERT_TRUE(zeltest::runMessageLoopUntil(
            [&]
            {
                consoleWindow.toFront(true);
                return consoleWindow.getPeer()->isFocused();
            }));
        PassedOver passedOver;
        consoleWindow.addKeyListener(&passedOver);

        auto& screens = *console.content().getPresetScreens();
        // Page and button are kept under their base types, so that the steps after the branch
        // serve both pages.
        juce::Component* page = nullptr;
        juce::Button* button = nullptr;
        if (load)
        {
            console.content().showLoadPresetUI();
            page = screens.getLoadPage();
            button = &screens.getLoadPage()->getLoadButton();
        }
        else
        {
            console.content().showSavePresetUI();
            page = screens.getSavePage();
            button = &screens.getSavePage()->getSaveButton();
        }
        ASSERT_TRUE(
            zeltest::runMessageLoopUntil([&] { return page->isVisible() && page->hasKeyboardFocus(true); }))
            << "the keys go to the page";
        // Deleted only once the page is up, so that its list still offers the preset and the load
        // has something to fail on.
        if (load)
            ASSERT_TRUE(SaveRestore::deletePreset("Live Set", product));

        // The box comes up inside the click; Escape closes it from inside its modal run.
        juce::String boxTitle;
        // Posted before the click, because the click does not return while the box is open. The
        // message is handled by the box's own modal loop, which is the only chance to read the
        // title and send Escape.
        juce::MessageManager::callAsync(
            [&boxTitle]
            {
                auto* box = zeltest::frontDialogue();
                if (box == nullptr)
                {
                    ADD_FAILURE() << "no message box";
                    return;
                }
                boxTitle = box->getName();
                EXPECT_TRUE(zeltest::XKeyboard(zeltest::nativeWindowOf(*box)).type(escapeKeysym, false));
            });
        {
            // The inner block ends the watchdog's life as soon as the click has returned.
            zeltest::ModalWatchdog watchdog(zeltest::defaultTimeoutMs, -99);
            // The button's centre is converted to the window's coordinates, since the click is
            // delivered to the window's peer and not to the button directly.
            zeltest::clickThroughPeer(
                consoleWindow, consoleWindow.getLocalPoint(button, button->getLocalBounds().getCentre()));
        }
        EXPECT_EQ(boxTitle, load ? "COULD NOT LOAD PRESET" : "INVALID PRESET NAME");
        ASSERT_NE(screens.getViewState(), FileManagementComponent::NOTHING_SHOWN);
        EXPECT_TRUE(page->hasKeyboardFocus(true)) << "the keys reach the page again";

        ASSERT_TRUE(zeltest::XKeyboard(zeltest::nativeWindowOf(consoleWindow)).type(escapeKeysym, false));
        // The wait also ends when the key reaches the listener. Escape missing the page is then
        // reported at once, with the key's name, instead of after a timeout.
        EXPECT_TRUE(zeltest::runMessageLoopUntil(
            [&] {
                return screens.getViewState() == FileManagementComponent::NOTHING_SHOWN ||
                       !passedOver.keys.isEmpty();
            }));
        EXPECT_EQ(screens.getViewState(), FileManagementComponent::NOTHING_SHOWN)
            << "Escape passed over as " << passedOver.keys.joinIntoString(", ");

        // The listener is local to this pass while the window belongs to the fixture, so it is
        // taken off before it goes out of scope.
        consoleWindow.removeKeyListener(&passedOver);
        console.window.reset();
    }
}

//==============================================================================
class PresetCommandsTest : public shelltest::ShellFixture
{
protected:
    // Hands the shortcut straight to the command manager's key mappings, with the main window as
    // its origin. No native key event or keyboard focus is involved. The result tells whether a
    // command took the key.
    bool press(juce::juce_wchar key)
    {
        const juce::KeyPress press(key, juce::ModifierKeys::commandModifier, 0);
        auto* window = windows().getWindow(VyxTypes::MAIN_WINDOW);
        return host.commandManager.getKeyMappings()->keyPressed(press, window);
    }

    /** Waits until the screens show that page, faded in. */
    static bool showing(FileManagementComponent* screens, FileManagementComponent::ViewState state)
    {
        // A null pointer gives false straight away, so callers can pass the result of a lookup
        // that found no window.
        return screens != nullptr && zeltest::runMessageLoopUntil(
                                         [&]
                                         {
                                             // Looked up again on each pass, because the page may
                                             // be created or replaced while the loop runs.
                                             juce::Component* page = screens->getLoadPage();
                                             if (state == FileManagementComponent::SAVE_PRESET_SHOWN)
                                                 page = screens->getSavePage();
                                             return screens->getViewState() == state && page != nullptr &&
                                                    page->isVisible();
                                         });
    }
};

TEST_F(PresetCommandsTest, OpenAndSaveShowThePagesOverTheZel8Console)
{
    bus->attach(SimulatedProduct::zel8);
    start();
    auto* window = dynamic_cast<ConsoleWindow*>(windows().getWindow(VyxTypes::MAIN_WINDOW));
    ASSERT_NE(window, nullptr);
    auto* content = dynamic_cast<ModernWindowContent*>(window->getWindowContent());
    ASSERT_NE(content, nullptr);
    auto* screens = content->getPresetScreens();

    // The save shortcut comes while the load page is still up, so this covers one page replacing
    // the other as well as opening from the bare console.
    EXPECT_TRUE(press('o'));
    EXPECT_TRUE(showing(screens, FileManagementComponent::LOAD_PRESET_SHOWN));
    EXPECT_TRUE(press('s'));
    EXPECT_TRUE(showing(screens, FileManagementComponent::SAVE_PRESET_SHOWN));
    EXPECT_EQ(windows().getWindow(VyxTypes::PRESET_MANAGER_WINDOW), nullptr) << "the ZEL 8 has none";

    // A save names the console window after the preset.
    screens->getSavePage()->getNameEditor().setText("Live Set", true);
    // Calls the button's handler directly, so the save has been started by the time this returns
    // and only the closing of the page is left to wait for.
    screens->getSavePage()->getSaveButton().clicked(juce::ModifierKeys());
    ASSERT_TRUE(
        zeltest::runMessageLoopUntil([&] { return screens->getViewState() == 0 && !screens->isVisible(); }));
    EXPECT_EQ(window->getName(), "Live Set - ZEL");
}

TEST_F(PresetCommandsTest, OpenAndSaveShowThePagesInTheZel4PresetWindowWhichClosesWithThem)
{
    bus->attach(SimulatedProduct::zel4);
    start();
    // For the ZEL 4 the screens are the content of a separate window. That window comes and goes
    // with the pages, so it is looked up on every use and gives null while it is not there.
    const auto presets = [this]
    {
        auto* window = windows().getWindow(VyxTypes::PRESET_MANAGER_WINDOW);
        return window != nullptr ? dynamic_cast<FileManagementComponent*>(window->getContentComponent())
                                 : nullptr;
    };

    EXPECT_TRUE(press('o'));
    EXPECT_TRUE(showing(presets(), FileManagementComponent::LOAD_PRESET_SHOWN));
    EXPECT_TRUE(press('s'));
    EXPECT_TRUE(showing(presets(), FileManagementComponent::SAVE_PRESET_SHOWN));

    // Escape closes the page and, with it, the window.
    EXPECT_TRUE(presettest::pressKey(presets()->getSavePage()->getSaveButton(),
                                     juce::KeyPress(juce::KeyPress::escapeKey)));
    // The main window is checked afterwards, to show that Escape closed only the preset window.
    ASSERT_TRUE(zeltest::runMessageLoopUntil(
        [&] { return windows().getWindow(VyxTypes::PRESET_MANAGER_WINDOW) == nullptr; }));
    EXPECT_NE(windows().getWindow(VyxTypes::MAIN_WINDOW), nullptr);
}

TEST_F(PresetCommandsTest, TheTitleNamesTheLoadedPresetUnderItsNewNameAndNoneOnceItIsDeleted)
{
    loadpagetest::writePresetFiles(zeltest::productFor(SimulatedProduct::zel8), {"alpha", "bravo"});
    bus->attach(SimulatedProduct::zel8);
    start();
    auto* window = dynamic_cast<ConsoleWindow*>(windows().getWindow(VyxTypes::MAIN_WINDOW));
    ASSERT_NE(window, nullptr);
    auto* screens = dynamic_cast<ModernWindowContent&>(*window->getWindowContent()).getPresetScreens();

    // Finds a row by the name it shows at the moment, so after a rename it has to be asked for
    // under the new name.
    const auto row = [&](const juce::String& name) -> PresetModel*
    {
        auto& list = screens->getLoadPage()->getPresetList();
        for (int index = 0; index < list.getNumRows(); ++index)
            if (auto* found = list.getComponentForRowNumber(index); found->getPresetName() == name)
                return found;
        return nullptr;
    };
    // Typed over the name as after a second click on the selected row, and committed.
    const auto rename = [&](const juce::String& from, const juce::String& to)
    {
        // A failed assertion inside a lambda leaves only the lambda. The test goes on, and the
        // step's title and name checks still run.
        auto* target = row(from);
        ASSERT_NE(target, nullptr) << from;
        screens->getLoadPage()->getListModel().selectPreset(target);
        // Calling the timer's callback opens the editor at once, without waiting out the delay
        // that follows a click on a selected row.
        target->timerCallback();
        auto& label = target->getNameLabel();
        ASSERT_TRUE(label.isBeingEdited());
        label.getCurrentTextEditor()->setText(to, false);
        // The argument says whether to discard the text; false commits it, which is what triggers
        // the rename.
        label.hideEditor(false);
    };
    const auto remove = [&](const juce::String& name)
    {
        auto* target = row(name);
        ASSERT_NE(target, nullptr) << name;
        target->buttonClicked(&target->getDeleteButton(), {});
    };

    ASSERT_TRUE(press('o'));
    ASSERT_TRUE(showing(screens, FileManagementComponent::LOAD_PRESET_SHOWN));
    // Row 0 is selected when the page opens, so the Load button takes "alpha" without a click on
    // the list.
    ASSERT_EQ(screens->getLoadPage()->getPresetList().getSelectedRow(), 0);
    screens->getLoadPage()->getLoadButton().triggerClick();
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return screens->getViewState() == 0; }));
    ASSERT_EQ(window->getName(), "alpha - ZEL");

    // Holds an action on the list with the window title and the name offered for the next save
    // that should follow it. The two differ only after the loaded preset is deleted.
    struct Step
    {
        const char* what;
        std::function<void()> act;
        juce::String title;
        juce::String offeredForSaving;
    };
    // The steps build on one another and cannot be reordered: "bravo" becomes "charlie" before it
    // is deleted, and "alpha" becomes "zulu" and then the long name. "twenty-one characters" has
    // 21 characters and the store keeps 20, so the final s is lost; title, offered name and the
    // later deletion must all use the cut form.
    const Step steps[] = {
        {"another preset renamed", [&] { rename("bravo", "charlie"); }, "alpha - ZEL", "alpha"},
        {"the loaded preset renamed", [&] { rename("alpha", "zulu"); }, "zulu - ZEL", "zulu"},
        {"renamed to a name the store cuts", [&] { rename("zulu", "twenty-one characters"); },
         "twenty-one character - ZEL", "twenty-one character"},
        {"another preset deleted", [&] { remove("charlie"); }, "twenty-one character - ZEL",
         "twenty-one character"},
        // The settings are stored under that name no more; saving them offers it again.
        {"the loaded preset deleted", [&] { remove("twenty-one character"); }, "ZEL", "twenty-one character"},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        // The shortcut is pressed for every step. Before the first one the page has been closed by
        // the load; before the later ones it is still up.
        ASSERT_TRUE(press('o'));
        ASSERT_TRUE(showing(screens, FileManagementComponent::LOAD_PRESET_SHOWN));
        step.act();
        EXPECT_EQ(window->getName(), step.title);
        EXPECT_EQ(screens->getCurrentPresetName(), step.offeredForSaving);
    }
    EXPECT_TRUE(dialogues.boxes.empty());
    // Both presets written at the start have been deleted under their last names, so a leftover
    // here would mean that a rename had copied a file instead of moving it.
    EXPECT_TRUE(loadpagetest::storedNames(zeltest::productFor(SimulatedProduct::zel8)).isEmpty());
}

//==============================================================================
/** A preset's name being typed in its row when a shortcut replaces or closes the page. */
class ShortcutWhileRenamingTest : public PresetCommandsTest,
                                  public ::testing::WithParamInterface<std::tuple<SimulatedProduct, char>>
{
protected:
    SimulatedProduct product() const { return std::get<0>(GetParam()); }
    char key() const { return std::get<1>(GetParam()); }

    /** The ZEL 4's preset window, or the console's screens. */
    FileManagementComponent* screens()
    {
        // The result may be null while the window is not there, and showing() accepts that. It is
        // fetched anew on each call, since the shortcuts change what exists.
        if (product() == SimulatedProduct::zel4)
        {
            auto* window = windows().getWindow(VyxTypes::PRESET_MANAGER_WINDOW);
            return window != nullptr ? dynamic_cast<FileManagementComponent*>(window->getContentComponent())
                                     : nullptr;
        }
        auto* window = dynamic_cast<ConsoleWindow*>(windows().getWindow(VyxTypes::MAIN_WINDOW));
        auto* content =
            window != nullptr ? dynamic_cast<ModernWindowContent*>(window->getWindowContent()) : nullptr;
        return content != nullptr ? content->getPresetScreens() : nullptr;
    }
};

TEST_P(ShortcutWhileRenamingTest, TheTypedNameIsRenamedBeforeThePageChanges)
{
    // Written out of order on purpose of the check below: row 0 must be "alpha", so the list has
    // to sort the names itself.
    loadpagetest::writePresetFiles(zeltest::productFor(product()), {"charlie", "alpha", "bravo"});
    bus->attach(product());
    start();
    ASSERT_TRUE(press('o'));
    ASSERT_TRUE(showing(screens(), FileManagementComponent::LOAD_PRESET_SHOWN));
    // Becomes null when the page is deleted, which is how the test later tells a new load page
    // from the old one.
    const juce::Component::SafePointer<LoadPresetComponent> page(screens()->getLoadPage());

    // The selected first row's name opened for editing, as its rename delay ends, and typed over.
    auto* row = page->getPresetList().getComponentForRowNumber(0);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->getPresetName(), "alpha");
    auto& label = row->getNameLabel();
    auto* peer = page->getPeer();
    ASSERT_NE(peer, nullptr);
    // Another test process may hold the display's focus: the editor must have it when the key
    // comes, and no message is handled in between that could take it away.
    ASSERT_TRUE(zeltest::runMessageLoopUntil(
        [&]
        {
            if (!label.isBeingEdited())
                row->timerCallback();
            if (auto* editor = label.getCurrentTextEditor())
                editor->grabKeyboardFocus();
            return label.getCurrentTextEditor() != nullptr &&
                   label.getCurrentTextEditor()->hasKeyboardFocus(false);
        }));
    label.getCurrentTextEditor()->setText("zulu", true);

    // Sent through the window's peer, so the key travels by way of the focused text editor as a
    // typed one would, unlike press(), which goes round it.
    peer->handleKeyPress(juce::KeyPress(key(), juce::ModifierKeys::commandModifier, 0));

    const auto pageChanged = [&]
    {
        // Each key needs its own sign of completion. For 'o' the state is the load page both
        // before and after, so the old page must be seen to go first. For 'w' the main window
        // closes.
        switch (key())
        {
        case 's':
            return showing(screens(), FileManagementComponent::SAVE_PRESET_SHOWN);
        case 'o':
            return zeltest::runMessageLoopUntil([&] { return page == nullptr; }) &&
                   showing(screens(), FileManagementComponent::LOAD_PRESET_SHOWN);
        default:
            return zeltest::runMessageLoopUntil(
                [&] { return windows().getWindow(VyxTypes::MAIN_WINDOW) == nullptr; });
        }
    };
    EXPECT_TRUE(pageChanged());
    // The shortcut must commit the typed text and not drop it: "alpha" is gone, "zulu" is stored,
    // and the other two are untouched.
    EXPECT_EQ(loadpagetest::storedNames(zeltest::productFor(product())),
              juce::StringArray({"bravo", "charlie", "zulu"}));
    EXPECT_TRUE(dialogues.boxes.empty());
}

// Two products and three keys give six tests. The suffix built from the key keeps their names
// apart, which GoogleTest requires: 's' ends in "_save", 'o' in "_open" and 'w' in "_close".
INSTANTIATE_TEST_SUITE_P(
    Keys, ShortcutWhileRenamingTest,
    ::testing::Combine(::testing::Values(SimulatedProduct::zel8, SimulatedProduct::zel4),
                       ::testing::Values('s', 'o', 'w')),
    [](const auto& info)
    {
        const auto key = std::get<1>(info.param);
        return UacLib::SimulatedProducts::getName(std::get<0>(info.param)).toStdString() +
               (key == 's'   ? "_save"
                : key == 'o' ? "_open"
                             : "_close");
    });

} // namespace
