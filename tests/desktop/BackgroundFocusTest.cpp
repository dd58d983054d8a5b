// A firmware transfer that ends while the user works in another program: the update window asks for
// keyboard focus again, and must wait for it without a clock of ours running, until one of our
// windows is active again; then focus lands in it. Under each window manager of the table.

#include "DesktopFixture.h"
#include "app/platform/ShellPlatform.h"
#include "dfu/FirmwareFiles.h"
#include "shell/FirmwareTestSupport.h"
#include "support/ComponentSearch.h"
#include "support/MouseEvents.h"
#include "support/RunningClocks.h"
#include "support/XFocusProbe.h"
#include "ui/controls/ComponentFocusManager.h"
#include "usb_device/QuorvelUsbIds.h"
#include "usb_device/platform/SimulatedDfuFunction.h"

namespace desktoptest
{
namespace
{

using Mode = UacLib::SimulatedDfuFunction::Mode;

constexpr std::uint16_t newRelease = 0x0140;

using zeltest::clickNamed;

class BackgroundFocusTest : public DesktopFixture, public ::testing::WithParamInterface<const char*>
{
protected:
    BackgroundFocusTest()
    {
        function = UacLib::SimulatedDfuFunction::create(*bus, SimulatedProduct::zel16);
        function->setReattachDelayMs(5);
        function->setReleaseAfterReboot(newRelease);
    }

    ~BackgroundFocusTest() override
    {
        // Before the server and the device function it may still use.
        host.windowManager.reset();
    }

    void SetUp() override
    {
        DesktopFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(useWindowManager(GetParam()));
    }

    /** The mixer of a connected ZEL 16, Help > Check for Updates and the web release chosen: the
        update window on the screen, ready for UPDATE. */
    FirmwareUpdateDialogue* openUpdateWindow()
    {
        firmware.publish("ZEL 16", newRelease, image);
        function->attachDevice(Mode::runTime);
        start();
        if (!waitFor([this] { return windows().getQuorvelInterface() != nullptr; }))
            return nullptr;

        const auto choice =
            shelltest::chooseWebRelease([this]() -> WindowManager& { return windows(); }, deadlineMs);
        windows().perform(juce::ApplicationCommandTarget::InvocationInfo(WindowManager::checkForUpdates));
        if (!waitFor([this] { return !windows().isFirmwareCheckRunning(); }))
            return nullptr;
        auto* dialogue = windows().getUpdateDialogue();
        return dialogue != nullptr && waitUntilSettled(*dialogue) ? dialogue : nullptr;
    }

    /** A left click on the window manager's title bar over the window: the manager makes the window
        active, and nothing of ours sees the click itself. */
    bool clickTitleBar(const juce::Component& window)
    {
        const auto handle = nativeWindowOf(window);
        const auto inside = display.boundsOf(handle);
        const auto frame = display.boundsOf(display.topLevelOf(handle));
        if (!inside || !frame || inside->y - frame->y < 8)
            return false;
        display.click(inside->x + inside->width / 2, (frame->y + inside->y) / 2);
        return true;
    }

    const std::vector<uint8_t> image = dfutest::firmwareFile(
        {dfutest::pattern(300, 9)}, UacLib::quorvelVendorId, UacLib::SimulatedProducts::zel16ProductId);
    std::shared_ptr<UacLib::SimulatedDfuFunction> function;
    shelltest::FirmwareWorld firmware;
    shelltest::MonitorGate monitorGate{firmware};
    zeltest::XFocusProbe xFocus;
};

TEST_P(BackgroundFocusTest, ATransferEndingBehindAnotherProgramRunsNoClockUntilOurWindowIsActive)
{
    auto* dialogue = openUpdateWindow();
    ASSERT_NE(dialogue, nullptr);
    const auto ours = nativeWindowOf(*dialogue);

    // UPDATE, with the transfer held before its first step until the other program is in front.
    monitorGate.close();
    clickNamed(*dialogue, "Update Button");
    ASSERT_TRUE(windows().isReconnectPending());

    // Another program's window, made active by a click on it. The waits read the focus through a
    // connection of their own, so that the program's connection hands it every focus event.
    const auto other = display.openWindow({1200, 300, 320, 240});
    ASSERT_TRUE(waitFor([&] { return display.isViewable(other) && display.isFramed(other); }));
    const auto otherBounds = display.boundsOf(other);
    ASSERT_TRUE(otherBounds.has_value());
    display.click(otherBounds->x + otherBounds->width / 2, otherBounds->y + otherBounds->height / 2);
    ASSERT_TRUE(waitFor([&] { return xFocus.focusedWindow() == other; }))
        << "the other program's window never became active";
    // A poll that had started ends at its next tick, which finds the program behind.
    ASSERT_TRUE(waitFor([] { return ComponentFocusManager::getPollingPanels().isEmpty(); }));

    // The transfer runs to its end; its panel asks for focus again the moment it shows OK.
    juce::StringArray polled;
    const auto noteFocusPolls = [&]
    {
        for (auto* polling : ComponentFocusManager::getPollingPanels())
            polled.addIfNotAlreadyThere(polling->getName());
    };
    auto* ok = zeltest::findNamed<juce::Button>(*dialogue, "Ok Button");
    ASSERT_NE(ok, nullptr);
    monitorGate.open();
    ASSERT_TRUE(waitFor(
        [&]
        {
            noteFocusPolls();
            return dialogue->getState() == FirmwareUpdateDialogue::completed && ok->isVisible();
        }));
    noteFocusPolls();

    // Every clock the idle check knows comes to rest, and stays so while the interface restarts.
    EXPECT_TRUE(waitFor(
        [&]
        {
            noteFocusPolls();
            return zeltest::runningClocks().isEmpty();
        }))
        << zeltest::runningClocks().joinIntoString(", ");
    juce::StringArray ranLater;
    EXPECT_TRUE(waitFor(
        [&]
        {
            noteFocusPolls();
            for (const auto& clock : zeltest::runningClocks())
                ranLater.addIfNotAlreadyThere(clock);
            const auto devices = UacLib::UsbDevices::getInstance()->getDevices(
                UacLib::quorvelVendorId, UacLib::SimulatedProducts::zel16ProductId);
            return devices.size() == 1 && devices.getFirst()->getDeviceReleaseNumber() == newRelease;
        }));
    EXPECT_TRUE(ranLater.isEmpty()) << ranLater.joinIntoString(", ");
    EXPECT_TRUE(polled.isEmpty()) << "focus polls behind another program: " << polled.joinIntoString(", ");
    ASSERT_EQ(xFocus.focusedWindow(), other) << "something of ours took the focus back";

    // Our update window made active: its panel gets the keyboard focus, on OK, and the poll ends.
    ASSERT_TRUE(clickTitleBar(*dialogue)) << "no title bar over the update window";
    ASSERT_TRUE(waitFor([&] { return xFocus.focusedWindow() == ours; }))
        << "the click on the title bar never made the update window active";
    EXPECT_TRUE(waitFor(
        [&] { return ok->hasKeyboardFocus(false) && ComponentFocusManager::getPollingPanels().isEmpty(); }))
        << "focused: "
        << (juce::Component::getCurrentlyFocusedComponent() != nullptr
                ? juce::Component::getCurrentlyFocusedComponent()->getName()
                : juce::String("nothing"));
    EXPECT_TRUE(quorvel::ShellPlatform::get().isForeground());

    // OK closes the window once the monitor thread has seen the end too.
    clickNamed(*dialogue, "Ok Button");
    EXPECT_TRUE(waitFor([this] { return windows().getUpdateDialogue() == nullptr; }));
}

INSTANTIATE_TEST_SUITE_P(Desktops, BackgroundFocusTest, ::testing::Values("openbox", "xfwm4", "icewm"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace desktoptest
