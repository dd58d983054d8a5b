// The mixer from plug-in to unplug on the window manager and a simulated ZEL 8: the console opens,
// a fader move reaches the device as crosspoint bytes, a meter word reaches the strip's meter, and
// the window comes back as it was after a replug.

#include <cstdint>
#include <vector>

#include "app/ConsoleWindow.h"
#include "model/InputChannelModel.h"
#include "model/MixerModel.h"
#include "model/QuorvelInterface.h"
#include "shell/ShellTestSupport.h"
#include "ui/console/ModernChannelStripContainer.h"
#include "ui/console/ModernWindowContent.h"
#include "ui/console/MonoChannelComponent.h"
#include "ui/controls/MeterTimer.h"
#include "usb_device/platform/SimulatedRequestRecord.h"

namespace
{

using shelltest::SimulatedProduct;

constexpr std::uint8_t mixerUnitId = 20;

/** The request bytes of one SET CUR crosspoint write: setup, then the 1/256 dB word. */
struct Write
{
    std::vector<std::uint8_t> setup;
    std::vector<std::uint8_t> data;

    bool operator==(const Write& other) const { return setup == other.setup && data == other.data; }
};

void PrintTo(const Write& write, std::ostream* os)
{
    for (auto byte : write.setup)
        *os << juce::String::toHexString(byte).paddedLeft('0', 2) << ' ';
    *os << "|";
    for (auto byte : write.data)
        *os << ' ' << juce::String::toHexString(byte).paddedLeft('0', 2);
}

/** Every write to the first mixer unit's crosspoints 0 and 1 (MIC 1 into mix 0), in order. */
std::vector<Write> mic1MainMixWrites(const std::deque<UacLib::SimulatedRequestRecord>& trace)
{
    std::vector<Write> writes;
    for (const auto& record : trace)
        if (record.bmRequestType == 0x21 && (record.wIndex >> 8) == mixerUnitId &&
            (record.wValue & 0xFF) <= 1)
            writes.push_back({record.setupBytes(), record.data});
    return writes;
}

class MixerSliceTest : public shelltest::ShellFixture
{
protected:
    MixerSliceTest() { MeterTimer::getInstance()->setMetersActive(false); }
    ~MixerSliceTest() override { MeterTimer::getInstance()->setMetersActive(true); }

    ConsoleWindow* mixerWindow()
    {
        return dynamic_cast<ConsoleWindow*>(windows().getWindow(VyxTypes::MAIN_WINDOW));
    }

    ModernWindowContent* content()
    {
        auto* window = mixerWindow();
        return window != nullptr ? dynamic_cast<ModernWindowContent*>(window->getWindowContent()) : nullptr;
    }

    MonoChannelComponent* mic1Strip()
    {
        auto* c = content();
        auto* container = c != nullptr ? c->getContainer(VyxTypes::ANALOGUE_INPUT, 0) : nullptr;
        return container != nullptr ? dynamic_cast<MonoChannelComponent*>(container->getFirstStrip())
                                    : nullptr;
    }

    /** Lets the window paint once and finish the fit that follows. */
    bool settle()
    {
        if (!zeltest::runMessageLoopUntil([&] { return !content()->isFirstPaintPending(); }))
            return false;
        zeltest::runMessageLoopFor(20);
        return zeltest::runMessageLoopUntil([&] { return !mixerWindow()->isAnimatingResize(); });
    }
};

TEST_F(MixerSliceTest, TheFirstRunOpensTheMixerWithTheZel8Row)
{
    bus->attach(SimulatedProduct::zel8);
    start();

    auto* window = mixerWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isShowing());
    EXPECT_EQ(window->getName(), "ZEL Mixer");
    ASSERT_NE(content(), nullptr);
    EXPECT_EQ(window->getContentComponent(), content());
    EXPECT_EQ(content()->getContainers().size(), 5u);

    auto* strip = mic1Strip();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getModel(), windows().getQuorvelInterface()->getMixer()->getInputChannel(0));
}

TEST_F(MixerSliceTest, MovingMic1sFaderWritesBothMainMixCrosspointsWithThePanLaw)
{
    auto* device = bus->attach(SimulatedProduct::zel8);
    start();
    auto* strip = mic1Strip();
    ASSERT_NE(strip, nullptr);
    auto& controls = strip->getControls();

    // SET CUR to the mixer control of unit 20, channels 0 (left of mix 0) and 1 (right of mix 0).
    const std::vector<std::uint8_t> left = {0x21, 0x01, 0x00, 0x01, 0x00, 0x14, 0x02, 0x00};
    const std::vector<std::uint8_t> right = {0x21, 0x01, 0x01, 0x01, 0x00, 0x14, 0x02, 0x00};
    struct Case
    {
        double pan;
        std::vector<std::uint8_t> leftWord, rightWord;
    };
    const Case cases[] = {
        {0.5, {0x00, 0xf0}, {0x00, 0xf0}},  // -16 dB each side: -10 dB and the centre's -6 dB
        {0.25, {0x83, 0xf3}, {0xfe, 0xe9}}, // -12.488 dB left, -22.010 dB right
        {0.0, {0x00, 0xf6}, {0x00, 0x80}},  // hard left: -10 dB, the right side off
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pan);
        controls.fader.setValue(0.0, juce::sendNotificationSync);
        controls.panKnob.setValue(c.pan, juce::sendNotificationSync);
        ASSERT_DOUBLE_EQ(controls.getCurrentNode()->getPan(), c.pan);
        device->clearTrace();

        controls.fader.setValue(-10.0, juce::sendNotificationSync);

        EXPECT_DOUBLE_EQ(controls.getCurrentNode()->getVolumeDB(), -10.0);
        EXPECT_EQ(mic1MainMixWrites(device->getTrace()),
                  (std::vector<Write>{{left, c.leftWord}, {right, c.rightWord}}));
    }
}

TEST_F(MixerSliceTest, AMeterWordOfHalfScaleShowsMinusSixDecibelsOnMic1sMeter)
{
    auto* device = bus->attach(SimulatedProduct::zel8);
    start();
    auto* strip = mic1Strip();
    ASSERT_NE(strip, nullptr);
    auto* cell = strip->getMeter().getMeter(0);
    ASSERT_NE(cell, nullptr);
    auto& bar = cell->getMeter();
    ASSERT_GT(bar.getHeight(), 0);
    ASSERT_EQ(bar.getBarLength(), 0);

    // Ten inputs' levels, little-endian words: 32768 for MIC 1, silence for the rest.
    std::vector<std::uint8_t> levels(20, 0);
    levels[1] = 0x80;
    ASSERT_TRUE(device->getControlEngine().setMemory(mixerUnitId, 0, levels));

    windows().getQuorvelInterface()->getMixer()->updateMeters();
    const double level = 20.0 * std::log10(32768.0 / 65535.0);
    EXPECT_NEAR(strip->getModel()->getMeterValue(), level, 1e-9);
    EXPECT_EQ(bar.getBarLength(), 0) << "the bar waits for the meter clock";

    MeterTimer::getInstance()->tick();
    const auto floor = static_cast<double>(-ModernMeterComponent::floorDb);
    EXPECT_EQ(bar.getBarLength(),
              static_cast<int>(bar.getHeight() * static_cast<float>((floor + level) / floor)));
    EXPECT_EQ(bar.getPeakPosition(), bar.getBarLength());

    // The readout shows the loudest level of its half second as whole decibels.
    cell->timerCallback();
    EXPECT_EQ(cell->getLevelLabel().getText(), "-6");
}

TEST_F(MixerSliceTest, UnpluggingRecordsTheOpenMixerAndAReplugReopensItAtTheSameSize)
{
    auto* device = bus->attach(SimulatedProduct::zel8);
    start();
    ASSERT_NE(mixerWindow(), nullptr);
    ASSERT_TRUE(settle());
    mixerWindow()->setSize(1100, 700);
    const auto size = mixerWindow()->getBounds().getBottomRight() - mixerWindow()->getPosition();
    ASSERT_EQ(size, juce::Point<int>(1100, 700));

    bus->detach(device);
    EXPECT_EQ(windows().getNumOpenWindows(), 0);
    auto gui = savedGui(SimulatedProduct::zel8);
    ASSERT_NE(gui, nullptr);
    auto* list = gui->getChildByName(WindowManager::WINDOW_COLLECTION_TAG_NAME);
    ASSERT_NE(list, nullptr);
    auto* entry = list->getChildByAttribute("id", "0");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getStringAttribute("window-open"), "1");

    bus->attach(SimulatedProduct::zel8);
    auto* window = mixerWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isShowing());
    EXPECT_EQ(window->getWidth(), 1100);
    EXPECT_EQ(window->getHeight(), 700);

    // The fit after the first paint keeps the width the user chose.
    ASSERT_TRUE(settle());
    EXPECT_EQ(window->getWidth(), 1100);
    EXPECT_EQ(window->getHeight(), 700);
}

} // namespace
