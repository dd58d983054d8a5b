/*
 * Builds the system panel on a simulated device and checks it from two sides: what it shows when
 * the device or model changes, and which control writes reach the device when a control is used.
 * The usual path is a click or setter, then delivery of posted messages or a poll, then a look at
 * the trace, the model and the panel. The fixture owns the device, models and style, so panels are
 * locals of the test bodies and go first. A trace holds whatever was written since the last clear,
 * so tests clear it just before the step they measure. A second rig swaps the product definition
 * under the same kind of device, to show the function key group that stays hidden otherwise.
 */
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/MonitorControllerModel.h"
#include "model/RoutingModel.h"
#include "model/SystemModel.h"
#include "products/zelrack/ZelRackProductDefinition.h"
#include "support/AssertionFreeTest.h"
#include "support/ConsoleFixture.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"
#include "support/UnitWrites.h"
#include "ui/console/OutputRoutingComponent.h"
#include "ui/console/SystemComponent.h"
#include "ui/controls/IlluminatedButton.h"
#include "ui/lookandfeel/CustomColourIds.h"

namespace
{

using Page = SystemComponent::DigitalOutputPage;
/** The tabs as they were: a rebuild deletes them, and the new ones may take their address. */
using Tabs = juce::Component::SafePointer<juce::TabbedComponent>;
using zeltest::hostWriteCount;
using zeltest::UnitWrite;
using zeltest::unitWrites;
constexpr auto adat = SystemModel::ADAT;
constexpr auto spdif = SystemModel::SPDIF;

// The unit numbers by which the tests pick writes out of the trace. They have to match the
// device's own numbering, or a filter finds no writes at all.
constexpr std::uint8_t outputTerminalUnit = 30;
constexpr std::uint8_t inputTerminalUnit = 2;
constexpr std::uint8_t monitorUnit = MonitorControllerModel::unitId;
// Selectors are the first number of an expected UnitWrite: a mono mode of 2 on the monitor unit is
// expected as {1, 0, 2}.
constexpr std::uint8_t monoModeSelector = 1;
constexpr std::uint8_t functionKeySelector = 16;
// The two clock selectors are not written by the panel here; setPortClock uses them to change the
// values on the simulated hardware.
constexpr std::uint8_t clockRateSelector = 1;
constexpr std::uint8_t clockValiditySelector = 2;

// Flattens page lists for failure messages, with the line break in a title turned into a space. A
// page "DIGITAL\nOUTPUTS 1-8" with channels 0 and 2 reads "[DIGITAL OUTPUTS 1-8: 0 2] ", and an
// empty list gives empty text.
std::string describe(const std::vector<Page>& pages)
{
    std::string text;
    for (const auto& page : pages)
    {
        text += "[" + page.title.replace("\n", " ").toStdString() + ":";
        for (int channel : page.channels)
            text += " " + std::to_string(channel);
        text += "] ";
    }
    return text;
}

// Asks the panel for its tabs on each call, because a rebuild replaces the tabbed component. The
// titles keep their line breaks, so expected values must contain "\n" too.
std::vector<std::string> tabTitles(const SystemComponent& panel)
{
    std::vector<std::string> titles;
    for (const auto& name : panel.getTabbedComponent()->getTabNames())
        titles.push_back(name.toStdString());
    return titles;
}

/** Within a few steps per channel, for the centres of soft-edged dots. */
bool closeTo(juce::uint32 argb, juce::uint32 expected)
{
    // The four shifts cover blue, green, red and alpha. Both bytes become int before the
    // subtraction, since an unsigned difference would wrap: 0x4e against 0x50 gives -2 and so a
    // distance of 2. A distance of 4 still passes and 5 fails.
    for (int shift : {0, 8, 16, 24})
        if (std::abs(static_cast<int>((argb >> shift) & 0xff) -
                     static_cast<int>((expected >> shift) & 0xff)) > 4)
            return false;
    return true;
}

void click(juce::Button& button)
{
    // triggerClick only posts the click, so the button's handler runs when the messages are
    // delivered. Without that delivery the caller would look at the state before the click.
    button.triggerClick();
    // A failed ASSERT leaves this helper but not the calling test, which goes on with its own
    // checks.
    ASSERT_TRUE(zeltest::deliverPostedMessages());
}

// Gives the states in array order. For the format toggles that is ADAT then S/PDIF of the first
// port, then the same for the second; for the clock toggles it is internal, first port, second
// port.
std::vector<bool> litStates(const juce::OwnedArray<ModernToggleButton>& toggles)
{
    std::vector<bool> lit;
    for (auto* toggle : toggles)
        lit.push_back(toggle->getToggleState());
    return lit;
}

/** Sees, when the system model reports, whether a toggle was already lit by then. Added after the
    panel, it hears each report before the panel does. */
struct LitWhenReported : SystemModel::Listener
{
    // Keeps references, so both the model and the toggle have to outlive the probe. In the tests
    // it is a local of one loop pass, shorter lived than the panel that owns the toggle.
    LitWhenReported(SystemModel& model_, juce::Button& toggle_) : model(model_), toggle(toggle_)
    {
        model.addListener(this);
        // Starts the record empty after registering, so that it holds just what the tested step
        // causes.
        seen.clear();
    }
    // Takes the probe off the model's list before it dies; the model lives on and would otherwise
    // call a destroyed listener at the next report.
    ~LitWhenReported() override { model.removeListener(this); }
    // Records whatever parameter is reported, so the length of seen is also the number of reports.
    // Comparing it with a one-element vector checks both the count and the state.
    void parameterChanged(SystemModel::Parameter, int) override { seen.push_back(toggle.getToggleState()); }

    SystemModel& model;
    juce::Button& toggle;
    std::vector<bool> seen;
};

class SystemComponentTest : public zeltest::AssertionFreeTest
{
protected:
    // Dereferences the model pointer unchecked; the simulated interface of this fixture has to
    // provide a system model, and the next accessor relies on a monitor controller in the same
    // way.
    SystemModel& system() { return *fixture.interface().getSystem(); }
    MonitorControllerModel& monitor() { return *fixture.mixer().getMonitorController(); }

    // Changes the rate at the host side and polls before checking that the model has taken it
    // over. Panels built earlier get the change through the model, so callers can look at them
    // right after this returns.
    void setHostRate(unsigned int rate)
    {
        ASSERT_TRUE(fixture.setHostSampleRate(rate));
        fixture.poll();
        ASSERT_EQ(system().getSampleRate(), static_cast<int>(rate));
    }

    // Sets both ports, even where just one differs from before, and polls once at the end. A panel
    // that already exists may therefore pass through an intermediate pair of modes, and tests look
    // at the final one.
    void setOutputModes(SystemModel::OpticalMode port1, SystemModel::OpticalMode port2)
    {
        system().setOpticalOutputMode(0, port1);
        system().setOpticalOutputMode(1, port2);
        fixture.poll();
    }

    /** The clock of optical input port 0 (S/PDIF mode) or 1 as the hardware reports it. */
    void setPortClock(int port, bool valid, std::uint32_t rate)
    {
        // The first port has separate clock units for its formats and this helper feeds the S/PDIF
        // one, so a test using port 0 needs that port in S/PDIF mode, as it is after start-up.
        const std::uint8_t unit = port == 0 ? SystemModel::OPTICAL_1_SPDIF : SystemModel::OPTICAL_2;
        auto& engine = fixture.engine();
        // The rate goes out as four bytes, lowest first: 48000 is 0xBB80 and becomes 80 BB 00 00.
        engine.changeOnHardware(unit, clockRateSelector, 0,
                                {static_cast<std::uint8_t>(rate), static_cast<std::uint8_t>(rate >> 8),
                                 static_cast<std::uint8_t>(rate >> 16),
                                 static_cast<std::uint8_t>(rate >> 24)});
        // Rate and validity are separate values on the hardware. One poll after both lets the
        // model pick them up together before the test looks at the lights.
        engine.changeOnHardware(unit, clockValiditySelector, 0, {static_cast<std::uint8_t>(valid ? 1 : 0)});
        fixture.poll();
    }

    // A new device for each test, since GoogleTest builds a fresh fixture object per test. It
    // starts with both optical ports in S/PDIF and, as the lock light cases show, at 48000 Hz.
    zeltest::ConsoleFixture fixture{UacLib::SimulatedProduct::zel16};
};

} // namespace

// Checks the page calculation alone, without a panel or device, from a list of port modes and a
// rate class.
TEST(SystemComponentPages, DigitalPagesHoldEightChannelsOfTheOpticalPorts)
{
    struct Case
    {
        std::vector<int> modes;
        int rateClass;
        std::vector<Page> pages;
    };
    // Channels are the starts of stereo pairs, and a page collects the starts below 8 or from 8
    // on. In class 2 an ADAT port has two pairs instead of four, so the second ADAT port moves
    // from 8 down to 4 and both fit on the first page as {0, 2, 4, 6}. A second port in S/PDIF
    // stays at 8 in either class and keeps the second page.
    const std::vector<Case> cases = {
        {{adat, adat},
         1,
         {{"DIGITAL\nOUTPUTS 1-8", {0, 2, 4, 6}}, {"DIGITAL\nOUTPUTS 9-16", {8, 10, 12, 14}}}},
        {{adat, adat}, 2, {{"DIGITAL\nOUTPUTS 1-8", {0, 2, 4, 6}}}},
        {{adat, spdif}, 1, {{"DIGITAL\nOUTPUTS 1-8", {0, 2, 4, 6}}, {"DIGITAL\nOUTPUTS 9-16", {8}}}},
        {{adat, spdif}, 2, {{"DIGITAL\nOUTPUTS 1-8", {0, 2}}, {"DIGITAL\nOUTPUTS 9-16", {8}}}},
        {{spdif, adat}, 2, {{"DIGITAL\nOUTPUTS 1-8", {0, 4, 6}}}},
        {{spdif, spdif}, 1, {{"DIGITAL\nOUTPUTS 1-8", {0}}, {"DIGITAL\nOUTPUTS 9-16", {8}}}},
        {{adat}, 2, {{"DIGITAL\nOUTPUTS 1-8", {0, 2}}}},
        // No optical output: no digital page, and no largest start channel to look for.
        {{}, 1, {}},
        {{}, 2, {}},
    };
    for (const auto& c : cases)
    {
        const auto pages = SystemComponent::getDigitalOutputPages(c.modes, c.rateClass);
        // Title, channels and order of the pages all take part in the comparison. Both lists are
        // put into the message as text.
        EXPECT_TRUE(pages == c.pages) << "modes " << c.modes.size() << " at rate class " << c.rateClass
                                      << ": " << describe(pages) << " instead of " << describe(c.pages);
    }
}

// The mapping is exact for the six offered modes and lossy beyond them: FUNCTION_CUT gives item 1,
// and item 1 gives FUNCTION_NONE. Writing a shown item back would thus change such a mode.
TEST(SystemComponentFunctionKeys, ItemsAndModesMapBothWays)
{
    struct Case
    {
        int itemId;
        VyxTypes::FunctionKeyMode mode;
    };
    for (const auto& c : std::vector<Case>{{1, VyxTypes::FUNCTION_NONE},
                                           {2, VyxTypes::FUNCTION_MONO},
                                           {3, VyxTypes::FUNCTION_POLARITY},
                                           {4, VyxTypes::FUNCTION_DIM},
                                           {5, VyxTypes::FUNCTION_TALKBACK},
                                           {6, VyxTypes::FUNCTION_MONITOR_OUTPUT}})
    {
        // Both directions are checked on the same pair, so two entries swapped in just one of the
        // functions would show up.
        EXPECT_EQ(SystemComponent::getItemIdForFunctionKeyMode(c.mode), c.itemId) << c.mode;
        EXPECT_EQ(SystemComponent::getFunctionModeForItemId(c.itemId), c.mode) << c.itemId;
    }
    // Modes without an item show as "ScrollControl"; unknown items mean no function.
    for (auto mode : {VyxTypes::FUNCTION_CUT, VyxTypes::FUNCTION_HEADPHONE_SOURCE, VyxTypes::FUNCTION_SOURCE})
        EXPECT_EQ(SystemComponent::getItemIdForFunctionKeyMode(mode), 1) << mode;
    // 0 is what a juce::ComboBox returns as its selected id when nothing is selected, and 7 is the
    // first id past the six items.
    for (int item : {0, -1, 7, 100})
        EXPECT_EQ(SystemComponent::getFunctionModeForItemId(item), VyxTypes::FUNCTION_NONE) << item;
}

// Runs one panel through several format and rate combinations and compares both the tab titles and
// the page data behind them.
TEST_F(SystemComponentTest, TabsFollowTheOutputFormatsAndTheRate)
{
    struct Case
    {
        SystemModel::OpticalMode port1, port2;
        unsigned int rate;
        std::vector<std::string> titles;
        std::vector<Page> pages;
    };
    // The titles are the pages with the analogue tab in front and the talkback tab behind. 88200
    // and 96000 fall into the class with halved ADAT ports: S/PDIF plus ADAT at 88200 leaves {0,
    // 4, 6}, hence one digital tab and three in total.
    const std::vector<Case> cases = {
        {adat,
         adat,
         48000,
         {"ANALOGUE\nOUTPUTS", "DIGITAL\nOUTPUTS 1-8", "DIGITAL\nOUTPUTS 9-16", "TALKBACK"},
         {{"DIGITAL\nOUTPUTS 1-8", {0, 2, 4, 6}}, {"DIGITAL\nOUTPUTS 9-16", {8, 10, 12, 14}}}},
        {adat,
         adat,
         96000,
         {"ANALOGUE\nOUTPUTS", "DIGITAL\nOUTPUTS 1-8", "TALKBACK"},
         {{"DIGITAL\nOUTPUTS 1-8", {0, 2, 4, 6}}}},
        {adat,
         spdif,
         48000,
         {"ANALOGUE\nOUTPUTS", "DIGITAL\nOUTPUTS 1-8", "DIGITAL\nOUTPUTS 9-16", "TALKBACK"},
         {{"DIGITAL\nOUTPUTS 1-8", {0, 2, 4, 6}}, {"DIGITAL\nOUTPUTS 9-16", {8}}}},
        {spdif,
         adat,
         88200,
         {"ANALOGUE\nOUTPUTS", "DIGITAL\nOUTPUTS 1-8", "TALKBACK"},
         {{"DIGITAL\nOUTPUTS 1-8", {0, 4, 6}}}},
    };

    // Built once before the loop, so the rows test the panel's updates rather than its
    // construction, and each row starts from the tabs the row before left.
    SystemComponent panel(&fixture.interface());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.port1 << "/" << c.port2 << " at " << c.rate);
        setOutputModes(c.port1, c.port2);
        setHostRate(c.rate);
        EXPECT_EQ(tabTitles(panel), c.titles);
        EXPECT_TRUE(panel.getDigitalOutputPages() == c.pages) << describe(panel.getDigitalOutputPages());
        // The last tab must hold the panel's own talkback page, the same object after every row,
        // whereas the routing pages before it may be new ones.
        EXPECT_EQ(
            panel.getTabbedComponent()->getTabContentComponent(panel.getTabbedComponent()->getNumTabs() - 1),
            &panel.getTalkbackPage());
        // Stops one short of the last tab, which is the talkback page and no routing component.
        for (int i = 0; i + 1 < panel.getTabbedComponent()->getNumTabs(); ++i)
            EXPECT_NE(
                dynamic_cast<OutputRoutingComponent*>(panel.getTabbedComponent()->getTabContentComponent(i)),
                nullptr);
    }
}

// Separates rate changes that alter the channel layout from those that do not, and follows the
// selected index through both kinds.
TEST_F(SystemComponentTest, OnlyARateClassChangeRebuildsTheTabsAndTheSelectedTabStays)
{
    // Formats and rate are set before the panel exists, so it starts with four tabs: analogue, two
    // digital pages and talkback.
    setOutputModes(adat, adat);
    setHostRate(48000);
    SystemComponent panel(&fixture.interface());
    ASSERT_EQ(panel.getTabbedComponent()->getNumTabs(), 4);
    panel.getTabbedComponent()->setCurrentTabIndex(1);
    // The safe pointer turns null when the tabs are deleted, which makes a rebuild visible even if
    // the new tabs land at the old address.
    Tabs before(panel.getTabbedComponent());

    // 44100 and 48000 belong to the same rate class and give the same pages, so the tabs have to
    // be the same object after both changes.
    setHostRate(44100);
    EXPECT_EQ(panel.getTabbedComponent(), before.getComponent());
    setHostRate(48000);
    EXPECT_EQ(panel.getTabbedComponent(), before.getComponent());

    setHostRate(88200);
    EXPECT_EQ(before.getComponent(), nullptr) << "the tabs were not rebuilt";
    EXPECT_EQ(panel.getTabbedComponent()->getNumTabs(), 3);
    // Index 1 exists in the old four tabs and in the new three, so the first digital page stays
    // selected.
    EXPECT_EQ(panel.getTabbedComponent()->getCurrentTabIndex(), 1);

    // A selected tab that the new rate takes away gives way to the first.
    setHostRate(48000);
    // The selection is kept by index, not by name. TALKBACK is index 3 of four; with three tabs at
    // 96000 it sits at index 2, index 3 is gone, and the panel falls back to 0.
    panel.getTabbedComponent()->setCurrentTabIndex(3);
    ASSERT_EQ(panel.getTabbedComponent()->getCurrentTabName(), "TALKBACK");
    setHostRate(96000);
    EXPECT_EQ(panel.getTabbedComponent()->getCurrentTabIndex(), 0);
}

TEST_F(SystemComponentTest, AnOutputModeReportedUnchangedKeepsThePages)
{
    setOutputModes(adat, spdif);
    SystemComponent panel(&fixture.interface());
    Tabs before(panel.getTabbedComponent());

    // The model is given the mode it already has, so a rebuild here would come from the report
    // alone and not from a change of pages.
    system().setOpticalOutputMode(1, spdif);
    // Toggle 0 is ADAT on the first port and already lit. Clicking it writes the same mode again,
    // which must leave the tabs alone as well.
    click(*panel.getOutputToggles()[0]);
    EXPECT_EQ(panel.getTabbedComponent(), before.getComponent());

    // Now the second port really changes: its page grows from {8} to {8, 10, 12, 14}. The number
    // of tabs stays four, so comparing counts would not notice the need to rebuild. There is no
    // poll, so the rebuild has to be done when the setter returns.
    system().setOpticalOutputMode(1, adat);
    EXPECT_EQ(before.getComponent(), nullptr) << "the tabs were not rebuilt";
    EXPECT_EQ(panel.getTabbedComponent()->getNumTabs(), 4);
}

// The talkback page belongs to the panel and is handed from the old tabs to the new ones. It must
// not be deleted with the old tabs and must become visible again in the new.
TEST_F(SystemComponentTest, TheTalkbackPageSurvivesRebuildsWhileShown)
{
    SystemComponent panel(&fixture.interface());
    // This reference is good only until the mode change below deletes these tabs; the checks after
    // it ask the panel for the new ones.
    auto& tabs = *panel.getTabbedComponent();
    tabs.setCurrentTabIndex(tabs.getNumTabs() - 1);
    ASSERT_TRUE(panel.getTalkbackPage().isVisible());

    setOutputModes(adat, adat);
    EXPECT_EQ(panel.getTabbedComponent()->getCurrentTabName(), "TALKBACK");
    // The parent must be the new tabbed component, which shows that the page was really moved
    // over.
    EXPECT_EQ(panel.getTalkbackPage().getParentComponent(), panel.getTabbedComponent());
    EXPECT_TRUE(panel.getTalkbackPage().isVisible());
}

// Pins the panel's size limits and the areas laid out at the smallest size, where the panel also
// starts.
TEST_F(SystemComponentTest, SizeAndLimitsKeepTheMinimumHeight)
{
    SystemComponent panel(&fixture.interface());
    const auto& limits = panel.getConstrainer();
    EXPECT_EQ(limits.getMinimumWidth(), 840);
    EXPECT_EQ(limits.getMinimumHeight(), 660);
    EXPECT_EQ(limits.getMaximumWidth(), 1480);
    EXPECT_EQ(limits.getMaximumHeight(), 1320);
    // A ratio of 0 means that the constrainer fixes none, so width and height can be changed
    // independently.
    EXPECT_EQ(limits.getFixedAspectRatio(), 0.0);
    EXPECT_EQ(panel.getWidth(), 840);
    EXPECT_EQ(panel.getHeight(), 660);
    EXPECT_EQ(panel.getTitle(), "System panel");
    // The ZEL 16's key is not assignable here: no "Vyx MODE" group.
    EXPECT_FALSE(panel.getFunctionKeyGroup().isVisible());
    // The sidebar keeps a margin of 7 at the top, left and bottom: 660 less twice 7 is 646. It
    // ends at x = 172, which leaves 20 pixels before the tabs at 192.
    EXPECT_EQ(panel.getSidebarArea(), juce::Rectangle<int>(7, 7, 165, 646));
    // The tabs end 27 pixels before the right and bottom edges: 192 + 621 = 813 of 840 and 107 +
    // 526 = 633 of 660. The snapshot test checks the same margins at the largest size.
    EXPECT_EQ(panel.getTabArea(), juce::Rectangle<int>(192, 107, 621, 526));
    EXPECT_EQ(panel.getTabbedComponent()->getBounds(), panel.getTabArea());
}

// Covers the texts given to assistive technology: line breaks become spaces, and the description
// of the selected tab gets " selected" appended while its title stays plain.
TEST_F(SystemComponentTest, TabDescriptionsNameTheSelectedTab)
{
    setOutputModes(adat, adat);
    SystemComponent panel(&fixture.interface());
    // The bar belongs to the current tabs. Nothing after this line changes a format or rate, so it
    // stays valid to the end of the test.
    auto& bar = panel.getTabbedComponent()->getTabbedButtonBar();
    const auto descriptions = [&bar]
    {
        std::vector<std::string> texts;
        for (int i = 0; i < bar.getNumTabs(); ++i)
            texts.push_back(bar.getTabButton(i)->getDescription().toStdString());
        return texts;
    };
    EXPECT_EQ(descriptions(), (std::vector<std::string>{"ANALOGUE OUTPUTS selected", "DIGITAL OUTPUTS 1-8",
                                                        "DIGITAL OUTPUTS 9-16", "TALKBACK"}));
    EXPECT_EQ(bar.getTabButton(1)->getTitle(), "DIGITAL OUTPUTS 1-8");

    // Selecting on the bar goes through the same change path as a user's tab click, without asking
    // the panel.
    bar.setCurrentTabIndex(3);
    const std::vector<std::string> talkbackShown{"ANALOGUE OUTPUTS", "DIGITAL OUTPUTS 1-8",
                                                 "DIGITAL OUTPUTS 9-16", "TALKBACK selected"};
    // The descriptions may be updated by a later message, so the loop runs until they match or the
    // wait gives up. The comparison after it prints both lists when they differ.
    EXPECT_TRUE(zeltest::runMessageLoopUntil([&] { return descriptions() == talkbackShown; }));
    EXPECT_EQ(descriptions(), talkbackShown);
}

// Filling in controls can set off their change handlers, and a handler that writes would alter a
// device just by opening the window.
TEST_F(SystemComponentTest, OpeningThePanelWritesNothing)
{
    fixture.clearTrace();
    {
        SystemComponent panel(&fixture.interface());
        // Control notifications in JUCE can be posted rather than sent at once, so they are
        // delivered before counting; otherwise a late write would go unnoticed.
        ASSERT_TRUE(zeltest::deliverPostedMessages());
        fixture.poll();
        EXPECT_EQ(hostWriteCount(fixture.trace()), 0);
        // Equal values show that the knobs were filled from the model, so the absence of writes
        // does not come from knobs left untouched.
        EXPECT_EQ(panel.getDimKnob().getValue(), monitor().getDimAttenuation());
        EXPECT_EQ(panel.getAltKnob().getValue(), monitor().getAltMonTrim());
    }
    // The inner block has destroyed the panel by now, so this also covers writes made while it
    // closes.
    EXPECT_EQ(hostWriteCount(fixture.trace()), 0);
}

// Follows one click all the way: the toggle writes a mode, the model reports it, and the panel
// then lights the matching toggle of the pair.
TEST_F(SystemComponentTest, AFormatToggleWritesAndLightsOnlyFromTheReport)
{
    SystemComponent panel(&fixture.interface());
    fixture.poll();

    struct Case
    {
        // A reference to the panel's own array, so the rows stay usable only while this panel
        // exists.
        const juce::OwnedArray<ModernToggleButton>& toggles;
        std::uint8_t unit;
        int toggle;
        UnitWrite write;
        std::vector<bool> lit;
    };
    // Both ports start in S/PDIF; wValue is the mode selector (1) and the port.
    const std::vector<Case> cases = {
        {panel.getOutputToggles(), outputTerminalUnit, 0, {1, 0, 0}, {true, false, false, true}},
        {panel.getOutputToggles(), outputTerminalUnit, 3, {1, 1, 1}, {true, false, false, true}},
        {panel.getOutputToggles(), outputTerminalUnit, 2, {1, 1, 0}, {true, false, true, false}},
        {panel.getInputToggles(), inputTerminalUnit, 2, {0, 1, 0}, {false, true, true, false}},
    };
    // The rows build on this starting state and on each other, so their order matters. The second
    // row clicks a toggle that is already lit and expects the same lights as before, while the
    // third undoes S/PDIF on that port.
    ASSERT_EQ(litStates(panel.getOutputToggles()), (std::vector<bool>{false, true, false, true}));
    ASSERT_EQ(litStates(panel.getInputToggles()), (std::vector<bool>{false, true, false, true}));

    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "unit " << int(c.unit) << ", toggle " << c.toggle);
        auto& toggle = *c.toggles[c.toggle];
        // Read before the click, as the value the probe should still see at report time: false for
        // the first row, true for the second.
        const bool wasLit = toggle.getToggleState();
        fixture.clearTrace();
        // Must be created after the panel, because it depends on being called before the panel's
        // own listener. Were the order reversed, the panel would have lit the toggle already and a
        // self-lighting toggle could not be told apart.
        LitWhenReported probe(system(), toggle);
        click(toggle);
        fixture.poll();

        // The toggle itself does not light; the model's report does (a lit one writes its mode again).
        EXPECT_EQ(unitWrites(fixture.trace(), c.unit), std::vector<UnitWrite>{c.write});
        // One entry means one report, and its value means that the click itself did not switch the
        // toggle.
        EXPECT_EQ(probe.seen, std::vector<bool>{wasLit});
        EXPECT_EQ(litStates(c.toggles), c.lit);
    }
}

// Feeds port and mode values outside the valid range into the panel and into the model's reports.
// The panel has to ignore them before using them as an index.
TEST_F(SystemComponentTest, FormatsOutsideTheTogglesChangeNothing)
{
    SystemComponent panel(&fixture.interface());
    const auto outputs = litStates(panel.getOutputToggles());
    const auto inputs = litStates(panel.getInputToggles());
    auto* tabs = panel.getTabbedComponent();

    for (int port : {-1, 2, 1000})
    {
        // -1 and 2 are the values just outside the two ports, and 1000 is far beyond any array of
        // toggles.
        panel.selectOpticalOutputMode(port, adat);
        panel.selectOpticalInputMode(port, adat);
    }
    // Here the port is valid and the mode is not: 2 and -1 lie on either side of the two formats
    // that have toggles.
    panel.selectOpticalOutputMode(0, static_cast<SystemModel::OpticalMode>(2));
    panel.selectOpticalInputMode(1, static_cast<SystemModel::OpticalMode>(-1));
    // Reports naming a port the product lacks.
    system().updateParameter(SystemModel::OPTICAL_OUTPUT_MODE, 5);
    system().updateParameter(SystemModel::OPTICAL_INPUT_MODE, -3);

    EXPECT_EQ(litStates(panel.getOutputToggles()), outputs);
    EXPECT_EQ(litStates(panel.getInputToggles()), inputs);
    EXPECT_EQ(panel.getTabbedComponent(), tabs);
}

// Several clock ids lead to one toggle: the general, S/PDIF and ADAT ids of the first port all
// light toggle 1.
TEST_F(SystemComponentTest, PreferredClockLightsItsToggle)
{
    SystemComponent panel(&fixture.interface());
    struct Case
    {
        SystemModel::ClockSourceId id;
        std::vector<bool> lit;
        int selected;
    };
    // Neighbouring rows name different toggles, so each step has to move the light; a panel that
    // ignores a report would fail at once.
    const std::vector<Case> cases = {
        {SystemModel::OPTICAL_1_SPDIF, {false, true, false}, 1},
        {SystemModel::INTERNAL, {true, false, false}, 0},
        {SystemModel::OPTICAL_1_ADAT, {false, true, false}, 1},
        {SystemModel::OPTICAL_2, {false, false, true}, 2},
        {SystemModel::OPTICAL_1, {false, true, false}, 1},
        {SystemModel::INTERNAL, {true, false, false}, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.id);
        system().setPreferredClockSource(c.id);
        fixture.poll();
        EXPECT_EQ(litStates(panel.getClockToggles()), c.lit);
        EXPECT_EQ(panel.getSelectedClock(), c.selected);
    }

    // Clicks write the preferred clock; the report lights it.
    const std::vector<std::pair<int, int>> clicks = {
        {2, SystemModel::OPTICAL_2}, {1, SystemModel::OPTICAL_1}, {0, SystemModel::INTERNAL}};
    for (const auto& [toggle, id] : clicks)
    {
        SCOPED_TRACE(toggle);
        // The click is delivered inside the helper and no poll follows, so both the model and the
        // light have to be up to date by then. Toggle 1 writes the general id of the first port,
        // not the one of its current format.
        click(*panel.getClockToggles()[toggle]);
        EXPECT_EQ(system().getPreferredClockSource(), id);
        EXPECT_TRUE(panel.getClockToggles()[toggle]->getToggleState());
    }
}

// A light is visible when its port has a valid signal, or when the port is the preferred clock and
// has none. Its colour tells a missing signal, a rate other than the host's, and a matching one
// apart.
TEST_F(SystemComponentTest, LockLightsShowASignalOrTheChosenPortsLackOfOne)
{
    SystemComponent panel(&fixture.interface());
    struct Case
    {
        int port;
        bool valid;
        std::uint32_t rate;
        SystemModel::ClockSourceId preferred;
        bool shown;
        juce::uint32 colour;
    };
    // The host runs at 48000, so a valid 44100 is a mismatch and 48000 is locked. The third row
    // shows a light for a port that is not preferred because it has a signal. Rows with a hidden
    // light still check its colour, which is kept current while it is not shown.
    const std::vector<Case> cases = {
        {0, false, 48000, SystemModel::INTERNAL, false, SystemComponent::noSignalArgb},
        {0, false, 48000, SystemModel::OPTICAL_1, true, SystemComponent::noSignalArgb},
        {0, true, 44100, SystemModel::INTERNAL, true, SystemComponent::rateMismatchArgb},
        {0, true, 48000, SystemModel::INTERNAL, true, SystemComponent::lockedArgb},
        {0, true, 48000, SystemModel::OPTICAL_1, true, SystemComponent::lockedArgb},
        {0, false, 48000, SystemModel::OPTICAL_2, false, SystemComponent::noSignalArgb},
        {1, false, 48000, SystemModel::OPTICAL_2, true, SystemComponent::noSignalArgb},
        {1, false, 48000, SystemModel::OPTICAL_1, false, SystemComponent::noSignalArgb},
        {1, true, 96000, SystemModel::OPTICAL_1, true, SystemComponent::rateMismatchArgb},
    };
    // Stops the test before the loop indexes the lights by port.
    ASSERT_EQ(panel.getLockLights().size(), 2);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "port " << c.port << (c.valid ? " valid at " : " invalid at ")
                                          << c.rate << ", preferred " << c.preferred);
        // Changes the port named in the row and leaves the other as it was. After the last row the
        // second port is still valid at 96000, which gives the orange light in the snapshot below.
        setPortClock(c.port, c.valid, c.rate);
        system().setPreferredClockSource(c.preferred);
        fixture.poll();
        auto& light = *panel.getLockLights()[c.port];
        EXPECT_EQ(light.isVisible(), c.shown);
        EXPECT_EQ(light.getCurrentColour().getARGB(), c.colour);
    }

    // Both lights beside their toggles: locked green for port 1, orange for port 2.
    setPortClock(0, true, 48000);
    // The image is taken from the same panel, so the colours checked on the components above are
    // now checked as painted pixels.
    const auto image = zeltest::writeSnapshot(panel, "zel16-system-panel-lock-lights");
    const juce::uint32 expected[] = {SystemComponent::lockedArgb, SystemComponent::rateMismatchArgb};
    for (int port = 0; port < 2; ++port)
    {
        auto& light = *panel.getLockLights()[port];
        ASSERT_TRUE(light.isVisible());
        // The clock toggle of a port is one further on than its light, since toggle 0 is the
        // internal clock and has no light.
        EXPECT_FALSE(light.getBounds().intersects(panel.getClockToggles()[port + 1]->getBounds()));
        const auto centre = light.getBounds().getCentre();
        // The centre pixel is compared with a tolerance, as the edge of a small dot is blended
        // into its surroundings.
        EXPECT_TRUE(closeTo(zeltest::pixelArgb(image, centre.x, centre.y), expected[port])) << port;
    }
}

TEST_F(SystemComponentTest, MonoTogglesWriteTheirModeAndTheReportLightsOne)
{
    SystemComponent panel(&fixture.interface());
    // Centre is the mode at the start, so the cases begin with left and come to centre last; that
    // way every click changes the mode.
    ASSERT_TRUE(panel.getMonoToggle(MonitorControllerModel::MONO_CENTRE).getToggleState());

    struct Case
    {
        MonitorControllerModel::MonoMode toggle;
        int written;
    };
    for (const auto& c : std::vector<Case>{{MonitorControllerModel::MONO_LEFT, 1},
                                           {MonitorControllerModel::MONO_RIGHT, 2},
                                           {MonitorControllerModel::MONO_CENTRE, 0}})
    {
        SCOPED_TRACE(c.written);
        fixture.clearTrace();
        click(panel.getMonoToggle(c.toggle));
        fixture.poll();
        // The whole list is compared, so a second write caused by the report coming back would
        // fail the test.
        EXPECT_EQ(unitWrites(fixture.trace(), monitorUnit),
                  (std::vector<UnitWrite>{{monoModeSelector, 0, c.written}}));
        // Goes through all three toggles, as lighting the new one is not enough: the previous one
        // has to go dark.
        for (auto mode : {MonitorControllerModel::MONO_LEFT, MonitorControllerModel::MONO_CENTRE,
                          MonitorControllerModel::MONO_RIGHT})
            EXPECT_EQ(panel.getMonoToggle(mode).getToggleState(), mode == c.toggle) << mode;
    }
}

// Checks both directions for the two knobs: model to knob without an echo, and an Alt-click from
// the knob to the model.
TEST_F(SystemComponentTest, KnobsFollowTheModelAndAltClickRestoresTheirDefaults)
{
    SystemComponent panel(&fixture.interface());
    // The clicks below are sent through the window's peer, which exists only once the panel is on
    // the desktop.
    panel.addToDesktop(0);
    panel.setVisible(true);

    // A model report moves the knob without the knob writing it again.
    fixture.clearTrace();
    monitor().setDimAttenuation(-40.0);
    monitor().setAltMonTrim(3.0);
    fixture.poll();
    EXPECT_EQ(panel.getDimKnob().getValue(), -40.0);
    EXPECT_EQ(panel.getAltKnob().getValue(), 3.0);
    // The two setters make one write each. A knob that wrote its new value back would raise the
    // count.
    EXPECT_EQ(hostWriteCount(fixture.trace()), 2);

    const auto clickOn = [&panel](juce::Component& knob, juce::ModifierKeys keys)
    {
        // The peer takes positions in the panel's coordinates, so the middle of the knob is
        // converted from the knob's own.
        zeltest::clickThroughPeer(panel, panel.getLocalPoint(&knob, knob.getLocalBounds().getCentre()), keys);
    };
    // The modifier makes the difference: with Alt the dim value goes from -40 to its default of
    // -15 and the trim from 3 to 0, in the model as well as on the knob.
    clickOn(panel.getDimKnob(), juce::ModifierKeys::altModifier);
    EXPECT_EQ(monitor().getDimAttenuation(), -15.0);
    EXPECT_EQ(panel.getDimKnob().getValue(), -15.0);
    clickOn(panel.getAltKnob(), juce::ModifierKeys::altModifier);
    EXPECT_EQ(monitor().getAltMonTrim(), 0.0);
    EXPECT_EQ(panel.getAltKnob().getValue(), 0.0);

    // A plain click changes nothing.
    monitor().setDimAttenuation(-40.0);
    // Cleared after the setter so that its write is not counted against the plain click.
    fixture.clearTrace();
    clickOn(panel.getDimKnob(), {});
    EXPECT_EQ(monitor().getDimAttenuation(), -40.0);
    EXPECT_EQ(hostWriteCount(fixture.trace()), 0);
}

TEST_F(SystemComponentTest, TheFactoryBuildsThePanelAsWindowOne)
{
    // The factory returns a general component, so the cast is what shows which panel it built; it
    // gives null for any other type or for nothing.
    auto built = fixture.productFactory().buildWindowComponent(VyxTypes::SYSTEM_PANEL_WINDOW);
    EXPECT_NE(dynamic_cast<SystemComponent*>(built.get()), nullptr);
}

// Paints the panel and checks single pixels, then walks the analogue page's component tree to
// check its rows. The walk goes by component names and types, so renaming a row component would
// break it.
TEST_F(SystemComponentTest, SnapshotShowsTheSidebarAndTheAnalogueRoutingPage)
{
    setOutputModes(adat, adat);
    SystemComponent panel(&fixture.interface());
    fixture.poll();
    // The pixel positions below are fixed numbers and fit this size alone, so another size stops
    // the test here.
    ASSERT_EQ(panel.getBounds(), juce::Rectangle<int>(0, 0, 840, 660));
    const auto image = zeltest::writeSnapshot(panel, "zel16-system-panel");

    // Sidebar and background share the inset colour; the groups stand out in the panel colour.
    const auto inset =
        fixture.style.lookAndFeel.findColour(CustomColourIds::insetBackgroundColourId).getARGB();
    // (3, 3) lies in the margin outside the sidebar, which starts at 7. (180, 650) lies in the gap
    // between the sidebar's end at 172 and the tabs at 192.
    EXPECT_EQ(zeltest::pixelArgb(image, 3, 3), inset);
    EXPECT_EQ(zeltest::pixelArgb(image, 180, 650), inset);
    // (30, 60) is inside one of the sidebar's groups, away from its text and controls.
    EXPECT_EQ(zeltest::pixelArgb(image, 30, 60),
              fixture.style.lookAndFeel.findColour(CustomColourIds::panelBackgroundColourId).getARGB());

    // The lit format toggles show the green dot.
    for (int t : {0, 2})
    {
        // Toggles 0 and 2 are ADAT on the two ports, lit by the modes set at the start.
        auto& toggle = *panel.getOutputToggles()[t];
        const auto centre = panel.getLocalPoint(&toggle, toggle.getLocalBounds().getCentre());
        EXPECT_EQ(zeltest::pixelArgb(image, centre.x, centre.y), 0xff4eb38au) << "output toggle " << t;
    }

    // The analogue page: rows "1 + 2" to "7 + 8" on MAIN MIX, headphone rows with an icon and no DAW THRU.
    auto* page = panel.getTabbedComponent()->getTabContentComponent(0);
    ASSERT_NE(page, nullptr);
    std::vector<std::string> numbered;
    int headphoneRows = 0;
    // Other children of the page are passed over. Each matching row is then sorted by its label:
    // with a number it is a line output pair, without one a headphone pair.
    for (auto* row : page->getChildren())
    {
        if (row->getName() != "Stereo Routing Component")
            continue;
        juce::Component* left = nullptr;
        for (auto* child : row->getChildren())
            if (child->getName() == "Mono Routing Component")
            {
                // The first mono component found is taken as the left side, so this depends on the
                // order in which the row adds its children.
                left = child;
                break;
            }
        ASSERT_NE(left, nullptr);
        juce::String label;
        std::vector<juce::Component*> toggles;
        for (auto* child : left->getChildren())
        {
            // Hidden buttons are left out, so a headphone row, which shows an icon in place of the
            // number, ends with an empty label.
            if (auto* id = dynamic_cast<IlluminatedButton*>(child); id != nullptr && id->isVisible())
                label = id->getButtonText();
            // Toggles are collected whether visible or not. That keeps their number at seven in
            // both kinds of row, with MAIN MIX in front and DAW THRU at the back.
            if (dynamic_cast<ModernToggleButton*>(child) != nullptr)
                toggles.push_back(child);
        }
        ASSERT_EQ(toggles.size(), 7u);
        // Looks at the row's direct children, unlike the label search, which looks inside the left
        // half.
        bool hasModeButton = false;
        for (auto* child : row->getChildren())
            hasModeButton =
                hasModeButton || (dynamic_cast<IlluminatedButton*>(child) != nullptr && child->isVisible());

        if (label.isEmpty())
        {
            ++headphoneRows;
            EXPECT_FALSE(hasModeButton);
            EXPECT_FALSE(toggles.back()->isVisible()) << "DAW THRU on a headphone row";
            continue;
        }
        numbered.push_back(label.toStdString());
        // The size is read after the push, so the first four numbered rows are sampled. A further
        // row would not be sampled but would fail the comparison of names after the loop.
        if (numbered.size() <= 4)
        {
            const auto centre =
                panel.getLocalPoint(toggles.front(), toggles.front()->getLocalBounds().getCentre());
            EXPECT_EQ(zeltest::pixelArgb(image, centre.x, centre.y), 0xff4eb38au) << "MAIN MIX of " << label;
        }
    }
    EXPECT_EQ(numbered, (std::vector<std::string>{"1 + 2", "3 + 4", "5 + 6", "7 + 8"}));
    EXPECT_EQ(headphoneRows, 2);

    // The other pages and the largest size, for a look.
    panel.getTabbedComponent()->setCurrentTabIndex(2);
    zeltest::writeSnapshot(panel, "zel16-system-panel-digital");
    panel.getTabbedComponent()->setCurrentTabIndex(3);
    zeltest::writeSnapshot(panel, "zel16-system-panel-talkback");
    panel.setSize(1480, 1320);
    // The margins are those of the smallest size: 192 + 1261 = 1453 is 27 short of 1480, and 107 +
    // 1186 = 1293 is 27 short of 1320. The extra space goes to the tabs.
    EXPECT_EQ(panel.getTabbedComponent()->getBounds(), juce::Rectangle<int>(192, 107, 1261, 1186));
    zeltest::writeSnapshot(panel, "zel16-system-panel-largest");
}

//==============================================================================
namespace
{

/** The ZEL 16 with its key offered in the panel, as no product offers it yet. */
class AssignableKey : public ZelRackFunctionKeysDefinition
{
public:
    bool hasAssignableVyxFunctionKey() const override { return true; }
};

// Changes the name and the key definition and inherits everything else, so the simulated device
// still fits it.
class AssignableKeyProduct : public ZelRackProductDefinition
{
public:
    juce::String getName() const override { return "ZEL 16 with an assignable key"; }
    // Points into the product itself, so the product has to outlive every interface built on it;
    // the static in assignableKeyProduct sees to that.
    const ProductFunctionKeysDefinition* getFunctionKeysDefinition() const override { return &keys; }

private:
    AssignableKey keys;
};

const ProductDefinition& assignableKeyProduct()
{
    // Built after the three products, so lookups by ids still find the ZEL 16 first.
    static const AssignableKeyProduct product;
    return product;
}

/** A simulated ZEL 16 whose function key holds a mode when the interface reads it. */
struct AssignableKeyRig
{
    // The device first comes up with its ordinary product. The key mode is then stored in it and
    // the interface is built a second time, so the mode is found at start-up just as after a real
    // restart.
    explicit AssignableKeyRig(int keyMode) : device(UacLib::SimulatedProduct::zel16)
    {
        // The mode as a four-byte value, lowest byte first: 5 becomes 05 00 00 00. The upper two
        // bytes are fixed at zero.
        const std::vector<std::uint8_t> word{static_cast<std::uint8_t>(keyMode & 0xFF),
                                             static_cast<std::uint8_t>((keyMode >> 8) & 0xFF), 0, 0};
        EXPECT_TRUE(device.engine().setValue(monitorUnit, functionKeySelector, 0, word));
        // The same device under the changed product definition.
        device.quorvel.reset();
        // The old interface is gone by this point, as it was built on the other definition and
        // uses the same audio object as the new one.
        device.product = &assignableKeyProduct();
        device.quorvel = std::make_unique<QuorvelInterface>(device.audio.get(), *device.product, [](bool) {});
        // Drops the traffic of the set-up, so that a test's trace starts with what its panel does.
        device.usb->clearTrace();
    }

    MonitorControllerModel& monitor() { return *device.get().getMixer()->getMonitorController(); }

    // Declared before the device and so destroyed after it. The panel is a local declared after
    // the rig and goes before both.
    zeltest::ScopedZelLookAndFeel style;
    zeltest::SimulatedQuorvelInterface device;
};

} // namespace

class SystemComponentFunctionKeyTest : public zeltest::AssertionFreeTest
{
};

// Opening the panel on a key whose mode has no item is the delicate case: the combo shows item 1,
// and writing that back would replace the user's mode with no function.
TEST_F(SystemComponentFunctionKeyTest, TheComboShowsTheKeyWithoutWritingItBack)
{
    struct Case
    {
        int deviceMode;
        int item;
    };
    for (const auto& c : std::vector<Case>{{VyxTypes::FUNCTION_HEADPHONE_SOURCE, 1},
                                           {VyxTypes::FUNCTION_CUT, 1},
                                           {VyxTypes::FUNCTION_DIM, 4},
                                           {VyxTypes::FUNCTION_MONITOR_OUTPUT, 6}})
    {
        SCOPED_TRACE(c.deviceMode);
        // A new rig for each mode, because the mode has to be in the device before the interface
        // reads it.
        AssignableKeyRig rig(c.deviceMode);
        ASSERT_TRUE(rig.monitor().hasAssignableVyxFunctionKey());
        // Confirms that the model really read the mode; without this, a combo showing item 1 could
        // simply mean that the key was never set.
        ASSERT_EQ(rig.monitor().getFunctionKeyMode(0), c.deviceMode);

        SystemComponent panel(&rig.device.get());
        // A combo box can post its change message, so a write caused by filling it would come only
        // now.
        ASSERT_TRUE(zeltest::deliverPostedMessages());
        EXPECT_TRUE(panel.getFunctionKeyGroup().isVisible());
        EXPECT_EQ(panel.getFunctionKeyCombo().getSelectedId(), c.item);
        EXPECT_EQ(hostWriteCount(rig.device.usb->getTrace()), 0);
        // The model must still hold the original mode, even where the combo shows another one.
        EXPECT_EQ(rig.monitor().getFunctionKeyMode(0), c.deviceMode);
        // The key's section adds to the sidebar, still within the minimum height.
        EXPECT_EQ(panel.getHeight(), 660);
    }
}

TEST_F(SystemComponentFunctionKeyTest, ChoosingAnItemWritesItsMode)
{
    AssignableKeyRig rig(VyxTypes::FUNCTION_MONO);
    SystemComponent panel(&rig.device.get());
    auto& combo = panel.getFunctionKeyCombo();
    // The texts are read in order and stand for the ids 1 to 6, the same ids that the mapping test
    // uses.
    std::vector<std::string> items;
    for (int i = 0; i < combo.getNumItems(); ++i)
        items.push_back(combo.getItemText(i).toStdString());
    EXPECT_EQ(items, (std::vector<std::string>{"ScrollControl", "Mono", "Mono + Polarity", "Dim", "Talkback",
                                               "ALT"}));

    // The synchronous notification runs the panel's handler inside this call, so the write is in
    // the trace without running the message loop. Id 5 is "Talkback".
    combo.setSelectedId(5, juce::sendNotificationSync);
    EXPECT_EQ(rig.monitor().getFunctionKeyMode(0), VyxTypes::FUNCTION_TALKBACK);
    EXPECT_EQ(unitWrites(rig.device.usb->getTrace(), monitorUnit),
              (std::vector<UnitWrite>{{functionKeySelector, 0, VyxTypes::FUNCTION_TALKBACK}}));
}
