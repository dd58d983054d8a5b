#include "FirmwareTestSupport.h"
#include "ShellTestSupport.h"

#include "ui/dialogues/GenericProgressDialogueWindow.h"

namespace shelltest
{
namespace
{

/** A connected ZEL 16, an application-update wrapper beside it, and an index that never answers,
    so a firmware check that starts stays visible as running. */
class AppUpdateTest : public ShellFixture
{
protected:
    AppUpdateTest()
    {
        firmware.stallIndex();
        host.updateManager = std::make_unique<UpdateManager>(
            juce::URL("https://updates.quorvel.example/components/vyx-app-mac/appcast"));
        bus->attach(SimulatedProduct::zel16);
        start();
        windows().closeGui();
    }

    FirmwareWorld firmware;
};

TEST_F(AppUpdateTest, NoApplicationUpdateClosesTheBoxAndRunsTheFirmwareCheck)
{
    windows().performCheckForAppUpdate();

    auto* box = windows().getUpdateProgressBox();
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box->getOpenWindow(), nullptr) << "shown without waiting";
    EXPECT_EQ(windows().getOpenDialogueCount(), 1);
    EXPECT_TRUE(windows().isDockIconWanted());
    EXPECT_FALSE(windows().isFirmwareCheckRunning());

    // The stand-in updater answers "no update" on its own.
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return windows().getUpdateProgressBox() == nullptr; }));
    EXPECT_EQ(host.updateManager->getStatus(), UpdateManager::noUpdate);
    EXPECT_EQ(windows().getOpenDialogueCount(), 0);
    EXPECT_FALSE(windows().isDockIconWanted());
    EXPECT_TRUE(windows().isFirmwareCheckRunning());
}

TEST_F(AppUpdateTest, AFoundUpdateHandsOverToTheInstallerAndALaterAnswerIsNotHeard)
{
    windows().performCheckForAppUpdate();
    host.updateManager->didFindValidUpdate();

    EXPECT_EQ(windows().getUpdateProgressBox(), nullptr);
    EXPECT_EQ(windows().getOpenDialogueCount(), 0);
    EXPECT_EQ(host.updateManager->getStatus(), UpdateManager::noResult) << "the installation check began";
    EXPECT_FALSE(windows().isFirmwareCheckRunning());

    // Both checks' answers arrive; the window manager no longer listens.
    ASSERT_TRUE(zeltest::runMessageLoopUntil(
        [&] { return host.updateManager->getStatus() == UpdateManager::noUpdate; }));
    EXPECT_FALSE(windows().isFirmwareCheckRunning());
    EXPECT_EQ(windows().getOpenDialogueCount(), 0);
}

} // namespace
} // namespace shelltest
