/*
 * Checks the talkback page against a simulated device: which inputs its combo offers, how it
 * switches between an internal source and an external one, and that it follows the model without
 * writing back. The fixture joins three parts: fake sound cards for the talkback router, the
 * device with its models, and the page on top of them. Tests act through the combo, the toggles or
 * the model, then compare the page, the model's input number and the values written. The model
 * counts mixer inputs and the device counts its own channels, so the same source has two numbers
 * in these tests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/InputControlTestSupport.h"
#include "model/InputChannelModel.h"
#include "model/MonitorControllerModel.h"
#include "model/SystemModel.h"
#include "support/AssertionFreeTest.h"
#include "support/ConsoleFixture.h"
#include "support/MessageLoop.h"
#include "support/MouseEvents.h"
#include "support/Snapshot.h"
#include "support/TalkbackTestSupport.h"
#include "support/TestAudioSystem.h"
#include "ui/console/TalkbackSetupComponent.h"
#include "ui/lookandfeel/CustomColourIds.h"

namespace
{

using UacLib::SimulatedProduct;
using zeltest::comboItems;
using zeltest::joined;

constexpr int monitorUnit = MonitorControllerModel::unitId;
// The selector under which the monitor unit takes its talkback input; writes with other selectors
// are left out of the lists compared here.
constexpr int talkbackInputSelector = 8;
// ZEL 16 mixer inputs: Mic 1-8 are 0-7, Digi 1-16 are 8-23, MAC 1-10 are 24-33.
constexpr int firstDigital = 8;
// The last of the ten MAC inputs, 24 + 9, which the page takes when it is switched to external.
constexpr int lastDaw = 33;

// Builds expected item texts: "Digi" with {1, 9} gives "Digi 1" and "Digi 9". The numbers count
// from 1, whereas mixer inputs count from 0.
std::vector<std::string> namesOf(const std::string& prefix, std::initializer_list<int> numbers)
{
    std::vector<std::string> names;
    for (int n : numbers)
        names.push_back(prefix + " " + std::to_string(n));
    return names;
}

// The analogue part of the list, the same for each combination of optical format and rate.
const std::vector<std::string> analogueItems = namesOf("Mic", {1, 2, 3, 4, 5, 6, 7, 8});

/** The talkback page of a ZEL 16 whose talkback router sees only fake sound cards. */
class TalkbackSetupComponentTest : public zeltest::AssertionFreeTest
{
protected:
    TalkbackSetupComponentTest()
    {
        // The fake audio is put in place before the page is built, so the page's device selector
        // is created on it and not on the sound cards of the machine running the test.
        zeltest::installTalkbackAudio(audio, monitor());
        audio.addDevice({"Headset Mic", 2, 0});
        page = std::make_unique<TalkbackSetupComponent>(&fixture.mixer(), system());
        page->setSize(600, 500);
        // Comes last, so that writes made during set-up do not turn up in a test's list.
        fixture.clearTrace();
    }

    // The page holds pointers into the fixture's models, so it is deleted while they still exist.
    ~TalkbackSetupComponentTest() override { page.reset(); }

    MonitorControllerModel& monitor() { return *fixture.mixer().getMonitorController(); }
    SystemModel* system() { return fixture.interface().getSystem(); }

    /** The talkback inputs written to the device, as device channels (255: none). */
    std::vector<int> talkbackWrites()
    {
        // The device's order differs from the mixer's: the Mic and Digi values seen here are the
        // mixer input plus 24, the MAC values the input minus 24. Mic 2 is mixer input 1 and is
        // written as 25; MAC 10 is input 33 and is written as 9.
        return ictest::valuesWritten(fixture.trace(), monitorUnit, talkbackInputSelector, 0);
    }

    /** A user's pick in the combo, by item text. */
    void pick(const juce::String& text)
    {
        // Looks the item up by text and takes its id from the combo, as an id need not equal the
        // position in a list with separators.
        auto& combo = page->getInputCombo();
        for (int i = 0; i < combo.getNumItems(); ++i)
            if (combo.getItemText(i) == text)
            {
                // Sent synchronously, so the model and the trace are up to date when this returns.
                combo.setSelectedId(combo.getItemId(i), juce::sendNotificationSync);
                return;
            }
        // This ends the helper alone; the calling test goes on with the source it had.
        FAIL() << "no item " << text;
    }

    void click(juce::Button& button)
    {
        // Called through the base class because juce::Button narrows access to its mouse handlers.
        // The click is handled at once, so no messages need to be delivered.
        juce::Component& target = button;
        target.mouseDown(zeltest::mouseEventOn(button, juce::ModifierKeys::leftButtonModifier));
        target.mouseUp(zeltest::mouseEventOn(button));
    }

    // The members are destroyed from the bottom up, so the fake audio outlasts the monitor model
    // that was given it.
    zeltest::TestAudioSystem audio;
    zeltest::ConsoleFixture fixture{SimulatedProduct::zel16};
    std::unique_ptr<TalkbackSetupComponent> page;
};

TEST_F(TalkbackSetupComponentTest,
       TheItemsFollowTheOpticalModesAndTheSampleRateKeepingTheSourceAndWritingNothing)
{
    pick("Mic 3");
    ASSERT_EQ(monitor().getTalkbackInput(), 2);

    using M = SystemModel::OpticalMode;
    struct Case
    {
        unsigned int rate;
        M port1, port2;
        std::vector<std::string> digital;
    };
    // At 48 kHz the ports own Digi 1-8 and 9-16, of which S/PDIF uses the first two. At 96 kHz
    // ADAT carries four channels, so two ADAT ports give 1-4 and 5-8. A second port in S/PDIF
    // keeps 9 and 10 even then.
    const Case cases[] = {
        {48000, SystemModel::SPDIF, SystemModel::SPDIF, namesOf("Digi", {1, 2, 9, 10})},
        {48000, SystemModel::ADAT, SystemModel::ADAT,
         namesOf("Digi", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})},
        {96000, SystemModel::ADAT, SystemModel::ADAT, namesOf("Digi", {1, 2, 3, 4, 5, 6, 7, 8})},
        {48000, SystemModel::SPDIF, SystemModel::ADAT,
         namesOf("Digi", {1, 2, 9, 10, 11, 12, 13, 14, 15, 16})},
        {96000, SystemModel::ADAT, SystemModel::SPDIF, namesOf("Digi", {1, 2, 3, 4, 9, 10})},
        {44100, SystemModel::SPDIF, SystemModel::SPDIF, namesOf("Digi", {1, 2, 9, 10})},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, ports " << c.port1 << "/" << c.port2);
        // Cleared for each row, so a write is reported under the row that caused it.
        fixture.clearTrace();
        ASSERT_TRUE(fixture.setHostSampleRate(c.rate));
        system()->setOpticalInputMode(0, c.port1);
        system()->setOpticalInputMode(1, c.port2);
        // The list may be rebuilt by a posted message, so messages are delivered before it is
        // read. A write made during the rebuild is caught by the same step.
        ASSERT_TRUE(zeltest::deliverPostedMessages());

        // "-" stands for a separator. The MAC inputs are absent from the list, as they are reached
        // through the external toggle.
        EXPECT_EQ(comboItems(page->getInputCombo()),
                  joined({{"None", "-"}, analogueItems, {"-"}, c.digital}));
        EXPECT_EQ(page->getInputCombo().getText(), "Mic 3");
        EXPECT_EQ(monitor().getTalkbackInput(), 2);
        EXPECT_TRUE(talkbackWrites().empty());
    }
}

TEST_F(TalkbackSetupComponentTest, AChangeThatTakesTheSourcesItemAwayLeavesTheSourceAsItIs)
{
    // The page and the monitor model judge the second optical port differently at 96 kHz, so these
    // changes take the source's item away while the model keeps the source.
    struct Case
    {
        const char* what;
        int source;
        std::function<void()> change;
    };
    // Each change first sets up a state in which the source has an item, clears the trace, and
    // then takes the item away as its last step. The trace then shows just what that step wrote.
    const Case cases[] = {
        {"rate to 96 kHz with both ports in ADAT", firstDigital + 9,
         [this]
         {
             // Input 17 is Digi 10. It is offered with two ADAT ports at 48 kHz, but at 96 kHz the
             // list ends at Digi 8.
             system()->setOpticalInputMode(0, SystemModel::ADAT);
             system()->setOpticalInputMode(1, SystemModel::ADAT);
             ASSERT_TRUE(fixture.setHostSampleRate(48000));
             monitor().setTalkbackInput(firstDigital + 9);
             fixture.clearTrace();
             ASSERT_TRUE(fixture.setHostSampleRate(96000));
         }},
        {"second port to ADAT at 96 kHz", firstDigital + 8,
         [this]
         {
             // Input 16 is Digi 9, which a second port in S/PDIF offers at 96 kHz too. In ADAT at
             // that rate the port's channels sit below 9, so the item goes.
             system()->setOpticalInputMode(0, SystemModel::SPDIF);
             system()->setOpticalInputMode(1, SystemModel::SPDIF);
             ASSERT_TRUE(fixture.setHostSampleRate(96000));
             pick("Digi 9");
             fixture.clearTrace();
             system()->setOpticalInputMode(1, SystemModel::ADAT);
         }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Starts each row without a source, so that the row before cannot supply the value
        // expected here.
        monitor().setTalkbackInput(-1);
        c.change();
        ASSERT_TRUE(zeltest::deliverPostedMessages());

        EXPECT_EQ(monitor().getTalkbackInput(), c.source);
        EXPECT_TRUE(talkbackWrites().empty());
        EXPECT_EQ(page->getInputCombo().getText(), "None") << "a source without an item shows as none";
        // A source without an item is still a digital input, so the page must not take it for an
        // external one.
        EXPECT_FALSE(page->isExternalSource());
    }
}

// Walks through the three states of the page in order. Each part begins where the one before
// ended, so the steps cannot be rearranged freely.
TEST_F(TalkbackSetupComponentTest, NoneExternalAndInternalWriteTheSourceAndShowItsSettings)
{
    auto& settings = page->getAudioSettingsGroup();
    auto* selector = page->getDeviceSelector();
    // The selector is returned as a pointer, so it is checked once before its visibility is read.
    ASSERT_NE(selector, nullptr);
    EXPECT_TRUE(page->getInternalToggle().getToggleState());
    EXPECT_FALSE(settings.isVisible());
    EXPECT_FALSE(selector->isVisible());

    pick("Mic 2");
    pick("None");
    EXPECT_EQ(monitor().getTalkbackInput(), -1);
    EXPECT_EQ(talkbackWrites(), (std::vector<int>{25, 255})); // Mic 2 is the device's input 25
    EXPECT_FALSE(settings.isVisible());

    fixture.clearTrace();
    // No MAC input was the source before, so the page chooses one itself: the last, 33, written as
    // device channel 9.
    click(page->getExternalToggle());
    EXPECT_EQ(fixture.mixer().getInputChannel(lastDaw)->getName(), "MAC 10");
    EXPECT_EQ(page->getExternalChannel(), lastDaw);
    EXPECT_EQ(monitor().getTalkbackInput(), lastDaw);
    EXPECT_EQ(talkbackWrites(), (std::vector<int>{9}));
    EXPECT_TRUE(page->isExternalSource());
    EXPECT_TRUE(page->getExternalToggle().getToggleState());
    EXPECT_FALSE(page->getInternalToggle().getToggleState());
    EXPECT_FALSE(page->getInputCombo().isVisible());
    EXPECT_FALSE(page->getInputSourceLabel().isVisible());
    EXPECT_TRUE(settings.isVisible());
    EXPECT_TRUE(selector->isVisible());

    // A second click on the lit toggle changes nothing.
    fixture.clearTrace();
    click(page->getExternalToggle());
    EXPECT_TRUE(talkbackWrites().empty());

    // Back in internal mode there is no source: the model holds -1, the device gets 255, and the
    // combo returns showing "None".
    click(page->getInternalToggle());
    EXPECT_EQ(monitor().getTalkbackInput(), -1);
    EXPECT_EQ(talkbackWrites(), (std::vector<int>{255}));
    EXPECT_FALSE(page->isExternalSource());
    EXPECT_TRUE(page->getInternalToggle().getToggleState());
    EXPECT_FALSE(page->getExternalToggle().getToggleState());
    EXPECT_TRUE(page->getInputCombo().isVisible());
    EXPECT_EQ(page->getInputCombo().getText(), "None");
    EXPECT_FALSE(settings.isVisible());
    EXPECT_FALSE(selector->isVisible());
}

TEST_F(TalkbackSetupComponentTest, TheModelsReportsMoveThePageWithoutAnyWriteBack)
{
    // Input 4 is Mic 5 and is written as 28. The setter is called on the model, so the page learns
    // of it only through the model's report.
    monitor().setTalkbackInput(4);
    EXPECT_EQ(page->getInputCombo().getText(), "Mic 5");

    // A DAW channel set elsewhere turns the page external but stays the source.
    monitor().setTalkbackInput(lastDaw - 8);
    // Input 25 is MAC 2, written as 1. The page must accept it and not replace it with the channel
    // it would choose itself.
    EXPECT_TRUE(page->isExternalSource());
    EXPECT_TRUE(page->getExternalToggle().getToggleState());
    EXPECT_TRUE(page->getAudioSettingsGroup().isVisible());
    EXPECT_EQ(monitor().getTalkbackInput(), lastDaw - 8);

    monitor().setTalkbackInput(firstDigital);
    EXPECT_FALSE(page->isExternalSource());
    EXPECT_TRUE(page->getInternalToggle().getToggleState());
    EXPECT_EQ(page->getInputCombo().getText(), "Digi 1");
    // Lets any posted combo or toggle change run before the writes are counted.
    ASSERT_TRUE(zeltest::deliverPostedMessages());

    // Only the model's own three writes reached the device.
    EXPECT_EQ(talkbackWrites(), (std::vector<int>{28, 1, 32}));
    EXPECT_EQ(monitor().getTalkbackInput(), firstDigital);
}

TEST_F(TalkbackSetupComponentTest, ItemsFollowTheNamesAndOfferOnlyTheLeftChannelOfAPair)
{
    auto& mixer = fixture.mixer();
    mixer.getInputChannel(2)->setName("Vocal");
    // The items start with "None" and a separator, so Mic 3, input 2, is at position 4. The new
    // name appears without a poll.
    EXPECT_EQ(comboItems(page->getInputCombo())[4], "Vocal");

    pick("Mic 4");
    // Joining inputs 4 and 5 takes two steps, one for each side; the list is compared once both
    // are done.
    mixer.getInputChannel(4)->setMode(InputChannelModel::STEREO_LEFT);
    mixer.getInputChannel(5)->setMode(InputChannelModel::STEREO_RIGHT);
    const auto items = comboItems(page->getInputCombo());
    // The first ten entries are "None", a separator, seven analogue items and the separator after
    // them. Eight inputs give seven items because the pair shares one.
    EXPECT_EQ(std::vector<std::string>(items.begin(), items.begin() + 10),
              (std::vector<std::string>{"None", "-", "Mic 1", "Mic 2", "Vocal", "Mic 4", "Mic 5+6", "Mic 7",
                                        "Mic 8", "-"}));
    // The list became shorter while "Mic 4" was selected, and the selection has to survive the
    // rebuild.
    EXPECT_EQ(page->getInputCombo().getText(), "Mic 4");

    // The pair's item is its left channel.
    pick("Mic 5+6");
    EXPECT_EQ(monitor().getTalkbackInput(), 4);
}

TEST_F(TalkbackSetupComponentTest, TheLayoutPlacesGroupsTogglesAndComboByThePageSize)
{
    page->setSize(600, 500);
    // d = 460, s = 144, inner 520, column 173, label width 116, toggles 24 px.
    EXPECT_EQ(page->getSourceGroup().getBounds(), juce::Rectangle<int>(20, 20, 560, 144));
    // The groups keep 20 pixels to the page's edge and 20 more to their content, so the inside
    // starts at x = 40. The combo then starts one column further on, at 40 + 173 = 213, and takes
    // the rest of the 520, which is 347.
    EXPECT_EQ(page->getInternalToggle().getBounds(), juce::Rectangle<int>(132, 72, 24, 24));
    EXPECT_EQ(page->getExternalToggle().getBounds(), juce::Rectangle<int>(132, 96, 24, 24));
    EXPECT_EQ(page->getInputCombo().getBounds(), juce::Rectangle<int>(213, 96, 347, 24));
    // The second group starts 20 below the first, 20 + 144 + 20 = 184, and ends 20 above the
    // bottom: 184 + 296 = 480 of 500.
    EXPECT_EQ(page->getAudioSettingsGroup().getBounds(), juce::Rectangle<int>(20, 184, 560, 296));
    EXPECT_EQ(page->getDeviceSelector()->getBounds(), juce::Rectangle<int>(40, 236, 520, 224));

    // The heading hangs above the combo.
    EXPECT_EQ(page->getInputSourceLabel().getBottom(), 96);
    EXPECT_EQ(page->getInputSourceLabel().getX(), 213);

    // Too small a page squeezes the rows to nothing rather than below it.
    page->setSize(60, 50);
    // With 20 pixels taken at each side, 60 by 50 leaves 20 by 10. That is less than the inner
    // margins need, so the controls inside are held at zero instead of getting negative sizes.
    EXPECT_EQ(page->getSourceGroup().getBounds(), juce::Rectangle<int>(20, 20, 20, 10));
    EXPECT_EQ(page->getInternalToggle().getHeight(), 0);
    EXPECT_EQ(page->getInputCombo().getWidth(), 0);
}

TEST_F(TalkbackSetupComponentTest, AStyleWithoutTheProgramsOwnColoursGetsTheZelOnes)
{
    // The classic style knows none of the program's own colour ids.
    juce::LookAndFeel_V4 plain;
    // Styles are read from the default look and feel, so the plain one has to be installed before
    // the second page is built.
    CustomLookAndFeel::installAsDefault(&plain);
    auto other = std::make_unique<TalkbackSetupComponent>(&fixture.mixer(), system());
    // The default goes back before anything else happens, since the plain style is a local and
    // must not remain installed once the test ends.
    CustomLookAndFeel::installAsDefault(&fixture.style.lookAndFeel);

    // The fixture's page was built under the program's own style and serves as the reference for
    // the colour.
    EXPECT_EQ(other->getInputCombo().findColour(juce::ComboBox::backgroundColourId),
              page->getInputCombo().findColour(juce::ComboBox::backgroundColourId));
    // Deletes the second page before the plain style and the models go.
    other.reset();
}

/** The page over the tab colour of the system panel, as the panel shows it. */
struct TabBackdrop : juce::Component
{
    explicit TabBackdrop(juce::Component& page)
    {
        // Adds the page as a child without taking ownership; the fixture still deletes it.
        addAndMakeVisible(page);
        setSize(page.getWidth(), page.getHeight());
    }
    void paint(juce::Graphics& g) override
    {
        // A parent paints before its children, so this colour shows wherever the page paints
        // nothing.
        g.fillAll(findColour(CustomColourIds::insetBackgroundColourId));
    }
};

TEST_F(TalkbackSetupComponentTest, SnapshotsOfBothModes)
{
    // The size is set before the backdrop is made, which copies it once and does not follow later
    // changes.
    page->setSize(560, 470);
    TabBackdrop backdrop(*page);
    pick("Mic 3");
    const auto at = [](const juce::Image& image, juce::Point<int> p)
    {
        return zeltest::pixelArgb(image, p.x, p.y);
    };
    const auto backdropColour = backdrop.findColour(CustomColourIds::insetBackgroundColourId).getARGB();
    // The page sits at the backdrop's origin, so positions within the page can be used in the
    // snapshots as they are. They are read once, in internal mode, and used for both images.
    const auto internalToggle = page->getInternalToggle().getBounds().getCentre();
    const auto externalToggle = page->getExternalToggle().getBounds().getCentre();
    const auto combo = page->getInputCombo().getBounds().getCentre();

    const auto internal = zeltest::writeSnapshot(backdrop, "talkback-page");
    click(page->getExternalToggle());
    const auto external = zeltest::writeSnapshot(backdrop, "talkback-page-external");

    // The lit toggle shows its dot, the dark one its body against the page; the combo goes with
    // the internal mode.
    EXPECT_EQ(at(internal, externalToggle), at(external, internalToggle));
    EXPECT_EQ(at(internal, internalToggle), at(external, externalToggle));
    // The two equalities above would also hold if neither toggle showed its state; this one rules
    // that out.
    EXPECT_NE(at(internal, internalToggle), at(internal, externalToggle));
    EXPECT_NE(at(internal, externalToggle), backdropColour);
    EXPECT_NE(at(internal, combo), backdropColour);
    // The combo is hidden in external mode, so its place has to show the bare backdrop.
    EXPECT_EQ(at(external, combo), backdropColour);
}

} // namespace
