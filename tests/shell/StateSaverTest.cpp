#include "ShellTestSupport.h"

#include <sys/stat.h>

#include <gmock/gmock.h>

#include "app/ConsoleApplication.h"
#include "app/ConsoleWindow.h"
#include "app/StateSaver.h"
#include "model/InputChannelModel.h"
#include "model/InputControlModel.h"
#include "model/MixerModel.h"
#include "model/MixerOutputChannelModel.h"
#include "model/QuorvelInterface.h"
#include "support/LogCapture.h"
#include "support/PermissionsEnforced.h"
#include "support/SimulatedInterface.h"
#include "support/UnitWrites.h"
#include "ui/console/WindowContent.h"
#include "usb_device/UacDescriptor.h"
#include "usb_device/platform/SimulatedUsbDeviceImpl.h"

namespace shelltest
{
namespace
{

TEST(StateSaverTest, ChangesRideAlongWithTheFirstAndNothingTicksOnceSaved)
{
    int saves = 0;
    quorvel::StateSaver saver(
        [&]
        {
            ++saves;
            return true;
        });
    EXPECT_FALSE(saver.isPending());

    // A burst is saved once, and the saver then waits for the next change without a timer.
    saver.changed();
    saver.changed();
    saver.changed();
    EXPECT_TRUE(saver.isPending());
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return saves > 0; }));
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(saver.isPending());

    saver.changed();
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return saves > 1; }));
    EXPECT_EQ(saves, 2);

    // Saved whole meanwhile: nothing is left to save.
    saver.changed();
    saver.saved(true);
    EXPECT_FALSE(saver.isPending());
}

TEST(StateSaverTest, AFailedSaveIsTriedAgainLaterEachTimeUntilItLands)
{
    juce::Array<juce::uint32> tries;
    quorvel::StateSaver saver(
        [&]
        {
            tries.add(juce::Time::getMillisecondCounter());
            return tries.size() >= 3;
        });

    const auto start = juce::Time::getMillisecondCounter();
    saver.changed();
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return tries.size() >= 3; }, 30000));
    EXPECT_FALSE(saver.isPending()) << "nothing ticks once the save has landed";

    // A change during a spell of failures waits for the next try rather than hurrying it.
    const auto firstWait = static_cast<int>(tries[1] - tries[0]);
    const auto secondWait = static_cast<int>(tries[2] - tries[1]);
    // The framework's timer thread counts down from its own last wake-up, so on a busy machine a
    // timer can fire a little early; the slack is still far short of a whole step of the back-off.
    constexpr int slackMs = 300;
    EXPECT_GE(static_cast<int>(tries[0] - start), quorvel::StateSaver::delayMs - slackMs);
    EXPECT_GE(firstWait, quorvel::StateSaver::firstRetryMs - slackMs);
    EXPECT_GE(secondWait, 2 * quorvel::StateSaver::firstRetryMs - slackMs) << "the tries back off";

    // A whole save that failed is tried again by the saver; one that landed leaves nothing to do.
    saver.saved(false);
    EXPECT_TRUE(saver.isPending());
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return tries.size() >= 4; }));
    EXPECT_FALSE(saver.isPending());
}

/** A ZEL 16 connected, its mixer open, and the state saved as it stands. */
class StateSavingTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        device = bus->attach(SimulatedProduct::zel16);
        start();
        auto* mixer = windows().getWindow(VyxTypes::MAIN_WINDOW);
        ASSERT_NE(mixer, nullptr);
        // Once placed, the window changes no more by itself.
        ASSERT_TRUE(zeltest::runMessageLoopUntil([mixer] { return mixer->isPlaced(); }));
        saveWhole();
    }

    juce::File stateFile() { return juce::File(SaveRestore::getStateFilePath(*windows().getProduct())); }

    /** The state saved whole, which takes along any save waiting for its timer: what a change
        brings to the file from now on, its own save brought. */
    void saveWhole()
    {
        windows().saveState(false);
        ASSERT_TRUE(stateFile().existsAsFile());
    }

    std::unique_ptr<juce::XmlElement> savedDevice()
    {
        return SaveRestore::getDeviceElementFromPreviousState(*windows().getProduct());
    }

    std::unique_ptr<juce::XmlElement> savedGui()
    {
        return SaveRestore::getGuiElementFromPreviousState(*windows().getProduct());
    }

    /** Whether the saved device settings hold that gain (in dB) for an input. */
    bool gainSaved(int db)
    {
        auto saved = savedDevice();
        return saved != nullptr && saved->toString().contains("gain=\"" + juce::String(db * 256) + "\"");
    }

    /** The saved entry of the window, or null. */
    std::unique_ptr<juce::XmlElement> savedWindow(VyxTypes::GUI_WINDOW_ID id)
    {
        auto gui = savedGui();
        if (gui != nullptr)
            if (auto* list = gui->getChildByName(WindowManager::WINDOW_COLLECTION_TAG_NAME))
                for (auto* entry : list->getChildWithTagNameIterator(WindowManager::WINDOW_STATE_TAG_NAME))
                    if (entry->getIntAttribute("id", -1) == id && entry->getFirstChildElement() != nullptr)
                        return std::make_unique<juce::XmlElement>(*entry);
        return nullptr;
    }

    /** Whether the saved state records the window open. */
    bool recordedOpen(VyxTypes::GUI_WINDOW_ID id)
    {
        auto entry = savedWindow(id);
        return entry != nullptr && entry->getBoolAttribute("window-open");
    }

    QuorvelInterface& quorvel() { return *windows().getQuorvelInterface(); }

    /** Runs the message loop until a save started now would have run, however late the timers
        come: timers of one period fire in the order they were started, so a second saver started
        now saves after any save the program's saver started before. */
    static bool runUntilASaveStartedNowHasRun()
    {
        bool saved = false;
        quorvel::StateSaver later([&saved] { return saved = true; });
        later.changed();
        return zeltest::runMessageLoopUntil([&saved] { return saved; });
    }

    int gain() { return quorvel().getInputControlModel()->getParameter(InputControlModel::GAIN, 0); }

    /** Sets the gain (in dB) and waits for the interface's echo. */
    void setGain(int db)
    {
        quorvel().getInputControlModel()->setParameter(InputControlModel::GAIN, 0, db * 256);
        ASSERT_TRUE(zeltest::runMessageLoopUntil([this, db] { return gain() == db * 256; }));
    }

    UacLib::SimulatedUsbDeviceImpl* device = nullptr;
};

TEST_F(StateSavingTest, EachKindOfChangeReachesTheStateFileWhileTheProgramRuns)
{
    auto* mixer = windows().getWindow(VyxTypes::MAIN_WINDOW);

    struct Case
    {
        const char* name;
        std::function<void()> change;
        // The part of the saved state the change is about.
        std::function<juce::String()> record;
        // What the change starts from, saved before it.
        std::function<void()> prepare = {};
    };
    const auto deviceText = [this]
    {
        auto device = savedDevice();
        return device != nullptr ? device->toString() : juce::String();
    };
    const auto mixerText = [this]
    {
        auto entry = savedWindow(VyxTypes::MAIN_WINDOW);
        return entry != nullptr ? entry->toString() : juce::String();
    };
    const Case cases[] = {
        {"a mix renamed over the network: nothing goes to the device",
         [&]
         {
             auto* mix = quorvel().getMixer()->getOutputChannel(2);
             mix->handleParameterChangeRequest(MixerOutputChannelModel::OSC_NAME, 0, "Drummer");
         },
         deviceText},
        {"an input given back the name it came with: nothing goes to the device",
         [&]
         {
             auto* input = quorvel().getMixer()->getInputChannel(1);
             input->setName(input->getChannelDefinition().pairName);
         },
         deviceText,
         [&]
         {
             quorvel().getMixer()->getInputChannel(1)->setName("Snare");
         }},
        {"a setting the program writes to the device",
         [&] { quorvel().getInputControlModel()->setParameter(InputControlModel::GAIN, 0, 41 * 256); },
         deviceText},
        {"a setting the device reports",
         [&]
         {
             device->getControlEngine().changeOnHardware(InputControlModel::unitId, InputControlModel::GAIN,
                                                         1, zeltest::le32(uint32_t(17 * 256)));
         },
         deviceText},
        {"a preset loaded",
         [&]
         {
             const auto preset = configHome.folder.getChildFile("loaded.xml");
             SaveRestore files(&quorvel(), nullptr, *windows().getProduct());
             ASSERT_TRUE(files.saveToFile(preset, "loaded"));
             ASSERT_TRUE(preset.replaceWithText(preset.loadFileAsString().replace("Drummer", "Bass player")));
             ASSERT_TRUE(files.restoreFromFile(preset));
         },
         deviceText},
        {"the window moved", [&] { mixer->setTopLeftPosition(mixer->getX() + 37, mixer->getY() + 21); },
         mixerText},
        {"a view of the window",
         [&]
         {
             auto* content = dynamic_cast<ConsoleWindow&>(*mixer).getWindowContent();
             content->setVisibility(WindowContent::DIGITAL_INPUTS,
                                    !content->getVisibility(WindowContent::DIGITAL_INPUTS));
         },
         mixerText},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.prepare)
            c.prepare();
        saveWhole();
        const auto before = c.record();
        ASSERT_TRUE(before.isNotEmpty());
        c.change();
        EXPECT_TRUE(zeltest::runMessageLoopUntil([&] { return c.record() != before; }))
            << "never saved without a quit";
        EXPECT_NE(windows().getWindow(VyxTypes::MAIN_WINDOW), nullptr) << "a save closes no window";
    }
    EXPECT_TRUE(deviceText().contains("Bass player"));
}

TEST_F(StateSavingTest, WindowsClosedTogetherStayRecordedOpenThroughTheSavesAfterTheClose)
{
    ASSERT_TRUE(windows().toggleWindowVisibility(VyxTypes::SYSTEM_PANEL_WINDOW, false));
    quorvel::ConsoleApplication::handleSecondLaunch("-hide", host);
    ASSERT_TRUE(zeltest::runMessageLoopUntil([this] { return windows().getNumOpenWindows() == 0; }));
    EXPECT_TRUE(recordedOpen(VyxTypes::MAIN_WINDOW));
    EXPECT_TRUE(recordedOpen(VyxTypes::SYSTEM_PANEL_WINDOW));

    // A setting changed after the close, saved by itself: the record of the windows stands.
    quorvel().getInputControlModel()->setParameter(InputControlModel::GAIN, 0, 23 * 256);
    ASSERT_TRUE(zeltest::runMessageLoopUntil([this] { return gainSaved(23); }));
    EXPECT_TRUE(recordedOpen(VyxTypes::MAIN_WINDOW));
    EXPECT_TRUE(recordedOpen(VyxTypes::SYSTEM_PANEL_WINDOW));

    // A plain later launch brings both back.
    quorvel::ConsoleApplication::handleSecondLaunch("", host);
    EXPECT_NE(windows().getWindow(VyxTypes::MAIN_WINDOW), nullptr);
    EXPECT_NE(windows().getWindow(VyxTypes::SYSTEM_PANEL_WINDOW), nullptr);
}

TEST_F(StateSavingTest, AWindowOpenedOrClosedByItselfIsRecordedSoByTheSaveAfterIt)
{
    ASSERT_TRUE(windows().toggleWindowVisibility(VyxTypes::SYSTEM_PANEL_WINDOW, false));
    EXPECT_TRUE(zeltest::runMessageLoopUntil([this] { return recordedOpen(VyxTypes::SYSTEM_PANEL_WINDOW); }));

    ASSERT_TRUE(windows().closeWindow(VyxTypes::SYSTEM_PANEL_WINDOW));
    EXPECT_TRUE(
        zeltest::runMessageLoopUntil([this] { return !recordedOpen(VyxTypes::SYSTEM_PANEL_WINDOW); }));
    EXPECT_TRUE(recordedOpen(VyxTypes::MAIN_WINDOW));
}

TEST_F(StateSavingTest, MetersStartNoSaveAndASaveThatChangesNothingWritesNothing)
{
    // The file changed behind the program's back: any save from now on writes it again.
    const auto saved = stateFile().loadFileAsString();
    ASSERT_TRUE(stateFile().replaceWithText(saved.replace("window-open=\"1\"", "window-open=\"0\"")));
    const auto altered = stateFile().loadFileAsString();
    ASSERT_NE(altered, saved);

    // The meters are read while the mixer shows; some rounds of them start no save.
    device->clearTrace();
    const auto meterReads = [this]
    {
        return std::count_if(device->getTrace().begin(), device->getTrace().end(),
                             [](const auto& r)
                             { return r.bmRequestType == 0xA1 && r.bRequest == UacLib::UacDescriptor::MEM; });
    };
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return meterReads() >= 40; }));
    ASSERT_TRUE(runUntilASaveStartedNowHasRun());
    EXPECT_TRUE(stateFile().loadFileAsString() == altered) << "the meters started a save";

    // Told of a change that left everything as it was: looked at, not written. The file is dated
    // back, as a write within the second of the last one would leave its date as it was.
    saveWhole();
    const auto longAgo = juce::Time::getCurrentTime() - juce::RelativeTime::hours(1);
    ASSERT_TRUE(stateFile().setLastModificationTime(longAgo));
    const auto written = stateFile().getLastModificationTime();
    windows().stateChanged();
    ASSERT_TRUE(runUntilASaveStartedNowHasRun());
    EXPECT_EQ(stateFile().getLastModificationTime(), written);
}

TEST_F(StateSavingTest, ASaveWhileThePresetManagerIsOpenLeavesItOpenAndRecordsItClosed)
{
    bus->detachAll();
    ASSERT_TRUE(zeltest::runMessageLoopUntil([this] { return !windows().isDeviceConnected(); }));
    device = bus->attach(SimulatedProduct::zel4);
    ASSERT_TRUE(zeltest::runMessageLoopUntil([this] { return windows().getQuorvelInterface() != nullptr; }));
    windows().showPresetManager(true);
    ASSERT_NE(windows().getWindow(VyxTypes::PRESET_MANAGER_WINDOW), nullptr);

    // Opening it is a change of the windows: the save after it has its entry.
    ASSERT_TRUE(zeltest::runMessageLoopUntil(
        [this] { return savedWindow(VyxTypes::PRESET_MANAGER_WINDOW) != nullptr; }));

    EXPECT_NE(windows().getWindow(VyxTypes::PRESET_MANAGER_WINDOW), nullptr);
    EXPECT_FALSE(recordedOpen(VyxTypes::PRESET_MANAGER_WINDOW));
}

/** The product-line folder of the state file, blocked by a file of its name until released. */
class BlockedStateFolder
{
public:
    explicit BlockedStateFolder(const juce::File& stateFile)
        : folder(stateFile.getParentDirectory()), aside(folder.getSiblingFile("ZEL-aside"))
    {
        folder.moveFileTo(aside);
        folder.replaceWithText("not a folder");
    }

    void release()
    {
        if (!folder.existsAsFile())
            return;
        folder.deleteFile();
        aside.moveFileTo(folder);
    }

    ~BlockedStateFolder() { release(); }

private:
    const juce::File folder, aside;
};

TEST_F(StateSavingTest, AFailedSaveSaysWhyOnceAndIsTriedAgainUntilItLands)
{
    zeltest::LogCapture log;
    BlockedStateFolder blocked(stateFile());
    quorvel().getInputControlModel()->setParameter(InputControlModel::GAIN, 0, 31 * 256);

    // Several tries fail; the log says so once, with the system's reason.
    const auto failureLine = "The state could not be saved: Cannot create folder " +
                             stateFile().getParentDirectory().getFullPathName() + ": ";
    const auto failures = [&]
    {
        int n = 0;
        for (const auto& line : log.getLines())
            n += line.startsWith(failureLine) ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return failures() > 0; }));
    zeltest::runMessageLoopFor(3 * quorvel::StateSaver::firstRetryMs + 500);
    EXPECT_EQ(failures(), 1) << log.getLines().joinIntoString("\n");
    EXPECT_TRUE(windows().hasUnsavedState());

    // Room again: the change lands with nothing else changed.
    blocked.release();
    EXPECT_TRUE(zeltest::runMessageLoopUntil([this] { return gainSaved(31); }, 30000));
    EXPECT_FALSE(windows().hasUnsavedState());
    EXPECT_TRUE(log.contains("The state is saved again"));
}

TEST_F(StateSavingTest, AStateThatCouldNotBeSavedAtTheUnplugLandsOnceItCan)
{
    BlockedStateFolder blocked(stateFile());
    quorvel().getInputControlModel()->setParameter(InputControlModel::GAIN, 0, 37 * 256);
    ASSERT_TRUE(zeltest::runMessageLoopUntil(
        [this]
        { return quorvel().getInputControlModel()->getParameter(InputControlModel::GAIN, 0) == 37 * 256; }));
    bus->detachAll();
    ASSERT_TRUE(zeltest::runMessageLoopUntil([this] { return !windows().isDeviceConnected(); }));
    EXPECT_TRUE(windows().hasUnsavedState());

    // The interface has gone, but what it held is kept until the file takes it.
    blocked.release();
    EXPECT_TRUE(zeltest::runMessageLoopUntil([this] { return gainSaved(37); }, 30000));
    EXPECT_FALSE(windows().hasUnsavedState());
}

/** The product-line folder of the state file made read-only, for this thread even as root, until
    released: the state file can be read but not written. */
class ReadOnlyStateFolder
{
public:
    explicit ReadOnlyStateFolder(const juce::File& stateFile) : folder(stateFile.getParentDirectory())
    {
        ::chmod(folder.getFullPathName().toRawUTF8(), 0555);
        enforced = std::make_unique<zeltest::PermissionsEnforced>();
    }

    void release()
    {
        enforced.reset();
        ::chmod(folder.getFullPathName().toRawUTF8(), 0755);
    }

    ~ReadOnlyStateFolder() { release(); }

private:
    const juce::File folder;
    std::unique_ptr<zeltest::PermissionsEnforced> enforced;
};

/** Where a window says it is, as its saved state records it ("x, y"). */
juce::String savedPosition(const juce::XmlElement& state)
{
    return juce::Point<int>(state.getIntAttribute("window-pos-x"), state.getIntAttribute("window-pos-y"))
        .toString();
}

TEST_F(StateSavingTest, AReplugBeforeAChangeCouldBeSavedBringsBackTheChangeNotTheOlderFile)
{
    setGain(37);
    saveWhole();
    ASSERT_TRUE(gainSaved(37));

    ReadOnlyStateFolder readOnly(stateFile());
    setGain(38);
    auto* mixer = windows().getWindow(VyxTypes::MAIN_WINDOW);
    // Down only: the first-run mixer takes the screen's width, and a window moved off the screen
    // would come back moved onto it.
    mixer->setTopLeftPosition(mixer->getX(), mixer->getY() + 21);
    ASSERT_TRUE(juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea.contains(
        mixer->getBounds()));
    const auto moved = savedPosition(*mixer->getSerialisedSettings());
    ASSERT_NE(moved, savedPosition(*savedWindow(VyxTypes::MAIN_WINDOW)->getFirstChildElement()));
    ASSERT_TRUE(zeltest::runMessageLoopUntil([this] { return windows().hasUnsavedState(); }));

    bus->detachAll();
    ASSERT_TRUE(zeltest::runMessageLoopUntil([this] { return !windows().isDeviceConnected(); }));
    device = bus->attach(SimulatedProduct::zel16);
    ASSERT_TRUE(zeltest::runMessageLoopUntil([this] { return windows().getQuorvelInterface() != nullptr; }));
    EXPECT_TRUE(gainSaved(37)) << "the file still cannot be written";

    // The interface gets the change back, and the mixer comes back where it was moved to.
    ASSERT_TRUE(zeltest::runMessageLoopUntil([this] { return gain() == 37 * 256 || gain() == 38 * 256; }));
    EXPECT_EQ(gain(), 38 * 256);
    mixer = windows().getWindow(VyxTypes::MAIN_WINDOW);
    ASSERT_NE(mixer, nullptr);
    ASSERT_TRUE(zeltest::runMessageLoopUntil([mixer] { return mixer->isPlaced(); }));
    EXPECT_EQ(savedPosition(*mixer->getSerialisedSettings()), moved);

    // Writable again: the file takes both.
    readOnly.release();
    EXPECT_TRUE(zeltest::runMessageLoopUntil([this] { return !windows().hasUnsavedState(); }));
    EXPECT_TRUE(gainSaved(38));
    auto entry = savedWindow(VyxTypes::MAIN_WINDOW);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(savedPosition(*entry->getFirstChildElement()), moved);
}

TEST_F(StateSavingTest, RestoreStateWhileAChangeCannotBeSavedAppliesTheChangeNotTheOlderFile)
{
    setGain(37);
    saveWhole();
    ReadOnlyStateFolder readOnly(stateFile());
    setGain(38);
    ASSERT_TRUE(zeltest::runMessageLoopUntil([this] { return windows().hasUnsavedState(); }));

    device->clearTrace();
    host.commandManager.invokeDirectly(WindowManager::restoreState, false);
    std::vector<int> gains;
    for (const auto& write : zeltest::unitWrites(device->getTrace(), InputControlModel::unitId))
        if (write.selector == InputControlModel::GAIN)
            gains.push_back(write.value);
    EXPECT_THAT(gains, ::testing::Contains(38 * 256));
    EXPECT_THAT(gains, ::testing::Not(::testing::Contains(37 * 256))) << "the older file's gain";
}

TEST_F(StateSavingTest, TheEndWithTheStateUnsavedIsNoSuccess)
{
    zeltest::LogCapture log;
    {
        BlockedStateFolder blocked(stateFile());
        quorvel().getInputControlModel()->setParameter(InputControlModel::GAIN, 0, 29 * 256);
        host.windowManager.reset();
    }
    EXPECT_EQ(host.stateNotSavedReports, 1);
    EXPECT_TRUE(log.mentions("The state was not saved before quitting: Cannot create folder"));
    // The file written before the failure is whole.
    EXPECT_NE(SaveRestore::getDeviceElementFromPreviousState(productFor(SimulatedProduct::zel16)), nullptr);

    // A run that ends with its state saved reports nothing.
    host.stateNotSavedReports = 0;
    start();
    host.windowManager.reset();
    EXPECT_EQ(host.stateNotSavedReports, 0);
}

} // namespace
} // namespace shelltest
