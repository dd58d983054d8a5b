/*
 * Tests how the window manager connects to an interface on a simulated bus and lets go of it:
 * which device it takes, what a failed open or old firmware leads to, whether a preset file or the
 * saved state is loaded, and which windows open. The tests attach devices, start the shell, then
 * look at the manager, the recorded boxes, the log and the saved files. Resetting
 * host.windowManager stands for leaving the application. It writes the state, so a later start in
 * the same test finds what the earlier run left behind.
 */
#include "FirmwareTestSupport.h"
#include "ShellTestSupport.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "app/NoDeviceWindow.h"
#include "model/InputChannelModel.h"
#include "model/InputControlModel.h"
#include "model/MixerModel.h"
#include "support/LogCapture.h"
#include "support/PermissionsEnforced.h"
#include "support/SimulatedInterface.h"
#include "support/Snapshot.h"
#include "usb_device/platform/SimulatedDescriptorBuilder.h"

namespace shelltest
{
namespace
{

using ConnectionTest = ShellFixture;

/** Fails every open and logs a cause first, as the USB layer does for a missing udev rule. */
class UnopenableDevice : public UacLib::SimulatedUsbDeviceImpl
{
public:
    // Built from the ZEL 16 definition, so it is found like the ordinary simulated device and
    // differs in its open alone.
    UnopenableDevice()
        : SimulatedUsbDeviceImpl(UacLib::SimulatedProducts::getDefinition(SimulatedProduct::zel16))
    {
    }

    // The cause goes into the log at each attempt, so three attempts leave the same line there
    // three times.
    int open() override
    {
        juce::Logger::writeToLog(cause);
        return 2;
    }

    static constexpr const char* cause = "Cannot open ZEL 16: permission denied. Install the udev rule that "
                                         "comes with ZEL and plug the interface in again.";
};

std::unique_ptr<UacLib::SimulatedUsbDeviceImpl> withRelease(SimulatedProduct product, std::uint16_t release)
{
    // A copy of the definition, so the changed release number stays with this one device and does
    // not reach other devices of the product.
    auto definition = UacLib::SimulatedProducts::getDefinition(product);
    definition.releaseNumber = release;
    return std::make_unique<UacLib::SimulatedUsbDeviceImpl>(definition);
}

/** The product's device with only its first configuration, as a device in an odd mode shows up. */
std::unique_ptr<UacLib::SimulatedUsbDeviceImpl> withOneConfiguration(SimulatedProduct product)
{
    // The builder asks for an engine to work on. The device below is made from the descriptors and
    // strings alone, so this one can end with the function.
    UacLib::SimulatedControlEngine scratch;
    auto image =
        UacLib::SimulatedDescriptorBuilder::build(UacLib::SimulatedProducts::getDefinition(product), scratch);
    // The count in the device descriptor and the list of configurations have to agree, so both are
    // cut to one.
    image.deviceDescriptor[17] = 1; // bNumConfigurations
    image.configurations.resize(1);
    return std::make_unique<UacLib::SimulatedUsbDeviceImpl>(image.deviceDescriptor, image.configurations,
                                                            image.strings);
}

// Follows the chain without a null check, so an interface must be connected before the call. The
// level of this one node stands for the whole device state in the preset test: it is set, saved
// and read back.
MixerNode* firstMixNode(WindowManager& windows)
{
    return windows.getQuorvelInterface()->getMixer()->getInputChannel(0)->getMixerNode(0);
}

// The first run has no record of open windows and falls back to the main one. The panel is then
// opened and the main window closed, so the record left at the reset names the panel alone, and
// the second start opens just that.
TEST_F(ConnectionTest, AFirstRunOpensTheMainWindowAndLaterRunsReopenTheRecordedOnes)
{
    bus->attach(SimulatedProduct::zel16);
    start();
    ASSERT_TRUE(windows().isDeviceConnected());
    EXPECT_NE(windows().getWindow(VyxTypes::MAIN_WINDOW), nullptr);
    EXPECT_EQ(windows().getNumOpenWindows(), 1);
    EXPECT_TRUE(dialogues.boxes.empty());

    windows().toggleWindowVisibility(VyxTypes::SYSTEM_PANEL_WINDOW, false);
    windows().closeWindow(VyxTypes::MAIN_WINDOW);
    host.windowManager.reset();

    start();
    EXPECT_EQ(windows().getWindow(VyxTypes::MAIN_WINDOW), nullptr);
    EXPECT_NE(windows().getWindow(VyxTypes::SYSTEM_PANEL_WINDOW), nullptr);
    EXPECT_EQ(windows().getNumOpenWindows(), 1);
}

// The order is that of text, not of numbers: 16 comes before 8 because the character 1 sorts
// before 8, and 4 comes before 8 as well. In the first two cases the device attached second, index
// 1, therefore wins. With two devices of the same product the one attached first wins, index 0.
TEST_F(ConnectionTest, OnlyTheFirstDeviceOfTheFirstProductInDictionaryOrderConnects)
{
    struct Case
    {
        std::vector<SimulatedProduct> attached;
        int expectedIndex;
    };
    const Case cases[] = {{{SimulatedProduct::zel8, SimulatedProduct::zel16}, 1},
                          {{SimulatedProduct::zel8, SimulatedProduct::zel4}, 1},
                          {{SimulatedProduct::zel8, SimulatedProduct::zel8}, 0}};

    for (const auto& c : cases)
    {
        std::vector<UacLib::SimulatedUsbDeviceImpl*> devices;
        for (auto product : c.attached)
            devices.push_back(bus->attach(product));
        start();

        const auto* expected = devices[static_cast<size_t>(c.expectedIndex)];
        EXPECT_EQ(windows().getConnectedDevice(),
                  const_cast<UacLib::SimulatedUsbDeviceImpl*>(expected)->getDevice());
        EXPECT_EQ(windows().getProduct(), &productFor(c.attached[static_cast<size_t>(c.expectedIndex)]));

        // The manager goes before the devices do, so the detaching is not seen as an unplug, and
        // the next case begins with an empty bus and a new manager.
        host.windowManager.reset();
        bus->detachAll();
    }
}

// Attached after the start, so the device comes in as an arrival and not in the first search.
// Ignoring it leaves all as it is without a device: no product, no box, and the small window still
// there.
TEST_F(ConnectionTest, AnArrivalWithOneConfigurationIsIgnored)
{
    start();
    bus->attach(withOneConfiguration(SimulatedProduct::zel16));
    EXPECT_FALSE(windows().isDeviceConnected());
    EXPECT_EQ(windows().getProduct(), nullptr);
    EXPECT_TRUE(dialogues.boxes.empty());
    EXPECT_NE(windows().getNoDeviceWindow(), nullptr);
}

TEST_F(ConnectionTest, ThreeFailedOpensPauseAfterEachAndShowOneBoxNamingTheLoggedCause)
{
    bus->attach(std::make_unique<UnopenableDevice>());
    start();

    EXPECT_FALSE(windows().isDeviceConnected());
    // The pause follows the third failure too, hence three entries and not two between three
    // attempts.
    EXPECT_EQ(platform.argumentsOf("sleepMilliseconds"), juce::StringArray({"500", "500", "500"}));
    ASSERT_EQ(dialogues.boxes.size(), 1u);
    EXPECT_EQ(dialogues.boxes[0].title, "Connection error");
    EXPECT_FALSE(dialogues.boxes[0].withCancel);
    EXPECT_TRUE(dialogues.boxes[0].text.startsWith(
        "Cannot connect, please powercycle your Quorvel audio interface.\n\n"));
    EXPECT_TRUE(dialogues.boxes[0].text.contains(UnopenableDevice::cause));
    // The first and the last place of the cause are the same, so the box names it once although
    // three opens logged it.
    EXPECT_EQ(dialogues.boxes[0].text.indexOf(UnopenableDevice::cause),
              dialogues.boxes[0].text.lastIndexOf(UnopenableDevice::cause));
    EXPECT_NE(windows().getNoDeviceWindow(), nullptr);
}

TEST_F(ConnectionTest, TheOldFirmwareBoxWaitsForTheEndOfStartUpThenTheCheckRuns)
{
    // The check then waits for an index that does not answer within the test.
    FirmwareWorld firmware;
    firmware.stallIndex();
    bus->attach(withRelease(SimulatedProduct::zel16, 0x0100));
    // Set before the manager exists, so the device is found while start-up is still going on. That
    // is why the manager is made and told to look for devices here by hand.
    host.initialising = true;
    host.windowManager = std::make_unique<WindowManager>(host);
    windows().initDevices();

    // Time enough for a box or a check that does not wait to show itself. Until the flag is
    // cleared below, the device stays without an interface as well.
    zeltest::runMessageLoopFor(250);
    EXPECT_TRUE(dialogues.boxes.empty());
    EXPECT_FALSE(windows().isFirmwareCheckRunning());
    EXPECT_EQ(windows().getQuorvelInterface(), nullptr);

    host.initialising = false;
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return windows().isFirmwareCheckRunning(); }));
    ASSERT_EQ(dialogues.titles(), juce::StringArray({"Firmware Update Required"}));
    EXPECT_EQ(dialogues.boxes[0].text,
              "Your ZEL 16 requires a firmware update to operate correctly with this "
              "application. Click 'OK' to continue.");
    // The check counts as running before its request need have reached the index, so the request
    // is awaited by itself. The further 250 ms then give a second request or a second box the time
    // to appear.
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return firmware.indexRequests() == 1; }));
    zeltest::runMessageLoopFor(250);
    EXPECT_EQ(firmware.indexRequests(), 1) << "one check, one question";
    EXPECT_EQ(dialogues.boxes.size(), 1u);
    EXPECT_EQ(windows().getNumOpenWindows(), 0);
}

TEST_F(ConnectionTest, APresetFileDecidesTheDeviceStateAndWhetherWindowsOpen)
{
    // A state file holding one level and a preset holding another.
    bus->attach(SimulatedProduct::zel16);
    start();
    firstMixNode(windows())->setVolumeDB(-12.0);
    // Writes -12 dB to the state file now, so the copy made below becomes the preset. The level is
    // changed to -30 dB only after the copy, and the reset writes that to the state file, which
    // leaves the two files with different levels.
    windows().saveState(false);
    const auto preset = configHome.folder.getChildFile("valid.xml");
    ASSERT_TRUE(juce::File(SaveRestore::getStateFilePath(ZelRackDefinition)).copyFileTo(preset));
    firstMixNode(windows())->setVolumeDB(-30.0);
    windows().closeGui();
    host.windowManager.reset();

    const auto unparsable = configHome.folder.getChildFile("broken.xml");
    unparsable.replaceWithText("<presets><preset");

    struct Case
    {
        const char* name;
        juce::String path;
        double expectedLevel;
        bool windowOpens;
        bool logged;
    };
    // The order counts: the first three cases expect the -30 dB of the state file, and leaving
    // after the valid preset saves its -12 dB over them. The start after the loop relies on that.
    const Case cases[] = {
        {"absent", {}, -30.0, true, false},
        {"missing", configHome.folder.getChildFile("none.xml").getFullPathName(), -30.0, true, true},
        {"unparsable", unparsable.getFullPathName(), -30.0, true, true},
        {"valid", preset.getFullPathName(), -12.0, false, false}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        zeltest::LogCapture log;
        start(c.path);
        ASSERT_NE(windows().getQuorvelInterface(), nullptr);
        EXPECT_DOUBLE_EQ(firstMixNode(windows())->getVolumeDB(), c.expectedLevel);
        EXPECT_EQ(windows().getWindow(VyxTypes::MAIN_WINDOW) != nullptr, c.windowOpens);
        EXPECT_EQ(log.mentions("Cannot use the preset file " + c.path + ": "), c.logged);

        // Leaving writes the state: the unparsable preset must not have put defaults there.
        host.windowManager.reset();
        auto device = savedDevice(SimulatedProduct::zel16);
        ASSERT_NE(device, nullptr);
    }

    start();
    EXPECT_DOUBLE_EQ(firstMixNode(windows())->getVolumeDB(), -12.0) << "the valid preset's level was saved";
}

TEST_F(ConnectionTest, APresetFileThatCannotBeUsedIsToldOnceWithWhy)
{
    // Detaches and attaches with no message loop between, so the interface has to be there when
    // attach returns. The assertion leaves this lambda only; the test goes on after a failure.
    const auto replug = [this]
    {
        bus->detachAll();
        bus->attach(SimulatedProduct::zel16);
        ASSERT_NE(windows().getQuorvelInterface(), nullptr);
    };
    const auto told = [](const juce::File& file, const juce::String& why)
    {
        return "Cannot use the preset file " + file.getFullPathName() + ": " + why +
               "; using the saved state instead";
    };

    const auto missing = configHome.folder.getChildFile("none.xml");
    const auto unreadable = configHome.folder.getChildFile("locked.xml");
    ASSERT_TRUE(unreadable.replaceWithText("<presets/>"));
    // Mode 0 takes the read permission from the owner too, so the file exists but cannot be
    // opened.
    ASSERT_EQ(::chmod(unreadable.getFullPathName().toRawUTF8(), 0), 0);
    const auto notAPreset = configHome.folder.getChildFile("other.xml");
    ASSERT_TRUE(notAPreset.replaceWithText("<settings/>"));
    const auto folder = configHome.folder.getChildFile("folder.xml");
    ASSERT_TRUE(folder.createDirectory());

    struct Case
    {
        const char* name;
        juce::File file;
        juce::String why;
    };
    // The reason for the locked file is the system's own text, taken from strerror so that the
    // test does not depend on its wording.
    const Case cases[] = {{"missing", missing, "it does not exist"},
                          {"unreadable", unreadable, std::strerror(EACCES)},
                          {"not a preset", notAPreset, "it holds no preset"},
                          {"a folder", folder, "it is a folder"}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The file's permissions count even for root.
        zeltest::PermissionsEnforced enforced;
        zeltest::LogCapture log;
        // The bus is empty here in each case, so the line must come from the start itself and not
        // from loading a device's settings.
        start(c.file.getFullPathName());
        EXPECT_EQ(log.count(told(c.file, c.why)), 1) << "told at start, before any interface";
        replug();
        replug();
        // Run inside the call, not posted, so its log lines are there for the counts below. With
        // the two replugs it makes three more occasions on which the fault could be told again.
        host.commandManager.invokeDirectly(WindowManager::restoreState, false);

        // Not told again at the connections or "Restore state"; no other line names the file.
        EXPECT_EQ(log.count(told(c.file, c.why)), 1) << log.getLines().joinIntoString("\n");
        int naming = 0;
        // Counts lines by the path alone, so a differently worded message about the same file
        // would raise the number above one.
        for (const auto& line : log.getLines())
            naming += line.contains(c.file.getFullPathName()) ? 1 : 0;
        EXPECT_EQ(naming, 1);
        EXPECT_NE(windows().getWindow(VyxTypes::MAIN_WINDOW), nullptr) << "as without a preset file";
        host.windowManager.reset();
        bus->detachAll();
    }

    // Another fault is told when it comes; a file that can be used again ends a spell of faults.
    zeltest::LogCapture log;
    bus->attach(SimulatedProduct::zel16);
    start(missing.getFullPathName());
    ASSERT_TRUE(missing.replaceWithText("<settings/>"));
    replug();
    replug();
    EXPECT_EQ(log.count(told(missing, "it does not exist")), 1);
    EXPECT_EQ(log.count(told(missing, "it holds no preset")), 1);

    ASSERT_TRUE(missing.replaceWithText(
        "<presets><preset company=\"quorvel ltd\" product=\"zel 16\"><device/></preset></presets>"));
    replug();
    ASSERT_TRUE(missing.deleteFile());
    replug();
    // The start told the first of these. The change to a file without a preset was told once over
    // two replugs, and the usable file ended the spell, so the same fault as at first is told
    // anew. Two missing and one without a preset make the three lines below.
    EXPECT_EQ(log.count(told(missing, "it does not exist")), 2);
    EXPECT_EQ(log.countStartingWith("Cannot use the preset file"), 3) << log.getLines().joinIntoString("\n");
}

TEST_F(ConnectionTest, APresetFileWithoutThisProductsSettingsIsToldAndTheSavedStateStays)
{
    // The gain of analogue input 1 as the interface holds it, in dB.
    const auto gainOnInterface = [this]
    {
        // The interface holds the gain in steps of 1/256 dB, so 12 dB is held as 3072 and the
        // division brings back 12.
        return bus->getAttached(0)->getControlEngine().getIntValue(InputControlModel::unitId,
                                                                   InputControlModel::GAIN, 0) /
               256;
    };
    // The model takes a value once the interface reports it back; what is saved comes from there.
    const auto modelTakes = [this](int db)
    {
        return zeltest::runMessageLoopUntil(
            [this, db]
            {
                return windows().getQuorvelInterface()->getInputControlModel()->getParameter(
                           InputControlModel::GAIN, 0) == db * 256;
            });
    };
    const auto sendGain = [this](int db)
    {
        windows().getQuorvelInterface()->getInputControlModel()->setParameter(InputControlModel::GAIN, 0,
                                                                              db * 256);
    };
    const auto savedGain = [this]
    {
        auto device = savedDevice(SimulatedProduct::zel16);
        // Looks for the gain as the saved text holds it: 33 dB is 33 * 256, so the attribute reads
        // gain="8448".
        return device != nullptr && device->toString().contains("gain=\"" + juce::String(33 * 256) + "\"");
    };

    // A preset holding 12 dB, and the state saved at the quit with 33 dB.
    bus->attach(SimulatedProduct::zel16);
    start();
    sendGain(12);
    ASSERT_TRUE(modelTakes(12));
    const auto good = configHome.folder.getChildFile("good.xml");
    ASSERT_TRUE(
        SaveRestore(windows().getQuorvelInterface(), nullptr, ZelRackDefinition).saveToFile(good, {}));
    sendGain(33);
    ASSERT_TRUE(modelTakes(33));
    host.windowManager.reset();
    const auto stateFile = juce::File(SaveRestore::getStateFilePath(ZelRackDefinition));
    // Kept as text because leaving at the end of each case writes the state file again. Putting
    // this back gives the next case the same 33 dB to start from.
    const auto savedState = stateFile.loadFileAsString();
    ASSERT_TRUE(savedGain());

    const auto write = [this](const char* name, const juce::String& text)
    {
        const auto file = configHome.folder.getChildFile(name);
        EXPECT_TRUE(file.replaceWithText(text));
        return file;
    };
    const auto onlyZel8 = configHome.folder.getChildFile("only8.xml");
    ASSERT_TRUE(SaveRestore(nullptr, nullptr, zel8Definition).saveToFile(onlyZel8, "Small rig"));

    struct Case
    {
        const char* name;
        juce::File file;
        juce::String why; // empty: the file is used
        int gain;
    };
    const Case cases[] = {
        {"not XML", write("text.xml", "not xml at all"), "it holds no XML", 33},
        {"only another product's preset", onlyZel8, "it holds no settings for the ZEL 16", 33},
        {"no preset", write("foo.xml", "<presets><foo/></presets>"), "it holds no preset", 33},
        {"this product's preset without settings",
         write("bare.xml", "<presets><preset company=\"quorvel ltd\" product=\"zel 16\"/></presets>"),
         "it holds no settings for the ZEL 16", 33},
        {"good", good, {}, 12},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Done while no manager exists: one still running would write its own state over this text
        // when it goes.
        ASSERT_TRUE(stateFile.replaceWithText(savedState));
        // The device is attached anew before the start, so the gain read below has to come from
        // this start and not from the case before.
        bus->detachAll();
        bus->attach(SimulatedProduct::zel16);
        zeltest::LogCapture log;
        start(c.file.getFullPathName());
        ASSERT_NE(windows().getQuorvelInterface(), nullptr);

        const auto told = "Cannot use the preset file " + c.file.getFullPathName() + ": " + c.why +
                          "; using the saved state instead";
        // An empty reason decides all the expectations of a case: nothing is logged, the preset's
        // 12 dB are used and the main window stays closed. With a reason there is one line, the
        // saved 33 dB and an open window.
        EXPECT_EQ(log.countStartingWith("Cannot use the preset file"), c.why.isEmpty() ? 0 : 1)
            << log.getLines().joinIntoString("\n");
        EXPECT_EQ(log.count(told), c.why.isEmpty() ? 0 : 1);
        EXPECT_EQ(gainOnInterface(), c.gain);
        EXPECT_TRUE(modelTakes(c.gain));
        EXPECT_EQ(windows().getWindow(VyxTypes::MAIN_WINDOW) != nullptr, c.why.isNotEmpty())
            << "the windows open as without a preset file";

        // "Restore state" and a replug bring the same settings again, and say nothing more. A save
        // takes the model's values, which a busy machine may have brought in only after a save
        // made since the connection: the state is saved whole once they are there.
        windows().saveState(false);
        // Moves the gain away from the expected value first. Otherwise a restore that did nothing
        // would pass the check that follows.
        sendGain(40);
        host.commandManager.invokeDirectly(WindowManager::restoreState, false);
        EXPECT_EQ(gainOnInterface(), c.gain);
        bus->detachAll();
        ASSERT_TRUE(zeltest::runMessageLoopUntil([this] { return !windows().isDeviceConnected(); }));
        bus->attach(SimulatedProduct::zel16);
        ASSERT_TRUE(
            zeltest::runMessageLoopUntil([this] { return windows().getQuorvelInterface() != nullptr; }));
        EXPECT_EQ(gainOnInterface(), c.gain);
        EXPECT_TRUE(modelTakes(c.gain));
        EXPECT_EQ(log.countStartingWith("Cannot use the preset file"), c.why.isEmpty() ? 0 : 1);

        // The quit writes the state: the saved settings are still there.
        host.windowManager.reset();
        // An unused file leaves the 33 dB in the saved state. The good preset was loaded in their
        // place, so leaving has written its 12 dB and the search for 33 finds nothing.
        EXPECT_EQ(savedGain(), c.why.isNotEmpty()) << stateFile.loadFileAsString();
    }
}

TEST_F(ConnectionTest, TheClockCorrectionGoesOnceToClockSource41)
{
    auto* device = bus->attach(SimulatedProduct::zel16);
    start({}, 2.5f);

    auto corrections = [](UacLib::SimulatedUsbDeviceImpl* d)
    {
        int count = 0;
        // Picks out class requests sent to an interface (0x21) by the high bytes: wIndex holds the
        // clock source there, so 0x2900 gives 41, and wValue holds the control. The low bytes are
        // left out of the comparison.
        for (const auto& r : d->getTrace())
            if (r.bmRequestType == 0x21 && (r.wIndex >> 8) == 41 && (r.wValue >> 8) == 0xFF)
                ++count;
        return count;
    };
    EXPECT_EQ(corrections(device), 1);

    bus->detach(device);
    auto* again = bus->attach(SimulatedProduct::zel16);
    ASSERT_TRUE(windows().isDeviceConnected());
    // The same manager sees the second connection, and it sends no correction again: once is for
    // the whole run, not for each connection.
    EXPECT_EQ(corrections(again), 0);
}

TEST_F(ConnectionTest, UnpluggingSavesTheStateAndReplugRestoresTheWindows)
{
    auto* device = bus->attach(SimulatedProduct::zel16);
    start();
    auto* window = windows().getWindow(VyxTypes::MAIN_WINDOW);
    ASSERT_NE(window, nullptr);
    // Bounds of the test's own choosing, so finding them after the replug shows that they were
    // saved and not merely the default.
    window->setBounds(300, 200, 1000, 700);

    bus->detach(device);
    EXPECT_FALSE(windows().isDeviceConnected());
    EXPECT_EQ(windows().getNumOpenWindows(), 0);
    EXPECT_EQ(windows().getQuorvelInterface(), nullptr);
    EXPECT_NE(savedDevice(SimulatedProduct::zel16), nullptr);
    auto gui = savedGui(SimulatedProduct::zel16);
    ASSERT_NE(gui, nullptr);
    auto* entry = gui->getChildByName("windows")->getChildByAttribute("id", "0");
    ASSERT_NE(entry, nullptr);
    // The unplug has closed the window, yet the record must still call it open, or the replug
    // would not bring it back.
    EXPECT_EQ(entry->getStringAttribute("window-open"), "1");
    EXPECT_NE(windows().getNoDeviceWindow(), nullptr);

    bus->attach(SimulatedProduct::zel16);
    // Asked for again because the unplug closed the earlier window; the old pointer must not be
    // used after that.
    window = windows().getWindow(VyxTypes::MAIN_WINDOW);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getBounds(), juce::Rectangle<int>(300, 200, 1000, 700));
    EXPECT_EQ(windows().getNoDeviceWindow(), nullptr);
}

TEST_F(ConnectionTest, WithoutADeviceASmallWindowSaysSoUntilTheMainWindowOpens)
{
    start();
    auto* noDevice = windows().getNoDeviceWindow();
    ASSERT_NE(noDevice, nullptr);
    EXPECT_TRUE(noDevice->isShowing());
    EXPECT_EQ(menuBarNames(), (std::vector<std::string>{"File", "Help"}));
    ASSERT_NE(noDevice->getMenuBarComponent(), nullptr);
    const auto picture = zeltest::writeSnapshot(*noDevice, "shell-no-device");
    // A point six pixels in from the left and from the bottom, clear of the menu bar at the top.
    EXPECT_EQ(zeltest::pixelArgb(picture, 6, picture.getHeight() - 6), 0xff151618u)
        << "the modern style's panel colour";

    bus->attach(SimulatedProduct::zel16);
    EXPECT_NE(windows().getWindow(VyxTypes::MAIN_WINDOW), nullptr);
    EXPECT_EQ(windows().getNoDeviceWindow(), nullptr);
}

TEST_F(ConnectionTest, AnArrivalDuringAShellBoxWaitsForTheBoxThenConnects)
{
    start();
    // Begins as true so that the test also fails if the box never opens and the function below
    // never runs.
    bool connectedInsideTheBox = true;
    dialogues.whileOpen = [&]
    {
        bus->attach(SimulatedProduct::zel16);
        connectedInsideTheBox = windows().isDeviceConnected();
    };

    // Runs inside the call, so the box has been opened and closed by the next line. The arrival
    // during it is taken up later, from the message loop, which is why the connection is awaited
    // below.
    host.commandManager.invokeDirectly(WindowManager::showAbout, false);
    EXPECT_EQ(dialogues.titles(), juce::StringArray({"About Quorvel ZEL"}));
    EXPECT_FALSE(connectedInsideTheBox);

    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return windows().isDeviceConnected(); }));
    EXPECT_NE(windows().getWindow(VyxTypes::MAIN_WINDOW), nullptr);
}

} // namespace
} // namespace shelltest
