/*
 * Runs the classic console content on a simulated device and checks widths, saved state, dialogues
 * and look and feel. The layout tests open it in a console window, restore a small state element,
 * call settle() so that resizes and slides finish, and then compare bounds; openBare() leaves the
 * window out. Expected widths are sums of known parts: 200 for each container, 240 for the master
 * section and, by default, 320 for the system panel. The modal dialogue tests post their next step
 * to the message queue first, because the call that shows a dialogue blocks until it has ended.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ConsoleWindow.h"
#include "console/ClassicTestFactory.h"
#include "model/MixerNode.h"
#include "model/SaveRestore.h"
#include "support/AssertionFreeTest.h"
#include "support/ComponentSearch.h"
#include "support/ConsoleFixture.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/ScriptedDialogues.h"
#include "support/TemporaryConfigHome.h"
#include "ui/console/ChannelStripContainer.h"
#include "ui/console/ClassicWindowContent.h"
#include "ui/console/WindowContentListener.h"
#include "ui/dialogues/LoadPresetDialogueComponent.h"
#include "ui/dialogues/SavePresetDialogueComponent.h"
#include "ui/lookandfeel/ZelLookAndFeel.h"
#include "utility/FlexItemAnimator.h"

namespace
{

using classictest::ClassicTestFactory;
using UacLib::SimulatedProduct;

// These repeat the default sizes of the test factory's parts, so the two must change together.
constexpr int masterWidth = 240;
constexpr int systemWidth = 320;
constexpr int fixedHeight = 600;

class ClassicWindowContentTest : public zeltest::AssertionFreeTest
{
protected:
    ~ClassicWindowContentTest() override
    {
        // The body runs before the members go, so window and content are deleted while the factory
        // and console they were given still exist.
        window.reset();
        bare.reset();
    }

    const WindowDefinition& definition() const
    {
        return console.device.product->getWindowDefinition(VyxTypes::MAIN_WINDOW);
    }

    /** A classic console window on the factory (the test one by default). */
    ClassicWindowContent& openWindow(ProductFactory* factory = nullptr)
    {
        // The new window is built before the assignment deletes an earlier one, so a test that
        // opens several resets `window` in between.
        window = std::make_unique<ConsoleWindow>(&console.interface(), factory != nullptr ? factory : &parts,
                                                 nullptr, VyxTypes::GUI_STYLE_CLASSIC, VyxTypes::MAIN_WINDOW,
                                                 definition(), nullptr);
        // As the window manager shows it.
        window->showInPlace();
        return *dynamic_cast<ClassicWindowContent*>(window->getWindowContent());
    }

    ClassicWindowContent& openBare(ProductFactory* factory = nullptr)
    {
        bare = std::make_unique<ClassicWindowContent>(&console.interface(),
                                                      factory != nullptr ? factory : &parts, nullptr);
        bare->initialise();
        return *bare;
    }

    static float systemPanelTarget(ClassicWindowContent& content)
    {
        // Flex item 2 is the system panel. The target is where its slide will end, so it can be
        // checked before the slide has run.
        return utility::FlexItemAnimator::getInstance()->getFlexItemTargetWidth(&content.getFlexBox(), 2);
    }

    /** Lets the window's resize and the panel's slide run to their ends. */
    bool settle(ClassicWindowContent& content)
    {
        return zeltest::runMessageLoopUntil(
            [&]
            {
                // A bare content has no window to ask. A false result means the loop gave up
                // waiting, so callers assert it.
                return !content.isFirstPaintPending() &&
                       (window == nullptr || !window->isAnimatingResize()) &&
                       !utility::FlexItemAnimator::getInstance()->isAnimating(&content.getFlexBox(), 2);
            });
    }

    // Attributes that are left out keep what restoring takes as their default; an empty list gives
    // the defaults throughout.
    static std::unique_ptr<juce::XmlElement>
    state(std::initializer_list<std::pair<const char*, int>> attributes)
    {
        auto element = std::make_unique<juce::XmlElement>("state");
        for (const auto& attribute : attributes)
            element->setAttribute(attribute.first, attribute.second);
        return element;
    }

    zeltest::ConsoleFixture console{SimulatedProduct::zel8};
    ClassicTestFactory parts{&console.interface()};
    std::unique_ptr<ConsoleWindow> window;
    std::unique_ptr<ClassicWindowContent> bare;
};

// Each key is written as type/index, in the order of the containers. The index goes up in twos,
// one container per pair of channels: "2/4" is the third pair of type 2.
std::vector<std::string> keysOf(const ClassicWindowContent& content)
{
    std::vector<std::string> keys;
    for (const auto& entry : content.getContainers())
        keys.push_back(std::to_string(entry.first.type) + "/" + std::to_string(entry.first.index));
    return keys;
}

TEST_F(ClassicWindowContentTest, TheRowTheMasterSectionAndTheFixedHeight)
{
    auto& content = openWindow();
    window->restoreSerialisedSettings(*state({}));
    ASSERT_TRUE(settle(content));

    // The saved defaults: analogue and DAW strips.
    EXPECT_EQ(keysOf(content), (std::vector<std::string>{"0/0", "0/2", "2/0", "2/2", "2/4"}));
    int x = 0;
    for (const auto& entry : content.getContainers())
    {
        EXPECT_EQ(entry.second->getBounds(), juce::Rectangle<int>(x, 0, 200, fixedHeight));
        x += 200;
    }
    EXPECT_EQ(content.getStripHolder().getBounds(), juce::Rectangle<int>(0, 0, 1000, fixedHeight));

    // 600 + 13 = 613. The strips and the master section end at 600; the viewport takes the full
    // 613, and the 13 are there even when the factory builds no parts.
    EXPECT_EQ(content.getFixedHeight(), fixedHeight + 13);
    EXPECT_EQ(content.getBounds(), juce::Rectangle<int>(0, 0, 1000 + masterWidth, fixedHeight + 13));
    // The minimum counts the master section alone, since the strips sit in a viewport that may
    // shrink; the maximum has every strip in view, 1000 + 240 = 1240.
    EXPECT_EQ(content.getMinimumWidth(), masterWidth);
    EXPECT_EQ(content.getMaximumWidth(), 1000 + masterWidth);
    EXPECT_EQ(content.getStripViewport().getBounds(), juce::Rectangle<int>(0, 0, 1000, fixedHeight + 13));
    EXPECT_EQ(content.getMasterSection()->getBounds(),
              juce::Rectangle<int>(1000, 0, masterWidth, fixedHeight));
    EXPECT_EQ(content.getSystemPanel()->getWidth(), 0);
    EXPECT_EQ(content.getUserChosenWidth(), 0);
    // No master section of its own is a command target here.
    EXPECT_EQ(content.getNextCommandTarget(), &console.interface());
}

TEST_F(ClassicWindowContentTest, TheOpenSystemPanelHoldsTheMinimumWidthUntilItCloses)
{
    // Set before the window opens, because the factory reads it when the panel is built. At 1400
    // the panel is wider than all five containers together.
    parts.systemPanelSize = {1400, fixedHeight};
    auto& content = openWindow();
    window->restoreSerialisedSettings(*state({{"daw-inputs-visible", 0}}));
    ASSERT_TRUE(settle(content));
    ASSERT_EQ(content.getContainers().size(), 2u);
    ASSERT_EQ(content.getWidth(), 400 + masterWidth);

    std::vector<std::string> told;
    struct Observer : WindowContentListener
    {
        explicit Observer(std::vector<std::string>& log_) : log(log_) {}
        void WindowContentVisibilityChanged() override { log.push_back("told"); }
        std::vector<std::string>& log;
    } observer(told);
    // The content lives on after this test body, while the observer is a local, hence the removal
    // at the end.
    content.addListener(&observer);

    EXPECT_TRUE(content.setVisibility(WindowContent::SYSTEM_PANEL, true));
    EXPECT_TRUE(content.getVisibility(WindowContent::SYSTEM_PANEL));
    EXPECT_EQ(told.size(), 1u);
    EXPECT_EQ(systemPanelTarget(content), 1400.0f);
    // 240 + 1400 = 1640. Master and strips need just 640, so the panel sets the maximum as well,
    // and the two limits leave a single width.
    EXPECT_EQ(content.getMinimumWidth(), masterWidth + 1400);
    EXPECT_EQ(content.getMaximumWidth(), masterWidth + 1400);
    ASSERT_TRUE(settle(content));
    EXPECT_EQ(content.getWidth(), masterWidth + 1400);
    EXPECT_EQ(content.getSystemPanel()->getBounds(), juce::Rectangle<int>(masterWidth, 0, 1400, fixedHeight));
    EXPECT_EQ(content.getMasterSection()->getX(), 0) << "the strips give up their room to the panel";

    // Showing a strip group leaves the minimum where the panel put it.
    content.setVisibility(WindowContent::DAW_RETURNS, true);
    // The strips now come to 1000, but 240 + 1000 = 1240 is still below 1640.
    EXPECT_EQ(content.getMinimumWidth(), masterWidth + 1400);
    EXPECT_EQ(content.getMaximumWidth(), masterWidth + 1400);

    EXPECT_TRUE(content.setVisibility(WindowContent::SYSTEM_PANEL, false));
    EXPECT_EQ(systemPanelTarget(content), 0.0f);
    EXPECT_EQ(content.getMinimumWidth(), masterWidth);
    EXPECT_EQ(content.getMaximumWidth(), masterWidth + 1000);
    ASSERT_TRUE(settle(content));
    EXPECT_EQ(content.getWidth(), masterWidth + 1000);
    EXPECT_EQ(content.getSystemPanel()->getWidth(), 0);

    // Told even when nothing changed.
    content.setVisibility(WindowContent::SYSTEM_PANEL, false);
    // One call each for opening the panel, showing the DAW group, closing the panel and closing it
    // again.
    EXPECT_EQ(told.size(), 4u);
    content.removeListener(&observer);
}

TEST_F(ClassicWindowContentTest, WithThePanelOpenTheWindowStillFitsTheStrips)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, int>> shown;
        WindowContent::GuiProperty groupToShow;
        int widthWithPanel, widthAfter;
    };
    // The expected width is the larger of master with panel and master with strips. With no strips
    // that is 240 + 320 = 560, then 240 + 400 = 640 once the analogue group shows. With analogue
    // strips it is 640 from the start, more than 560, then 240 + 1000 = 1240.
    const Case cases[] = {
        // The panel is wider than master and strips: the window widens for it.
        {"no strips",
         {{"analogue-inputs-visible", 0}, {"daw-inputs-visible", 0}},
         WindowContent::ANALOGUE_INPUTS,
         masterWidth + systemWidth,
         masterWidth + 400},
        // The strips are wider: the panel takes room from them.
        {"analogue strips",
         {{"daw-inputs-visible", 0}},
         WindowContent::DAW_RETURNS,
         masterWidth + 400,
         masterWidth + 1000},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto& content = openWindow();
        auto saved = std::make_unique<juce::XmlElement>("state");
        for (const auto& attribute : c.shown)
            saved->setAttribute(attribute.first, attribute.second);
        window->restoreSerialisedSettings(*saved);
        ASSERT_TRUE(settle(content));

        content.setVisibility(WindowContent::SYSTEM_PANEL, true);
        ASSERT_TRUE(settle(content));
        EXPECT_EQ(content.getWidth(), c.widthWithPanel);
        EXPECT_EQ(content.getUserChosenWidth(), 0) << "the panel's room is no width the user chose";

        content.setVisibility(c.groupToShow, true);
        ASSERT_TRUE(settle(content));
        EXPECT_EQ(content.getWidth(), c.widthAfter);
        EXPECT_EQ(content.getUserChosenWidth(), 0);

        // A width the user drags to is still the user's.
        window->setSize(window->getWidth() - 100, window->getHeight());
        // 640 - 100 = 540 in the first case and 1240 - 100 = 1140 in the second, taken over
        // without waiting.
        EXPECT_EQ(content.getUserChosenWidth(), c.widthAfter - 100);
        window.reset();
    }
}

TEST_F(ClassicWindowContentTest, GroupsShownBackToBackWhileTheWindowResizesEndAtTheNaturalWidth)
{
    auto& content = openWindow();
    window->restoreSerialisedSettings(*state({{"analogue-inputs-visible", 0}, {"daw-inputs-visible", 0}}));
    ASSERT_TRUE(settle(content));
    ASSERT_EQ(content.getUserChosenWidth(), 0);
    // Room on the display for every strip.
    window->setTopLeftPosition(10, window->getY());

    // From a width of 240 the first group starts a resize towards 640. The second arrives while
    // that is under way and must move the goal to 1240, without the half-way width being taken for
    // one the user chose.
    content.setVisibility(WindowContent::ANALOGUE_INPUTS, true);
    ASSERT_TRUE(window->isAnimatingResize());
    content.setVisibility(WindowContent::DAW_RETURNS, true);
    ASSERT_TRUE(settle(content));

    EXPECT_EQ(content.getWidth(), masterWidth + 1000);
    EXPECT_EQ(content.getUserChosenWidth(), 0);
}

TEST_F(ClassicWindowContentTest, RestoringSystemVisibleSlidesThePanelOpenAndASavedHeightIsNotRead)
{
    auto& content = openWindow();
    window->restoreSerialisedSettings(
        *state({{"system-visible", 1}, {"window-width", 900}, {"window-height", 1000}}));

    // No settle() yet: the flag is already set and the panel has its target, but the slide is
    // still running.
    EXPECT_TRUE(content.getVisibility(WindowContent::SYSTEM_PANEL));
    EXPECT_TRUE(utility::FlexItemAnimator::getInstance()->isAnimating(&content.getFlexBox(), 2));
    EXPECT_EQ(systemPanelTarget(content), static_cast<float>(systemWidth));
    // 613 and not the saved 1000: the height comes from the parts.
    EXPECT_EQ(window->getContentComponent()->getHeight(), fixedHeight + 13);

    ASSERT_TRUE(settle(content));
    EXPECT_EQ(content.getSystemPanel()->getWidth(), systemWidth);
    EXPECT_EQ(content.getHeight(), fixedHeight + 13);
    EXPECT_EQ(window->getHeight(), fixedHeight + 13);
}

TEST_F(ClassicWindowContentTest, TheViewFlagsRoundTripThroughTheState)
{
    // The rows use the order of `names`, which is also that of the GuiProperty values 0 to 3: the
    // cast from i below depends on it.
    const std::vector<std::vector<int>> cases = {{1, 0, 1, 0}, {0, 1, 0, 1}, {0, 0, 0, 0}, {1, 1, 1, 1}};
    const char* names[] = {"analogue-inputs-visible", "digital-inputs-visible", "daw-inputs-visible",
                           "system-visible"};
    for (const auto& flags : cases)
    {
        auto& content = openBare();
        content.restoreSerialisedSettings(
            *state({{names[0], flags[0]}, {names[1], flags[1]}, {names[2], flags[2]}, {names[3], flags[3]}}));

        juce::XmlElement saved("state");
        content.serialiseSettings(&saved);
        // Exactly the four flags: a bare content writes no width or height.
        EXPECT_EQ(saved.getNumAttributes(), 4);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(saved.getStringAttribute(names[i]), juce::String(flags[static_cast<size_t>(i)]))
                << names[i];
            EXPECT_EQ(content.getVisibility(static_cast<WindowContent::GuiProperty>(i)),
                      flags[static_cast<size_t>(i)] != 0);
        }
        bare.reset();
    }

    // The modern content's own elements are not the classic content's.
    auto& content = openBare();
    for (auto property : {WindowContent::CHANNEL_INFO, WindowContent::MIC_PRE_CONTROLS})
    {
        EXPECT_FALSE(content.setVisibility(property, true));
        EXPECT_FALSE(content.getVisibility(property));
    }
    EXPECT_FALSE(content.setWindowVisibility(VyxTypes::SYSTEM_PANEL_WINDOW, true));
    EXPECT_FALSE(content.getWindowVisibility(VyxTypes::SYSTEM_PANEL_WINDOW));
}

TEST_F(ClassicWindowContentTest, WithTheProductsEmptyBuildersTheContentBuildsAndRestoresOnItsOwn)
{
    auto& content = openWindow(&console.productFactory());
    // These builders return no master section and no panel, and the content has to go without
    // both.
    EXPECT_EQ(content.getMasterSection(), nullptr);
    EXPECT_EQ(content.getSystemPanel(), nullptr);
    EXPECT_EQ(content.getFixedHeight(), 13);
    EXPECT_EQ(content.getMinimumWidth(), 0);

    window->restoreSerialisedSettings(*state({{"system-visible", 1}, {"digital-inputs-visible", 1}}));
    ASSERT_TRUE(settle(content));
    EXPECT_TRUE(content.getVisibility(WindowContent::SYSTEM_PANEL));
    // Asking for digital inputs adds no container here: the keys are the same as with the
    // defaults.
    EXPECT_EQ(keysOf(content), (std::vector<std::string>{"0/0", "0/2", "2/0", "2/2", "2/4"}));
    for (const auto& entry : content.getContainers())
    {
        EXPECT_EQ(entry.second->getFirstStrip(), nullptr);
        EXPECT_EQ(entry.second->getNumChildComponents(), 1) << "the link button alone";
    }
    EXPECT_EQ(content.getMaximumWidth(), 1000);
    EXPECT_EQ(content.getNextCommandTarget(), &console.interface());

    // Linking a pair and closing the panel find nothing missing either.
    auto* mixer = &console.mixer();
    // Right half first: the container changes to stereo on the left channel's report.
    mixer->getInputChannels()[1]->setMode(InputChannelModel::STEREO_RIGHT);
    mixer->getInputChannels()[0]->setMode(InputChannelModel::STEREO_LEFT);
    content.setVisibility(WindowContent::SYSTEM_PANEL, false);
    ASSERT_TRUE(settle(content));
    juce::XmlElement saved("state");
    content.serialiseSettings(&saved);
    // The default of -1 tells a missing attribute from a saved 0.
    EXPECT_EQ(saved.getIntAttribute("system-visible", -1), 0);
    mixer->getInputChannels()[1]->setMode(InputChannelModel::MONO);
    mixer->getInputChannels()[0]->setMode(InputChannelModel::MONO);
}

TEST_F(ClassicWindowContentTest, TheClockBoxesAreClassic)
{
    zeltest::ScriptedDialogues dialogues;
    zeltest::ConsoleFixture zel16(SimulatedProduct::zel16);
    auto* system = zel16.interface().getSystem();
    {
        // In a scope of its own, so that the content is gone before the clock source is put back
        // and does not hear of that change.
        ClassicWindowContent content(&zel16.interface(), &zel16.productFactory(), nullptr);
        system->setPreferredClockSource(SystemModel::OPTICAL_2);
        zel16.poll();
        // OPTICAL_2 is port index 1, as the index counts from 0. Without a signal there, the
        // status report that follows finds the chosen clock invalid and opens the box.
        ASSERT_EQ(system->getClockStatus(SystemModel::OPTICAL_INPUT_PORT, 1), SystemModel::NO_SIGNAL);
        system->updateParameter(SystemModel::CLOCK_STATUS_OPTICAL_2);
        EXPECT_TRUE(content.isClockSourceInvalidBoxOpen());
        ASSERT_EQ(dialogues.boxes.size(), 1u);
        EXPECT_EQ(dialogues.boxes[0].title, "Error // Clock Source Invalid");
        EXPECT_EQ(dialogues.boxes[0].style, VyxTypes::GUI_STYLE_CLASSIC);
    }
    system->setPreferredClockSource(SystemModel::INTERNAL);
}

/** Notes which panel the modal dialogue window shows once it is up, and where; then ends it. */
struct ModalDialogueCloser
{
    // Called before the dialogue is shown, because the showing call blocks. Each check runs from
    // the message queue, inside the dialogue's own modal loop, and posts the next one until a
    // dialogue is up: 200 retries after the first look, then it gives up and leaves the fields as
    // they were.
    void closeWhenUp(int triesLeft = 200)
    {
        juce::MessageManager::callAsync(
            [this, triesLeft]
            {
                auto* dialogue =
                    dynamic_cast<juce::DialogWindow*>(juce::Component::getCurrentlyModalComponent());
                if (dialogue == nullptr)
                {
                    if (triesLeft > 0)
                        closeWhenUp(triesLeft - 1);
                    return;
                }
                // Everything is read before exitModalState(), which lets the waiting call go on
                // and the dialogue go away.
                auto* panel = dialogue->getContentComponent();
                loadPanel = dynamic_cast<LoadPresetDialogueComponent*>(panel) != nullptr;
                savePanel = dynamic_cast<SavePresetDialogueComponent*>(panel) != nullptr;
                centre = dialogue->getScreenBounds().getCentre();
                dialogue->exitModalState(0);
            });
    }

    bool loadPanel = false, savePanel = false;
    juce::Point<int> centre;
};

TEST_F(ClassicWindowContentTest, OpenAndSaveRunTheClassicPresetDialoguesOverTheContent)
{
    zeltest::TemporaryConfigHome configHome;
    auto& content = openWindow();
    ASSERT_TRUE(settle(content));
    const auto contentCentre = content.getScreenBounds().getCentre();

    ModalDialogueCloser load;
    load.closeWhenUp();
    content.showLoadPresetUI();
    EXPECT_TRUE(load.loadPanel);
    EXPECT_LE(load.centre.getDistanceFrom(contentCentre), 20);

    ModalDialogueCloser save;
    save.closeWhenUp();
    content.showSavePresetUI();
    EXPECT_TRUE(save.savePanel);
    EXPECT_LE(save.centre.getDistanceFrom(contentCentre), 20);
}

/** Counts the clicks a button hands its listeners. */
struct ClickCounter : juce::Button::Listener
{
    void buttonClicked(juce::Button*) override { ++clicks; }
    int clicks = 0;
};

TEST_F(ClassicWindowContentTest, ThePresetDialoguesLoadAndSaveNothingOnceTheContentHasGone)
{
    zeltest::TemporaryConfigHome configHome;
    zeltest::ScriptedDialogues boxes;
    auto& product = *console.device.product;
    auto& node = *console.mixer().getInputChannel(0)->getMixerNode(0);
    // Alpha holds -10 dB while every case sets the live node to -3 dB, so a load would show in the
    // node and a save in the file.
    node.setVolumeDB(-10.0);
    ASSERT_TRUE(SaveRestore(&console.interface(), nullptr, product).savePreset("Alpha"));
    const auto alphaFile = SaveRestore::getPresetFileForName("Alpha", product);
    const auto alphaBefore = alphaFile.loadFileAsString();

    struct Case
    {
        const char* what;
        bool load;
        const char* nameToSave;
        const char* button;
        int boxesShown;
    };
    // `boxesShown` also picks the moment the window goes: 0 before the click, 1 while the replace
    // question is open. Alpha exists already, which is what brings that question up.
    const Case cases[] = {
        {"OK after the content went", true, nullptr, "Ok Button", 0},
        {"Save after the content went", false, "Tracking", "Large Save Button", 0},
        // The content goes while the user is asked whether to replace the preset.
        {"OK to replace after the content went", false, "Alpha", "Large Save Button", 1},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        boxes.boxes.clear();
        node.setVolumeDB(-3.0);
        auto& content = openWindow();
        ASSERT_TRUE(settle(content));

        ClickCounter counter;
        bool stepRan = false;
        // Calls itself through the queue until the dialogue is up, then does the whole step. It
        // captures locals of this pass by reference, so it must have run before the pass ends; the
        // showing call below blocks on the dialogue and so waits for this step.
        std::function<void(int)> whenUp = [&](int triesLeft)
        {
            auto* dialogue = dynamic_cast<juce::DialogWindow*>(juce::Component::getCurrentlyModalComponent());
            if (dialogue == nullptr)
            {
                if (triesLeft > 0)
                    juce::MessageManager::callAsync([&whenUp, triesLeft] { whenUp(triesLeft - 1); });
                return;
            }
            stepRan = true;
            auto* panel = dialogue->getContentComponent();
            if (c.load)
                dynamic_cast<LoadPresetDialogueComponent&>(*panel).getPresetList().selectRow(0);
            else
                dynamic_cast<SavePresetDialogueComponent&>(*panel).getNameEditor().setText(c.nameToSave);

            // The device goes: the window manager deletes the window and its content. With the
            // replace box, it goes while the box is up.
            if (c.boxesShown == 0)
                window.reset();
            else
                boxes.whileOpen = [this]
                {
                    // Reached from within the click below, while the save waits for an answer to
                    // the replace question.
                    window.reset();
                };

            // A click that was already on its way lands in the dialogue after that.
            auto* button = zeltest::findNamed<juce::Button>(*panel, c.button);
            ASSERT_NE(button, nullptr);
            button->addListener(&counter);
            // The mouse events are sent to the dialogue, so the button's centre is converted to
            // the dialogue's coordinates.
            const auto at = dialogue->getLocalPoint(button, button->getLocalBounds().getCentre());
            // Move over the button, press, release; a JUCE button clicks on release by default.
            zeltest::mouseThroughPeer(*dialogue, at, {});
            zeltest::mouseThroughPeer(*dialogue, at, juce::ModifierKeys::leftButtonModifier);
            zeltest::mouseThroughPeer(*dialogue, at, {});
            button->removeListener(&counter);
        };
        // Posted before the call that blocks. `content` refers to a deleted object once the step
        // has run, so it is not used after that call.
        juce::MessageManager::callAsync([&whenUp] { whenUp(200); });

        // Returns once the dialogue's run has ended; the content is gone by then.
        if (c.load)
            content.showLoadPresetUI();
        else
            content.showSavePresetUI();

        EXPECT_TRUE(stepRan);
        EXPECT_EQ(window, nullptr);
        // The click did land. Without this check, nothing loaded or saved could just mean that
        // nothing was pressed.
        EXPECT_EQ(counter.clicks, 1);
        EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
        EXPECT_DOUBLE_EQ(node.getVolumeDB(), -3.0) << "nothing restored";
        juce::Array<juce::String> presets;
        SaveRestore::listPresets(product, presets);
        EXPECT_EQ(presets, juce::Array<juce::String>{"Alpha"}) << "nothing saved";
        EXPECT_EQ(alphaFile.loadFileAsString(), alphaBefore);
        EXPECT_EQ(static_cast<int>(boxes.boxes.size()), c.boxesShown);
    }
}

TEST_F(ClassicWindowContentTest, ItsLookAndFeelIsTheDefaultWhileItLivesAndTheOneBeforeComesBack)
{
    auto& before = juce::LookAndFeel::getDefaultLookAndFeel();
    ASSERT_EQ(&before, &console.style.lookAndFeel);
    {
        auto& content = openWindow(&console.productFactory());
        EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), &content.getOwnLookAndFeel());
        EXPECT_EQ(&window->getLookAndFeel(), &content.getOwnLookAndFeel());
        window.reset();
    }
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), &before);

    // Nested: each gives back the one it found.
    auto outer = std::make_unique<ClassicWindowContent>(&console.interface(), &parts, nullptr);
    auto inner = std::make_unique<ClassicWindowContent>(&console.interface(), &parts, nullptr);
    // The inner one found the outer's look and feel as the default, so that is what returns; the
    // outer then gives back the first.
    inner.reset();
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), &outer->getOwnLookAndFeel());
    outer.reset();
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), &before);

    // A default put in place by someone else meanwhile stays.
    juce::LookAndFeel_V4 other;
    // This content installs its own default, then `other` replaces it. When the content goes, the
    // default is no longer its own, so it is left alone.
    auto content = std::make_unique<ClassicWindowContent>(&console.interface(), &parts, nullptr);
    CustomLookAndFeel::installAsDefault(&other);
    content.reset();
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), &other);
    // `other` is a local, so the default goes back to the fixture's before `other` goes out of
    // scope.
    CustomLookAndFeel::installAsDefault(&before);
}

} // namespace
