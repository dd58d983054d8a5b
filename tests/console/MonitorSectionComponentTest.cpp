/*
 * Tests the monitor column: its view buttons, its SETTINGS button and the panel below them. A key
 * press or click reaches the section as a command or button event, the section changes a flag on
 * the window content, and the content's report brings the buttons in line. SectionRig sets up that
 * circuit on a bare content, and other tests build the section through a factory or with no
 * content at all. The command manager and the content hold on to the section, so teardown clears
 * the command target first and removes the section before its content.
 */
#include <gtest/gtest.h>

#include "console/ModernWindowContentTestSupport.h"
#include "support/AssertionFreeTest.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"
#include "ui/console/MonitorSectionComponent.h"
#include "ui/console/rufaMonitorControls.h"
#include "ui/console/zelMonitorControls.h"
#include "ui/lookandfeel/CustomColourIds.h"

using UacLib::SimulatedProduct;
using zeltest::pixelArgb;

namespace
{

/** A bare content of the product with a section built on it and placed in its inner row, the
    section being the first command target. */
struct SectionRig
{
    // makeControls receives the monitor model and returns the panel for the space under the
    // buttons. With no function given, the section gets a null panel. The section receives it as a
    // raw pointer and the tests do not delete it themselves.
    explicit SectionRig(SimulatedProduct product,
                        const std::function<juce::Component*(MonitorControllerModel*)>& makeControls = {})
        : console(product)
    {
        // The content comes first because the section is constructed with a pointer to it. Adding
        // the section to the inner component gives it a parent, and without a parent it would not
        // hear the content's reports.
        auto& content = console.openBare();
        auto* controls =
            makeControls ? makeControls(console.fixture.mixer().getMonitorController()) : nullptr;
        section = std::make_unique<MonitorSectionComponent>(&console.fixture.interface(), &content, controls);
        content.getInnerComponent().addAndMakeVisible(*section);
        commands().setFirstCommandTarget(section.get());
    }

    // The command manager keeps a plain pointer to its first target, so that is cleared while the
    // section still exists. The section then goes before the content it listens to. Both steps are
    // harmless when a test has already done them.
    ~SectionRig()
    {
        commands().setFirstCommandTarget(nullptr);
        section.reset();
    }

    ModernWindowContent& content() { return console.content(); }
    juce::ApplicationCommandManager& commands() { return console.fixture.commands(); }

    /** Ctrl+key as the window's key handling passes it to the command manager. */
    bool pressCtrl(char key)
    {
        // Looks the key up in the mappings and runs the command at once, so callers can check the
        // result on the next line. It returns false if no enabled command is bound to the key.
        return commands().getKeyMappings()->keyPressed(
            juce::KeyPress(key, juce::ModifierKeys::ctrlModifier, 0), section.get());
    }

    /** Every test strip of the content's containers. */
    std::vector<teststrips::TestStrip*> strips()
    {
        // A container is asked for its first, second and stereo strip, and whatever asTestStrip
        // does not recognise is left out.
        std::vector<teststrips::TestStrip*> all;
        for (const auto& entry : content().getContainers())
            for (auto* strip : {entry.second->getFirstStrip(), entry.second->getSecondStrip(),
                                entry.second->getStereoStrip()})
                if (auto* testStrip = teststrips::asTestStrip(strip))
                    all.push_back(testStrip);
        return all;
    }

    contenttest::Console console;
    std::unique_ptr<MonitorSectionComponent> section;
};

/** A real click, delivered as the framework delivers a posted one. */
void clickAndWait(juce::Button& button, const std::function<bool()>& done)
{
    // The condition has to be false before the click, or the wait proves nothing. On a timeout the
    // assertion leaves this helper but not the calling test, which carries on with a failure
    // recorded.
    button.triggerClick();
    ASSERT_TRUE(zeltest::runMessageLoopUntil(done));
}

/** Knows the system panel command; active or not as the test says. */
class SystemPanelTarget : public juce::ApplicationCommandTarget
{
public:
    explicit SystemPanelTarget(juce::ApplicationCommandTarget* next_) : next(next_) {}

    // Passes commands it does not know on to the next target, so the section behind it still gets
    // its own.
    juce::ApplicationCommandTarget* getNextCommandTarget() override { return next; }
    void getAllCommands(juce::Array<juce::CommandID>& ids) override
    {
        // Listed even while inactive. The search for a target therefore still ends here and finds
        // a disabled command, which is a different case from a chain that does not know the
        // command.
        ids.add(MonitorSectionComponent::showSystemPanelCommand);
    }
    void getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info) override
    {
        info.setInfo("Show System Panel", "", "General", 0);
        info.setActive(active && id == MonitorSectionComponent::showSystemPanelCommand);
    }
    bool perform(const InvocationInfo& info) override
    {
        // Returning true marks the command as handled, so it is not offered to the next target.
        performed.push_back(info.commandID);
        return true;
    }

    juce::ApplicationCommandTarget* next;
    bool active = true;
    std::vector<int> performed;
};

/** Records where SETTINGS falls back to while it lives. */
struct RecordingFallback
{
    // The hook is static and the lambda captures this object, so the destructor has to take it out
    // before the list of windows goes away.
    RecordingFallback()
    {
        MonitorSectionComponent::setSystemPanelFallbackForTesting([this](int id) { windows.push_back(id); });
    }
    ~RecordingFallback() { MonitorSectionComponent::setSystemPanelFallbackForTesting(nullptr); }

    std::vector<int> windows;
};

/** Builds the section into every content, with the ZEL 8 panel below its buttons. */
class SectionFactory : public teststrips::TestStripFactory
{
public:
    using TestStripFactory::TestStripFactory;

    std::unique_ptr<juce::Component> buildModernMonitorSection(WindowContent* content) override
    {
        // The zel panel is built without a monitor model here, as these tests do not use it to
        // control anything.
        auto section = std::make_unique<MonitorSectionComponent>(getQuorvelInterface(), content,
                                                                 new zelMonitorControls(nullptr));
        // A view of the section for the test; the returned pointer carries the ownership. It must
        // not be used once the content is gone.
        built = section.get();
        return section;
    }

    MonitorSectionComponent* built = nullptr;
};

// Holds no console, because the tests pick their product and some build several consoles in turn.
class MonitorSectionTest : public zeltest::AssertionFreeTest
{
};

} // namespace

TEST_F(MonitorSectionTest, LaysOutTheButtonsThePanelAndSettingsAtTheSizeItIsGiven)
{
    using R = juce::Rectangle<int>;
    struct Case
    {
        const char* what;
        SimulatedProduct product;
        int width, height;
        R mic, opt, daw, settings, controls;
    };
    // The buttons start at (25, 25) and share the width less 50: 150 / 3 = 50 on the ZEL 16, and
    // 168 / 2 = 84 at 218 on the ZEL 8. The panel fills what lies below y 75, down to SETTINGS if
    // there is one: 581 - 75 = 506. Squeezed to 60, the 10 left over splits into 3, 3 and 4, the
    // last button taking the remainder, and the heights stop at the bottom edge: 60 - 25 = 35.
    const Case cases[] = {
        {"ZEL 16 column",
         SimulatedProduct::zel16,
         200,
         640,
         {25, 25, 50, 50},
         {75, 25, 50, 50},
         {125, 25, 50, 50},
         {50, 581, 100, 33},
         {0, 75, 200, 506}},
        {"ZEL 8 column",
         SimulatedProduct::zel8,
         200,
         640,
         {25, 25, 75, 50},
         {},
         {100, 25, 75, 50},
         {},
         {0, 75, 200, 565}},
        {"ZEL 8 in its master section",
         SimulatedProduct::zel8,
         218,
         180,
         {25, 25, 84, 50},
         {},
         {109, 25, 84, 50},
         {},
         {0, 75, 218, 105}},
        {"ZEL 16 squeezed",
         SimulatedProduct::zel16,
         60,
         60,
         {25, 25, 3, 35},
         {28, 25, 3, 35},
         {31, 25, 4, 35},
         {50, 60, 0, 0},
         {0, 60, 60, 0}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        juce::Component* controls = nullptr;
        // A plain component stands for the panel, and its address is kept so that its bounds can
        // be compared below.
        SectionRig rig(c.product,
                       [&](MonitorControllerModel*) { return controls = new juce::Component("panel"); });
        auto& section = *rig.section;
        EXPECT_EQ(section.getBounds(), R(0, 0, 200, 640)) << "its own size until its owner places it";
        EXPECT_EQ(section.getComponentID(), "ChannelView-master");
        // The last child is the front one, so the panel lies over its siblings.
        EXPECT_EQ(section.getChildComponent(section.getNumChildComponents() - 1), controls);

        section.setSize(c.width, c.height);
        const bool zel16 = c.product == SimulatedProduct::zel16;
        EXPECT_TRUE(section.getMicButton().isVisible());
        EXPECT_EQ(section.getOptButton().isVisible(), zel16);
        EXPECT_TRUE(section.getDawButton().isVisible());
        EXPECT_EQ(section.getSettingsButton().isVisible(), zel16);
        EXPECT_EQ(section.getMicButton().getBounds(), c.mic);
        EXPECT_EQ(section.getDawButton().getBounds(), c.daw);
        // On the ZEL 8 these two are hidden and their places in the table are empty, so their
        // bounds are not compared.
        if (zel16)
        {
            EXPECT_EQ(section.getOptButton().getBounds(), c.opt);
            EXPECT_EQ(section.getSettingsButton().getBounds(), c.settings);
        }
        EXPECT_EQ(controls->getBounds(), c.controls);
        EXPECT_EQ(section.getMicButton().getButtonText(), "MIC");
        EXPECT_EQ(section.getDawButton().getButtonText(), "DAW");
    }
}

TEST_F(MonitorSectionTest, CtrlDigitsToggleTheContentsGroupsThroughTheCommandManager)
{
    struct Case
    {
        char key;
        WindowContent::GuiProperty flag;
        const char* group;
    };
    const Case cases[] = {{'1', WindowContent::ANALOGUE_INPUTS, "Mic channels "},
                          {'2', WindowContent::DIGITAL_INPUTS, "Optical channels "},
                          {'3', WindowContent::DAW_RETURNS, "Daw channels "}};

    // The ZEL 8 has no OPT button: Ctrl+2 still works through the hidden one.
    for (auto product : {SimulatedProduct::zel16, SimulatedProduct::zel8})
    {
        SectionRig rig(product);
        auto& content = rig.content();
        auto& section = *rig.section;
        juce::Button* buttons[] = {&section.getMicButton(), &section.getOptButton(), &section.getDawButton()};

        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(UacLib::SimulatedProducts::getName(product).toRawUTF8()) + " Ctrl+" +
                         c.key);
            // The digit picks the button: '3' - '1' = 2 is DAW.
            auto& button = *buttons[c.key - '1'];
            // Two presses check both directions whatever state the group starts in, and leave it
            // as it was.
            for (int press = 0; press < 2; ++press)
            {
                const bool before = content.getVisibility(c.flag);
                ASSERT_TRUE(rig.pressCtrl(c.key));
                EXPECT_EQ(content.getVisibility(c.flag), !before);
                EXPECT_EQ(button.getToggleState(), !before);
                EXPECT_EQ(button.getDescription(),
                          juce::String(c.group) + (before ? "not " : "") + "visible");

                // The three command ids follow one another in key order, so '2' gives 0x2000A.
                juce::ApplicationCommandInfo info(0x20009 + (c.key - '1'));
                // Asks the section directly: the tick has to match the new flag, and the command
                // has to stay enabled even where its button is hidden.
                section.getCommandInfo(info.commandID, info);
                EXPECT_EQ((info.flags & juce::ApplicationCommandInfo::isTicked) != 0, !before);
                EXPECT_EQ(info.flags & juce::ApplicationCommandInfo::isDisabled, 0);
            }
        }
    }
}

TEST_F(MonitorSectionTest, ACommandFollowsTheContentWhenItsButtonIsOutOfStep)
{
    SectionRig rig(SimulatedProduct::zel16);
    auto& content = rig.content();
    auto& mic = rig.section->getMicButton();

    for (const bool shown : {false, true})
    {
        SCOPED_TRACE(shown ? "group shown, button dark" : "group hidden, button lit");
        // The section hears this change and sets its button to match, so the button can be put out
        // of step only afterwards.
        content.setVisibility(WindowContent::ANALOGUE_INPUTS, shown);
        // The button already shows what the command is about to set.
        mic.setToggleState(!shown, juce::dontSendNotification);

        // The false asks for the command to run now and not by message. With the group hidden and
        // the button lit, it must show the group and leave the button lit; a command that flipped
        // the button would darken it and keep the group hidden.
        ASSERT_TRUE(rig.commands().invokeDirectly(MonitorSectionComponent::showAnalogueInputsCommand, false));
        EXPECT_EQ(content.getVisibility(WindowContent::ANALOGUE_INPUTS), !shown);
        EXPECT_EQ(mic.getToggleState(), !shown);
        EXPECT_EQ(mic.getDescription(), shown ? "Mic channels not visible" : "Mic channels visible");
    }
}

TEST_F(MonitorSectionTest, ClicksSetTheGroupAndTheButtonsFollowChangesMadeElsewhere)
{
    SectionRig rig(SimulatedProduct::zel16);
    auto& content = rig.content();
    auto& section = *rig.section;
    // The clicks below flip what is shown, so the starting state has to be known.
    ASSERT_TRUE(content.getVisibility(WindowContent::ANALOGUE_INPUTS));
    ASSERT_TRUE(section.getMicButton().getToggleState());

    clickAndWait(section.getMicButton(),
                 [&] { return !content.getVisibility(WindowContent::ANALOGUE_INPUTS); });
    EXPECT_FALSE(section.getMicButton().getToggleState());
    EXPECT_EQ(section.getMicButton().getDescription(), "Mic channels not visible");

    clickAndWait(section.getOptButton(),
                 [&] { return content.getVisibility(WindowContent::DIGITAL_INPUTS); });
    EXPECT_EQ(section.getOptButton().getDescription(), "Optical channels visible");

    // A restored state or another window changes the flags: the buttons follow.
    content.setVisibility(WindowContent::DIGITAL_INPUTS, false);
    content.setVisibility(WindowContent::DAW_RETURNS, false);
    content.setVisibility(WindowContent::ANALOGUE_INPUTS, true);
    EXPECT_FALSE(section.getOptButton().getToggleState());
    // After a report from the content the text says "Digital", while after a click it says
    // "Optical". Both wordings are checked.
    EXPECT_EQ(section.getOptButton().getDescription(), "Digital channels not visible");
    EXPECT_FALSE(section.getDawButton().getToggleState());
    EXPECT_TRUE(section.getMicButton().getToggleState());
}

TEST_F(MonitorSectionTest, HoveringAViewButtonShowsTheChannelCaptionsInEveryStrip)
{
    SectionRig rig(SimulatedProduct::zel16);
    auto& content = rig.content();
    auto& section = *rig.section;
    const auto strips = rig.strips();
    // With no strips the check below would hold without testing anything.
    ASSERT_GE(strips.size(), 4u);
    const auto everyStripShows = [&](bool shown)
    {
        // channelInfo lists what a strip was told, newest last. A strip that was told nothing
        // fails in both directions, so hiding has to reach the strips too.
        for (auto* strip : strips)
            if (strip->channelInfo.empty() || strip->channelInfo.back() != shown)
                return false;
        return content.getVisibility(WindowContent::CHANNEL_INFO) == shown;
    };

    for (auto* button : {&section.getMicButton(), &section.getOptButton(), &section.getDawButton()})
    {
        SCOPED_TRACE(button->getName());
        // The handler is called directly, with the event's component saying which button the mouse
        // is on, so the real pointer plays no part.
        section.componentMouseEnter(zeltest::mouseEventOn(*button));
        EXPECT_TRUE(everyStripShows(true));
        section.componentMouseExit(zeltest::mouseEventOn(*button));
        EXPECT_TRUE(everyStripShows(false));
    }

    // SETTINGS shows nothing, but leaving it hides captions shown by other means.
    auto& settings = section.getSettingsButton();
    section.componentMouseEnter(zeltest::mouseEventOn(settings));
    EXPECT_FALSE(content.getVisibility(WindowContent::CHANNEL_INFO));
    // Turned on from outside, so the exit has something to hide: entering SETTINGS left the
    // captions off.
    content.setVisibility(WindowContent::CHANNEL_INFO, true);
    section.componentMouseExit(zeltest::mouseEventOn(settings));
    EXPECT_TRUE(everyStripShows(false));
}

TEST_F(MonitorSectionTest, SettingsShowsTheSystemPanelThroughItsCommandElseBringsTheWindowForward)
{
    SectionRig rig(SimulatedProduct::zel16);
    auto& settings = rig.section->getSettingsButton();
    RecordingFallback fallback;
    SystemPanelTarget target(rig.section.get());
    // Put ahead of the section, which becomes its next target. The section is made first target
    // again further down, before this local object is destroyed.
    rig.commands().setFirstCommandTarget(&target);

    // Active: the command runs on a later message, and nothing falls back.
    settings.triggerClick();
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return !target.performed.empty(); }));
    EXPECT_EQ(target.performed, std::vector<int>{MonitorSectionComponent::showSystemPanelCommand});
    EXPECT_TRUE(fallback.windows.empty());
    EXPECT_FALSE(settings.getToggleState()) << "the window's report lights it, not the click";

    // Inactive, then unknown to the chain: the window manager brings window 1 forward.
    target.active = false;
    // The target still lists the command but reports it disabled, so the section has to test for
    // active and not just for known.
    clickAndWait(settings, [&] { return fallback.windows.size() == 1; });
    // With the target out of the chain, the command is not found at all, and this must lead to the
    // same fallback.
    rig.commands().setFirstCommandTarget(rig.section.get());
    clickAndWait(settings, [&] { return fallback.windows.size() == 2; });
    EXPECT_EQ(fallback.windows, (std::vector<int>{1, 1}));
    EXPECT_EQ(target.performed.size(), 1u);

    // The host's own fallback with no window manager does nothing.
    MonitorSectionComponent::setSystemPanelFallbackForTesting(nullptr);
    settings.triggerClick();
    // The condition never holds, so the loop runs to its limit and the posted click is delivered.
    // Passing means getting through without an assertion.
    zeltest::runMessageLoopUntil([] { return false; }, 50);
}

TEST_F(MonitorSectionTest, SettingsIsLitWhileTheContentReportsTheSystemPanelOpen)
{
    for (auto product : {SimulatedProduct::zel16, SimulatedProduct::zel8})
    {
        // Without a SETTINGS button (ZEL 8) the report lights nothing.
        const bool hasSettings = product == SimulatedProduct::zel16;
        SectionRig rig(product);
        auto& section = *rig.section;
        // The second true shows that the button can light again after it has gone dark.
        for (const bool open : {true, false, true})
        {
            rig.content().setWindowVisibility(VyxTypes::SYSTEM_PANEL_WINDOW, open);
            EXPECT_EQ(section.getSettingsButton().getToggleState(), open && hasSettings);
            EXPECT_EQ(section.isSystemPanelOpen(), open && hasSettings);
        }
    }
}

TEST_F(MonitorSectionTest, TheSectionListensToTheContentOnlyWhileItHasAParent)
{
    SectionRig rig(SimulatedProduct::zel16);
    auto& content = rig.content();
    auto& daw = rig.section->getDawButton();
    ASSERT_TRUE(daw.getToggleState());

    // Removing a child does not delete it; the rig still owns the section.
    rig.section->getParentComponent()->removeChildComponent(rig.section.get());
    content.setVisibility(WindowContent::DAW_RETURNS, false);
    EXPECT_TRUE(daw.getToggleState()) << "a section out of the window hears nothing";

    // Getting a parent again makes the section read the current flags, so it catches up with the
    // change it missed.
    content.getInnerComponent().addAndMakeVisible(*rig.section);
    EXPECT_FALSE(daw.getToggleState()) << "placed again, it reads the flags";
    content.setVisibility(WindowContent::DAW_RETURNS, true);
    EXPECT_TRUE(daw.getToggleState());

    // Gone before its content: the content must not call it afterwards.
    rig.commands().setFirstCommandTarget(nullptr);
    rig.section.reset();
    // There is no result to compare: the two calls are the check, as a content still holding the
    // old section would call into a destroyed object.
    content.setVisibility(WindowContent::DAW_RETURNS, false);
    content.setWindowVisibility(VyxTypes::SYSTEM_PANEL_WINDOW, true);
}

TEST_F(MonitorSectionTest, ASectionBuiltByTheFactoryGoesQuietlyWithItsContent)
{
    // Declared before the factory and the content, so it outlives both; they use its interface.
    contenttest::Console console(SimulatedProduct::zel8);
    SectionFactory factory(&console.fixture.interface());
    // Built by hand because openBare would use the console's own strip-recording factory and not
    // the one that makes sections.
    auto content =
        std::make_unique<ModernWindowContent>(&console.fixture.interface(), &factory, nullptr, nullptr);
    content->initialise();
    ASSERT_NE(factory.built, nullptr);
    // The content has to report the very section the factory made, otherwise the checks below
    // would watch the wrong one.
    ASSERT_EQ(content->getMonitorSection(), factory.built);

    content->setVisibility(WindowContent::DAW_RETURNS, false);
    EXPECT_FALSE(factory.built->getDawButton().getToggleState());
    content->setVisibility(WindowContent::DAW_RETURNS, true);
    EXPECT_TRUE(factory.built->getDawButton().getToggleState());

    // The content takes its children down; no section may register with it on the way.
    content.reset();
}

TEST_F(MonitorSectionTest, SnapshotsOfBothColumns)
{
    // Read from the ZEL 16 section and used again for the ZEL 8 picture, so it lives outside the
    // block that ends the first rig.
    juce::uint32 background = 0;
    {
        SectionRig zel16(SimulatedProduct::zel16,
                         [](MonitorControllerModel* m) { return new rufaMonitorControls(m); });
        // Lights SETTINGS for the picture.
        zel16.content().setWindowVisibility(VyxTypes::SYSTEM_PANEL_WINDOW, true);
        const auto column = zeltest::writeSnapshot(*zel16.section, "monitor-section-zel16-rufa-panel");
        background = zel16.section->findColour(CustomColourIds::monitorBackgroundColourId).getARGB();
        const auto divider = zel16.section->findColour(CustomColourIds::dividerColourId).getARGB();
        // y 10 is above the buttons, which start at 25, so plain background shows there. The
        // divider is one pixel wide at the left edge: x 0 has its colour and x 1 the background
        // again. At y 320 both points lie within the panel's bounds.
        EXPECT_EQ(pixelArgb(column, 100, 10), background);
        EXPECT_EQ(pixelArgb(column, 0, 320), divider);
        EXPECT_EQ(pixelArgb(column, 1, 320), background);
    }

    SectionRig zel8(SimulatedProduct::zel8,
                    [](MonitorControllerModel* m) { return new zelMonitorControls(m); });
    zel8.section->setSize(218, 180);
    const auto corner = zeltest::writeSnapshot(*zel8.section, "monitor-section-zel8");
    // The logo sits in (50, 85, 118, 85) of the column.
    bool logoInk = false;
    // The panel starts at y 75 and its logo area at y 10 within it, hence 85. The ranges cover 50
    // + 118 = 168 and 85 + 85 = 170, and the search stops at the first pixel that is not
    // background.
    for (int x = 50; x < 168 && !logoInk; ++x)
        for (int y = 85; y < 170 && !logoInk; ++y)
            logoInk = pixelArgb(corner, x, y) != background;
    EXPECT_TRUE(logoInk);
}

namespace
{
// Searches depth first, starting with the root itself, and returns null when nothing matches.
// Looking at direct children would not do, since the ZEL 8 keeps its section inside the master
// section.
juce::Component* findMonitorSectionIn(juce::Component& root)
{
    if (root.getComponentID() == "ChannelView-master")
        return &root;
    for (auto* child : root.getChildren())
        if (auto* found = findMonitorSectionIn(*child))
            return found;
    return nullptr;
}
} // namespace

TEST_F(MonitorSectionTest, TheProductsOwnSectionsAnswerCtrlDigitsThroughTheContent)
{
    using R = juce::Rectangle<int>;
    struct Case
    {
        SimulatedProduct product;
        R size, mic, daw;
    };
    // The ZEL 16's section is the content's column; the ZEL 8's sits in its master section's foot.
    const Case cases[] = {{SimulatedProduct::zel16, {0, 0, 200, 640}, {25, 25, 50, 50}, {125, 25, 50, 50}},
                          {SimulatedProduct::zel8, {0, 0, 218, 180}, {25, 25, 84, 50}, {109, 25, 84, 50}}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(UacLib::SimulatedProducts::getName(c.product).toStdString());
        // Uses the product's own factory, so the section under test is the one the product really
        // builds.
        zeltest::ConsoleFixture console(c.product);
        auto content = std::make_unique<ModernWindowContent>(&console.interface(), &console.productFactory(),
                                                             nullptr, nullptr);
        content->initialise();
        auto* section = dynamic_cast<MonitorSectionComponent*>(findMonitorSectionIn(*content));
        ASSERT_NE(section, nullptr);
        // Local bounds start at (0, 0), so the size is compared without regard to where the
        // section sits in its parent.
        EXPECT_EQ(section->getLocalBounds(), c.size);
        EXPECT_EQ(section->getMicButton().getBounds(), c.mic);
        EXPECT_EQ(section->getDawButton().getBounds(), c.daw);

        // The content is the first target here, not the section, so the commands have to find
        // their way from the content to the section.
        console.commands().setFirstCommandTarget(content.get());
        for (const char key : {'1', '2', '3'})
        {
            // Relies on the three view flags having the values 0, 1 and 2 in key order: '2' - '1'
            // = 1 is the digital group.
            const auto flag = static_cast<WindowContent::GuiProperty>(key - '1');
            const bool before = content->getVisibility(flag);
            EXPECT_TRUE(console.commands().getKeyMappings()->keyPressed(
                juce::KeyPress(key, juce::ModifierKeys::ctrlModifier, 0), content.get()))
                << key;
            EXPECT_EQ(content->getVisibility(flag), !before) << key;
        }
        // The digital group starts hidden, so a single press leaves it shown and the button lit,
        // on the ZEL 8 too, where the button cannot be seen.
        EXPECT_TRUE(section->getOptButton().getToggleState()) << "Ctrl+2 went through the OPT button";

        section->componentMouseEnter(zeltest::mouseEventOn(section->getDawButton()));
        EXPECT_TRUE(content->getVisibility(WindowContent::CHANNEL_INFO));
        section->componentMouseExit(zeltest::mouseEventOn(section->getDawButton()));
        EXPECT_FALSE(content->getVisibility(WindowContent::CHANNEL_INFO));

        // The manager still points at the content, so it has to let go before the content is
        // destroyed.
        console.commands().setFirstCommandTarget(nullptr);
        content.reset();
    }
}

TEST_F(MonitorSectionTest, AStyleWithoutTheColumnsColoursBuildsAndPaintsItInTheZelGrey)
{
    // Before a device connects the shell's windows use the framework's own look-and-feel.
    zeltest::ConsoleFixture console(SimulatedProduct::zel16);
    juce::LookAndFeel_V4 plain;
    // Installed before the section is built, so both its construction and its painting meet a
    // style that does not define the column's colours.
    CustomLookAndFeel::installAsDefault(&plain);
    {
        auto* monitor = console.mixer().getMonitorController();
        // Built with no content, so the section has to manage without one. The inner block ends
        // its life while the plain style still exists.
        MonitorSectionComponent section(&console.interface(), nullptr, new rufaMonitorControls(monitor));
        const auto image = zeltest::writeSnapshot(section, "monitor-section-plain-style");
        // The same two points as in the ZEL 16 picture: background above the buttons, and the
        // divider at the left edge.
        EXPECT_EQ(pixelArgb(image, 100, 10), 0xff262626u);
        EXPECT_EQ(pixelArgb(image, 0, 320), 0xff4b4b4bu);
    }
    // The plain style is a local that dies with this test, so the default has to go back to the
    // fixture's own style first.
    CustomLookAndFeel::installAsDefault(&console.style.lookAndFeel);
}
