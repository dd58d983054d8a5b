// The modern firmware panel's spoken status and its look under the zel style.

#include <gtest/gtest.h>

#include "FirmwareUpdateDialogueTestSupport.h"
#include "support/AssertionFreeTest.h"
#include "support/ConsoleFixture.h"
#include "support/RecordingAnnouncementSink.h"
#include "support/Snapshot.h"
#include "ui/lookandfeel/CustomColourIds.h"

using namespace firmwaredialoguetest;

namespace
{

/** A modern panel on the desktop, where it has an accessibility handler, with a recorder in
    place of the screen reader. */
class ModernFirmwarePanelTest : public zeltest::AssertionFreeTest
{
protected:
    ModernFirmwarePanelTest()
    {
        panel.addToDesktop(0);
        panel.setVisible(true);
    }

    juce::StringArray spoken() const { return sink.texts(); }

    // Members are built in this order and destroyed in reverse, so the style and the recorder
    // exist before the panel is made and until after it has gone.
    zeltest::ScopedZelLookAndFeel zel;
    zeltest::RecordingAnnouncementSink sink;
    ModernFirmwareUpdateComponent panel;
};

} // namespace

TEST_F(ModernFirmwarePanelTest, StatusTextsAreSpokenWithHighPriority)
{
    panel.setUpdating();
    // Progress moves the bar without anything being spoken: the list below holds just the texts of
    // the steps before and after it.
    panel.setProgress(0.3);
    panel.setFailed();
    EXPECT_EQ(spoken(), juce::StringArray({"INITIALISING", "FAILED"}));
    for (const auto& entry : sink.spoken)
        EXPECT_EQ(entry.second, AnnouncementSink::Priority::high);
}

TEST_F(ModernFirmwarePanelTest, CompleteIsSpokenOnceAndSilencesLaterStatus)
{
    panel.setUpdating();
    panel.setComplete();
    // The repeated call must add no second COMPLETE to the spoken list.
    panel.setComplete();
    EXPECT_EQ(spoken(), juce::StringArray({"INITIALISING", "COMPLETE"}));

    // A failure after completion still changes the bar and the status line, so here what is shown
    // and what is spoken differ.
    panel.setFailed();
    EXPECT_EQ(readBar(panel).text, "FAILED");
    EXPECT_EQ(statusOf(panel), "Update Status: Failed");
    EXPECT_EQ(spoken(), juce::StringArray({"INITIALISING", "COMPLETE"}));
}

TEST_F(ModernFirmwarePanelTest, NothingIsSpokenWithoutAnAccessibilityHandlerOrAListener)
{
    // Off the desktop the panel has no accessibility handler.
    ModernFirmwareUpdateComponent offDesktop;
    offDesktop.setUpdating();
    offDesktop.setComplete();
    EXPECT_TRUE(spoken().isEmpty());

    // This panel does have a handler, so the missing listener alone must keep it quiet; the bar
    // text changes all the same.
    sink.listening = false;
    panel.setUpdating();
    EXPECT_TRUE(spoken().isEmpty());
    EXPECT_EQ(readBar(panel).text, "INITIALISING");
}

TEST_F(ModernFirmwarePanelTest, HalfwaySnapshotFillsTheBarLeftOfItsCentreOnly)
{
    ModernFirmwareUpdateComponent offDesktop;
    offDesktop.setVisible(true);
    offDesktop.setUpdating();
    offDesktop.setProgress(0.5);
    auto* bar = barOf(offDesktop);
    const auto image = zeltest::writeSnapshot(offDesktop, "firmware-progress");

    const auto fill = zel.lookAndFeel.findColour(juce::ProgressBar::foregroundColourId).getARGB();
    const auto background = zel.lookAndFeel.findColour(CustomColourIds::panelBackgroundColourId).getARGB();
    const auto centre = bar->getBounds().getCentre();
    // At 0.5 the fill ends at the bar's centre, so the sample 40 pixels to the left must show the
    // fill colour and the one 40 pixels to the right the bare background.
    EXPECT_EQ(zeltest::pixelArgb(image, centre.x - 40, centre.y), fill);
    EXPECT_EQ(zeltest::pixelArgb(image, centre.x + 40, centre.y), background);
    EXPECT_EQ(zeltest::pixelArgb(image, 200, 90), background);
    EXPECT_EQ(zeltest::pixelArgb(image, 200, 49), 0xffffffffu); // the divider under the heading
}
