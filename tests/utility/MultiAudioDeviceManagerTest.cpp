/*
 * Runs the whole path from an input device through the resampler to an output device, using fake
 * devices whose microphones capture a known sine and whose outputs are recorded. A test adds
 * devices to a rig, creates the manager, opens both sides and then runs the message loop until
 * enough has been recorded to judge. The order matters, because the fake devices have to be
 * installed before anything is opened. Beside the sound itself the tests read the log, the running
 * state of the devices and the saved input state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "support/LogCapture.h"
#include "support/MessageLoop.h"
#include "support/SineAnalysis.h"
#include "support/TestAudioSystem.h"
#include "utility/MultiAudioDeviceManager.h"

namespace
{

using zeltest::TestAudioDeviceInfo;
using zeltest::TestAudioSystem;

constexpr double sineFrequency = 1000.0; // what the fake microphones capture
constexpr float sineAmplitude = 0.5f;
// Underruns and overruns at the start, while the FIFO finds its level, are part of
// the design; the sine must be clean from then on.
constexpr double settleSeconds = 1.0;
constexpr double checkedSeconds = 1.0;

// An empty name leaves its attribute out, so a setup can describe the input or the output side
// alone, which is how open() uses it.
std::unique_ptr<juce::XmlElement> deviceSetup(const juce::String& inputName, const juce::String& outputName,
                                              const juce::String& outputChannels = {})
{
    auto xml = std::make_unique<juce::XmlElement>("DEVICESETUP");
    xml->setAttribute("deviceType", "Test");
    if (inputName.isNotEmpty())
        xml->setAttribute("audioInputDeviceName", inputName);
    if (outputName.isNotEmpty())
        xml->setAttribute("audioOutputDeviceName", outputName);
    if (outputChannels.isNotEmpty())
        xml->setAttribute("audioDeviceOutChans", outputChannels);
    return xml;
}

TestAudioDeviceInfo microphone(const juce::String& name, double rate, int block)
{
    TestAudioDeviceInfo info{name, 2, 0, {rate}, block};
    info.sineFrequency = sineFrequency;
    info.sineAmplitude = sineAmplitude;
    return info;
}

// Takes a list of rates, since some tests switch the playback rate while the device is open.
TestAudioDeviceInfo speakers(const juce::String& name, juce::Array<double> rates, int block, int channels = 2)
{
    return {name, 0, channels, rates, block};
}

/** A fake sound world, a logger and a manager whose two device managers see only that world. */
struct TalkbackRig
{
    explicit TalkbackRig(TestAudioSystem::Timing timing = TestAudioSystem::Timing::lockstep) : audio(timing)
    {
    }

    // The manager still holds devices of the fake system, so it goes first.
    ~TalkbackRig() { manager.reset(); }

    // Must be called before open(). The reference stays valid until the rig is destroyed or this
    // is called again, which replaces the manager.
    utility::MultiAudioDeviceManager& createManager()
    {
        manager = std::make_unique<utility::MultiAudioDeviceManager>();
        audio.install(manager->getInputDeviceManager());
        audio.install(manager->getOutputDeviceManager());
        return *manager;
    }

    void open(const juce::String& input, const juce::String& output, const juce::String& outputChannels = {})
    {
        // Both setups are temporaries that live until the call returns.
        manager->setAudioChannels(2, 2, deviceSetup(input, {}).get(),
                                  deviceSetup({}, output, outputChannels).get());
    }

    // Members are destroyed from last to first: the manager, then the devices, then the log, which
    // thus covers the lifetime of the other two.
    zeltest::LogCapture log;
    TestAudioSystem audio;
    std::unique_ptr<utility::MultiAudioDeviceManager> manager;
};

zeltest::SineReport analyseSine(const std::vector<float>& y, double rate, int from, double settle)
{
    return zeltest::analyseSine(y, rate, from, settle, sineFrequency, sineAmplitude);
}

/** Runs the message loop until the device has played `seconds` of sine after `from`, or gives up. */
std::vector<float> recordSine(TalkbackRig& rig, const juce::String& device, int channel, double rate,
                              int from, double seconds = settleSeconds + checkedSeconds)
{
    const auto giveUp =
        juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(zeltest::defaultTimeoutMs);
    std::vector<float> y;
    // Polls in steps of 50 ms. On a timeout the recording so far is returned without an error, so
    // it is up to the caller to check that the sine is there and long enough.
    while (juce::Time::getMillisecondCounter() < giveUp)
    {
        zeltest::runMessageLoopFor(50);
        y = rig.audio.getRecording(device, channel);
        // Only the start is of interest here, so no settling time is passed.
        const auto report = analyseSine(y, rate, from, 0.0);
        // Start is an index into the whole recording: a sine beginning at sample 4410 at 44.1 kHz
        // needs 4410 + 2 x 44100 = 92610 samples for the default two seconds.
        if (report.start >= 0 && (double)y.size() >= report.start + seconds * rate)
            break;
    }
    return y;
}

bool sineArrives(TalkbackRig& rig, double rate)
{
    // Asks only whether a sine begins within the recording; clicks or gaps after it do not matter
    // here.
    return analyseSine(recordSine(rig, "Out", 0, rate, 0, 0.3), rate, 0, 0.0).start >= 0;
}

// The sine may begin late and be rough for the first second after that, but not later. A failed
// ASSERT leaves only this function, so the calling test carries on.
void expectCleanSine(const std::vector<float>& y, double rate, int from = 0)
{
    const auto report = analyseSine(y, rate, from, settleSeconds);
    ASSERT_GE(report.start, 0) << "no audio arrived";
    EXPECT_EQ(report.firstFault, -1) << "fault " << (report.firstFault - report.start) / rate
                                     << " s after the audio started";
    // Half a percent, 995 to 1005 Hz. Audio captured at 48 kHz and played at 44.1 kHz without
    // resampling would come out near 919 Hz and fail.
    EXPECT_NEAR(report.frequency, sineFrequency, sineFrequency * 0.005);
    EXPECT_NEAR(report.peak, sineAmplitude, 0.05);
}

/** Runs the message loop until the device has recorded at least `samples` samples; false on giving up. */
bool playsAtLeast(TalkbackRig& rig, const juce::String& device, int samples)
{
    return zeltest::runMessageLoopUntil([&] { return rig.audio.getRecordedLength(device) >= samples; });
}

// Compares with exactly 0. An empty recording, or a start beyond its end, counts as silent, so a
// test that expects nothing but silence has to wait for samples first.
bool allSilent(const std::vector<float>& y, int from)
{
    for (size_t i = (size_t)juce::jmax(0, from); i < y.size(); ++i)
        if (y[i] != 0.0f)
            return false;
    return true;
}

TEST(MultiAudioDeviceManager, PlaysTheCapturedAudioResampledWithoutClicksOrGaps)
{
    struct Case
    {
        const char* what;
        TestAudioDeviceInfo mic, out;
        juce::String outputChannels;
        // Channel of the output device whose recording is analysed.
        int playedChannel;
    };
    auto zeroReporting = microphone("Mic", 48000.0, 480);
    // The device still has its block of 480 but reports 0, so the capture side cannot size
    // anything from the report.
    zeroReporting.reportedBlockSize = 0;
    // The channel string is a binary number with channel 0 on the right, so 0000000000000100
    // selects channel 2 alone of the eight.
    const Case cases[] = {
        {"48 kHz capture, 44.1 kHz playback",
         microphone("Mic", 48000.0, 512),
         speakers("Out", {44100.0}, 441),
         {},
         0},
        {"44.1 kHz capture, 48 kHz playback",
         microphone("Mic", 44100.0, 441),
         speakers("Out", {48000.0}, 480),
         {},
         1},
        {"equal rates, unequal blocks",
         microphone("Mic", 48000.0, 256),
         speakers("Out", {48000.0}, 600),
         {},
         0},
        {"a capture device reporting a block size of 0",
         zeroReporting,
         speakers("Out", {44100.0}, 441),
         {},
         0},
        {"one chosen channel of a wider output", microphone("Mic", 48000.0, 512),
         speakers("Out", {44100.0}, 441, 8), "0000000000000100", 2},
        {"large capture blocks, small playback blocks",
         microphone("Mic", 44100.0, 1024),
         speakers("Out", {48000.0}, 256),
         {},
         0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TalkbackRig rig;
        rig.audio.addDevice(c.mic);
        rig.audio.addDevice(c.out);
        rig.createManager();
        rig.open("Mic", "Out", c.outputChannels);

        const double rate = c.out.sampleRates[0];
        const auto played = recordSine(rig, "Out", c.playedChannel, rate, 0);
        expectCleanSine(played, rate);

        // Applies only where the case picks its channels: the seven others of the wide output have
        // to stay at zero, which shows that the sound is not spread over them.
        for (int ch = 0; ch < c.out.numOutputChannels; ++ch)
            if (c.outputChannels.isNotEmpty() && ch != c.playedChannel)
                EXPECT_TRUE(allSilent(rig.audio.getRecording("Out", ch), 0)) << "channel " << ch;
        rig.manager->shutdownAudio();
        EXPECT_FALSE(rig.audio.isRunning("Mic"));
        EXPECT_FALSE(rig.audio.isRunning("Out"));
    }
}

// Changing the output rate changes how much capture audio a playback block needs: 441 samples take
// 480 at 44.1 kHz but 441 once both sides run at 48 kHz. The input is restarted once for this, and
// the sine must come back at the right pitch.
TEST(MultiAudioDeviceManager, PlaybackRateChangeRestartsTheInputAndKeepsTheSineIntact)
{
    TalkbackRig rig;
    rig.audio.addDevice(microphone("Mic", 48000.0, 512));
    rig.audio.addDevice(speakers("Out", {44100.0, 48000.0}, 441));
    auto& manager = rig.createManager();
    rig.open("Mic", "Out");
    // Waits for sound before counting, so that the input starts belonging to the opening are
    // already in the log.
    ASSERT_TRUE(sineArrives(rig, 44100.0));
    const int inputStarts = rig.log.countStartingWith("audioDeviceAboutToStart");

    auto setup = manager.getOutputDeviceManager().getAudioDeviceSetup();
    setup.sampleRate = 48000.0;
    // An empty string means success here, as with the other JUCE calls that return an error text.
    ASSERT_TRUE(manager.getOutputDeviceManager().setAudioDeviceSetup(setup, true).isEmpty());
    // Samples before this point were played at 44.1 kHz and would be measured wrongly at 48 kHz,
    // so the analysis begins here.
    const int changedAt = rig.audio.getRecordedLength("Out");

    // Exactly one more start: none would leave the input unaware of the new pull size, and several
    // would mean needless interruptions.
    EXPECT_EQ(rig.log.countStartingWith("audioDeviceAboutToStart"), inputStarts + 1);
    expectCleanSine(recordSine(rig, "Out", 0, 48000.0, changedAt), 48000.0, changedAt);
}

// The framework's player does not prepare its source for an output device that
// reports a block size of 0: silence then, not a division by zero in the resampler.
TEST(MultiAudioDeviceManager, PlaybackDeviceReportingNoBlockSizePlaysSilence)
{
    TalkbackRig rig;
    rig.audio.addDevice(microphone("Mic", 48000.0, 512));
    auto out = speakers("Out", {44100.0}, 441);
    out.reportedBlockSize = 0;
    rig.audio.addDevice(out);
    rig.createManager();
    rig.open("Mic", "Out");

    // 8820 samples are 0.2 s at 44.1 kHz. Waiting for them keeps the silence check from passing on
    // an empty recording.
    ASSERT_TRUE(playsAtLeast(rig, "Out", 8820));
    EXPECT_TRUE(rig.audio.isRunning("Mic"));
    EXPECT_TRUE(allSilent(rig.audio.getRecording("Out", 0), 0));
}

// The ratio shows in what the resampler passes on to the capture source, read here from the log.
// For 48 kHz into 44.1 kHz a block of 441 becomes 441 x 48000 / 44100 = 480, at a rate of 48000.
TEST(MultiAudioDeviceManager, ResamplingRatioIsInputRateOverPlaybackRateOnceBothAreKnown)
{
    struct Case
    {
        const char* what;
        double inputRate; // 0: the input device has not reported one
        int playbackBlock;
        double playbackRate;
        int expectedPull; // what the capture source is asked for per playback block
        double expectedPullRate;
    };
    const Case cases[] = {
        {"48 kHz into 44.1 kHz", 48000.0, 441, 44100.0, 480, 48000.0},
        {"44.1 kHz into 48 kHz", 44100.0, 480, 48000.0, 441, 44100.0},
        {"input rate unknown keeps the ratio of 1", 0.0, 441, 44100.0, 441, 44100.0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        zeltest::LogCapture log;
        utility::MultiAudioDeviceManager manager;
        // A case with rate 0 skips the report, and the block and rate then have to pass through
        // unchanged.
        if (c.inputRate > 0.0)
            manager.inputSampleRateChanged(c.inputRate);
        manager.prepareToPlay(c.playbackBlock, c.playbackRate);

        const juce::String prefix = "CaptureAudioSource::prepareToPlay (";
        juce::String pull;
        // The last matching line wins, so the values checked are those of the most recent prepare.
        for (auto& line : log.getLines())
            if (line.startsWith(prefix))
                pull = line.fromFirstOccurrenceOf(prefix, false, false);
        ASSERT_TRUE(pull.isNotEmpty());
        // The text after the bracket is the block size, a space and the rate; the number parsing
        // stops at whatever follows the rate.
        EXPECT_EQ(pull.upToFirstOccurrenceOf(" ", false, false).getIntValue(), c.expectedPull);
        EXPECT_NEAR(pull.fromFirstOccurrenceOf(" ", false, false).getDoubleValue(), c.expectedPullRate, 1e-6);
    }
}

// The two sides do not fail alike: without an output the input is not left open either, whereas
// without an input the output stays open and plays silence.
TEST(MultiAudioDeviceManager, OpenFailuresAreLoggedAndLeaveWhatOpenedRunning)
{
    struct Case
    {
        const char* what;
        juce::String inputName, outputName, micError, outError;
        juce::String expectedLog; // empty: nothing to find
        bool outputOpen, inputOpen;
    };
    const Case cases[] = {
        {"output device missing", "Mic", "Gone", {}, {}, "No such device: Gone", false, false},
        {"output device busy", "Mic", "Out", {}, "Out is busy", "Out is busy", false, false},
        {"input device busy: the output plays silence",
         "Mic",
         "Out",
         "Mic is busy",
         {},
         "Mic is busy",
         true,
         false},
        {"missing input falls back to the default input", "Gone", "Out", {}, {}, {}, true, true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TalkbackRig rig;
        auto mic = microphone("Mic", 48000.0, 512);
        // An empty text lets the fake device open; any other makes opening fail with that text,
        // which is then looked for in the log.
        mic.openError = c.micError;
        auto out = speakers("Out", {44100.0}, 441);
        out.openError = c.outError;
        rig.audio.addDevice(mic);
        rig.audio.addDevice(out);
        auto& manager = rig.createManager();
        rig.open(c.inputName, c.outputName);

        if (c.expectedLog.isNotEmpty())
            EXPECT_TRUE(rig.log.mentions(c.expectedLog)) << rig.log.getLines().joinIntoString("\n");
        // Checked on the device managers as well as on the fake microphone, so a device that is
        // open but not running, or the reverse, is noticed.
        EXPECT_EQ(manager.getOutputDeviceManager().getCurrentAudioDevice() != nullptr, c.outputOpen);
        EXPECT_EQ(manager.getInputDeviceManager().getCurrentAudioDevice() != nullptr, c.inputOpen);
        EXPECT_EQ(rig.audio.isRunning("Mic"), c.inputOpen);

        if (c.outputOpen && !c.inputOpen)
        {
            ASSERT_TRUE(playsAtLeast(rig, "Out", 8820));
            EXPECT_TRUE(allSilent(rig.audio.getRecording("Out", 0), 0));
        }
        // Reached only by the fallback case, where the name Gone leads to Mic, the sole input
        // there is; hearing its sine proves that it was really opened.
        if (c.inputOpen)
            ASSERT_TRUE(sineArrives(rig, 44100.0));
    }
}

// Removing one device must stop that side and leave the other running. Adding it again and calling
// open() on the same manager has to bring back a clean sine.
TEST(MultiAudioDeviceManager, UnpluggedDeviceStopsItsSideAndReopeningResumesTheAudio)
{
    for (const juce::String unplugged : {"Mic", "Out"})
    {
        SCOPED_TRACE(unplugged);
        TalkbackRig rig;
        const auto mic = microphone("Mic", 48000.0, 512);
        const auto out = speakers("Out", {44100.0}, 441);
        rig.audio.addDevice(mic);
        rig.audio.addDevice(out);
        rig.createManager();
        rig.open("Mic", "Out");
        ASSERT_TRUE(sineArrives(rig, 44100.0));

        rig.audio.removeDevice(unplugged);
        // Index from which the playback recording belongs to the time after the removal.
        const int removedAt = rig.audio.getRecordedLength("Out");
        // The stop is waited for with the message loop running, because it need not have happened
        // when removeDevice returns.
        EXPECT_TRUE(zeltest::runMessageLoopUntil([&] { return !rig.audio.isRunning(unplugged); }));
        // Another 0.2 s of playback gives the stored rest time to play out before it is counted.
        if (unplugged == "Mic")
            ASSERT_TRUE(playsAtLeast(rig, "Out", removedAt + 8820));
        const juce::String other = unplugged == "Mic" ? "Out" : "Mic";
        EXPECT_TRUE(rig.audio.isRunning(other));
        if (unplugged == "Mic")
        {
            // What was stored plays out, but for a last part shorter than a pull plus a
            // captured block, which waits for more; no block is played again.
            EXPECT_TRUE(rig.log.mentions("Device removed"));
            const auto played = rig.audio.getRecording("Out", 0);
            // Counts the samples that still sound after the removal. Fewer than 4410, a tenth of a
            // second, may do so; a source repeating its last block would sound through most of the
            // 8820 waited for.
            const auto sounding =
                std::count_if(played.begin() + removedAt, played.end(), [](float v) { return v != 0.0f; });
            EXPECT_LT(sounding, 4410);
        }

        rig.audio.addDevice(unplugged == "Mic" ? mic : out);
        // Taken before open(), so a sine that starts at once still lies within the analysed part.
        const int reopenedAt = rig.audio.getRecordedLength("Out");
        rig.open("Mic", "Out");
        expectCleanSine(recordSine(rig, "Out", 0, 44100.0, reopenedAt), 44100.0, reopenedAt);
    }
}

// The state returned by createInputDeviceStateXml is a delayed snapshot. It is null until half a
// second after the input started, and stays null when the input was opened without a saved state.
TEST(MultiAudioDeviceManager, InputStateSnapshotIsTakenHalfASecondAfterTheInputStarts)
{
    for (const bool withState : {true, false})
    {
        SCOPED_TRACE(withState ? "opened from a saved input state" : "opened without an input state");
        TalkbackRig rig;
        rig.audio.addDevice(microphone("Mic", 48000.0, 512));
        rig.audio.addDevice(speakers("Out", {44100.0}, 441));
        auto& manager = rig.createManager();
        // The input starts (last, once the playback side is prepared) inside the call.
        const auto opened = juce::Time::getMillisecondCounterHiRes();
        // The setup made inside the conditional lives until the whole statement ends, so the
        // pointer taken from it holds for the entire call.
        manager.setAudioChannels(2, 2, withState ? deviceSetup("Mic", {}).get() : nullptr,
                                 deviceSetup({}, "Out").get());
        ASSERT_TRUE(rig.audio.isRunning("Mic"));

        // Watched until well past the half second, and with a state until it is taken, however
        // late the message loop runs.
        double firstSeenAfterMs = -1.0;
        zeltest::runMessageLoopUntil(
            [&]
            {
                const auto elapsed = juce::Time::getMillisecondCounterHiRes() - opened;
                // Only the first sighting is recorded; a negative value stands for not seen yet.
                if (firstSeenAfterMs < 0.0 && manager.createInputDeviceStateXml() != nullptr)
                    firstSeenAfterMs = elapsed;
                // Without a state the loop simply runs past 900 ms, to show that no snapshot turns
                // up late. With one it goes on until the snapshot exists or the loop's own timeout
                // ends the wait.
                return elapsed > 900.0 && (firstSeenAfterMs >= 0.0 || !withState);
            });
        if (withState)
            EXPECT_GE(firstSeenAfterMs, 490.0) << "taken too early";

        // Two calls in a row must give separate objects with the same content, since the caller
        // owns what it receives and may change or delete it.
        auto first = manager.createInputDeviceStateXml();
        auto second = manager.createInputDeviceStateXml();
        if (!withState)
        {
            EXPECT_EQ(first, nullptr);
            continue;
        }
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(first.get(), second.get());
        // False means that the order of the attributes counts too.
        EXPECT_TRUE(first->isEquivalentTo(second.get(), false));
        EXPECT_TRUE(first->hasTagName("DEVICESETUP"));
        EXPECT_EQ(first->getStringAttribute("audioInputDeviceName"), "Mic");
    }
}

TEST(MultiAudioDeviceManager, PlatformDeviceTypeIsJackWhenItListsDevicesElseAlsa)
{
    struct Case
    {
        const char* what;
        bool withJack, jackHasDevices;
        const char* expected;
    };
    const Case cases[] = {
        {"ALSA alone", false, false, "ALSA"},
        {"no JACK server running", true, false, "ALSA"},
        {"a JACK server listing devices", true, true, "JACK"},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Two separate fake systems, so that JACK can be present and list nothing while ALSA has a
        // device. They are declared before the manager and so outlive it.
        TestAudioSystem alsa, jack;
        alsa.addDevice(speakers("hw:0", {48000.0}, 256));
        if (c.jackHasDevices)
            jack.addDevice(speakers("system", {48000.0}, 256));
        juce::AudioDeviceManager manager;
        alsa.install(manager, "ALSA");
        // Installed after ALSA, so simply taking the first type in the list would give ALSA in the
        // third case and fail.
        if (c.withJack)
            jack.install(manager, "JACK");
        EXPECT_EQ(utility::MultiAudioDeviceManager::getPlatformDeviceTypeName(manager), c.expected);
    }
}

// Devices on their own free-running threads while the input restarts and the
// playback rate changes under them: the audio stays sane, and a race sanitiser
// sees the threads truly overlap.
TEST(MultiAudioDeviceManager, SurvivesRestartsWhileBothDevicesRunFreely)
{
    TalkbackRig rig(TestAudioSystem::Timing::freeRunning);
    // Short blocks, 128 at 48 kHz and 147 at 44.1 kHz, come round about every 3 ms, which gives
    // many callbacks that can meet a restart.
    rig.audio.addDevice(microphone("Mic", 48000.0, 128));
    rig.audio.addDevice(speakers("Out", {44100.0, 48000.0}, 147));
    auto& manager = rig.createManager();
    rig.open("Mic", "Out");

    for (int round = 0; round < 12; ++round)
    {
        zeltest::runMessageLoopFor(60);
        // Rounds 2, 5, 8 and 11 switch the playback rate back and forth; the other eight close the
        // input and open it again.
        if (round % 3 == 2)
        {
            auto setup = manager.getOutputDeviceManager().getAudioDeviceSetup();
            setup.sampleRate = setup.sampleRate == 44100.0 ? 48000.0 : 44100.0;
            ASSERT_TRUE(manager.getOutputDeviceManager().setAudioDeviceSetup(setup, true).isEmpty());
        }
        else
        {
            manager.getInputDeviceManager().closeAudioDevice();
            manager.getInputDeviceManager().restartLastAudioDevice();
        }
    }
    zeltest::runMessageLoopFor(200);
    // Both devices are stopped before the recording is read, so it no longer grows under the
    // checks.
    manager.shutdownAudio();

    // The recording spans several rates and restarts, so there is no single sine to compare with;
    // only the range of the values is judged.
    const auto played = rig.audio.getRecording("Out", 0);
    ASSERT_FALSE(played.empty());
    float peak = 0.0f;
    for (float v : played)
    {
        // Has to come before the peak: a comparison with NaN is false, so jmax would keep the old
        // peak and hide the bad sample.
        ASSERT_TRUE(std::isfinite(v));
        peak = juce::jmax(peak, std::abs(v));
    }
    // The captured sine peaks at 0.5. Above 0.4 shows that it really came through, and the limit
    // of 0.6 leaves some room for the resampler's filter at the breaks.
    EXPECT_GT(peak, 0.4f);
    EXPECT_LT(peak, 0.6f); // nothing unwritten or garbled reached the output
}

} // namespace
