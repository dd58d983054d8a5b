/*
 * Drives the two monitor panels on a simulated ZEL 16 and checks their geometry, their button
 * states and the requests they cause. Model setters and notifications push state into a panel, and
 * clicks push it back out to the device. The fixture's trace gathers requests until it is cleared,
 * so a test that measures one action clears it just before that action and then filters it with
 * panelWritesIn. Clicks arrive as posted messages, so the message loop has to run before their
 * result can be read.
 */
#include <gtest/gtest.h>

#include "support/AssertionFreeTest.h"
#include "support/ConsoleFixture.h"
#include "support/MessageLoop.h"
#include "support/Snapshot.h"
#include "ui/console/rufaMonitorControls.h"
#include "ui/console/zelMonitorControls.h"

using UacLib::SimulatedProduct;

namespace
{

/** A request as it goes on the wire, for comparing two runs' writes. */
using PanelWrite = std::pair<std::vector<uint8_t>, std::vector<uint8_t>>;

// Bit 7 of a USB bmRequestType gives the direction: 0x21 goes to the device and is kept, 0xA1 asks
// for data and is dropped. Order is preserved, so two results are equal when the same writes went
// out in the same sequence.
std::vector<PanelWrite> panelWritesIn(const std::deque<UacLib::SimulatedRequestRecord>& trace)
{
    std::vector<PanelWrite> writes;
    for (const auto& record : trace)
        if ((record.bmRequestType & 0x80) == 0)
            writes.emplace_back(record.setupBytes(), record.data);
    return writes;
}

class MonitorControlsTest : public zeltest::AssertionFreeTest
{
protected:
    // As a fixture member it is new for each test and outlives the panels, which are locals of the
    // test bodies and hold a pointer to its monitor model.
    zeltest::ConsoleFixture console{SimulatedProduct::zel16};
    // Dereferences without a check, so it suits products whose mixer has a monitor controller.
    MonitorControllerModel& monitor() { return *console.mixer().getMonitorController(); }
};

} // namespace

TEST_F(MonitorControlsTest, TheZel8LogoSitsAtTheBottomAndShrinksWithTheHeight)
{
    using R = juce::Rectangle<int>;
    struct Case
    {
        int width, height;
        R area;
    };
    // The area keeps 50 free on both sides and 10 below and is 85 high, with sizes held at zero or
    // more. At 200 x 565 that gives x 50, width 200 - 100 = 100 and y 565 - 10 - 85 = 470.
    const Case cases[] = {
        {200, 565, {50, 470, 100, 85}}, // the ZEL 8 panel in a full-height column
        {218, 105, {50, 10, 118, 85}},  // in the master section's bottom 180 pixels
        {200, 60, {50, 0, 100, 50}},    // shorter than 95: the logo gives up height, not its margin
        {80, 200, {50, 105, 0, 85}},    // narrower than 100: no width
    };

    zelMonitorControls panel(&monitor());
    ASSERT_NE(panel.getLogo(), nullptr);
    EXPECT_EQ(panel.getLogo()->getParentComponent(), &panel);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.width) + "x" + juce::String(c.height));
        panel.setSize(c.width, c.height);
        EXPECT_EQ(panel.getLogoArea(), c.area);
        // Zero width makes a rectangle empty whatever its height, so the 80-wide case stops here:
        // there is no fit to measure.
        if (c.area.isEmpty())
            continue;

        // Fitted into the area, centred, keeping its proportions.
        const auto logo = panel.getLogo()->getBoundsInParent();
        // One pixel of slack covers rounding to whole pixels. Staying inside while filling the
        // width or the height is what a proportional fit looks like; a logo that was too small
        // would fail the last check.
        EXPECT_TRUE(c.area.expanded(1).contains(logo)) << logo.toString();
        EXPECT_LE(std::abs(logo.getCentreX() - c.area.getCentreX()), 1);
        EXPECT_LE(std::abs(logo.getCentreY() - c.area.getCentreY()), 1);
        EXPECT_TRUE(std::abs(logo.getWidth() - c.area.getWidth()) <= 1 ||
                    std::abs(logo.getHeight() - c.area.getHeight()) <= 1);
    }
    // The trace was not cleared first, so building the panel is covered as well as resizing it.
    EXPECT_TRUE(console.trace().empty()) << "the panel only shows the logo";
}

TEST_F(MonitorControlsTest, RufaClicksWriteTheOppositeOfWhatTheButtonShows)
{
    struct Case
    {
        const char* what;
        // Functions taking the panel and the model, because the table is filled before the panel
        // exists.
        std::function<juce::Button&(rufaMonitorControls&)> button;
        std::function<void(MonitorControllerModel&, bool)> set;
    };
    const Case cases[] = {
        {"talkback", [](auto& p) -> juce::Button& { return p.getTalkbackButton(); },
         [](auto& m, bool on)
         {
             m.setTalkback(on);
         }},
        {"polarity", [](auto& p) -> juce::Button& { return p.getPolarityButton(); },
         [](auto& m, bool on)
         {
             m.setPolarity(on);
         }},
        {"mono", [](auto& p) -> juce::Button& { return p.getMonoButton(); },
         [](auto& m, bool on)
         {
             m.setMono(on);
         }},
        {"speaker cut", [](auto& p) -> juce::Button& { return p.getSpeakerButton(); },
         [](auto& m, bool on)
         {
             m.setCut(on);
         }},
        {"headphone cut", [](auto& p) -> juce::Button& { return p.getHeadphonesButton(); },
         [](auto& m, bool on)
         {
             m.setHeadphoneCut(0, on);
         }},
    };

    rufaMonitorControls panel(&monitor());
    for (const auto& c : cases)
        for (const bool on : {false, true})
        {
            SCOPED_TRACE(std::string(c.what) + (on ? " on" : " off"));
            // What the model itself writes for the opposite state is what the click must write.
            c.set(monitor(), !on);
            // The model is led through both states before measuring, so the measured step is a
            // real change. For on = false it goes true, false, then true with the trace running,
            // and back to false before the click.
            console.clearTrace();
            c.set(monitor(), on);
            console.clearTrace();
            c.set(monitor(), !on);
            const auto expected = panelWritesIn(console.trace());
            // Without this, a model that wrote nothing would let a click that writes nothing pass.
            ASSERT_FALSE(expected.empty());
            c.set(monitor(), on);
            auto& button = c.button(panel);
            // The panel must already show the model's state, with no message loop in between,
            // since the click acts on what is shown.
            ASSERT_EQ(button.getToggleState(), on);
            console.clearTrace();

            // triggerClick posts a message, so the toggle state changes once the loop runs. The
            // trace is compared after that.
            button.triggerClick();
            ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return button.getToggleState() != on; }));
            EXPECT_EQ(panelWritesIn(console.trace()), expected);
        }
}

TEST_F(MonitorControlsTest, RufaReportsSetTheButtonsWithoutWritingBack)
{
    rufaMonitorControls panel(&monitor());
    using P = MonitorControllerModel::Parameter;
    const std::pair<P, juce::Button*> shown[] = {{P::CUT, &panel.getSpeakerButton()},
                                                 {P::MONO, &panel.getMonoButton()},
                                                 {P::POLARITY, &panel.getPolarityButton()},
                                                 {P::TALKBACK, &panel.getTalkbackButton()},
                                                 {P::HEADPHONE_CUT, &panel.getHeadphonesButton()}};
    console.clearTrace();
    for (const auto& [parameter, button] : shown)
        for (const bool on : {true, false})
        {
            // The report of false comes second, so each button ends dark. The checks below need
            // that: a button lit by an unrelated report would stand out.
            monitor().sendNotification(parameter, on);
            EXPECT_EQ(button->getToggleState(), on) << parameter;
        }

    // Values of other kinds and other parameters leave the buttons alone.
    monitor().sendNotification(P::CUT, 1);
    // These two carry a bool, as the buttons' own reports do, so they can be told apart by the
    // parameter alone. The CUT report before them has the right parameter but an int.
    monitor().sendNotification(P::DIM, true);
    monitor().sendNotification(P::MONITOR_OUTPUT, true);
    for (const auto& entry : shown)
        EXPECT_FALSE(entry.second->getToggleState());
    // Covers every report since the trace was cleared: showing a state must not send it back to
    // the device.
    EXPECT_TRUE(panelWritesIn(console.trace()).empty());
}

TEST_F(MonitorControlsTest, RufaPanelLaysItsRowsOutUnderItsLogos)
{
    rufaMonitorControls panel(&monitor());
    panel.setSize(200, 565);
    using R = juce::Rectangle<int>;
    // Bottom row: 150 wide, sides 48 (150 / 3.1), middle 54, as on the ZEL 16 panel.
    EXPECT_EQ(panel.getTalkbackButton().getBounds(), R(25, 505, 48, 34));
    // The row has no gaps: 25 + 48 = 73, 73 + 54 = 127 and 127 + 48 = 175, which leaves 25 at the
    // right as at the left.
    EXPECT_EQ(panel.getPolarityButton().getBounds(), R(73, 505, 54, 34));
    EXPECT_EQ(panel.getMonoButton().getBounds(), R(127, 505, 48, 34));
    EXPECT_EQ(panel.getSpeakerButton().getBounds().getY(), panel.getHeadphonesButton().getBounds().getY());
    EXPECT_EQ(panel.getSpeakerButton().getWidth() + panel.getHeadphonesButton().getWidth(), 150);
    EXPECT_GT(panel.getSpeakerButton().getY(), panel.getMakerLogoArea().getBottom());
    // Subtracting 1 lets the maker's logo start exactly at the product logo's bottom edge,
    // touching without overlapping.
    EXPECT_GT(panel.getMakerLogoArea().getY(), panel.getProductLogoArea().getBottom() - 1);
    EXPECT_FALSE(panel.getProductLogoArea().isEmpty());
    EXPECT_FALSE(panel.getMakerLogoArea().isEmpty());

    // Squeezed, nothing overlaps the bottom row and nothing goes negative.
    panel.setSize(200, 120);
    for (auto* child : panel.getChildren())
    {
        EXPECT_GE(child->getWidth(), 0);
        EXPECT_GE(child->getHeight(), 0);
    }
    EXPECT_LE(panel.getSpeakerButton().getBottom(), panel.getTalkbackButton().getY());

    // Back to full height, so the picture shows the normal layout and not the squeezed one.
    panel.setSize(200, 565);
    zeltest::writeSnapshot(panel, "rufa-monitor-panel");
}
