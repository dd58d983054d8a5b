#include <gtest/gtest.h>

#include "presets/PresetTestSupport.h"
#include "support/AssertionFreeTest.h"
#include "ui/dialogues/CustomFocusTraverser.h"
#include "ui/dialogues/SavePresetComponent.h"

namespace
{

using UacLib::SimulatedProduct;

// Keeps the requests in order of arrival and saves nothing, so a test can tell a file export from
// a named save and count both.
struct SaveRequests : SavePresetComponent::Listener
{
    void saveFile(const juce::File& file) override { files.push_back(file); }
    void savePreset(const juce::String& name) override { names.push_back(name); }

    std::vector<juce::File> files;
    std::vector<juce::String> names;
};

class SavePageTest : public zeltest::AssertionFreeTest
{
protected:
    // Each call replaces the page and destroys the one before, so references to an earlier page or
    // its parts must not be used afterwards. The page is not shown here: a test can look at the
    // parts before they move and start the animation itself.
    SavePresetComponent& makePage(const juce::String& initialName = {})
    {
        page =
            std::make_unique<SavePresetComponent>(zeltest::productFor(SimulatedProduct::zel8), initialName);
        // The expected positions rest on this size. The name field, for instance, is 300 wide and
        // centred at x = (800 - 300) / 2 = 250.
        page->setSize(800, 627);
        page->addListener(&requests);
        return *page;
    }

    // The animator belongs to the desktop and serves every component, so this is true only when
    // nothing at all is being moved by it.
    static bool partsAtRest() { return !juce::Desktop::getInstance().getAnimator().isAnimating(); }

    zeltest::ScopedZelLookAndFeel style;
    zeltest::ScriptedDialogues dialogues;
    zeltest::ScriptedFileChooser chooser;
    SaveRequests requests;
    // Declared last and so destroyed first, while the listener, the scripts and the look and feel
    // it was made with still exist.
    std::unique_ptr<SavePresetComponent> page;
};

TEST_F(SavePageTest, PartsWaitBelowTheirPlacesAndSlideInWhenThePageShows)
{
    auto& p = makePage();
    struct Part
    {
        juce::Component* component;
        juce::Rectangle<int> shown;
        // How far below its final place the part waits before the page is shown; with 0 it only
        // fades in.
        int drop;
    };
    // The first heading, for example, waits at y = 70 + 25 = 95 and ends at 70. The export button
    // stays at y = 567, and its lower edge at 607 leaves 20 of the page's 627.
    const std::vector<Part> parts = {{&p.getFirstHeading(), {20, 70, 760, 60}, 25},
                                     {&p.getSecondHeading(), {20, 130, 760, 60}, 25},
                                     {&p.getNameEditor(), {250, 250, 300, 40}, 25},
                                     {&p.getSaveButton(), {340, 350, 120, 40}, 25},
                                     {&p.getExportButton(), {260, 567, 280, 40}, 0}};
    EXPECT_EQ(p.getLogoBox(), juce::Rectangle<int>(20, 25, 760, 40));
    ASSERT_NE(p.getLogo(), nullptr);

    for (const auto& part : parts)
    {
        EXPECT_EQ(part.component->getBounds(), part.shown.translated(0, part.drop))
            << part.component->getName();
        EXPECT_EQ(part.component->getAlpha(), 0.0f) << part.component->getName();
    }

    p.setVisible(true);
    EXPECT_TRUE(p.isAnimating());
    // Both are awaited, as the page's own flag and the desktop's animator are separate signs of
    // movement; bounds read before both have settled could be halfway.
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return !p.isAnimating() && partsAtRest(); }));
    for (const auto& part : parts)
    {
        EXPECT_EQ(part.component->getBounds(), part.shown) << part.component->getName();
        EXPECT_EQ(part.component->getAlpha(), 1.0f) << part.component->getName();
    }

    // Resized while shown, the parts go straight to their new places.
    p.setSize(400, 300);
    EXPECT_EQ(p.getNameEditor().getBounds(), juce::Rectangle<int>(50, 215, 300, 40));
    // Nothing is left below the name field: SAVE rises by half of its missing height.
    EXPECT_EQ(p.getSaveButton().getBounds(), juce::Rectangle<int>(140, 260, 120, 40));
    // The margin of 20 at the bottom is kept: 240 + 40 = 280 on a page 300 high.
    EXPECT_EQ(p.getExportButton().getBounds(), juce::Rectangle<int>(60, 240, 280, 40));
}

TEST_F(SavePageTest, NamesAreHandedOnAsTypedAndBlankOnesRefused)
{
    struct Case
    {
        const char* typed;
        bool byReturnKey;
        bool refused;
    };
    // Only names made wholly of white space are refused. The others must arrive untrimmed, with
    // the outer and double spaces of " Live  Set " intact.
    const Case cases[] = {
        {"", false, true},
        {"", true, true},
        {"   ", false, true},
        {" \t ", true, true},
        {" Live  Set ", false, false},
        {"Live Set", true, false},
        // Typed, the placeholder's words are a name like any other.
        {"ENTER MIX NAME HERE", false, false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String("\"") + c.typed + "\"" + (c.byReturnKey ? " + return" : " + SAVE"));
        // The new page starts with an empty field, but the recorder and the boxes belong to the
        // fixture and would carry the last case's results over if they were not cleared.
        auto& p = makePage();
        requests.names.clear();
        dialogues.boxes.clear();
        // With false the editor sends no change message, so the name has to be read from the field
        // when the save is asked for.
        p.getNameEditor().setText(c.typed, false);

        // Either outcome ends the wait, so a wrong one shows up in the checks below instead of as
        // a timeout.
        const auto answered = [&]
        {
            return !dialogues.boxes.empty() || !requests.names.empty();
        };
        if (c.byReturnKey)
        {
            // The field keeps the key and tells its listeners on the next message.
            EXPECT_TRUE(presettest::pressKey(p.getNameEditor(), juce::KeyPress(juce::KeyPress::returnKey)));
            ASSERT_TRUE(zeltest::runMessageLoopUntil(answered));
        }
        else
        {
            ASSERT_TRUE(presettest::clickAndWait(p.getSaveButton(), answered));
        }

        if (c.refused)
        {
            EXPECT_TRUE(requests.names.empty());
            // This must stop the test on failure, as front() on an empty vector is undefined.
            ASSERT_EQ(dialogues.boxes.size(), 1u);
            EXPECT_EQ(dialogues.boxes.front(),
                      (quorvel::ShellDialogues::Box{
                          "Invalid preset name", "Please enter a valid preset name.",
                          VyxTypes::GUI_STYLE_MODERN, quorvel::ShellDialogues::Kind::warning, false}));
        }
        else
        {
            EXPECT_TRUE(dialogues.boxes.empty());
            EXPECT_EQ(requests.names, std::vector<juce::String>{c.typed});
        }
    }
}

TEST_F(SavePageTest, AnUntouchedFieldShowsThePlaceholderButReadsEmpty)
{
    auto& p = makePage();
    auto& editor = p.getNameEditor();
    EXPECT_EQ(editor.getText(), "");
    // The placeholder is only drawn while the field is empty and never becomes its text, so it
    // cannot be saved by accident.
    EXPECT_EQ(editor.getTextToShowWhenEmpty(), "ENTER MIX NAME HERE");
    EXPECT_EQ(editor.getName(), "Name Editor");
    EXPECT_EQ(p.getSaveButton().getTitle(), "");

    // Started with the last name, the field holds it and both buttons' titles name it.
    auto& named = makePage("Live Set");
    EXPECT_EQ(named.getNameEditor().getText(), "Live Set");
    EXPECT_EQ(named.getSaveButton().getTitle(), "Save the Live Set preset");
    EXPECT_EQ(named.getExportButton().getTitle(),
              "Save the Live Set preset by using the default system dialogue");

    // Typing renames the titles once the editor's change message arrives.
    named.getNameEditor().setText("Gig", true);
    EXPECT_TRUE(zeltest::runMessageLoopUntil(
        [&] { return named.getSaveButton().getTitle() == "Save the Gig preset"; }));
}

TEST_F(SavePageTest, ExportAsksForAFileToWriteAndHandsOnOnlyAPickedOne)
{
    auto& p = makePage("Live Set");
    const auto picked = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("gig.xml");

    // Cancelled first, then a file picked.
    ASSERT_TRUE(presettest::clickAndWait(p.getExportButton(), [&] { return chooser.requests.size() == 1; }));
    EXPECT_TRUE(requests.files.empty());
    chooser.answers.push_back(picked);
    // Waits for the file, not for the second dialogue. One file after two clicks means that the
    // cancelled round handed on nothing.
    ASSERT_TRUE(presettest::clickAndWait(p.getExportButton(), [&] { return requests.files.size() == 1; }));
    EXPECT_EQ(requests.files.front(), picked);

    for (const auto& request : chooser.requests)
    {
        EXPECT_EQ(request.title, "Save Settings");
        EXPECT_TRUE(request.forSaving);
        EXPECT_TRUE(request.warnAboutOverwriting);
    }
    // An export goes out as a file only; it neither saves under the field's name nor changes the
    // field.
    EXPECT_TRUE(requests.names.empty());
    EXPECT_EQ(p.getNameEditor().getText(), "Live Set");
}

TEST_F(SavePageTest, KeyboardWalksNameSaveExportAndEscapeLeavesTheFieldForSave)
{
    auto& p = makePage();
    auto& editor = p.getNameEditor();
    auto& save = p.getSaveButton();
    auto& exportButton = p.getExportButton();

    // The page supplies two traversers, and both must give the same ring: name, SAVE, export and
    // back to name.
    for (const bool forKeyboard : {true, false})
    {
        const auto traverser = forKeyboard ? p.createKeyboardFocusTraverser() : p.createFocusTraverser();
        ASSERT_NE(traverser, nullptr);
        EXPECT_EQ(traverser->getDefaultComponent(&p), &editor);
        EXPECT_EQ(traverser->getNextComponent(&editor), &save);
        EXPECT_EQ(traverser->getNextComponent(&save), &exportButton);
        EXPECT_EQ(traverser->getNextComponent(&exportButton), &editor);
        EXPECT_EQ(traverser->getPreviousComponent(&editor), &exportButton);
    }

    // Declared after the page was made and destroyed before it: the window's destructor lets go of
    // the page, which the fixture still owns.
    presettest::FocusWindow window(p);
    p.setVisible(true);
    struct EscapeSeen : juce::TextEditor::Listener
    {
        void textEditorEscapeKeyPressed(juce::TextEditor&) override { seen = true; }
        bool seen = false;
    } escape;
    editor.addListener(&escape);

    // The field keeps its escape: focus moves to SAVE and the key goes no further. The focus moves
    // only inside a window that holds the display's focus, which another test process may take
    // at any moment: a round in which the window was seen to lose it tells nothing and is played
    // again.
    bool decided = false;
    for (int round = 0; round < 10 && !decided; ++round)
    {
        if (!window.takeFocusAndWatch())
            continue;
        // Needed in every round, as an earlier one may have left the focus on SAVE.
        editor.grabKeyboardFocus();
        escape.seen = false;
        EXPECT_TRUE(presettest::pressKey(editor, juce::KeyPress(juce::KeyPress::escapeKey)));
        ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return escape.seen; }));
        // Asked only after the escape has been handled, so that the watch covers the whole round.
        if (window.keptFocus())
        {
            EXPECT_TRUE(save.hasKeyboardFocus(false));
            decided = true;
        }
    }
    // Without this, ten undecided rounds would pass with the focus never checked.
    EXPECT_TRUE(decided) << "the window never kept the display's focus through a round";
    // The listener is a local while the editor lives on with the fixture's page, which must not
    // keep a pointer to it.
    editor.removeListener(&escape);
    // From SAVE the page leaves it to whoever holds the page.
    EXPECT_FALSE(presettest::pressKey(save, juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_TRUE(requests.names.empty());
}

} // namespace
