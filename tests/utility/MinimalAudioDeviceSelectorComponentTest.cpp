/*
 * Drives an audio input selector against a fake sound system and checks what its combo boxes show
 * and what a choice does to the JUCE device manager. A case adds devices to the fake system,
 * creates the manager on it, then the selector on the manager, and looks up the child components
 * through Parts. Choices are made with synchronous notifications, so their effect on the manager
 * can be read at once, while news from the manager travels as posted messages that a test has to
 * deliver before it reads the controls again. Dialogue boxes are collected by the fixture instead
 * of being shown.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "support/AssertionFreeTest.h"
#include "support/LogCapture.h"
#include "support/MessageLoop.h"
#include "support/ScriptedDialogues.h"
#include "support/Snapshot.h"
#include "support/TestAudioSystem.h"
#include "utility/MinimalAudioDeviceSelectorComponent.h"
#include "utility/MinimalAudioDeviceSettingsPanel.h"

namespace
{

using utility::MinimalAudioDeviceSelectorComponent;
using utility::MinimalAudioDeviceSettingsPanel;
using ChannelCombo = MinimalAudioDeviceSettingsPanel::InputChannelSelectorComboBox;

const juce::String errorTitle = "Error when trying to open audio device!";

// Names count from 1 while channel bits count from 0, so bit 2 belongs to "Input 3".
juce::StringArray numberedInputs(int count)
{
    juce::StringArray names;
    for (int i = 1; i <= count; ++i)
        names.add("Input " + juce::String(i));
    return names;
}

std::vector<int> itemIds(const juce::ComboBox& combo)
{
    std::vector<int> ids;
    for (int i = 0; i < combo.getNumItems(); ++i)
        ids.push_back(combo.getItemId(i));
    return ids;
}

juce::StringArray itemTexts(const juce::ComboBox& combo)
{
    juce::StringArray texts;
    for (int i = 0; i < combo.getNumItems(); ++i)
        texts.add(combo.getItemText(i));
    return texts;
}

// Builds a channel mask with one bit per zero-based channel: bits({2, 3}) is binary 1100. An empty
// list gives zero, which the tables below use for default channels.
juce::BigInteger bits(std::initializer_list<int> channels)
{
    juce::BigInteger result;
    for (auto c : channels)
        result.setBit(c);
    return result;
}

/** The selector's parts, found as a user's eye finds them: by what they are. */
struct Parts
{
    explicit Parts(MinimalAudioDeviceSelectorComponent& selector)
    {
        // The pointers found here are not owned and go stale when the selector is deleted or
        // replaces its panel. After such a change a new Parts has to be made.
        for (auto* child : selector.getChildren())
        {
            if (auto* p = dynamic_cast<MinimalAudioDeviceSettingsPanel*>(child))
                panel = p;
            else if (auto* combo = dynamic_cast<juce::ComboBox*>(child))
                typeCombo = combo;
            else if (auto* label = dynamic_cast<juce::Label*>(child))
                typeLabel = label;
        }
        // Without a panel there are no device or channel controls to find, and their pointers stay
        // null.
        if (panel == nullptr)
            return;
        for (auto* child : panel->getChildren())
        {
            // The channel combo is itself a juce::ComboBox, so its own type has to be tried first;
            // the other way round it would be taken for the device combo.
            if (auto* channels = dynamic_cast<ChannelCombo*>(child))
                channelCombo = channels;
            else if (auto* combo = dynamic_cast<juce::ComboBox*>(child))
                deviceCombo = combo;
        }
        // A second pass, because a label is told apart by the combo it is attached to, and
        // deviceCombo is certain only once all the children have been seen. A label attached to
        // anything else counts as the channel label.
        for (auto* child : panel->getChildren())
            if (auto* label = dynamic_cast<juce::Label*>(child))
                (label->getAttachedComponent() == deviceCombo ? deviceLabel : channelLabel) = label;
    }

    juce::ComboBox* typeCombo = nullptr;
    juce::Label* typeLabel = nullptr;
    MinimalAudioDeviceSettingsPanel* panel = nullptr;
    juce::ComboBox* deviceCombo = nullptr;
    juce::Label* deviceLabel = nullptr;
    ChannelCombo* channelCombo = nullptr;
    juce::Label* channelLabel = nullptr;
};

/** A fake sound world installed into a fresh device manager before its first scan, and the
    selector on that manager. */
class MinimalAudioDeviceSelectorTest : public zeltest::AssertionFreeTest
{
protected:
    // Takes selector and manager down in the right order before the members and the base class are
    // destroyed.
    ~MinimalAudioDeviceSelectorTest() override { startAgain(); }

    /** A new, empty sound world for the next case of a table. */
    void startAgain()
    {
        // The order matters: the selector works on the manager, and the manager on device types
        // that come from the sound system, so each goes before what it uses. The collected
        // dialogue boxes are not cleared here and carry over to the next case.
        selector.reset();
        manager.reset();
        audio = std::make_unique<zeltest::TestAudioSystem>();
    }

    // Has to be given channelNames as long as channels where a test reads the names. A non-empty
    // openError is the message with which opening this device fails.
    void addInput(const juce::String& name, int channels = 2, const juce::StringArray& channelNames = {},
                  const juce::String& openError = {})
    {
        zeltest::TestAudioDeviceInfo info{name, channels, 0};
        info.inputChannelNames = channelNames;
        info.openError = openError;
        audio->addDevice(info);
    }

    /** The manager with the given types, opening the named input (none: empty) with default channels. */
    void createManager(const juce::String& inputName, const juce::StringArray& typeNames = {"Test"})
    {
        // The types go in before initialise(), which scans them and opens the device. The first
        // name in typeNames becomes the current type.
        manager = std::make_unique<juce::AudioDeviceManager>();
        for (const auto& type : typeNames)
            audio->install(*manager, type);

        // The state names no channels, and JUCE then uses the default ones: the first two, as two
        // inputs are asked for below.
        juce::XmlElement state("DEVICESETUP");
        state.setAttribute("deviceType", typeNames[0]);
        state.setAttribute("audioInputDeviceName", inputName);
        // A failed ASSERT in a helper returns from the helper only; the test is marked as failed
        // but carries on.
        ASSERT_EQ(manager->initialise(2, 0, &state, false), juce::String());
    }

    /** Opens the input with exactly these channels active. */
    void setActiveInputs(const juce::BigInteger& channels)
    {
        auto setup = manager->getAudioDeviceSetup();
        setup.inputChannels = channels;
        // With the default flag left on, the manager would replace the mask by its own default
        // channels.
        setup.useDefaultInputChannels = false;
        ASSERT_EQ(manager->setAudioDeviceSetup(setup, true), juce::String());
    }

    // Needs createManager() first, as the manager is dereferenced here. A selector from an earlier
    // call is destroyed once the new one is built, so references to it end there.
    MinimalAudioDeviceSelectorComponent& createSelector(bool stereoPairs = true, bool labelsBeside = false,
                                                        int comboXalignment = 0)
    {
        selector = std::make_unique<MinimalAudioDeviceSelectorComponent>(*manager, 0, 256, stereoPairs,
                                                                         labelsBeside);
        selector->setComboXalignment(comboXalignment);
        selector->setBounds(0, 0, 320, 200);
        return *selector;
    }

    // Also needed by tests that look for a control in the snapshot: a point in the selector lies
    // this much further right and down in the image.
    static constexpr juce::Point<int> pageMargin{10, 10};

    /** The selector as a user sees it, 320 px wide on a dark page with a margin around it, saved as a
        snapshot; the selector leaves the page afterwards. */
    static juce::Image snapshotOnDarkPage(MinimalAudioDeviceSelectorComponent& s, int height,
                                          const char* name)
    {
        juce::Component page;
        page.setBounds(0, 0, 320 + 2 * pageMargin.x, height + 2 * pageMargin.y);
        page.addAndMakeVisible(s);
        s.setBounds(pageMargin.x, pageMargin.y, 320, height);
        juce::Image image(juce::Image::ARGB, page.getWidth(), page.getHeight(), true);
        {
            // The inner block ends the Graphics before the image is saved, so that all drawing has
            // reached the pixels.
            juce::Graphics g(image);
            g.fillAll(juce::Colour(0xff202428));
            page.paintEntireComponent(g, false);
        }
        zeltest::writeSnapshot(image, name);
        // The page is a local, so the selector leaves it before it goes. The selector keeps the
        // bounds it was given here, not those from createSelector().
        page.removeChildComponent(&s);
        return image;
    }

    // An empty string stands for no open device, which lets the tests compare one value for both
    // situations.
    juce::String openInputName() const
    {
        auto* device = manager->getCurrentAudioDevice();
        return device != nullptr ? device->getName() : juce::String();
    }

    // Declared first and therefore destroyed last, so it is still there to take a box while the
    // selector and manager go away.
    zeltest::ScriptedDialogues dialogues;
    std::unique_ptr<zeltest::TestAudioSystem> audio = std::make_unique<zeltest::TestAudioSystem>();
    std::unique_ptr<juce::AudioDeviceManager> manager;
    std::unique_ptr<MinimalAudioDeviceSelectorComponent> selector;
};

//==============================================================================
// The device list

struct ListingCase
{
    // An id is the device's position in the full list plus one, and -1 is the none item. An empty
    // opens means that no device is open after the choice.
    const char* what;
    juce::StringArray devices;
    std::vector<int> ids;
    juce::StringArray texts;
    int chosenId;
    juce::String opens;
};

TEST_F(MinimalAudioDeviceSelectorTest, ListsInputDevicesWithoutTheInterfacesAndOpensTheChosenOneByItsFullName)
{
    const juce::String longName = "A condenser microphone named with fifty characters";
    // Guards the example itself: the name must be longer than the 42 characters shown, or the case
    // would prove nothing about cutting.
    ASSERT_EQ(longName.length(), 50);
    const juce::String none = "<< none >>";

    // Skipped devices leave gaps in the ids: of three devices with the second skipped, the ids are
    // 1 and 3. That is what lets a choice lead back to the right device, and to its full name when
    // the shown text was cut.
    const std::vector<ListingCase> cases{
        {"maker's name skipped",
         {"Mic A", "Quorvel Desk", "Mic C"},
         {1, 3, -1},
         {"Mic A", "Mic C", none},
         3,
         "Mic C"},
        {"product name as ALSA gives it skipped",
         {"Mic A", "ZEL 16, USB Audio", "Mic C"},
         {1, 3, -1},
         {"Mic A", "Mic C", none},
         3,
         "Mic C"},
        {"long name cut to 42",
         {"Mic A", longName},
         {1, 2, -1},
         {"Mic A", longName.substring(0, 42), none},
         2,
         longName},
        {"only interfaces leave the none item", {"ZEL 4, USB Audio", "Quorvel"}, {-1}, {none}, -1, {}},
        {"none closes the input", {"Mic A"}, {1, -1}, {"Mic A", none}, -1, {}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        startAgain();
        for (const auto& name : c.devices)
            addInput(name);
        // The case with nothing but skipped devices starts with no device open; the others start
        // on "Mic A", so that choosing -1 really has something to close.
        createManager(c.devices[0] == "Mic A" ? "Mic A" : "");
        Parts parts(createSelector());
        ASSERT_NE(parts.deviceCombo, nullptr);

        EXPECT_EQ(itemIds(*parts.deviceCombo), c.ids);
        EXPECT_EQ(itemTexts(*parts.deviceCombo), c.texts);

        parts.deviceCombo->setSelectedId(c.chosenId, juce::sendNotificationSync);
        EXPECT_EQ(openInputName(), c.opens);
        EXPECT_EQ(parts.deviceCombo->getSelectedId(), c.chosenId);
        EXPECT_TRUE(dialogues.boxes.empty());
    }
}

TEST_F(MinimalAudioDeviceSelectorTest, ShowsTheOpenDeviceAndTheNoneItemWhenNothingIsOpen)
{
    addInput("Mic A");
    addInput("Mic B");
    createManager("Mic B");
    Parts parts(createSelector());
    EXPECT_EQ(parts.deviceCombo->getSelectedId(), 2);
    EXPECT_EQ(parts.deviceCombo->getText(), "Mic B");

    // Change messages are asynchronous in JUCE, so the posted ones are delivered before the combos
    // are read.
    manager->closeAudioDevice();
    ASSERT_TRUE(zeltest::deliverPostedMessages());
    EXPECT_EQ(parts.deviceCombo->getSelectedId(), -1);
    ASSERT_NE(parts.channelCombo, nullptr);
    // With no device the channel combo still exists, but it is emptied and hidden.
    EXPECT_EQ(parts.channelCombo->getNumItems(), 0);
    EXPECT_FALSE(parts.channelCombo->isVisible());
}

TEST_F(MinimalAudioDeviceSelectorTest, AnOpenErrorIsShownAndTheComboFallsBackToWhatIsOpen)
{
    addInput("Mic A");
    addInput("Busy Mic", 2, {}, "The device is in use by another program");
    createManager("Mic A");
    Parts parts(createSelector());

    // Sent synchronously, so the failed opening, the box and the fallback have all happened when
    // this returns.
    parts.deviceCombo->setSelectedId(2, juce::sendNotificationSync);

    const quorvel::ShellDialogues::Box expected{errorTitle, "The device is in use by another program",
                                                VyxTypes::GUI_STYLE_MODERN,
                                                quorvel::ShellDialogues::Kind::warning, false};
    ASSERT_EQ(dialogues.boxes.size(), 1u);
    EXPECT_EQ(dialogues.boxes[0], expected);
    // The framework lets go of the old device before it tries the new one, so nothing is open.
    EXPECT_EQ(manager->getCurrentAudioDevice(), nullptr);
    EXPECT_EQ(parts.deviceCombo->getSelectedId(), -1);

    parts.deviceCombo->setSelectedId(1, juce::sendNotificationSync);
    EXPECT_EQ(openInputName(), "Mic A");
    EXPECT_EQ(parts.deviceCombo->getSelectedId(), 1);
    // Still the one box from the failure: a successful choice adds none, and the earlier error
    // does not keep the selector from opening another device.
    EXPECT_EQ(dialogues.boxes.size(), 1u);
}

TEST_F(MinimalAudioDeviceSelectorTest, UnpluggingFollowsTheManagerAndAStaleChoiceIsRefused)
{
    // A device can vanish before or after the user touches the list, so both orders are run. They
    // end differently, since in the second the input was already closed when the news came.
    for (const bool choiceBeforeNews : {false, true})
    {
        SCOPED_TRACE(choiceBeforeNews ? "gone device chosen before the news" : "news first");
        startAgain();
        addInput("Mic A");
        addInput("Mic B", 4, numberedInputs(4));
        createManager("Mic B");
        Parts parts(createSelector());
        // Four channels make two pairs. This is the starting point for the later counts, where
        // "Mic A" with two channels gives one item and no device gives none.
        ASSERT_EQ(parts.channelCombo->getNumItems(), 2);

        audio->removeDevice("Mic B");
        if (choiceBeforeNews)
        {
            // The list still offers the gone device; choosing it again is refused with the box.
            ASSERT_EQ(itemIds(*parts.deviceCombo), (std::vector<int>{1, 2, -1}));
            // Item 2 is already selected and JUCE reports no change when the same id is set again.
            // Going through the none item closes the input and makes the next line a real choice.
            parts.deviceCombo->setSelectedId(-1, juce::sendNotificationSync);
            parts.deviceCombo->setSelectedId(2, juce::sendNotificationSync);
            ASSERT_EQ(dialogues.boxes.size(), 1u);
            EXPECT_EQ(dialogues.boxes[0].title, errorTitle);
            EXPECT_EQ(dialogues.boxes[0].text, "No such device: Mic B");
            EXPECT_EQ(parts.deviceCombo->getSelectedId(), -1);
            // Emptied so that the check further down shows that the news of the unplugging itself
            // raises no box.
            dialogues.boxes.clear();
        }

        // Waits for the list itself to change, as the news takes its own time to arrive; the
        // messages that follow from it are then delivered before the result is read.
        ASSERT_TRUE(zeltest::runMessageLoopUntil(
            [&] {
                return itemIds(*parts.deviceCombo) == std::vector<int>{1, -1};
            }));
        ASSERT_TRUE(zeltest::deliverPostedMessages());

        // With the open device gone the manager falls back to the default one; with nothing open it
        // opens nothing.
        EXPECT_EQ(openInputName(), choiceBeforeNews ? "" : "Mic A");
        EXPECT_EQ(parts.deviceCombo->getSelectedId(), choiceBeforeNews ? -1 : 1);
        EXPECT_EQ(parts.channelCombo->getNumItems(), choiceBeforeNews ? 0 : 1);
        EXPECT_FALSE(parts.channelCombo->isVisible());
        EXPECT_TRUE(dialogues.boxes.empty());

        // Plugged in again, it is offered again.
        addInput("Mic B", 4, numberedInputs(4));
        ASSERT_TRUE(zeltest::runMessageLoopUntil(
            [&] {
                return itemIds(*parts.deviceCombo) == std::vector<int>{1, 2, -1};
            }));
    }
}

//==============================================================================
// The channel list

struct ChannelListCase
{
    // With pairs, the selected id is the active channel divided by two, rounded down, plus one:
    // channel 3 gives 2 and channel 4 gives 3. Without pairs it is the channel plus one. The list
    // is filled even when visible is false.
    const char* what;
    juce::StringArray channelNames;
    bool stereoPairs;
    juce::BigInteger active; // zero: the manager's default channels
    juce::StringArray items;
    int selectedId;
    bool visible;
};

TEST_F(MinimalAudioDeviceSelectorTest, ListsTheChannelsAndShowsTheActiveOnes)
{
    const std::vector<ChannelListCase> cases{
        {"four in pairs", numberedInputs(4), true, {}, {"Input 1 + 2", "Input 3 + 4"}, 1, true},
        {"second pair active",
         numberedInputs(4),
         true,
         bits({2, 3}),
         {"Input 1 + 2", "Input 3 + 4"},
         2,
         true},
        {"one channel of the second pair active",
         numberedInputs(4),
         true,
         bits({3}),
         {"Input 1 + 2", "Input 3 + 4"},
         2,
         true},
        {"five in pairs, the last alone",
         numberedInputs(5),
         true,
         bits({4}),
         {"Input 1 + 2", "Input 3 + 4", "Input 5"},
         3,
         true},
        {"a single pair is not a choice", {"Left", "Right"}, true, {}, {"Left + Right"}, 1, false},
        {"one by one", numberedInputs(3), false, bits({1}), {"Input 1", "Input 2", "Input 3"}, 2, true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        startAgain();
        addInput("Mic", c.channelNames.size(), c.channelNames);
        createManager("Mic");
        // A zero mask keeps the channels the manager opened by default, so this table cannot
        // express a device with no active channel; the next test covers that.
        if (!c.active.isZero())
            setActiveInputs(c.active);
        Parts parts(createSelector(c.stereoPairs));
        ASSERT_NE(parts.channelCombo, nullptr);

        EXPECT_EQ(itemTexts(*parts.channelCombo), c.items);
        EXPECT_EQ(parts.channelCombo->getSelectedId(), c.selectedId);
        EXPECT_EQ(parts.channelCombo->isVisible(), c.visible);
        // The label must share the fate of its combo, and a label that does not exist counts as
        // hidden.
        EXPECT_EQ(parts.channelLabel != nullptr && parts.channelLabel->isVisible(), c.visible);
        EXPECT_EQ(parts.channelCombo->getName(), "Channel Selector ComboBox");
    }
}

TEST_F(MinimalAudioDeviceSelectorTest, WithNoChannelActiveTheFirstItemIsShown)
{
    addInput("Mic", 4, numberedInputs(4));
    createManager("Mic");
    auto setup = manager->getAudioDeviceSetup();
    // An empty mask with the default flag off means truly no channel, not the defaults. The device
    // stays open all the same, and the combo shows an item instead of going blank.
    setup.inputChannels.clear();
    setup.useDefaultInputChannels = false;
    ASSERT_EQ(manager->setAudioDeviceSetup(setup, true), juce::String());
    ASSERT_NE(manager->getCurrentAudioDevice(), nullptr);

    Parts parts(createSelector());
    EXPECT_EQ(parts.channelCombo->getSelectedId(), 1);
}

struct ChannelChoiceCase
{
    // With pairs, item n stands for channels 2n - 2 and 2n - 1, so item 2 is bits 2 and 3. Where
    // the count is odd the last item has one channel: item 3 of five channels is bit 4 alone.
    const char* what;
    int numChannels;
    bool stereoPairs;
    int chosenId;
    juce::BigInteger active;
};

TEST_F(MinimalAudioDeviceSelectorTest, ChoosingChannelsMakesExactlyThoseActive)
{
    const std::vector<ChannelChoiceCase> cases{
        {"second pair", 4, true, 2, bits({2, 3})},
        {"first pair back", 4, true, 1, bits({0, 1})},
        {"the lone last channel opens alone", 5, true, 3, bits({4})},
        {"a single channel without pairs", 4, false, 3, bits({2})},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        startAgain();
        addInput("Mic", c.numChannels, numberedInputs(c.numChannels));
        createManager("Mic");
        // The first pair is active by default and its item already selected, so choosing it would
        // change nothing. Starting on the second pair makes it a real choice.
        if (c.chosenId == 1)
            setActiveInputs(bits({2, 3}));
        Parts parts(createSelector(c.stereoPairs));
        // Clears the messages left over from setting up, so that those delivered after the choice
        // come from the choice.
        ASSERT_TRUE(zeltest::deliverPostedMessages());

        parts.channelCombo->setSelectedId(c.chosenId, juce::sendNotificationSync);

        const auto setup = manager->getAudioDeviceSetup();
        EXPECT_EQ(setup.inputChannels, c.active);
        EXPECT_FALSE(setup.useDefaultInputChannels);
        ASSERT_NE(manager->getCurrentAudioDevice(), nullptr);
        // The setup is what was asked for and the device holds what was really opened, so both are
        // compared.
        EXPECT_EQ(manager->getCurrentAudioDevice()->getActiveInputChannels(), c.active);

        // The manager's change message lists the channels again and settles on the choice.
        ASSERT_TRUE(zeltest::deliverPostedMessages());
        EXPECT_EQ(parts.channelCombo->getSelectedId(), c.chosenId);
        EXPECT_EQ(manager->getAudioDeviceSetup().inputChannels, c.active);
    }
}

TEST_F(MinimalAudioDeviceSelectorTest, AFailedChannelChangeGoesToTheLogOnly)
{
    addInput("Mic", 4, numberedInputs(4));
    createManager("Mic");
    Parts parts(createSelector());
    ASSERT_TRUE(zeltest::deliverPostedMessages());

    // The same name is added again, now with an error, so the device that is open stays usable
    // until a change of channels tries to open it anew.
    addInput("Mic", 4, numberedInputs(4), "Channels unavailable");
    ASSERT_TRUE(zeltest::deliverPostedMessages());
    // Started only now, so that the log holds what the choice writes and nothing from the setting
    // up.
    zeltest::LogCapture log;
    // Choosing channels reopens the device, which fails here. Unlike a failed choice of device,
    // this must not put a box in front of the user.
    parts.channelCombo->setSelectedId(2, juce::sendNotificationSync);

    EXPECT_TRUE(log.contains("Channels unavailable")) << log.getLines().joinIntoString("\n");
    EXPECT_TRUE(dialogues.boxes.empty());
}

TEST_F(MinimalAudioDeviceSelectorTest, ChannelPairNamesSplitAtASpace)
{
    struct Case
    {
        const char* first;
        const char* second;
        const char* pair;
    };
    // The shared start of the two names is dropped from the second, but only up to a space: "Input
    // 11" and "Input 12" share "Input 1", yet the result ends in "12", not "2". Case and outer
    // spaces do not count, and "Mic" and "Microphone" share no whole word, so both stay complete.
    const Case cases[]{
        {"Input 1", "Input 2", "Input 1 + 2"},     {"Input 11", "Input 12", "Input 11 + 12"},
        {"Left", "Right", "Left + Right"},         {"capture 3 ", "CAPTURE 4", "capture 3 + 4"},
        {"Mic", "Microphone", "Mic + Microphone"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChannelCombo::getNameForChannelPair(c.first, c.second), c.pair)
            << c.first << " / " << c.second;
}

//==============================================================================
// The deferred notice of a refresh

/** Counts how often the manager stops its device, as it does to reopen it, while it lives. */
class DeviceStops : public juce::AudioIODeviceCallback
{
public:
    // Registers itself with the manager, which must therefore outlive it. In the test below it is
    // a local of the loop body and so is gone before startAgain() deletes the manager.
    explicit DeviceStops(juce::AudioDeviceManager& m) : manager(m) { manager.addAudioCallback(this); }
    ~DeviceStops() override { manager.removeAudioCallback(this); }

    void audioDeviceAboutToStart(juce::AudioIODevice*) override {}
    void audioDeviceStopped() override { ++stops; }

    // Atomic because the device may be stopped on a thread other than the one that reads the
    // count.
    std::atomic<int> stops{0};

private:
    juce::AudioDeviceManager& manager;
};

// An item stands for at most two channels, so with four active the combo cannot show the real
// state. If merely showing an item counted as a choice, the mask would shrink from 1111 to 0011
// and the device would be reopened.
TEST_F(MinimalAudioDeviceSelectorTest, ShowingTheSetUpLeavesItAloneAndOnlyAChoiceChangesIt)
{
    enum class Step
    {
        build,
        refresh,
        refreshThenDelete
    };
    struct Case
    {
        const char* what;
        juce::BigInteger active; // none: the device's default channels
        Step step;
    };
    const Case cases[] = {
        {"built on default channels", {}, Step::build},
        {"built on all four channels", bits({0, 1, 2, 3}), Step::build},
        {"refreshed on all four channels", bits({0, 1, 2, 3}), Step::refresh},
        {"refreshed on default channels", {}, Step::refresh},
        {"deleted before the refresh's notice", bits({0, 1, 2, 3}), Step::refreshThenDelete},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        startAgain();
        addInput("Mic", 4, numberedInputs(4));
        createManager("Mic");
        if (!c.active.isZero())
            setActiveInputs(c.active);
        const auto before = manager->getAudioDeviceSetup();
        // Added after the channels are set, so that the reopening done by setActiveInputs() is not
        // counted, but before the selector is built, so that anything its construction causes is.
        DeviceStops reopenings(*manager);

        Parts parts(createSelector());
        ASSERT_NE(parts.channelCombo, nullptr);
        if (c.step != Step::build)
        {
            // Lets the messages from construction run out first, so that the refresh on the next
            // line is tested by itself.
            ASSERT_TRUE(zeltest::deliverPostedMessages());
            parts.panel->updateAllControls();
            // Deletes the selector while messages from the refresh may still be waiting.
            // Delivering them below must neither reach the deleted controls nor change the setup.
            if (c.step == Step::refreshThenDelete)
                selector.reset();
        }
        ASSERT_TRUE(zeltest::deliverPostedMessages());

        const auto after = manager->getAudioDeviceSetup();
        // Compared as binary text, highest channel first, so that a failure prints a readable mask
        // such as 1111 against 11.
        EXPECT_EQ(after.inputChannels.toString(2), before.inputChannels.toString(2));
        EXPECT_EQ(after.useDefaultInputChannels, before.useDefaultInputChannels);
        EXPECT_EQ(reopenings.stops.load(), 0) << "the device was reopened";
        // The pointers in parts died with the selector, so the choice below is not possible in
        // this case.
        if (selector == nullptr)
            continue;

        // A choice of another item is still the user's to make.
        parts.channelCombo->setSelectedId(2, juce::sendNotificationSync);
        ASSERT_TRUE(zeltest::deliverPostedMessages());
        EXPECT_EQ(manager->getAudioDeviceSetup().inputChannels.toString(2), "1100");
        ASSERT_NE(manager->getCurrentAudioDevice(), nullptr);
        EXPECT_EQ(manager->getCurrentAudioDevice()->getActiveInputChannels().toString(2), "1100");
    }
}

//==============================================================================
// Device types and layout

TEST_F(MinimalAudioDeviceSelectorTest, OneDeviceTypeShowsNoTypeRowAndLaysTheRowsOutUnderTheirLabels)
{
    addInput("Mic", 4, numberedInputs(4));
    createManager("Mic");
    Parts parts(createSelector());

    EXPECT_EQ(parts.typeCombo, nullptr);
    EXPECT_EQ(parts.typeLabel, nullptr);
    ASSERT_NE(parts.panel, nullptr);
    EXPECT_EQ(parts.panel->getBounds(), selector->getLocalBounds());
    // With an item height of 24 the label takes 0 to 24 and the combo 24 to 48. A gap of half an
    // item and the next label follow, so the second combo starts at 48 + 12 + 24 = 84.
    EXPECT_EQ(parts.deviceCombo->getBounds(), juce::Rectangle<int>(0, 24, 320, 24));
    EXPECT_EQ(parts.channelCombo->getBounds(), juce::Rectangle<int>(0, 84, 320, 24));

    ASSERT_NE(parts.deviceLabel, nullptr);
    ASSERT_NE(parts.channelLabel, nullptr);
    EXPECT_EQ(parts.deviceLabel->getText(), "DEVICE");
    EXPECT_EQ(parts.channelLabel->getText(), "CHANNELS");
    EXPECT_EQ(parts.deviceLabel->getJustificationType(), juce::Justification::centredLeft);
    EXPECT_EQ(parts.deviceLabel->getBottom(), parts.deviceCombo->getY());
    EXPECT_EQ(parts.channelLabel->getBottom(), parts.channelCombo->getY());
    EXPECT_GE(parts.deviceLabel->getY(), 0);
    EXPECT_EQ(parts.deviceLabel->findColour(juce::Label::textColourId), juce::Colours::white);

    // The new height takes effect at once, without new bounds. The same sum with 30 gives 60 + 15
    // + 30 = 105.
    selector->setItemHeight(30);
    EXPECT_EQ(parts.deviceCombo->getBounds(), juce::Rectangle<int>(0, 30, 320, 30));
    EXPECT_EQ(parts.channelCombo->getBounds(), juce::Rectangle<int>(0, 105, 320, 30));
}

TEST_F(MinimalAudioDeviceSelectorTest, LabelsBesideSitLeftOfCombosInsetByTheAlignment)
{
    addInput("Mic", 4, numberedInputs(4));
    createManager("Mic", {"Test", "Other"});
    auto& s = createSelector(true, true, 120);
    Parts parts(s);

    ASSERT_NE(parts.typeCombo, nullptr);
    // The alignment of 120 is taken from the width of 320, which leaves 200 for the combo. Without
    // labels above, rows follow each other by one item and a half: 24 + 12 = 36.
    EXPECT_EQ(parts.typeCombo->getBounds(), juce::Rectangle<int>(120, 0, 200, 24));
    EXPECT_EQ(parts.panel->getY(), 36);
    // Bounds are relative to the parent: y is 0 within the panel, which itself starts at 36 below
    // the type row.
    EXPECT_EQ(parts.deviceCombo->getBounds(), juce::Rectangle<int>(120, 0, 200, 24));
    EXPECT_EQ(parts.channelCombo->getBounds(), juce::Rectangle<int>(120, 36, 200, 24));

    const std::pair<juce::Label*, const char*> labels[]{
        {parts.typeLabel, "Device Type:"}, {parts.deviceLabel, "Device:"}, {parts.channelLabel, "Channels:"}};
    for (const auto& [label, text] : labels)
    {
        ASSERT_NE(label, nullptr) << text;
        EXPECT_EQ(label->getText(), text);
        EXPECT_EQ(label->getJustificationType(), juce::Justification::centredRight);
        EXPECT_EQ(label->getRight(), 120) << text;
        // Each label is compared with the combo it is attached to, which also shows that the two
        // share a parent's coordinates.
        EXPECT_EQ(label->getY(), label->getAttachedComponent()->getY()) << text;
    }

    // As a user sees it, on a dark page.
    snapshotOnDarkPage(s, 110, "MinimalAudioDeviceSelector_beside");
}

TEST_F(MinimalAudioDeviceSelectorTest, TwoDeviceTypesShowTheTypeRowAndChoosingOneRebuildsThePanel)
{
    addInput("Mic", 4, numberedInputs(4));
    // Two types are what brings up the type row; no device is opened, so the later choice of one
    // is the first opening.
    createManager("", {"Test", "Other"});
    Parts before(createSelector());

    ASSERT_NE(before.typeCombo, nullptr);
    EXPECT_EQ(itemTexts(*before.typeCombo), (juce::StringArray{"Test", "Other"}));
    EXPECT_EQ(before.typeCombo->getText(), "Test");
    ASSERT_NE(before.typeLabel, nullptr);
    EXPECT_EQ(before.typeLabel->getText(), "DEVICE TYPE");
    EXPECT_EQ(before.typeCombo->getBounds(), juce::Rectangle<int>(0, 24, 320, 24));
    // The type row takes 24 for the label, 24 for the combo and 12 for the gap, so the panel
    // starts at 60 and gets the remaining 140 of 200.
    EXPECT_EQ(before.panel->getBounds(), juce::Rectangle<int>(0, 60, 320, 140));

    before.typeCombo->setSelectedId(2, juce::sendNotificationSync);
    EXPECT_EQ(manager->getCurrentAudioDeviceType(), "Other");

    // Changing the type replaces the panel, so the pointers in before are no longer usable and the
    // parts are looked up again.
    Parts after(*selector);
    ASSERT_NE(after.panel, nullptr);
    EXPECT_EQ(after.typeCombo->getText(), "Other");
    EXPECT_EQ(after.panel->getBounds(), juce::Rectangle<int>(0, 60, 320, 140));
    ASSERT_NE(after.deviceCombo, nullptr);
    EXPECT_EQ(itemIds(*after.deviceCombo), (std::vector<int>{1, -1}));

    after.deviceCombo->setSelectedId(1, juce::sendNotificationSync);
    ASSERT_NE(manager->getCurrentAudioDevice(), nullptr);
    // The device must come from the newly chosen type; both types offer one at id 1, so the id
    // alone would not tell.
    EXPECT_EQ(manager->getCurrentAudioDevice()->getTypeName(), "Other");
    ASSERT_TRUE(zeltest::deliverPostedMessages());
    Parts settled(*selector);
    EXPECT_EQ(settled.panel, after.panel); // the same type keeps its panel
    EXPECT_EQ(settled.deviceCombo->getSelectedId(), 1);
}

TEST_F(MinimalAudioDeviceSelectorTest, LooksRightWithLabelsAbove)
{
    addInput("Headset microphone", 4, numberedInputs(4));
    addInput("ZEL 16, USB Audio", 16);
    createManager("Headset microphone", {"ALSA", "JACK"});
    // The second pair differs from the default, so the text checked below can only come from the
    // channels that are really active.
    setActiveInputs(bits({2, 3}));
    auto& s = createSelector();

    const auto image = snapshotOnDarkPage(s, 200, "MinimalAudioDeviceSelector_above");

    Parts parts(s);
    EXPECT_EQ(parts.deviceCombo->getText(), "Headset microphone");
    EXPECT_EQ(parts.channelCombo->getText(), "Input 3 + 4");
    // White label text lands on the page: some pixel of the label row is light.
    const auto labelArea =
        s.getLocalArea(parts.deviceLabel, parts.deviceLabel->getLocalBounds()) + pageMargin;
    bool light = false;
    for (int y = labelArea.getY(); y < labelArea.getBottom(); ++y)
        for (int x = labelArea.getX(); x < labelArea.getRight(); ++x)
            light = light || image.getPixelAt(x, y).getBrightness() > 0.8f;
    EXPECT_TRUE(light);
}

} // namespace
