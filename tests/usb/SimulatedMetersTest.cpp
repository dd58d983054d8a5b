/*
 * Checks the simulated meters as the mixer models show them, not just as the generator computes
 * them. A fixture puts a moving meter source into a simulated interface and gives it a clock the
 * test sets, so each read is tied to a chosen time without waiting. Other tests cover how the mode
 * text is parsed and that silence means no meter source at all, leaving the meter memory to
 * whoever writes it.
 */
#include <gtest/gtest.h>

#include <set>

#include "model/BlendMixerModel.h"
#include "model/InputChannelModel.h"
#include "model/MixerModel.h"
#include "model/MixerOutputChannelModel.h"
#include "support/LogCapture.h"
#include "support/SimulatedQuorvelInterface.h"
#include "usb_device/platform/SimulatedMeters.h"
#include "usb_device/platform/SimulatedProducts.h"

using namespace UacLib;

namespace
{

/** A product's model reading the device's meters, with moving meters on a hand-set clock. */
struct MovingMetersFixture
{
    // Replaces the device's meters once it is built. The clock captures this, so the fixture must
    // stay where it was constructed and not be copied or moved.
    explicit MovingMetersFixture(SimulatedProduct product) : device(product)
    {
        device.engine().setMeters(SimulatedMeters::create(SimulatedProducts::getDefinition(product),
                                                          SimulatedMeters::Mode::moving,
                                                          [this] { return nowMs; }));
    }

    /** Each input's and output's level and clip state after one meter read at the time. */
    std::vector<std::pair<double, MixerModel::PeakStatus>> readAt(double timeMs)
    {
        // The time is set before updateMeters(), which makes the source read the clock. Inputs
        // come first and then outputs, in the same order each time, so an index means the same
        // channel in two reads.
        nowMs = timeMs;
        auto* mixer = device.get().getMixer();
        mixer->updateMeters();
        std::vector<std::pair<double, MixerModel::PeakStatus>> shown;
        for (auto* input : mixer->getInputChannels())
            shown.emplace_back(input->getMeterValue(), input->getPeakStatus());
        for (auto* output : mixer->getOutputChannels())
            shown.emplace_back(output->getMeterValue(), output->getPeakStatus());
        return shown;
    }

    // Declared before the device so that it is destroyed after it, as the device's meter source
    // reads it through the clock.
    double nowMs = 0.0;
    zeltest::SimulatedQuorvelInterface device;
};

// The 0.01 dB margin allows for rounding on the way through the device and the model.
bool inMovingRange(double db)
{
    return db >= SimulatedMeters::quietestDb - 0.01 && db <= SimulatedMeters::loudestDb + 0.01;
}

} // namespace

TEST(SimulatedMeters, TheModeComesFromTheVariableAndAnythingUnknownIsSilenceWithOneLine)
{
    struct Case
    {
        const char* text;
        SimulatedMeters::Mode mode;
        int logLines;
    };
    // Case and outer spaces do not matter, and empty text is silence without a complaint.
    // "moving,silence" is not read as a list but as one unknown word, so it gives silence and one
    // log line.
    const Case cases[] = {
        {"", SimulatedMeters::Mode::silence, 0},
        {"silence", SimulatedMeters::Mode::silence, 0},
        {"moving", SimulatedMeters::Mode::moving, 0},
        {" Moving ", SimulatedMeters::Mode::moving, 0},
        {"SILENCE", SimulatedMeters::Mode::silence, 0},
        {"loud", SimulatedMeters::Mode::silence, 1},
        {"moving,silence", SimulatedMeters::Mode::silence, 1},
    };
    for (const auto& c : cases)
    {
        // A new capture for each case, so the line count starts from zero.
        zeltest::LogCapture log;
        EXPECT_EQ(SimulatedMeters::parseMode(c.text), c.mode) << c.text;
        EXPECT_EQ(log.getLines().size(), c.logLines) << c.text;
    }
}

TEST(SimulatedMeters, MovingLevelsReachTheMixerModelOnEveryChannelAndStayInRange)
{
    for (auto product : {SimulatedProduct::zel16, SimulatedProduct::zel8, SimulatedProduct::zel4})
    {
        MovingMetersFixture fixture(product);
        const auto first = fixture.readAt(1000.0);
        const auto later = fixture.readAt(1350.0);
        ASSERT_EQ(first.size(), later.size());
        ASSERT_GT(first.size(), 2u);

        std::set<double> distinct;
        for (size_t channel = 0; channel < first.size(); ++channel)
        {
            SCOPED_TRACE(testing::Message() << SimulatedProducts::getName(product) << " channel " << channel);
            EXPECT_NE(first[channel].first, later[channel].first) << "every channel moves";
            for (const auto& shown : {first[channel], later[channel]})
            {
                // A clipping channel is held to 0 dB instead of the moving range.
                if (shown.second == MixerModel::PEAK_CLIP)
                    EXPECT_NEAR(shown.first, 0.0, 0.01) << "a clip shows full scale";
                else
                    EXPECT_TRUE(inMovingRange(shown.first)) << shown.first;
            }
            distinct.insert(first[channel].first);
        }
        // Only more than half must differ, since channels may meet by chance or share 0 dB while
        // clipping. With 20 channels, 11 distinct levels would be enough.
        EXPECT_GT(distinct.size(), first.size() / 2) << "each channel has its own phase";
    }
}

TEST(SimulatedMeters, OverMinutesTheLevelsSwingAndClipNowAndThen)
{
    // Every 50 ms for ten minutes, as the model reads them.
    MovingMetersFixture fixture(SimulatedProduct::zel16);
    // This read only tells how many channels there are; the loop below reads time 0 again.
    const auto channels = fixture.readAt(0.0).size();
    // Each starts at the far end of the scale, so the first read replaces it.
    std::vector<double> quietest(channels, 0.0), loudest(channels, -128.0);
    std::vector<int> clips(channels, 0);
    int reads = 0;
    for (double t = 0.0; t < 600000.0; t += 50.0, ++reads)
    {
        const auto shown = fixture.readAt(t);
        for (size_t channel = 0; channel < channels; ++channel)
        {
            ASSERT_TRUE(inMovingRange(shown[channel].first) || shown[channel].second == MixerModel::PEAK_CLIP)
                << "channel " << channel << " at " << t << " ms: " << shown[channel].first;
            quietest[channel] = std::min(quietest[channel], shown[channel].first);
            loudest[channel] = std::max(loudest[channel], shown[channel].first);
            // Counts reads that show a clip, not separate clips: one clip seen in three reads in a
            // row adds 3.
            clips[channel] += shown[channel].second == MixerModel::PEAK_CLIP ? 1 : 0;
        }
    }

    int totalClips = 0;
    for (size_t channel = 0; channel < channels; ++channel)
    {
        EXPECT_LT(quietest[channel], -40.0) << "channel " << channel;
        EXPECT_GT(loudest[channel], -10.0) << "channel " << channel;
        totalClips += clips[channel];
    }
    // Occasional: some channel clips within a minute, yet far below one read in a hundred.
    EXPECT_GT(totalClips, 10);
    // The loop makes 600000 / 50 = 12000 reads, so the limit is 120 clipped reads per channel on
    // average.
    EXPECT_LT(totalClips, static_cast<int>(channels) * reads / 100);
}

TEST(SimulatedMeters, TheBlendMixerMovesToo)
{
    MovingMetersFixture fixture(SimulatedProduct::zel4);
    auto* blend = fixture.device.get().getBlendMixerModel();
    ASSERT_NE(blend, nullptr);

    // Set directly, because readAt() reads the main mixer and not the blend mixer.
    fixture.nowMs = 2000.0;
    blend->updateMeters();
    const auto first = blend->getMeterLevel(0);
    fixture.nowMs = 2300.0;
    blend->updateMeters();
    EXPECT_NE(blend->getMeterLevel(0), first);
    // No clip state is read here, so exactly 0 dB is accepted as the level of a clip.
    EXPECT_TRUE(inMovingRange(first) || first == 0.0) << first;
}

TEST(SimulatedMeters, SilenceLeavesTheMemoryAsItIsAtTheFloor)
{
    EXPECT_EQ(SimulatedMeters::create(SimulatedProducts::getDefinition(SimulatedProduct::zel16),
                                      SimulatedMeters::Mode::silence),
              nullptr);

    zeltest::SimulatedQuorvelInterface device(SimulatedProduct::zel16);
    device.engine().setMeters(nullptr);
    auto* mixer = device.get().getMixer();
    // Repeated, so that a level that moved only after the first read would be noticed.
    for (int read = 0; read < 3; ++read)
    {
        mixer->updateMeters();
        for (auto* input : mixer->getInputChannels())
        {
            EXPECT_EQ(input->getMeterValue(), -128.0);
            EXPECT_EQ(input->getPeakStatus(), MixerModel::PEAK_NO_CLIP);
        }
        for (auto* output : mixer->getOutputChannels())
            EXPECT_EQ(output->getMeterValue(), -128.0);
    }

    // What a test writes into the memory stays there.
    ASSERT_TRUE(device.engine().setMemory(20, 0, {0xFF, 0xFF}));
    // Read twice, because a source still at work could overwrite the bytes after the first read.
    // The two 0xFF bytes must still show as 0 dB on the first input.
    mixer->updateMeters();
    mixer->updateMeters();
    EXPECT_EQ(mixer->getInputChannel(0)->getMeterValue(), 0.0);
}
