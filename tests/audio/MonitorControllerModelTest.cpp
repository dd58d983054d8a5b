#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "model/MixerModelTestSupport.h"
#include "support/ChildProcessCase.h"
#include "support/LogCapture.h"
#include "support/MessageLoop.h"
#include "support/ScopedEnvironment.h"
#include "support/SineAnalysis.h"
#include "support/TalkbackTestSupport.h"
#include "support/TestAudioSystem.h"

using mixertest::MixerRig;
using roottest::SimulatedProduct;
using zeltest::TestAudioDeviceInfo;
using zeltest::TestAudioSystem;

namespace
{

constexpr double sineFrequency = 1000.0;
constexpr float sineAmplitude = 0.5f;
const juce::String microphone = "Headset Mic";
// The interface's own sound card is found by the USB product name it contains.
const juce::String interfaceCard = "ZEL 16 USB Audio";
constexpr int talkbackOutputChannel = 0; // "MAC 1" is the interface's first playback channel
constexpr int firstDawInput = 24;

TestAudioDeviceInfo headsetMic()
{
    TestAudioDeviceInfo info{microphone, 2, 0, {44100.0}, 441};
    info.sineFrequency = sineFrequency;
    info.sineAmplitude = sineAmplitude;
    return info;
}

TestAudioDeviceInfo interfaceOutputs(juce::Array<double> rates)
{
    return {interfaceCard, 0, 10, rates, 480};
}

/** Where the sine starts after `from`, and whether it then runs without clicks or gaps. */
zeltest::SineReport analyse(const std::vector<float>& y, double rate, int from)
{
    return zeltest::analyseSine(y, rate, from, 0.3, sineFrequency, sineAmplitude);
}

/** Runs the message loop until the card has played `seconds` of sine after `from`. */
std::vector<float> record(const TestAudioSystem& audio, double rate, int from, double seconds)
{
    std::vector<float> y;
    zeltest::runMessageLoopUntil(
        [&]
        {
            y = audio.getRecording(interfaceCard, talkbackOutputChannel);
            const auto s = analyse(y, rate, from);
            return s.start >= 0 && (double)y.size() >= s.start + (seconds + 0.3) * rate;
        });
    return y;
}

void expectCleanSine(const std::vector<float>& y, double rate, int from)
{
    const auto s = analyse(y, rate, from);
    ASSERT_GE(s.start, 0) << "no talkback audio arrived";
    EXPECT_EQ(s.firstFault, -1) << "fault " << (s.firstFault - s.start) / rate
                                << " s after the audio started";
    EXPECT_NEAR(s.frequency, sineFrequency, sineFrequency * 0.005);
    EXPECT_NEAR(s.peak, sineAmplitude, 0.05);
}

/** A ZEL 16 mixer whose talkback router sees only the fake sound cards. */
struct TalkbackRig
{
    TalkbackRig() { zeltest::installTalkbackAudio(audio, rig.monitor()); }

    void chooseMicrophone()
    {
        juce::XmlElement state("DEVICESETUP");
        state.setAttribute("deviceType", "ALSA");
        state.setAttribute("audioInputDeviceName", microphone);
        rig.monitor().setInputDeviceStateXml(&state);
    }

    TestAudioSystem audio;
    MixerRig rig{SimulatedProduct::zel16};
};

} // namespace

TEST(MonitorControllerModel, ExternalTalkbackIsResampledIntoTheInterfaceAndRestartedAroundARateChange)
{
    TalkbackRig t;
    auto& monitor = t.rig.monitor();
    t.audio.addDevice(headsetMic());
    t.chooseMicrophone();

    // The interface's card is not there yet: the monitor keeps looking for it.
    monitor.setTalkbackInput(firstDawInput);
    EXPECT_EQ(t.rig.lastByte(mixertest::monitorUnitId, 8, 0), 0)
        << "the device plays it on its first channel";
    EXPECT_FALSE(t.audio.isRunning(microphone));
    t.audio.addDevice(interfaceOutputs({48000.0, 96000.0}));
    ASSERT_TRUE(zeltest::runMessageLoopUntil([&] { return t.audio.isRunning(interfaceCard); }));

    expectCleanSine(record(t.audio, 48000.0, 0, 1.0), 48000.0, 0);
    for (int channel = 1; channel < 10; ++channel)
    {
        const auto other = t.audio.getRecording(interfaceCard, channel);
        EXPECT_TRUE(std::all_of(other.begin(), other.end(), [](float v) { return v == 0.0f; })) << channel;
    }

    // A sample-rate change: the audio stops, the card comes back at the new rate, the audio resumes.
    monitor.stopAudio();
    EXPECT_EQ(monitor.getTalkbackInput(), -1);
    EXPECT_EQ(t.rig.lastByte(mixertest::monitorUnitId, 8, 0), 255);
    EXPECT_FALSE(t.audio.isRunning(interfaceCard));
    EXPECT_FALSE(t.audio.isRunning(microphone));

    t.audio.removeDevice(interfaceCard);
    t.audio.addDevice(interfaceOutputs({96000.0}));
    zeltest::runMessageLoopFor(100);
    const int resumedAt = t.audio.getRecordedLength(interfaceCard);
    monitor.resumeAudio();
    EXPECT_EQ(monitor.getTalkbackInput(), firstDawInput);
    EXPECT_TRUE(t.audio.isRunning(interfaceCard));
    expectCleanSine(record(t.audio, 96000.0, resumedAt, 1.0), 96000.0, resumedAt);

    // A talkback input on the device needs no computer audio.
    monitor.setTalkbackInput(3);
    EXPECT_FALSE(t.audio.isRunning(interfaceCard));
    EXPECT_FALSE(t.audio.isRunning(microphone));
}

TEST(MonitorControllerModel, ExternalTalkbackWithoutAChosenSourceCapturesNothing)
{
    TalkbackRig t;
    t.audio.addDevice(headsetMic());
    t.audio.addDevice(interfaceOutputs({48000.0}));

    t.rig.monitor().setTalkbackInput(firstDawInput + 1);

    EXPECT_TRUE(t.audio.isRunning(interfaceCard));
    EXPECT_FALSE(t.audio.isRunning(microphone));
    EXPECT_EQ(t.rig.monitor().createInputDeviceStateXml(), nullptr);
    ASSERT_TRUE(
        zeltest::runMessageLoopUntil([&] { return t.audio.getRecordedLength(interfaceCard) >= 9600; }));
    const auto played = t.audio.getRecording(interfaceCard, 1);
    EXPECT_TRUE(std::all_of(played.begin(), played.end(), [](float v) { return v == 0.0f; }));
}

TEST(MonitorControllerModel, TheExternalTalkbackSoundCardIsASettingItsListenersAreToldOf)
{
    TalkbackRig t;
    auto& monitor = t.rig.monitor();
    t.audio.addDevice(headsetMic());
    t.audio.addDevice(interfaceOutputs({48000.0}));

    // Whether the card was part of the settings when the listener heard of it.
    struct Listener : MonitorControllerModel::Listener
    {
        explicit Listener(MonitorControllerModel& m) : monitor(m) {}
        void parameterChanged(MonitorControllerModel::Parameter parameter, const juce::var&) override
        {
            if (parameter != MonitorControllerModel::TALKBACK_DEVICE)
                return;
            (monitor.createInputDeviceStateXml() != nullptr ? toldWithCard : toldWithoutCard) += 1;
        }
        MonitorControllerModel& monitor;
        int toldWithCard = 0, toldWithoutCard = 0;
    } listener(monitor);
    monitor.addListener(&listener);

    // Chosen as the talkback page chooses it: on the router's input side, once the audio runs.
    monitor.setTalkbackInput(firstDawInput + 1);
    auto& inputs = monitor.getExternalTalkbackRouter().getInputDeviceManager();
    auto setup = inputs.getAudioDeviceSetup();
    setup.inputDeviceName = microphone;
    EXPECT_TRUE(inputs.setAudioDeviceSetup(setup, true).isEmpty());
    EXPECT_TRUE(zeltest::runMessageLoopUntil([&] { return listener.toldWithCard > 0; }))
        << "the card's settings were never told of";

    // The talkback taken from an input of the interface: the card is no setting any more.
    listener.toldWithoutCard = 0;
    monitor.setTalkbackInput(3);
    EXPECT_TRUE(zeltest::runMessageLoopUntil([&] { return listener.toldWithoutCard > 0; }));
    EXPECT_EQ(monitor.createInputDeviceStateXml(), nullptr);
    monitor.removeListener(&listener);
}

// A machine so loaded that the threads the JACK client library starts get their first turn only
// after the library has stopped waiting for them, and no JACK server: the talkback page lists the
// router's device types as the system panel opens at start, and external talkback starts looking
// for the interface's card. The JACK library is left alone, since a thread it gave up on would run
// on what it has freed; the process runs on, and its log says once that JACK audio is unavailable.
TEST(MonitorControllerModel, TalkbackAudioWithoutAJackServerLeavesTheJackLibraryAlone)
{
    // The child process starts with the library's threads held back, and sees no server: the name
    // is its own, and PipeWire's socket is nowhere.
    const auto serverName = "zel-test-" + juce::String(juce::Random::getSystemRandom().nextInt64());
    zeltest::ScopedEnvironment late("LD_PRELOAD", ZEL_LATE_THREADS_PRELOAD);
    zeltest::ScopedEnvironment lateFrom("ZEL_LATE_THREADS_FROM", "libjack");
    zeltest::ScopedEnvironment server("JACK_DEFAULT_SERVER", serverName);
    zeltest::ScopedEnvironment allUsers("JACK_PROMISCUOUS_SERVER", {});
    zeltest::ScopedEnvironment pipeWire("PIPEWIRE_REMOTE", "/nonexistent/" + serverName);

    zeltest::expectNoFailureInChildProcess(
        []() -> juce::String
        {
            zeltest::LogCapture log;
            {
                MixerRig rig{SimulatedProduct::zel16};
                auto& monitor = rig.monitor();
                auto& types =
                    monitor.getExternalTalkbackRouter().getInputDeviceManager().getAvailableDeviceTypes();
                bool jackListed = false;
                for (auto* type : types)
                    jackListed =
                        jackListed || (type->getTypeName() == "JACK" && type->getDeviceNames(true).isEmpty());
                if (!jackListed)
                    return "the JACK type is not listed, or lists devices without a server";
                monitor.setTalkbackInput(firstDawInput);
                monitor.setTalkbackInput(-1);
            }

            // Every thread held back has had its turn and run its course.
            using Count = int (*)();
            const auto held = reinterpret_cast<Count>(dlsym(RTLD_DEFAULT, "zel_late_threads_held"));
            const auto ended = reinterpret_cast<Count>(dlsym(RTLD_DEFAULT, "zel_late_threads_ended"));
            if (held == nullptr || ended == nullptr)
                return "the late-threads library was not preloaded";
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (ended() < held() && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (ended() < held())
                return juce::String(held() - ended()) + " of the JACK library's threads never ended";

            if (auto* jack = dlopen("libjack.so.0", RTLD_NOW | RTLD_NOLOAD))
            {
                dlclose(jack);
                return "the JACK library was loaded";
            }
            const auto said = log.count("JACK audio is unavailable: no JACK server is running");
            return said == 1 ? juce::String()
                             : "the log said " + juce::String(said) + " times that JACK is unavailable";
        });
}
