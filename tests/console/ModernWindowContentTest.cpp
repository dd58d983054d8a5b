/*
 * Tests the content of the modern console window against simulated hardware products. A test
 * builds a Console for one product, opens either the bare content or a whole window, changes
 * flags, sample rate, clocks or saved state, and then reads back containers, sizes, notices,
 * dialogues or commands. Containers are keyed by channel type and by the index of their first
 * channel within that type. Changes made on the hardware side reach the content through a poll of
 * the fixture, so the poll has to come before the checks. Whole windows are settled before they
 * are used.
 */
#include <gtest/gtest.h>

#include "console/ModernWindowContentTestSupport.h"
#include "model/InputChannelModel.h"
#include "support/AssertionFreeTest.h"
#include "support/TemporaryConfigHome.h"
#include "ui/console/WindowContentListener.h"
#include "ui/dialogues/FileManagementComponent.h"
#include "usb_device/platform/SimulatedProducts.h"

namespace
{

using contenttest::Console;
using contenttest::keysOf;
using contenttest::RecordingDialogues;
using UacLib::SimulatedProduct;
using Property = WindowContent::GuiProperty;

/** Notes its name in a shared log each time it is told. */
struct NamedObserver : WindowContentListener
{
    // The log is held by reference and must outlive the observer. Several observers sharing one
    // log is what makes the order of notification visible.
    NamedObserver(std::string name_, std::vector<std::string>& log_) : name(std::move(name_)), log(log_) {}
    void WindowContentVisibilityChanged() override { log.push_back(name); }

    std::string name;
    std::vector<std::string>& log;
};

// Lowest byte first, each cast keeping only the low eight bits of the shifted value: 48000 is
// 0xBB80 and becomes {0x80, 0xBB, 0x00, 0x00}.
std::vector<uint8_t> littleEndian32(uint32_t value)
{
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
            static_cast<uint8_t>(value >> 24)};
}

// Adds no state to its base. Each test makes its own console, so nothing carries over from one
// test to the next.
class ModernWindowContentTest : public zeltest::AssertionFreeTest
{
};

TEST_F(ModernWindowContentTest, AShortenedLayoutPairsOnlyWithAnExistingChannelOfTheSameType)
{
    // Nine mixer inputs: the fourth DAW pair loses its right channel.
    auto definition = UacLib::SimulatedProducts::getDefinition(SimulatedProduct::zel8);
    // The definition is a local copy, altered before the console is built from it. Five playback
    // channels beside the four analogue ones give the nine mixer inputs asserted below.
    for (auto& entity : definition.entities)
        if (entity.kind == UacLib::SimulatedEntityKind::inputTerminal && entity.name == "Playback")
            entity.channels = 5;

    Console console(definition);
    ASSERT_EQ(console.fixture.mixer().getNumInputChannels(), 9);
    auto& content = console.openBare();

    // Each key reads type/first index. Channels pair in steps of two within one type, so five DAW
    // channels give containers at 0, 2 and 4, the last with one channel only.
    EXPECT_EQ(keysOf(content), (std::vector<std::string>{"0/0", "0/2", "2/0", "2/2", "2/4"}));
    auto* last = content.getContainer(VyxTypes::DAW_INPUT, 4);
    ASSERT_NE(last, nullptr);
    // Index 4 counts within the DAW type. Four analogue inputs come first in the mixer, so the
    // channel is number 4 + 4 = 8 there.
    EXPECT_EQ(last->getFirstChannel(), console.fixture.mixer().getInputChannels()[8]);
    EXPECT_EQ(last->getSecondChannel(), nullptr);
    // With no second channel the container is one strip wide, not two.
    EXPECT_EQ(last->getWidth(), ModernChannelStripContainer::stripWidth);

    // Hiding walks the same way and leaves nothing behind.
    content.setVisibility(WindowContent::DAW_RETURNS, false);
    EXPECT_EQ(keysOf(content), (std::vector<std::string>{"0/0", "0/2"}));
    content.setVisibility(WindowContent::DAW_RETURNS, true);
    EXPECT_EQ(keysOf(content).size(), 5u);
}

TEST_F(ModernWindowContentTest, TheDigitalRowFollowsTheSampleRateAndTheOpticalModes)
{
    Console console(SimulatedProduct::zel16);
    auto& content = console.openBare();
    auto* system = console.fixture.interface().getSystem();
    ASSERT_NE(system, nullptr);
    // The row is switched on once, before the loop. The cases then change what it holds, while the
    // flag itself has to stay set through all of them.
    content.setVisibility(WindowContent::DIGITAL_INPUTS, true);

    using M = SystemModel::OpticalMode;
    struct Case
    {
        unsigned int rate;
        M port1, port2;
        // First channel index of each digital container, in order. The second port normally starts
        // at 8: SPDIF then ADAT at 48000 gives 0 for the first port and 8, 10, 12, 14 for the
        // second. At 96000 an ADAT port carries two pairs instead of four, and with ADAT on both
        // the second port follows at 4. SPDIF on the second port stays at 8 even at 96000.
        std::vector<unsigned int> digitalKeys;
    };
    const Case cases[] = {
        {48000, SystemModel::SPDIF, SystemModel::SPDIF, {0, 8}},
        {48000, SystemModel::ADAT, SystemModel::ADAT, {0, 2, 4, 6, 8, 10, 12, 14}},
        {96000, SystemModel::ADAT, SystemModel::ADAT, {0, 2, 4, 6}},
        {48000, SystemModel::SPDIF, SystemModel::ADAT, {0, 8, 10, 12, 14}},
        {48000, SystemModel::ADAT, SystemModel::SPDIF, {0, 2, 4, 6, 8}},
        {96000, SystemModel::ADAT, SystemModel::SPDIF, {0, 2, 8}},
        {44100, SystemModel::SPDIF, SystemModel::SPDIF, {0, 8}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.rate) + " " + juce::String(c.port1) + juce::String(c.port2));
        ASSERT_TRUE(console.fixture.setHostSampleRate(c.rate));
        system->setOpticalInputMode(0, c.port1);
        system->setOpticalInputMode(1, c.port2);
        // The rate and both modes are set first and polled once, so the row is judged on the
        // finished combination and not on a state in between.
        console.fixture.poll();

        std::vector<unsigned int> digital;
        // A value of -1 means that no container has been seen yet. The first must start at 0 and
        // each later one exactly where the one before it ended, so a gap, an overlap or a wrong
        // order fails.
        int x = -1;
        for (const auto& entry : content.getContainers())
        {
            // Digital containers sit between the analogue and the DAW ones, edge to edge.
            EXPECT_EQ(entry.second->getX(), x < 0 ? 0 : x);
            x = entry.second->getRight();
            if (entry.first.type == VyxTypes::DIGITAL_INPUT)
                digital.push_back(entry.first.index);
        }
        // Comparing whole vectors checks the order of the containers as well as their presence.
        EXPECT_EQ(digital, c.digitalKeys);
        EXPECT_TRUE(content.getVisibility(WindowContent::DIGITAL_INPUTS));
    }

    // With the row hidden a rate change builds nothing.
    content.setVisibility(WindowContent::DIGITAL_INPUTS, false);
    // The last case left the rate at 44100, so this is a real change and not a repeat of the
    // current rate.
    ASSERT_TRUE(console.fixture.setHostSampleRate(48000));
    for (const auto& entry : content.getContainers())
        EXPECT_NE(entry.first.type, VyxTypes::DIGITAL_INPUT);
}

TEST_F(ModernWindowContentTest, ShowingAShownGroupRefitsAndTellsObserversButBuildsAndSaysNothing)
{
    Console console(SimulatedProduct::zel8);
    auto& window = console.openWindow();
    ASSERT_TRUE(console.settle());
    auto& content = console.content();
    // Reading the spoken notices also has to empty them: the later checks expect only what was
    // said since the previous read.
    EXPECT_EQ(console.spoken(), juce::StringArray({"Mic channels are visible", "Daw channels are visible"}));

    std::vector<std::string> log;
    NamedObserver first("first", log), second("second", log);
    content.addListener(&first);
    content.addListener(&second);
    // Adding the same observer twice, or a null one, must not count. The log below holds one entry
    // for each of the two observers.
    content.addListener(&second);
    content.addListener(nullptr);

    // The addresses are kept to prove identity: equal vectors before and after mean that the
    // containers were left in place and not built anew.
    std::vector<ModernChannelStripContainer*> before;
    for (const auto& entry : content.getContainers())
        before.push_back(entry.second.get());

    // A content squeezed below the least height grows back to its own at the refit.
    content.setSize(content.getWidth(), 300);
    // The call returns true although the flag already has this value. The result tells that the
    // property is accepted, not that something changed.
    EXPECT_TRUE(content.setVisibility(WindowContent::ANALOGUE_INPUTS, true));
    EXPECT_EQ(content.getHeight(), ModernWindowContent::defaultHeight);
    EXPECT_EQ(window.getHeight(), ModernWindowContent::defaultHeight);

    std::vector<ModernChannelStripContainer*> after;
    for (const auto& entry : content.getContainers())
        after.push_back(entry.second.get());
    EXPECT_EQ(after, before);
    // Observers are told from the last added to the first, hence "second" before "first".
    EXPECT_EQ(log, (std::vector<std::string>{"second", "first"}));
    EXPECT_TRUE(console.spoken().isEmpty());

    // Hiding a group is said, and so is showing it again.
    content.setVisibility(WindowContent::ANALOGUE_INPUTS, false);
    content.setVisibility(WindowContent::ANALOGUE_INPUTS, true);
    // Only the two real changes are spoken. Showing a group that was already visible left the list
    // empty above.
    EXPECT_EQ(console.spoken(), juce::StringArray({"Mic channels are hidden", "Mic channels are visible"}));

    content.removeListener(&second);
    log.clear();
    content.setVisibility(WindowContent::DAW_RETURNS, true);
    // One removal is enough although the observer was added twice, which shows that the second add
    // stored nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

TEST_F(ModernWindowContentTest, AContentHeightBelowTheLeastGrowsToItsOwnAtTheWidthUpdate)
{
    Console console(SimulatedProduct::zel8);
    console.openWindow();
    ASSERT_TRUE(console.settle());
    auto& content = console.content();

    content.setSize(content.getWidth(), 300);
    content.updateWindowConstraintsAndSize();
    // The height goes to the content's own 640, not merely up to the least allowed height, which
    // the restore test below shows to be 560.
    EXPECT_EQ(content.getHeight(), 640);

    // A height above the least is left as it is.
    content.setSize(content.getWidth(), 600);
    // 600 lies between the least height of 560 and the content's own 640, so it tells a height
    // that is only smaller than the default from one that is too small.
    content.updateWindowConstraintsAndSize();
    EXPECT_EQ(content.getHeight(), 600);
}

TEST_F(ModernWindowContentTest, AStateWithoutViewAttributesShowsTheDefaultsAtTheDefaultSizeWithinTheLimits)
{
    struct Case
    {
        SimulatedProduct product;
        int expectedWidth;
    };
    // The ZEL 16's strips are wider than 1400; the ZEL 8's whole console is 1220.
    for (const auto& c : {Case{SimulatedProduct::zel16, 1400}, Case{SimulatedProduct::zel8, 1220}})
    {
        SCOPED_TRACE(static_cast<int>(c.product));
        Console console(c.product);
        auto& window = console.openWindow();
        ASSERT_TRUE(console.settle());
        auto& content = console.content();
        // All four flags are set to the opposite of their defaults, so each check after the
        // restore can pass only if the restore really wrote that flag.
        content.setVisibility(WindowContent::ANALOGUE_INPUTS, false);
        content.setVisibility(WindowContent::DIGITAL_INPUTS, true);
        content.setVisibility(WindowContent::DAW_RETURNS, false);
        content.setVisibility(WindowContent::MIC_PRE_CONTROLS, true);

        // An element without attributes stands for a state that holds no view settings. It resets
        // the flags and the size and does not keep the current ones.
        window.restoreSerialisedSettings(juce::XmlElement("state"));

        EXPECT_TRUE(content.getVisibility(WindowContent::ANALOGUE_INPUTS));
        EXPECT_FALSE(content.getVisibility(WindowContent::DIGITAL_INPUTS));
        EXPECT_TRUE(content.getVisibility(WindowContent::DAW_RETURNS));
        EXPECT_FALSE(content.getVisibility(WindowContent::MIC_PRE_CONTROLS));
        // The default width of 1400 is still subject to the product's upper limit: the ZEL 16
        // keeps 1400, while the ZEL 8 is cut to 1220.
        EXPECT_EQ(window.getWidth(), c.expectedWidth);
        EXPECT_EQ(window.getHeight(), ModernWindowContent::restoredHeight);

        // The flags go out as the four attributes, and come back.
        juce::XmlElement state("state");
        // Turned on so that the flags written out differ from the defaults: a writer that put out
        // default values would fail on the last attribute.
        content.setVisibility(WindowContent::MIC_PRE_CONTROLS, true);
        content.serialiseSettings(&state);
        // The whole text is compared, so the names, the order and the absence of further
        // attributes all matter. The window size is not among what the content writes.
        EXPECT_EQ(
            state.toString(juce::XmlElement::TextFormat().singleLine().withoutHeader()),
            "<state analogue-inputs-visible=\"1\" digital-inputs-visible=\"0\" daw-inputs-visible=\"1\" "
            "input-controls-visible=\"1\"/>");
    }
}

TEST_F(ModernWindowContentTest, ARestoredSizeStaysWithinTheWidthLimitsAndTheHeightRange)
{
    Console console(SimulatedProduct::zel8);
    auto& window = console.openWindow();
    ASSERT_TRUE(console.settle());

    struct Case
    {
        const char* width;
        const char* height;
        int expectedWidth, expectedHeight;
    };
    // The ZEL 8 allows widths from 220 to 1220 and heights from 560 to 1080. The large numbers are
    // chosen so that wrapping would show: -2147483649 would wrap to 2147483647 and give 1080
    // instead of 560, and 4294967296 would wrap to 0 and give 560 instead of 1080. Text that is no
    // number takes the default and not zero, which would end at 220 x 560.
    const Case cases[] = {{"5000", "5000", 1220, 1080},
                          {"10", "10", 220, 560},
                          {"900", "700", 900, 700},
                          // Numbers beyond the int range are cut to it, never wrapped round.
                          {"99999999999999999999", "-2147483649", 1220, 560},
                          {"-99999999999", "4294967296", 220, 1080},
                          {"abc", "", 1220, 653}}; // 1400 x 653, within the limits
    // All cases run on the same window. The last one follows a size of 220 x 1080, so its result
    // cannot be a leftover of the previous size.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.width) + " x " + c.height);
        juce::XmlElement state("state");
        state.setAttribute("window-width", c.width);
        state.setAttribute("window-height", c.height);
        window.restoreSerialisedSettings(state);
        EXPECT_EQ(window.getWidth(), c.expectedWidth);
        EXPECT_EQ(window.getHeight(), c.expectedHeight);
    }
}

/** The hardware reports this lock status for an optical port. */
void setPortStatus(Console& console, int port, int status)
{
    constexpr uint8_t rateSelector = 1;
    constexpr uint8_t validitySelector = 2;
    // The first optical port is driven through its SPDIF clock and any other port number through
    // the second optical clock.
    const uint8_t clock = port == 0 ? SystemModel::OPTICAL_1_SPDIF : SystemModel::OPTICAL_2;
    auto& engine = console.fixture.engine();
    // The reported rate is taken from the current host rate, so a mismatch holds at whatever rate
    // the console runs. At 48000 the port would report 24000.
    const auto hostRate = static_cast<uint32_t>(console.fixture.interface().getSystem()->getSampleRate());
    engine.changeOnHardware(clock, rateSelector, 0,
                            littleEndian32(status == SystemModel::RATE_MISMATCH ? hostRate / 2 : hostRate));
    // Only a missing signal clears the validity. A mismatch stays valid with the wrong rate, and a
    // missing signal keeps the right rate, so each status differs from locked in one value only.
    engine.changeOnHardware(clock, validitySelector, 0, {uint8_t(status == SystemModel::NO_SIGNAL ? 0 : 1)});
    console.fixture.poll();
}

TEST_F(ModernWindowContentTest, AClockBoxShowsOnlyForTheStatusOfThePreferredOpticalPort)
{
    const juce::String invalid = "Error // Clock Source Invalid";
    const juce::String mismatch = "Error // Mismatched Sample Rates";

    for (auto product : {SimulatedProduct::zel16, SimulatedProduct::zel8, SimulatedProduct::zel4})
    {
        // Declared before the console and therefore destroyed after it, so it is still there when
        // the content ends and closes a box.
        RecordingDialogues dialogues;
        Console console(product);
        auto& content = console.openBare();
        auto* system = console.fixture.interface().getSystem();
        ASSERT_NE(system, nullptr);
        const bool optical = product == SimulatedProduct::zel16;

        // Walks the clock source ids as consecutive integers from the internal one to the second
        // optical one. A new id placed between them is covered without a change here. The statuses
        // end with LOCKED, so a port is left locked before the next port or preferred source is
        // tried.
        for (int preferred = SystemModel::INTERNAL; preferred <= SystemModel::OPTICAL_2; ++preferred)
            for (int port : {0, 1})
                for (int status : {SystemModel::NO_SIGNAL, SystemModel::RATE_MISMATCH, SystemModel::LOCKED})
                {
                    SCOPED_TRACE(juce::String(static_cast<int>(product)) + ": preferred " +
                                 juce::String(preferred) + ", port " + juce::String(port) + ", status " +
                                 juce::String(status));
                    // Closes what the previous round left open, as a box would otherwise stay and
                    // be counted in this round.
                    dialogues.dismissAll();
                    system->setPreferredClockSource(static_cast<SystemModel::ClockSourceId>(preferred));
                    console.fixture.poll();
                    if (optical)
                        setPortStatus(console, port, status);
                    // Told again, in case the status was already so (and for ports a product lacks).
                    system->updateParameter(port == 0 ? SystemModel::CLOCK_STATUS_OPTICAL_1
                                                      : SystemModel::CLOCK_STATUS_OPTICAL_2);

                    // The first port counts as preferred for the whole range of ids from its SPDIF
                    // clock to OPTICAL_1, the second port for one id only.
                    const bool preferredPort = port == 0 ? preferred >= SystemModel::OPTICAL_1_SPDIF &&
                                                               preferred <= SystemModel::OPTICAL_1
                                                         : preferred == SystemModel::OPTICAL_2;
                    // At most one title is ever expected, since a status has one value. A locked
                    // port, a port that is not preferred and a product without optical inputs all
                    // leave the list empty.
                    juce::StringArray expected;
                    if (optical && preferredPort && status == SystemModel::NO_SIGNAL)
                        expected.add(invalid);
                    if (optical && preferredPort && status == SystemModel::RATE_MISMATCH)
                        expected.add(mismatch);
                    EXPECT_EQ(dialogues.openTitles(), expected);
                    EXPECT_EQ(content.isClockSourceInvalidBoxOpen(), expected.contains(invalid));
                    EXPECT_EQ(content.isMismatchedSampleRatesBoxOpen(), expected.contains(mismatch));
                }

        // The record of shown dialogues keeps closed ones too, so this also rules out a box that
        // opened and closed again between the checks.
        if (!optical)
            EXPECT_TRUE(dialogues.shown.empty());
    }
}

TEST_F(ModernWindowContentTest, OneClockBoxAtATimeWithTheProductNamedAndItEndsWithItsContent)
{
    RecordingDialogues dialogues;
    Console console(SimulatedProduct::zel16);
    auto& content = console.openBare();
    auto* system = console.fixture.interface().getSystem();
    system->setPreferredClockSource(SystemModel::OPTICAL_2);
    console.fixture.poll();

    // The mismatch opens the first box. The loss of signal then replaces it, so two boxes have
    // been shown in all while one is open.
    setPortStatus(console, 1, SystemModel::RATE_MISMATCH);
    setPortStatus(console, 1, SystemModel::NO_SIGNAL);
    system->updateParameter(SystemModel::CLOCK_STATUS_OPTICAL_2); // told twice: still one box
    // An assertion that stops the test, because the lines below index the second entry.
    ASSERT_EQ(dialogues.shown.size(), 2u);
    EXPECT_EQ(dialogues.shown[1].text,
              "No valid digital input present.\n\nIf a device is connected you may need "
              "to change ZEL 16's digital input format.");
    EXPECT_FALSE(dialogues.shown[1].withCancel);
    EXPECT_EQ(dialogues.shown[1].style, VyxTypes::GUI_STYLE_MODERN);

    // The preferred clock moves away: the open box stays.
    system->setPreferredClockSource(SystemModel::INTERNAL);
    setPortStatus(console, 1, SystemModel::LOCKED);
    EXPECT_EQ(dialogues.openTitles(), juce::StringArray({"Error // Clock Source Invalid"}));

    // Destroys the content, which must close its open box. The reference taken above is dead from
    // here on, so only the dialogue log is read.
    console.bare.reset();
    // Each "close" stands before the next "show", which proves that two boxes were never open
    // together.
    EXPECT_EQ(*dialogues.log, (std::vector<juce::String>{"show Error // Mismatched Sample Rates",
                                                         "close Error // Mismatched Sample Rates",
                                                         "show Error // Clock Source Invalid",
                                                         "close Error // Clock Source Invalid"}));
}

TEST_F(ModernWindowContentTest, ShowMicPreControlsRunsThroughTheManagerAndCtrl5AndIsTickedByItsFlag)
{
    Console console(SimulatedProduct::zel8);
    auto& content = console.openBare();
    auto& commands = console.fixture.commands();
    // The manager starts its search for a command's target here. With the content as first target,
    // both direct calls and key presses reach it.
    commands.setFirstCommandTarget(&content);
    constexpr int command = ModernWindowContent::showMicPreControlsCommand;

    const auto* registered = commands.getCommandForID(command);
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->shortName, "Show Mic Pre Controls");
    EXPECT_EQ(registered->categoryName, "General");

    // Asks the manager for fresh command info. On the way it checks that the content itself is the
    // target found and that the command is enabled, so each use below tests the whole route and
    // not just the tick.
    const auto ticked = [&]
    {
        juce::ApplicationCommandInfo info(command);
        EXPECT_EQ(commands.getTargetForCommand(command, info), &content);
        EXPECT_EQ(info.flags & juce::ApplicationCommandInfo::isDisabled, 0);
        return (info.flags & juce::ApplicationCommandInfo::isTicked) != 0;
    };
    // JUCE maps this modifier to Ctrl on Windows and Linux and to Command on macOS.
    const juce::KeyPress ctrl5('5', juce::ModifierKeys::commandModifier, 0);

    EXPECT_FALSE(ticked());
    // The false argument makes the call synchronous, so the flag can be checked on the next line
    // without running the message loop.
    EXPECT_TRUE(commands.invokeDirectly(command, false));
    EXPECT_TRUE(content.getVisibility(WindowContent::MIC_PRE_CONTROLS));
    EXPECT_TRUE(ticked());

    EXPECT_TRUE(commands.getKeyMappings()->keyPressed(ctrl5, &content));
    EXPECT_FALSE(content.getVisibility(WindowContent::MIC_PRE_CONTROLS));
    EXPECT_FALSE(ticked());

    EXPECT_TRUE(commands.getKeyMappings()->keyPressed(ctrl5, &content));
    EXPECT_TRUE(content.getVisibility(WindowContent::MIC_PRE_CONTROLS));
    EXPECT_TRUE(ticked());

    // The containers follow the flag, and new ones are built with it.
    for (const auto& entry : content.getContainers())
        EXPECT_TRUE(entry.second->getInputControlsVisible());
    // Hiding the group drops its containers and showing it builds new ones, which have to take the
    // flag from the content.
    content.setVisibility(WindowContent::DAW_RETURNS, false);
    content.setVisibility(WindowContent::DAW_RETURNS, true);
    for (const auto& entry : content.getContainers())
        EXPECT_TRUE(entry.second->getInputControlsVisible());

    // Flag 5 and flag 4 tell no observer.
    std::vector<std::string> log;
    NamedObserver observer("observer", log);
    content.addListener(&observer);
    EXPECT_TRUE(content.setVisibility(WindowContent::CHANNEL_INFO, true));
    EXPECT_TRUE(commands.invokeDirectly(command, false));
    EXPECT_TRUE(log.empty());

    juce::ApplicationCommandTarget::InvocationInfo other(0x20048);
    // An id that the content does not handle gives false, which lets JUCE offer the command to the
    // next target in the chain.
    EXPECT_FALSE(content.perform(other));
}

TEST_F(ModernWindowContentTest, WindowFlagsNotifyFromTheLastObserverAndUnknownIdsAndPropertiesAreRefused)
{
    Console console(SimulatedProduct::zel16);
    auto& content = console.openBare();

    std::vector<std::string> log;
    NamedObserver a("a", log), b("b", log), c("c", log);
    for (auto* observer : {&a, &b, &c})
        content.addListener(observer);

    EXPECT_TRUE(content.getWindowVisibility(VyxTypes::MAIN_WINDOW));
    // The flag alternates with the id: 0 and 2 are hidden, 1 and 3 shown. Clearing the log in each
    // round ties the three notices to one call.
    for (int id = 0; id <= 3; ++id)
    {
        log.clear();
        EXPECT_TRUE(content.setWindowVisibility(static_cast<VyxTypes::GUI_WINDOW_ID>(id), id % 2 == 1));
        EXPECT_EQ(log, (std::vector<std::string>{"c", "b", "a"})) << id;
        EXPECT_EQ(content.getWindowVisibility(static_cast<VyxTypes::GUI_WINDOW_ID>(id)), id % 2 == 1);
    }

    // Unchanged values are told too.
    log.clear();
    content.setWindowVisibility(VyxTypes::SYSTEM_PANEL_WINDOW, true);
    EXPECT_EQ(log.size(), 3u);

    log.clear();
    // These ids lie just outside 0 to 3 and far beyond it. A refused id returns false from both
    // setter and getter, and the log, cleared once before both loops, must stay empty.
    for (int id : {-1, 4, 99})
    {
        EXPECT_FALSE(content.setWindowVisibility(static_cast<VyxTypes::GUI_WINDOW_ID>(id), true));
        EXPECT_FALSE(content.getWindowVisibility(static_cast<VyxTypes::GUI_WINDOW_ID>(id)));
    }
    const auto keysBefore = keysOf(content);
    // 3 lies among the used values but belongs to no property, so a plain range check would not be
    // enough to refuse it.
    for (int property : {3, 6, -1})
    {
        EXPECT_FALSE(content.setVisibility(static_cast<Property>(property), true));
        EXPECT_FALSE(content.getVisibility(static_cast<Property>(property)));
    }
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(keysOf(content), keysBefore);
}

/** A master column holding a command target with the monitor section's id, as the ZEL 8's does. */
class MasterWithMonitorFactory : public teststrips::TestStripFactory
{
public:
    // Both a component and a command target, so it can be found in the component tree and then
    // used as a link in the command chain. It handles no commands itself.
    struct MonitorInMaster : juce::Component, juce::ApplicationCommandTarget
    {
        juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
        void getAllCommands(juce::Array<juce::CommandID>&) override {}
        void getCommandInfo(juce::CommandID, juce::ApplicationCommandInfo&) override {}
        bool perform(const InvocationInfo&) override { return false; }
    };

    using TestStripFactory::TestStripFactory;

    std::unique_ptr<juce::Component> buildModernMasterSection(ModernWindowContent*) override
    {
        auto master = std::make_unique<juce::Component>();
        master->setSize(220, 0);
        // The extra level puts the target below a child of the master column, so a search of the
        // direct children alone would miss it.
        auto* holder = new juce::Component();
        master->addChildComponent(holder);
        built = new MonitorInMaster();
        // The id is set on the nested component and not on the master column, so the search has to
        // find the target by it.
        built->setComponentID("ChannelView-master");
        holder->addChildComponent(built);
        // A JUCE parent does not delete its children, so the factory keeps the holder and the
        // target alive. Only the master column itself passes to the caller.
        owned.push_back(std::unique_ptr<juce::Component>(holder));
        owned.push_back(std::unique_ptr<juce::Component>(built));
        return master;
    }

    // Points into the owned list without owning. It is valid only until that list is cleared.
    MonitorInMaster* built = nullptr;
    std::vector<std::unique_ptr<juce::Component>> owned;
};

TEST_F(ModernWindowContentTest, TheCommandChainGoesOnThroughTheMonitorSectionInTheMasterOrToTheInterface)
{
    Console console(SimulatedProduct::zel8);
    auto& content = console.openBare();
    EXPECT_EQ(content.getMonitorSection(), nullptr);
    // Without a monitor section the chain goes straight on to the interface.
    EXPECT_EQ(content.getNextCommandTarget(), &console.fixture.interface());
    // The empty master column still takes its place.
    EXPECT_EQ(content.getMasterSection()->getWidth(), ModernWindowContent::initialMasterWidth);

    MasterWithMonitorFactory factory(&console.fixture.interface());
    {
        // The inner scope ends this content, and the master column with it, before the factory
        // lets go of the nested components.
        ModernWindowContent withMaster(&console.fixture.interface(), &factory, nullptr, nullptr);
        EXPECT_EQ(withMaster.getNextCommandTarget(), factory.built);
    }
    // The order of deletion within the list does not matter, as a JUCE component detaches itself
    // from its parent and its children when it is destroyed.
    factory.owned.clear();
}

TEST_F(ModernWindowContentTest, PresetScreensLieOverTheWholeContentAboveTheConsole)
{
    // Made before the console and destroyed after it, so the temporary config home is in place for
    // the console's whole life.
    zeltest::TemporaryConfigHome configHome;
    Console console(SimulatedProduct::zel8);
    auto& content = console.openBare();
    auto* screens = content.getPresetScreens();
    ASSERT_NE(screens, nullptr);
    EXPECT_FALSE(screens->isVisible());
    // In JUCE a higher child index lies further in front. One above the inner component means
    // directly over the console with nothing between.
    EXPECT_EQ(content.getIndexOfChildComponent(screens),
              content.getIndexOfChildComponent(&content.getInnerComponent()) + 1);

    // Resized while the screens are still hidden, so the bounds checked after showing must come
    // from the current size and not from an earlier one.
    content.setSize(1000, 600);
    content.showLoadPresetUI();
    EXPECT_TRUE(screens->isVisible());
    EXPECT_EQ(screens->getBounds(), content.getLocalBounds());
    EXPECT_EQ(screens->getViewState(), FileManagementComponent::LOAD_PRESET_SHOWN);

    // While shown they follow the content's size.
    content.setSize(1100, 640);
    EXPECT_EQ(screens->getBounds(), content.getLocalBounds());
    content.showSavePresetUI();
    EXPECT_EQ(screens->getViewState(), FileManagementComponent::SAVE_PRESET_SHOWN);
    // Going over to the save view has to drop the load page, not just cover it.
    EXPECT_EQ(screens->getLoadPage(), nullptr);
}

TEST_F(ModernWindowContentTest, TheMixViewReachesEveryContainerOnceAndNewContainersStartWithIt)
{
    Console console(SimulatedProduct::zel8);
    auto& content = console.openBare();

    content.setMixMasterView(1);
    // Setting the same view again must leave the containers at that view, not toggle or advance
    // it.
    content.setMixMasterView(1);
    for (const auto& entry : content.getContainers())
        EXPECT_EQ(entry.second->getMixView(), 1);

    // Takes the analogue containers away and builds them again. The new ones must start with view
    // 1, as no further call to set the view follows.
    content.setVisibility(WindowContent::ANALOGUE_INPUTS, false);
    content.setVisibility(WindowContent::ANALOGUE_INPUTS, true);
    for (const auto& entry : content.getContainers())
        EXPECT_EQ(entry.second->getMixView(), 1);
}

} // namespace
