/*
 * Checks the FIFO that hands captured audio to playback, first on its own and then inside the
 * capture source that fills it from an input callback and is drained by pulls. Except in the last
 * test the samples are a running counter, so a value tells its place in the stream and a lost,
 * repeated or reordered sample shows as a wrong number. The table cases build a fresh FIFO or
 * source, so nothing carries over between them. One test lets real threads collide, while the last
 * puts two devices on a computed timeline in a single thread and looks for breaks in the resampled
 * sine.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "support/SineAnalysis.h"
#include "support/TestAudioSystem.h"
#include "utility/AudioCircularBuffer.h"
#include "utility/CaptureAudioSource.h"

namespace
{

using utility::AudioCircularBuffer;
using utility::CaptureAudioSource;

// Differs from 0, so a sample the FIFO left alone can be told from one it filled with silence.
constexpr float untouched = 7.0f;

/** Pushes numSamples samples continuing the counter on every channel (channel c holds counter + 10000 c). */
bool pushCounting(AudioCircularBuffer& fifo, float& counter, int numSamples, int numChannels = 1)
{
    // At least one sample is allocated even for a push of 0, so that case hands over real channel
    // pointers and tests only the count.
    juce::AudioBuffer<float> block(numChannels, juce::jmax(1, numSamples));
    for (int i = 0; i < numSamples; ++i)
        for (int ch = 0; ch < numChannels; ++ch)
            block.setSample(ch, i, counter + (float)i + 10000.0f * (float)ch);
    // Advances even when the push below is refused; a caller that wants to offer the same run
    // again must restore the counter itself.
    counter += (float)numSamples;
    return fifo.pushAudioBlock(block.getArrayOfReadPointers(), numChannels, numSamples);
}

/** A destination block filled with the untouched marker. */
juce::AudioBuffer<float> markedBlock(int numChannels, int numSamples)
{
    juce::AudioBuffer<float> block(numChannels, numSamples);
    // A new juce::AudioBuffer holds uninitialised samples, so the marker has to be written to the
    // whole block before use.
    for (int ch = 0; ch < numChannels; ++ch)
        juce::FloatVectorOperations::fill(block.getWritePointer(ch), untouched, numSamples);
    return block;
}

// A size of 2048 holds 2047 samples, and room is made by dropping as many old samples as the new
// block is long. With 2000 stored and 100 pushed only 53 are missing, yet 100 go: 1900 + 100 =
// 2000 remain, starting at counter value 100.
TEST(AudioCircularBuffer, KeepsTheNewestSamplesWithinOneLessThanItsSize)
{
    struct Case
    {
        const char* what;
        std::vector<int> pushes;
        // Applies to the last push only; the results of earlier pushes are overwritten in the
        // loop.
        bool lastResult;
        float firstKept; // counter value of the oldest sample left
        int numKept;
    };
    const Case cases[] = {
        {"fills to one less than its size", {2047}, true, 0.0f, 2047},
        {"a block into a full FIFO first drops the oldest 512", {2047, 512}, true, 512.0f, 2047},
        {"the drop is a whole block even when less is missing", {2000, 100}, true, 100.0f, 2000},
        {"an empty block changes nothing", {100, 0}, true, 0.0f, 100},
        {"a block longer than the FIFO holds is refused after everything was dropped",
         {100, 2048},
         false,
         0.0f,
         0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        AudioCircularBuffer fifo(2048);
        fifo.resize(1, 2048);
        EXPECT_EQ(fifo.getTotalSize(), 2048);

        float counter = 0.0f;
        bool result = true;
        // One counter runs through the pushes, so firstKept is simply the number of samples
        // dropped before the oldest survivor.
        for (int n : c.pushes)
            result = pushCounting(fifo, counter, n);
        EXPECT_EQ(result, c.lastResult);

        // With nothing kept there is no run to compare, and the one-sample pop further down does
        // the whole check.
        if (c.numKept > 0)
        {
            auto dest = markedBlock(1, c.numKept);
            ASSERT_TRUE(fifo.popAudioBlock(juce::AudioSourceChannelInfo(&dest, 0, c.numKept)));
            for (int i = 0; i < c.numKept; ++i)
                ASSERT_EQ(dest.getSample(0, i), c.firstKept + (float)i) << "at " << i;
        }
        // The expected samples are gone by now, so a pop of even one must fail. This catches a
        // FIFO that kept more than numKept, which the exact-length pop above cannot notice.
        float one = 0.0f;
        float* oneChannel[] = {&one};
        EXPECT_FALSE(fifo.popAudioBlock(oneChannel, 1, 1)) << "more samples were kept than expected";
    }
}

// A pop is all or nothing: asking for one sample more than is stored returns false, writes nothing
// and leaves the stored run for a later, shorter pop. Both overloads of popAudioBlock have to
// behave this way.
TEST(AudioCircularBuffer, UnderrunConsumesNothingAndLeavesTheDestination)
{
    for (const bool plainArrays : {false, true})
    {
        SCOPED_TRACE(plainArrays ? "plain arrays" : "channel info");
        AudioCircularBuffer fifo(2048);
        fifo.resize(1, 2048);
        float counter = 0.0f;
        // Wrap the FIFO so the 511 samples lie in two regions.
        ASSERT_TRUE(pushCounting(fifo, counter, 1800));
        auto scratch = markedBlock(1, 1800);
        ASSERT_TRUE(fifo.popAudioBlock(juce::AudioSourceChannelInfo(&scratch, 0, 1800)));
        // Reading and writing both stand at 1800 here, so the 511 samples take the 248 slots up to
        // the end of the 2048 and then 263 from the start.
        ASSERT_TRUE(pushCounting(fifo, counter, 511));

        auto dest = markedBlock(1, 600);
        auto pop = [&](int n)
        {
            return plainArrays ? fifo.popAudioBlock(dest.getArrayOfWritePointers(), 1, n)
                               : fifo.popAudioBlock(juce::AudioSourceChannelInfo(&dest, 0, n));
        };
        // One more than the 511 stored, the smallest request that has to fail.
        EXPECT_FALSE(pop(512));
        for (int i = 0; i < 600; ++i)
            ASSERT_EQ(dest.getSample(0, i), untouched);

        // Succeeds with values from 1800 on only if the refused pop did not move the read
        // position.
        ASSERT_TRUE(pop(511));
        for (int i = 0; i < 511; ++i)
            ASSERT_EQ(dest.getSample(0, i), 1800.0f + (float)i) << "at " << i;
        // The sample just past the run keeps its marker, so a pop writes no further than it was
        // asked to.
        EXPECT_EQ(dest.getSample(0, 511), untouched);
    }
}

// Storage, pushed block and destination may differ in channel count. A destination channel the
// storage lacks stays as it was, while a storage channel that the push did not supply is read as
// silence.
TEST(AudioCircularBuffer, CopiesOnlyTheChannelsBothSidesHave)
{
    struct Case
    {
        const char* what;
        int storageChannels, pushedChannels, destChannels;
        // For a second channel the value tells three outcomes apart: 10000 would be pushed data, 0
        // is silence from the storage, and 7 means the destination was not written.
        std::vector<float> expectedFirstSample; // per destination channel
    };
    const Case cases[] = {
        {"a wider block stores only the storage's channels", 1, 2, 2, {0.0f, untouched}},
        {"a 2-channel pop from 1-channel storage leaves the second channel", 1, 1, 2, {0.0f, untouched}},
        {"a storage channel nobody wrote plays as silence", 2, 1, 2, {0.0f, 0.0f}},
        {"a narrower destination takes the first channels", 2, 2, 1, {0.0f}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        AudioCircularBuffer fifo(2048);
        fifo.resize(c.storageChannels, 2048);
        float counter = 0.0f;
        ASSERT_TRUE(pushCounting(fifo, counter, 64, c.pushedChannels));

        auto dest = markedBlock(c.destChannels, 64);
        ASSERT_TRUE(fifo.popAudioBlock(juce::AudioSourceChannelInfo(&dest, 0, 64)));
        for (int ch = 0; ch < c.destChannels; ++ch)
            EXPECT_EQ(dest.getSample(ch, 0), c.expectedFirstSample[(size_t)ch]) << "channel " << ch;
    }
}

// A writer and a reader on their own threads while this thread resizes and resets
// the FIFO: every block read must be an unbroken run of what was written, later
// than the block before, in both channels.
TEST(AudioCircularBuffer, ReaderSeesOnlyWholeRunsWhileWriterAndResizesRace)
{
    AudioCircularBuffer fifo(2048);
    fifo.resize(2, 512);
    std::atomic<bool> done{false};
    std::atomic<int> blocksRead{0};
    std::atomic<int> faults{0};

    std::thread writer(
        [&]
        {
            // Starts at 1 so that the first block passes the reader's test against a last value of
            // 0, and so that silence in the first channel cannot pass for data.
            float counter = 1.0f;
            // A float counts in whole steps up to 16777216. Stopping at 8 million keeps the
            // counter, and the second channel's extra 10000, exact.
            while (!done && counter < 8.0e6f)
            {
                // Kept because pushCounting moves the counter on whether or not the FIFO took the
                // block.
                const float before = counter;
                if (!pushCounting(fifo, counter, 97, 2))
                    counter = before; // refused: the same run again, so the stream stays unbroken
                std::this_thread::sleep_for(std::chrono::microseconds(20));
            }
        });

    std::thread reader(
        [&]
        {
            float last = 0.0f;
            juce::AudioBuffer<float> dest(2, 600);
            int n = 1;
            while (!done)
            {
                // Lengths climb in steps of 37 (38, 75, 112 up to 519) and then fold back to 56,
                // 93 and so on. They stay within 37 to 536, inside the 600 samples of dest, and
                // some exceed the smallest FIFO of 300, so refused reads occur too.
                n = n % 500 + 37;
                // Without this a channel the FIFO does not write would still hold the previous
                // block and be judged as new data.
                dest.clear();
                if (!fifo.popAudioBlock(juce::AudioSourceChannelInfo(&dest, 0, n)))
                {
                    std::this_thread::yield();
                    continue;
                }
                const float first = dest.getSample(0, 0);
                // Drops and resizes may skip ahead in the stream, so a gap between blocks is fine;
                // going back or repeating is not.
                bool ok = first > last;
                for (int i = 0; i < n && ok; ++i)
                {
                    ok = dest.getSample(0, i) == first + (float)i;
                    const float other = dest.getSample(1, i);
                    // While the storage has a single channel the second one of dest stays at the
                    // cleared 0, hence 0 is accepted there. Any other value must match the first
                    // channel's run plus 10000.
                    ok = ok && (other == 0.0f || other == first + (float)i + 10000.0f);
                }
                if (!ok)
                    ++faults;
                last = dest.getSample(0, n - 1);
                ++blocksRead;
                // Slower than the writer, so the FIFO runs full and drops while reads are reserved.
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        });

    const auto end = juce::Time::getMillisecondCounter() + 600;
    for (int round = 0; juce::Time::getMillisecondCounter() < end; ++round)
    {
        // Six rounds resize and the seventh resets. Channel counts alternate between 1 and 2 and
        // sizes vary from 300 to 2299, for example 1 channel of 300 in round 0 and 2 channels of
        // 431 in round 1.
        if (round % 7 == 6)
            fifo.reset();
        else
            fifo.resize(1 + round % 2, 300 + (round * 131) % 2000);
        juce::Thread::sleep(5);
    }
    // Has to come before the joins, since the reader loops until it sees the flag.
    done = true;
    writer.join();
    reader.join();

    EXPECT_EQ(faults.load(), 0);
    // No faults would mean nothing if the reader had hardly got a block, so a minimum number of
    // reads is required.
    EXPECT_GT(blocksRead.load(), 10);
}

/** Total size of the capture FIFO, as seen by filling it one sample at a time and emptying it. */
int observedFifoSize(CaptureAudioSource& source)
{
    // More than the largest size expected in this file, 3072, so the FIFO ends up full with its
    // oldest samples dropped.
    constexpr int pushed = 5000;
    const juce::AudioIODeviceCallbackContext context{};
    // Values start at 1, which leaves 0 free to mean silence. Pushing single samples drops just
    // one at a time, so the FIFO stays full to the last slot.
    for (int i = 1; i <= pushed; ++i)
    {
        const float value = (float)i;
        const float* channels[] = {&value};
        source.audioDeviceIOCallbackWithContext(channels, 1, nullptr, 0, 1, context);
    }

    juce::AudioBuffer<float> one(1, 1);
    std::vector<float> kept;
    for (;;)
    {
        // Once the FIFO is empty the source plays silence, and that first 0 ends the loop.
        source.getNextAudioBlock(juce::AudioSourceChannelInfo(&one, 0, 1));
        if (one.getSample(0, 0) == 0.0f)
            break;
        kept.push_back(one.getSample(0, 0));
    }
    // The newest samples, in order.
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(kept[i], (float)(pushed - (int)kept.size() + 1 + (int)i));
    // The slot that stays unused is added back: 3071 samples kept, from 1930 to 5000, mean a size
    // of 3072.
    return (int)kept.size() + 1;
}

// With no pull known, three device blocks are compared with the initial 2048: 3 x 1024 = 3072
// grows it, 3 x 512 = 1536 does not. A pull of 1000 from blocks of 256 gets 1280, five blocks, as
// three would make 768 and not hold one pull.
TEST(CaptureAudioSource, FifoGrowsToAtLeastThreeDeviceBlocksAndFitsThePlaybackPull)
{
    struct Case
    {
        const char* what;
        int deviceBlock;
        int playbackBlock; // -1: the playback side is not prepared
        bool preparedBeforeFirstStart;
        int expectedSize;
    };
    const Case cases[] = {
        {"a 1024 block after 2048 gives three blocks", 1024, -1, false, 3072},
        {"a 512 block keeps the initial 2048", 512, -1, false, 2048},
        {"a pull of 600 from 512 blocks", 512, 600, false, 1536},
        {"a pull of 1000 from 256 blocks", 256, 1000, false, 1280},
        {"a device reporting a block of 0 keeps the size", 0, 600, false, 2048},
        {"a pull prepared before the device ever started keeps the size", 512, 600, true, 2048},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        zeltest::TestAudioSystem audio;
        // The last value is the block size from the case, which is 0 in one of them; the 64 before
        // it stays the same.
        audio.addDevice({"Mic", 1, 0, {48000.0}, 64, c.deviceBlock});
        auto device = audio.createDevice({}, "Mic");
        ASSERT_NE(device, nullptr);
        ASSERT_TRUE(device->open(juce::BigInteger(1), {}, 48000.0, c.deviceBlock).isEmpty());

        CaptureAudioSource source;
        std::vector<double> reportedRates;
        source.assignSampleRateChangedCallback([&](double rate) { reportedRates.push_back(rate); });

        // The order decides the size: a pull of 600 prepared here, before any start, leaves 2048,
        // while the same pull prepared between the two starts gives 1536.
        if (c.preparedBeforeFirstStart)
            source.prepareToPlay(c.playbackBlock, 48000.0);
        source.audioDeviceAboutToStart(device.get());
        if (!c.preparedBeforeFirstStart && c.playbackBlock >= 0)
            source.prepareToPlay(c.playbackBlock, 48000.0);
        source.audioDeviceAboutToStart(device.get()); // the FIFO takes its new size at a start

        EXPECT_EQ(observedFifoSize(source), c.expectedSize);
        // One report for each of the two starts, and none added by prepareToPlay.
        EXPECT_EQ(reportedRates, (std::vector<double>{48000.0, 48000.0}));
    }
}

// A pull that cannot be met in full gives silence for the whole block, not the available samples
// followed by a gap, and what was stored stays for the next pull.
TEST(CaptureAudioSource, UnderrunPlaysAWholeBlockOfSilenceAndLosesNothing)
{
    zeltest::TestAudioSystem audio;
    audio.addDevice({"Mic", 1, 0, {48000.0}, 511});
    auto device = audio.createDevice({}, "Mic");
    ASSERT_TRUE(device->open(juce::BigInteger(1), {}, 48000.0, 511).isEmpty());
    CaptureAudioSource source;
    source.audioDeviceAboutToStart(device.get());

    const juce::AudioIODeviceCallbackContext context{};
    // Starting at 1 makes a 0 in the output unmistakably silence.
    float counter = 1.0f;
    auto capture = [&](int n)
    {
        juce::AudioBuffer<float> block(1, n);
        for (int i = 0; i < n; ++i)
            block.setSample(0, i, counter++);
        source.audioDeviceIOCallbackWithContext(block.getArrayOfReadPointers(), 1, nullptr, 0, n, context);
    };

    capture(511);
    // Filled with the marker, so the zeros expected below must have been written by the source.
    auto out = markedBlock(1, 512);
    source.getNextAudioBlock(juce::AudioSourceChannelInfo(&out, 0, 512));
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ(out.getSample(0, i), 0.0f) << "at " << i;

    // Completes the 512. The next pull has to begin at 1, which shows that the 511 samples
    // survived the silent block.
    capture(1);
    source.getNextAudioBlock(juce::AudioSourceChannelInfo(&out, 0, 512));
    for (int i = 0; i < 512; ++i)
        ASSERT_EQ(out.getSample(0, i), 1.0f + (float)i) << "at " << i;
}

/** Capture and playback devices taking turns as their blocks fall due, the playback
    side pulling through a resampler as the talkback path does; the playback device
    starts `playbackStartMs` after the capture device (before it when negative).
    Returns what the playback side played. */
std::vector<float> playInterleaved(int captureBlock, double captureRate, int playbackBlock,
                                   double playbackRate, double playbackStartMs, double seconds)
{
    constexpr double frequency = 1000.0;
    constexpr float amplitude = 0.5f;

    zeltest::TestAudioSystem audio;
    audio.addDevice({"Mic", 1, 0, {captureRate}, captureBlock});
    auto device = audio.createDevice({}, "Mic");
    EXPECT_TRUE(device->open(juce::BigInteger(1), {}, captureRate, captureBlock).isEmpty());

    CaptureAudioSource source;
    juce::ResamplingAudioSource resampler(&source, false, 1);
    // Capture samples used per sample played, about 1.088 for 48 kHz into 44.1 kHz. Set before
    // prepareToPlay, because the resampler scales the block size and rate it passes on to the
    // source by this ratio.
    resampler.setResamplingRatio(captureRate / playbackRate);
    source.audioDeviceAboutToStart(device.get());
    resampler.prepareToPlay(playbackBlock, playbackRate);
    source.audioDeviceAboutToStart(device.get()); // restarted once the playback side is prepared

    const juce::AudioIODeviceCallbackContext context{};
    juce::AudioBuffer<float> in(1, captureBlock), out(1, playbackBlock);
    // At most one of the two offsets is above 0: -16.2 ms delays capture by 0.0162 s and lets
    // playback begin at 0.
    const double captureStart = juce::jmax(0.0, -playbackStartMs) / 1000.0;
    const double playbackStart = juce::jmax(0.0, playbackStartMs) / 1000.0;
    std::vector<float> played;
    const auto wanted = (size_t)(seconds * playbackRate);
    for (juce::int64 captured = 0, pulled = 0; played.size() < wanted;)
    {
        // Due times come from the block count, not from adding up durations, so rounding errors do
        // not pile up over the run.
        const double captureDue = captureStart + (double)(captured * captureBlock) / captureRate;
        const double playbackDue = playbackStart + (double)(pulled * playbackBlock) / playbackRate;
        // On a tie capture goes first, so its block is already stored when playback pulls.
        if (captureDue <= playbackDue)
        {
            // The phase follows the sample's index in the whole stream, which keeps the sine
            // continuous across blocks.
            for (int i = 0; i < captureBlock; ++i)
                in.setSample(0, i,
                             amplitude *
                                 (float)std::sin(juce::MathConstants<double>::twoPi * frequency *
                                                 (double)(captured * captureBlock + i) / captureRate));
            source.audioDeviceIOCallbackWithContext(in.getArrayOfReadPointers(), 1, nullptr, 0, captureBlock,
                                                    context);
            ++captured;
        }
        else
        {
            resampler.getNextAudioBlock(juce::AudioSourceChannelInfo(&out, 0, playbackBlock));
            played.insert(played.end(), out.getReadPointer(0), out.getReadPointer(0) + playbackBlock);
            ++pulled;
        }
    }
    return played;
}

// Whether the FIFO ran dry again after the sound began depended only on where the two
// devices' blocks fell against each other: with these phases it did so up to seconds
// later, where the beat of the two block sizes runs lowest.
TEST(CaptureAudioSource, OnceSoundingPlaysOnWithoutDropoutsWhateverTheDevicesPhase)
{
    struct Case
    {
        const char* what;
        int captureBlock;
        double captureRate;
        int playbackBlock;
        double playbackRate;
        double playbackStartMs;
    };
    const Case cases[] = {
        {"equal rates, playback starting just before capture", 512, 48000.0, 441, 48000.0, -0.05},
        {"equal rates, playback starting just after capture", 512, 48000.0, 441, 48000.0, 0.6},
        {"48 kHz into 44.1 kHz", 512, 48000.0, 441, 44100.0, 4.0},
        {"large capture blocks into small playback blocks", 1024, 44100.0, 256, 48000.0, -16.2},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Blocks of 512 and 441 at one rate of 48 kHz return to the same alignment only after 512
        // x 441 = 225792 samples, about 4.7 s, so five seconds take in the whole cycle.
        const auto played = playInterleaved(c.captureBlock, c.captureRate, c.playbackBlock, c.playbackRate,
                                            c.playbackStartMs, 5.0);
        // Only the resampler's filter settles after the onset; nothing may break the sine after that.
        const auto report = zeltest::analyseSine(played, c.playbackRate, 0, 0.05, 1000.0, 0.5f);
        ASSERT_GE(report.start, 0) << "nothing played";
        // Sound has to begin within a tenth of a second, 4410 samples at 44.1 kHz, so a
        // dropout-free result cannot be bought with a long wait.
        EXPECT_LT(report.start, (int)(0.1 * c.playbackRate));
        EXPECT_EQ(report.firstFault, -1) << "dropout " << (report.firstFault - report.start) / c.playbackRate
                                         << " s after the sound began";
    }
}

} // namespace
