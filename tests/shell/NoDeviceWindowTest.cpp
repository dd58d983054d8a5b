// The window that says no supported interface is connected, through the window manager on the
// simulated bus: it shows only while no interface is there, whatever box or dialogue of the shell
// is open when one comes back, and an interface that connects without a root object (its firmware
// too old) takes it away too, until that interface goes.

#include "FirmwareTestSupport.h"
#include "ShellTestSupport.h"

#include "app/NoDeviceWindow.h"
#include "dfu/FirmwareFiles.h"
#include "usb_device/QuorvelUsbIds.h"
#include "usb_device/platform/SimulatedProducts.h"

namespace shelltest
{
namespace
{

constexpr std::uint16_t shippedRelease = 0x0130; // what the simulated ZEL 16 reports
constexpr std::uint16_t newRelease = 0x0140;

class NoDeviceWindowTest : public ShellFixture
{
protected:
    /** The ZEL 16 plugged in and connected, its mixer open as on a first run. */
    void connect()
    {
        device = bus->attach(SimulatedProduct::zel16);
        if (host.windowManager == nullptr)
            start();
        ASSERT_NE(windows().getQuorvelInterface(), nullptr);
        ASSERT_NE(windows().getWindow(VyxTypes::MAIN_WINDOW), nullptr);
        ASSERT_EQ(windows().getNoDeviceWindow(), nullptr);
    }

    /** Inside a box or dialogue: the interface unplugged, then plugged in again; what the shell
        showed each time is noted. */
    void replug()
    {
        replugged = true;
        bus->detach(device);
        shownWhileUnplugged = windows().getNoDeviceWindow() != nullptr;
        device = bus->attach(SimulatedProduct::zel16);
        shownWhileBack = windows().getNoDeviceWindow() != nullptr;
        connectedUnderTheBox = windows().isDeviceConnected();
    }

    void checkForUpdates()
    {
        windows().perform(juce::ApplicationCommandTarget::InvocationInfo(WindowManager::checkForUpdates));
    }

    bool checkEnded()
    {
        return zeltest::runMessageLoopUntil([this] { return !windows().isFirmwareCheckRunning(); });
    }

    std::unique_ptr<WhenReady> chooseFile(const juce::File& file)
    {
        return shelltest::chooseFile([this]() -> WindowManager& { return windows(); }, file);
    }

    UacLib::SimulatedUsbDeviceImpl* device = nullptr;
    bool replugged = false;
    bool shownWhileUnplugged = false;
    bool shownWhileBack = true;
    bool connectedUnderTheBox = true;
    FirmwareWorld firmware;
    const std::vector<uint8_t> image = dfutest::firmwareFile(
        {dfutest::pattern(300, 9)}, UacLib::quorvelVendorId, UacLib::SimulatedProducts::zel16ProductId);
};

enum class Path
{
    aboutBox,
    upToDateBox,
    sourceChooser,
    quitOthersWarning,
    errorBox
};

// Unplugged and plugged in again while the box is up: the interface connects once the box has
// ended, and the window saying there is none goes as soon as it is back, not only then.
TEST_F(NoDeviceWindowTest, AnInterfaceBackUnderAnyBoxOrDialogueTakesTheWindowAwayAtOnce)
{
    struct Case
    {
        const char* name;
        Path path;
    };
    const Case cases[] = {{"About box", Path::aboutBox},
                          {"firmware up to date box", Path::upToDateBox},
                          {"firmware source chooser", Path::sourceChooser},
                          {"warning before the update", Path::quitOthersWarning},
                          {"firmware error box", Path::errorBox}};
    const auto missingFile = firmware.cache.folder.getChildFile("none.img");

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        replugged = false;
        shownWhileUnplugged = false;
        shownWhileBack = true;
        connectedUnderTheBox = true;
        firmware.publish("ZEL 16", c.path == Path::upToDateBox ? shippedRelease : newRelease, image);
        connect();

        std::unique_ptr<WhenReady> inside;
        switch (c.path)
        {
        case Path::aboutBox:
            dialogues.whileOpen = [this]
            {
                replug();
            };
            host.commandManager.invokeDirectly(WindowManager::showAbout, false);
            break;
        case Path::upToDateBox:
            dialogues.whileOpen = [this]
            {
                replug();
            };
            checkForUpdates();
            break;
        case Path::sourceChooser:
            inside = std::make_unique<WhenReady>(
                [this] { return sourceChooserIsUp(windows()); },
                [this]
                {
                    replug();
                    zeltest::clickNamed(*windows().getSourceChooser()->getPanel(), "Cancel Button");
                });
            checkForUpdates();
            break;
        case Path::quitOthersWarning:
            dialogues.whileOpen = [this]
            {
                replug();
            };
            inside = chooseWebRelease([this]() -> WindowManager& { return windows(); });
            checkForUpdates();
            break;
        case Path::errorBox:
            dialogues.whileOpen = [this]
            {
                replug();
            };
            inside = chooseFile(missingFile);
            checkForUpdates();
            break;
        }
        ASSERT_TRUE(checkEnded());

        ASSERT_TRUE(replugged);
        EXPECT_TRUE(shownWhileUnplugged) << "the unplug closed the windows and said nothing";
        EXPECT_FALSE(shownWhileBack) << "no interface said to be connected while one is back";
        EXPECT_FALSE(connectedUnderTheBox);
        ASSERT_TRUE(
            zeltest::runMessageLoopUntil([this] { return windows().getQuorvelInterface() != nullptr; }));
        ASSERT_TRUE(zeltest::deliverPostedMessages());
        EXPECT_EQ(windows().getNoDeviceWindow(), nullptr);
        EXPECT_GT(windows().getNumOpenWindows(), 0);

        dialogues.boxes.clear();
        host.windowManager.reset();
        bus->detachAll();
    }
}

// Unplugged again before the box ends: the window is back at once, and stays once the box has
// ended and nothing was found to connect.
TEST_F(NoDeviceWindowTest, AnInterfaceGoneAgainUnderABoxBringsTheWindowBack)
{
    connect();
    bool shownWhileGoneAgain = false;
    dialogues.whileOpen = [&]
    {
        replug();
        bus->detach(device);
        shownWhileGoneAgain = windows().getNoDeviceWindow() != nullptr;
    };
    host.commandManager.invokeDirectly(WindowManager::showAbout, false);

    EXPECT_TRUE(shownWhileUnplugged);
    EXPECT_FALSE(shownWhileBack);
    EXPECT_TRUE(shownWhileGoneAgain);
    ASSERT_TRUE(zeltest::deliverPostedMessages());
    EXPECT_FALSE(windows().isDeviceConnected());
    ASSERT_NE(windows().getNoDeviceWindow(), nullptr);
    EXPECT_TRUE(windows().getNoDeviceWindow()->isShowing());
}

// An interface whose firmware is too old connects without a root object: it is there all the same,
// under the firmware offer and the check that follows, also when it is unplugged and plugged in
// again under the offer; when it goes, the window is back.
TEST_F(NoDeviceWindowTest, AnInterfaceWithOldFirmwareIsThereUntilItGoes)
{
    // The check then waits for an index that does not answer within the test.
    firmware.stallIndex();
    start();
    ASSERT_NE(windows().getNoDeviceWindow(), nullptr);

    auto definition = UacLib::SimulatedProducts::getDefinition(SimulatedProduct::zel16);
    definition.releaseNumber = 0x0100;
    const auto plugIn = [&]
    {
        return bus->attach(std::make_unique<UacLib::SimulatedUsbDeviceImpl>(definition));
    };
    bool shownUnderTheOffer = true;
    dialogues.whileOpen = [&]
    {
        shownUnderTheOffer = windows().getNoDeviceWindow() != nullptr;
        bus->detach(bus->getAttached(0));
        shownWhileUnplugged = windows().getNoDeviceWindow() != nullptr;
        plugIn();
        shownWhileBack = windows().getNoDeviceWindow() != nullptr;
    };
    // The device this returns has gone by then.
    plugIn();
    EXPECT_FALSE(shownUnderTheOffer);
    EXPECT_TRUE(shownWhileUnplugged);
    EXPECT_FALSE(shownWhileBack);

    // Connected again once the offer has ended, and offered the update again.
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return firmware.indexRequests() == 1; }));
    EXPECT_EQ(dialogues.titles(),
              juce::StringArray({"Firmware Update Required", "Firmware Update Required"}));
    EXPECT_TRUE(windows().isDeviceConnected());
    EXPECT_EQ(windows().getQuorvelInterface(), nullptr);
    EXPECT_EQ(windows().getNoDeviceWindow(), nullptr);

    ASSERT_TRUE(bus->detach(bus->getAttached(0)));
    ASSERT_NE(windows().getNoDeviceWindow(), nullptr);
    EXPECT_TRUE(windows().getNoDeviceWindow()->isShowing());
}

} // namespace
} // namespace shelltest
