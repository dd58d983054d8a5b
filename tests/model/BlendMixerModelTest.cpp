/*
 * Tests the blend mixer model against a simulated device, checking the requests it sends and the
 * changes it reports to a listener. A write goes to the device first; the cached value and the
 * listener change only once the device's state words are drained. Meters take a separate path,
 * read by direct calls or by the polling timer.
 */
#include <gtest/gtest.h>

#include "InterfaceTestSupport.h"
#include "model/BlendMixerModel.h"

using namespace roottest;

namespace
{

// The overload without an index stores whole-number parameter values, the indexed one stores meter
// levels and ignores which parameter they came from.
struct Recorder : BlendMixerModel::Listener
{
    void parameterChanged(BlendMixerModel::Parameter parameter, const juce::var& value) override
    {
        values.push_back({parameter, static_cast<int>(value)});
    }
    void parameterChanged(BlendMixerModel::Parameter, int index, const juce::var& value) override
    {
        meters.push_back({index, static_cast<double>(value)});
    }
    std::vector<std::pair<BlendMixerModel::Parameter, int>> values;
    std::vector<std::pair<int, double>> meters;
};

class BlendMixerModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(model, nullptr);
        // Draining comes before the listener is added, so old reports are not recorded, and the
        // trace is cleared last, so setup traffic is not counted.
        fixture.drainStateWords();
        model->addListener(&recorder);
        fixture.device.usb->clearTrace();
    }
    void TearDown() override
    {
        // TearDown also runs when the check in SetUp fails, hence the test for null.
        if (model != nullptr)
            model->removeListener(&recorder);
    }

    InterfaceFixture fixture{SimulatedProduct::zel4};
    // Borrowed from the fixture's root, so the fixture must stay declared above it.
    BlendMixerModel* model = fixture.root->getBlendMixerModel();
    Recorder recorder;
};

} // namespace

TEST_F(BlendMixerModelTest, WritesOnlyNewValuesAndHearsThemFromTheDevice)
{
    // Loaded from the device at registration; a new listener alone gets both.
    EXPECT_EQ(model->getInputDawBlend(), 127);
    EXPECT_EQ(model->getMonitorPan(), 50);
    using P = BlendMixerModel::Parameter;
    EXPECT_EQ(recorder.values, (std::vector<std::pair<P, int>>{{BlendMixerModel::INPUT_DAW_BLEND, 127},
                                                               {BlendMixerModel::MONITOR_PAN, 50}}));
    // Drops the two values delivered on registration, so the later check for an empty list can
    // prove that a write alone notifies nobody.
    recorder.values.clear();

    EXPECT_EQ(model->setInputDawBlend(127), 0);
    EXPECT_TRUE(fixture.device.usb->getTrace().empty()) << "the cached value sends nothing";

    EXPECT_EQ(model->setInputDawBlend(64), 0);
    const auto sets = fixture.device.setsTo(BlendMixerModel::unitId);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].wValue, 0x0000);
    EXPECT_EQ(sets[0].data, le32(64));
    EXPECT_EQ(model->getInputDawBlend(), 127);
    EXPECT_TRUE(recorder.values.empty());

    fixture.drainStateWords();
    EXPECT_EQ(model->getInputDawBlend(), 64);
    EXPECT_EQ(recorder.values, (std::vector<std::pair<P, int>>{{BlendMixerModel::INPUT_DAW_BLEND, 64}}));

    // A report names channel 3: channel 0 is read.
    recorder.values.clear();
    fixture.device.usb->clearTrace();
    fixture.device.engine().setValue(BlendMixerModel::unitId, 1, 0, le32(90));
    fixture.device.engine().queueStateWord(1, 3, BlendMixerModel::unitId);
    fixture.drainStateWords();
    EXPECT_EQ(model->getMonitorPan(), 90);
    const auto reads = fixture.device.requestsTo(BlendMixerModel::unitId);
    ASSERT_FALSE(reads.empty());
    // The high byte selects the parameter and the low byte the channel: 0x0100 is parameter 1,
    // channel 0, where following the report would give 0x0103.
    EXPECT_EQ(reads.back().wValue, 0x0100);
}

TEST_F(BlendMixerModelTest, MetersEveryTickAndNothingOnAFailedRead)
{
    ASSERT_EQ(model->getInputCount(), 6);
    // Levels are 16-bit little-endian words against a full scale of 65535: 0xFFFF gives 0 dB, 0
    // gives the floor of -128, and 0x7FFF is about half, 20 * log10(0.5) = -6.02.
    fixture.device.engine().setMemory(BlendMixerModel::unitId, 0, {0xFF, 0xFF, 0, 0, 0xFF, 0x7F});

    model->updateMeters();
    ASSERT_EQ(recorder.meters.size(), 6u);
    EXPECT_DOUBLE_EQ(recorder.meters[0].second, 0.0);
    EXPECT_DOUBLE_EQ(recorder.meters[1].second, -128.0);
    EXPECT_NEAR(recorder.meters[2].second, -6.02, 0.01);

    recorder.meters.clear();
    model->updateMeters();
    EXPECT_EQ(recorder.meters.size(), 6u) << "every tick, changed or not";

    recorder.meters.clear();
    // Only one request fails, and the next update uses it up, so the timer reads further down
    // succeed.
    fixture.device.usb->failNextRequests(1);
    model->updateMeters();
    EXPECT_TRUE(recorder.meters.empty());
    // The level from the last good read is kept.
    EXPECT_DOUBLE_EQ(model->getMeterLevel(0), 0.0);

    // The meter service reads it every fifth listener call.
    recorder.meters.clear();
    for (int tick = 0; tick < 10; ++tick)
        fixture.root->getPollingTimer().tick();
    // Six entries are one round of the six inputs, so ten timer ticks led to a single read.
    EXPECT_EQ(recorder.meters.size(), 6u);
}
