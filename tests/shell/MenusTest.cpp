/*
 * Compares the menu bar, the menus and the tray menu with expected lines of text for each
 * simulated product, then carries out the commands behind them. Devices are attached to a
 * simulated bus, start() brings up the shell, and the menus are read back as strings in which
 * "---" is a separator, "[x]" a tick and "(off)" a greyed item. What a menu lists depends on the
 * product last connected, on whether it is still there and on which windows are open, so the order
 * of attaching, starting and detaching decides the expected result.
 */
#include "FirmwareTestSupport.h"
#include "ShellTestSupport.h"

#include "app/NoDeviceWindow.h"
#include "model/InputChannelModel.h"
#include "model/MixerModel.h"
#include "model/MixerNode.h"
#include "support/TemporaryFolder.h"

namespace shelltest
{
namespace
{

using Lines = std::vector<std::string>;
using MenusTest = ShellFixture;

// The two lists differ in Close alone, which is greyed while no window is open to be closed.
const Lines fileMenuWithoutWindows{"Open", "Save", "---", "Close (off)", "---", "Quit"};
const Lines fileMenuWithWindows{"Open", "Save", "---", "Close", "---", "Quit"};

// The connection affects the update check and nothing else; the first line is passed in because
// its wording changes once a product is known.
Lines helpMenu(const std::string& knowledgeBase, bool connected)
{
    return {knowledgeBase, "---", connected ? "Check for Updates" : "Check for Updates (off)", "---",
            "About ZEL"};
}

const Lines zel16Setup{"Set Clock Source",
                       "  Internal [x]",
                       "  Optical 1",
                       "  Optical 2",
                       "Input Routing",
                       "  [ADAT 15+16 / Loop-back Input Source]",
                       "  ADAT 15+16",
                       "  DAW 1+2 [x]",
                       "  DAW 3+4",
                       "  DAW 5+6",
                       "  DAW 7+8",
                       "  DAW 9+10",
                       "  MASTER MIX",
                       "  CUE A",
                       "  CUE B",
                       "  CUE C",
                       "  CUE D",
                       "---",
                       "Store Standalone State"};

// Holds the routing part alone; the test of each product adds the remaining Setup lines to a copy.
const Lines zel8Routing{"Input Routing",     "  [Loop-back Input Source]", "  MAC 1+2",
                        "  MAC 3+4",         "  LOOP-BACK 1+2 [x]",        "  MASTER MIX",
                        "  ARTIST MIX (off)"};

TEST_F(MenusTest, BeforeAnyDeviceOnlyFileAndHelp)
{
    start();
    EXPECT_EQ(menuBarNames(), (Lines{"File", "Help"}));
    EXPECT_EQ(menu("File"), fileMenuWithoutWindows);
    EXPECT_EQ(menu("Help"), helpMenu("Visit Quorvel Knowledge Base", false));
    EXPECT_EQ(menuLines(*windows().buildSystrayMenu(&host.commandManager)),
              (Lines{"About ZEL", "Visit Quorvel Knowledge Base", "Check for Updates (off)", "---", "Quit"}));
}

TEST_F(MenusTest, EachProductShowsItsOwnMenus)
{
    struct Case
    {
        SimulatedProduct product;
        Lines names;
        Lines view;
        Lines setup;
    };
    auto zel8Setup = zel8Routing;
    zel8Setup.insert(zel8Setup.end(), {"---", "Enable Artist Mix"});
    const Case cases[] = {
        // The strip-group commands come with the monitor section and "Show Mic Pre Controls" with the
        // mixer content, both registered once the mixer window is open; only the ZEL 16 has optical
        // inputs and a system panel.
        {SimulatedProduct::zel16,
         {"File", "View", "Setup", "Help"},
         {"Show Analogue Inputs [x]", "Show Digital Inputs", "Show DAW Returns [x]", "---",
          "Show Mic Pre Controls", "---", "Show System Panel"},
         zel16Setup},
        {SimulatedProduct::zel8,
         {"File", "View", "Setup", "Help"},
         {"Show Analogue Inputs [x]", "Show DAW Returns [x]", "---", "Show Mic Pre Controls"},
         zel8Setup},
        {SimulatedProduct::zel4, {"File", "Help"}, {}, {}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(UacLib::SimulatedProducts::getName(c.product).toStdString());
        // The device is on the bus before the shell starts, so the mixer window is already open
        // when the menus are read.
        bus->attach(c.product);
        start();
        EXPECT_EQ(menuBarNames(), c.names);
        EXPECT_EQ(menu("File"), fileMenuWithWindows);
        EXPECT_EQ(menu("Help"), helpMenu("Visit ZEL Knowledge Base", true));
        // The ZEL 4 has just File and Help, so its empty view and setup lists are placeholders and
        // are not compared.
        if (c.names.size() == 4)
        {
            EXPECT_EQ(menu("View"), c.view);
            EXPECT_EQ(menu("Setup"), c.setup);
        }
        // The window manager goes before the device does, so the next product meets a new shell
        // and an empty bus and inherits nothing from this one.
        host.windowManager.reset();
        bus->detachAll();
    }
}

TEST_F(MenusTest, AfterRemovalTheProductStaysKnownWithItsDeviceCommandsGreyed)
{
    auto* device = bus->attach(SimulatedProduct::zel16);
    start();
    bus->detach(device);

    // The View and Setup menus outlive the device, but shrink to what is registered without an
    // open mixer: the microphone, system panel, clock and routing entries are gone, not greyed.
    EXPECT_EQ(menuBarNames(), (Lines{"File", "View", "Setup", "Help"}));
    EXPECT_EQ(menu("File"), fileMenuWithoutWindows);
    EXPECT_EQ(menu("View"), (Lines{"Show Analogue Inputs (off)", "Show Digital Inputs (off)",
                                   "Show DAW Returns (off)", "---", "Show Window (off)"}));
    EXPECT_EQ(menu("Setup"), (Lines{"Store Standalone State (off)"}));
    EXPECT_EQ(menu("Help"), helpMenu("Visit ZEL Knowledge Base", false));
}

TEST_F(MenusTest, AZel4AfterAZel16ListsNoneOfTheZel16sDeviceCommands)
{
    bus->detach(bus->attach(SimulatedProduct::zel16));
    start();
    // This ZEL 16 connects and leaves while the shell is running, unlike the one above, which came
    // and went before start(). Its View and Setup menus must not remain once the ZEL 4 takes its
    // place.
    auto* zel16 = bus->attach(SimulatedProduct::zel16);
    bus->detach(zel16);
    bus->attach(SimulatedProduct::zel4);

    EXPECT_EQ(menuBarNames(), (Lines{"File", "Help"}));
    EXPECT_EQ(menuLines(*windows().buildSystrayMenu(&host.commandManager)),
              (Lines{"Show ZEL Control (off)", "Show Loop-back Mixer", "---", "About ZEL",
                     "Visit ZEL Knowledge Base", "Check for Updates", "---", "Quit"}));
}

TEST_F(MenusTest, EachShellCommandDoesWhatItsItemSays)
{
    zeltest::TemporaryFolder folder("zel-manual");
    const auto manual = folder.folder.getChildFile("manual.pdf");
    manual.replaceWithText("%PDF");
    // Set before start(), and the Help menu then begins with "Open Manual". The setting is static,
    // so it outlasts this test unless it is cleared at the end.
    WindowManager::setManualFileForTesting(manual);

    // The check waits for an index that never answers while the other commands run.
    FirmwareWorld firmware;
    firmware.stallIndex();
    bus->attach(SimulatedProduct::zel16);
    start();
    EXPECT_EQ(menu("Help").front(), "Open Manual");

    auto* node = windows().getQuorvelInterface()->getMixer()->getInputChannel(0)->getMixerNode(0);
    // Saves -12 dB and then moves the live value to -40 dB, so that restoring the state has a
    // visible effect: the volume must come back to -12.
    node->setVolumeDB(-12.0);
    windows().saveState(false);
    node->setVolumeDB(-40.0);

    struct Case
    {
        int command;
        std::function<bool()> happened;
    };
    // The order matters, because each condition must be false just before its command runs. The
    // main window is open from the start, so showMainWindow can be tested only after closeWindows
    // has closed it.
    const Case cases[] = {
        {WindowManager::openManual,
         [&]
         {
             // Compares the whole list, so the manual must have been opened exactly once and
             // nothing else with it. The two knowledge base cases share the openUrl record and
             // therefore look for their own address in it.
             return platform.argumentsOf("openDocument") == juce::StringArray(manual.getFullPathName());
         }},
        {WindowManager::visitQuorvelKnowledgeBase,
         [&]
         {
             return platform.argumentsOf("openUrl").contains(WindowManager::knowledgeBaseUrl);
         }},
        {WindowManager::visitProductKnowledgeBase,
         [&]
         {
             return platform.argumentsOf("openUrl").contains(
                 ZelRackDefinition.getHelpdeskURL().toString(true));
         }},
        {WindowManager::showAbout,
         [&]
         {
             return dialogues.titles().contains("About Quorvel ZEL");
         }},
        {WindowManager::checkForUpdates,
         [&]
         {
             // Still true after the command because the stalled index keeps the check from
             // finishing.
             return windows().isFirmwareCheckRunning();
         }},
        {WindowManager::restoreState,
         [&]
         {
             return node->getVolumeDB() == -12.0;
         }},
        {WindowManager::closeWindows,
         [&]
         {
             return windows().getNumOpenWindows() == 0;
         }},
        {WindowManager::showMainWindow,
         [&]
         {
             return windows().getWindow(VyxTypes::MAIN_WINDOW) != nullptr;
         }},
        {WindowManager::quitApplication,
         [&]
         {
             return host.quitRequests == 1;
         }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String::toHexString(c.command).toStdString());
        // Without this check, a condition that was true from the start would pass even if the
        // command did nothing.
        EXPECT_FALSE(c.happened());
        EXPECT_TRUE(windows().perform(juce::ApplicationCommandTarget::InvocationInfo(c.command)));
        EXPECT_TRUE(c.happened());
    }
    // An identifier the shell does not handle must be turned down with false.
    EXPECT_FALSE(windows().perform(juce::ApplicationCommandTarget::InvocationInfo(0x20030)));

    // Ends the shell, with the firmware check still pending, before the local firmware world and
    // the manual's folder are destroyed.
    host.windowManager.reset();
    WindowManager::setManualFileForTesting({});
}

TEST_F(MenusTest, OpenAndSaveUseThePresetManagerWindowWhereTheProductHasOne)
{
    bus->attach(SimulatedProduct::zel4);
    start();
    windows().perform(juce::ApplicationCommandTarget::InvocationInfo(WindowManager::openPreset));
    EXPECT_NE(windows().getWindow(VyxTypes::PRESET_MANAGER_WINDOW), nullptr);

    // Saving the state closes it, so it never reopens at the next connection.
    windows().saveState(false);
    // Saving closes the preset manager as a side effect, and the stored entry below must record it
    // as closed too.
    EXPECT_EQ(windows().getWindow(VyxTypes::PRESET_MANAGER_WINDOW), nullptr);
    const auto gui = savedGui(SimulatedProduct::zel4);
    auto* entry = gui->getChildByName("windows")->getChildByAttribute("id", "3");
    // Stops the test here if the entry is missing, as the next line dereferences it.
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getStringAttribute("window-open"), "0");
}

/** Writes down each command the command manager carries out. */
struct InvokedCommands : juce::ApplicationCommandManagerListener
{
    explicit InvokedCommands(juce::ApplicationCommandManager& manager_) : manager(manager_)
    {
        manager.addListener(this);
    }
    ~InvokedCommands() override { manager.removeListener(this); }

    void applicationCommandInvoked(const juce::ApplicationCommandTarget::InvocationInfo& info) override
    {
        // Repeats are kept, so a shortcut that triggers its command twice is noticed when the list
        // is compared.
        ids.push_back(info.commandID);
    }
    void applicationCommandListChanged() override {}

    juce::ApplicationCommandManager& manager;
    std::vector<juce::CommandID> ids;
};

TEST_F(MenusTest, EveryShortcutTheNoDeviceWindowsMenusShowWorksInIt)
{
    start();
    auto* window = windows().getNoDeviceWindow();
    ASSERT_NE(window, nullptr);
    auto* peer = window->getPeer();
    ASSERT_NE(peer, nullptr);
    auto& commandManager = host.commandManager;

    // Every active item with a key, in every menu of the bar the window shows.
    std::vector<std::pair<juce::CommandID, juce::KeyPress>> shown;
    const auto names = windows().getMenuBarNames();
    for (int index = 0; index < names.size(); ++index)
    {
        const auto menu = windows().getMenuForIndex(index, names[index]);
        // The true makes the iterator descend into submenus. The menu is held in a local variable
        // because the iterator walks it in place.
        for (juce::PopupMenu::MenuItemIterator it(menu, true); it.next();)
        {
            const auto& item = it.getItem();
            // Items without a command manager are not commands and have no shortcut to look up;
            // greyed ones are not expected to react.
            if (item.commandManager == nullptr || !item.isEnabled)
                continue;
            // A command may have several keys, and each is tried separately.
            for (const auto& key :
                 commandManager.getKeyMappings()->getKeyPressesAssignedToCommand(item.itemID))
                shown.emplace_back(item.itemID, key);
        }
    }
    // With nothing collected, the loop below would pass without testing anything.
    ASSERT_FALSE(shown.empty());

    for (const auto& [command, key] : shown)
    {
        SCOPED_TRACE(key.getTextDescription());
        // A new listener for each key starts with an empty list, so what it holds afterwards came
        // from this key press.
        InvokedCommands invoked(commandManager);
        peer->handleKeyPress(key);
        // The command may be carried out after handleKeyPress() has returned, so the message loop
        // runs until it shows up.
        EXPECT_TRUE(zeltest::runMessageLoopUntil([&] { return !invoked.ids.empty(); }));
        EXPECT_EQ(invoked.ids, std::vector<juce::CommandID>{command});
    }
    // Ctrl+Q among them.
    EXPECT_EQ(host.quitRequests, 1);
}

} // namespace
} // namespace shelltest
