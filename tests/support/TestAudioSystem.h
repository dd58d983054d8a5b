#pragma once

#include <memory>
#include <vector>

#include <juce_audio_devices/juce_audio_devices.h>

namespace zeltest
{

/** One fake sound card of a TestAudioSystem. */
struct TestAudioDeviceInfo
{
    juce::String name;
    int numInputChannels = 0;
    int numOutputChannels = 0;
    juce::Array<double> sampleRates{48000.0}; // the first is the rate it opens at unless asked for another
    int blockSize = 512;                      // samples per callback
    int reportedBlockSize = -1;               // the buffer size it tells its clients; -1: blockSize
    juce::String openError;                   // a non-empty text fails open() with it; read at each open
    double sineFrequency = 1000.0;            // what every input channel captures
    float sineAmplitude = 0.5f;
    juce::StringArray inputChannelNames; // names of the first inputs; the rest are "In 1", "In 2", ...
};

/** An in-process audio world for tests: fake devices whose callbacks run on their
    own threads at their own rates and block sizes, reached through an
    AudioIODeviceType installed into any AudioDeviceManager. Inputs capture a sine;
    outputs record what they were given.

    In lockstep timing the devices, though on separate threads, take turns in the
    order their blocks fall due on a shared clock paced to real time, so the audio
    flow does not depend on how the machine schedules threads, except for where each
    device starts on that clock: when its thread first runs, so two devices started
    together land at a phase to each other that varies from run to run, as real sound
    cards do. Free-running devices each keep to the wall clock alone and run truly at
    the same time. */
class TestAudioSystem
{
public:
    enum class Timing
    {
        lockstep,
        freeRunning
    };

    explicit TestAudioSystem(Timing timing = Timing::lockstep);
    ~TestAudioSystem();

    void addDevice(const TestAudioDeviceInfo& info);

    /** Unplugs a device: an open one reports an error and stops calling back, and the
        device managers hear of the changed list from the message loop, as they would
        of real hot-plugging. addDevice plugs it in again. */
    void removeDevice(const juce::String& name);

    /** Installs a new device type of this world; call before the manager first scans,
        so that it never creates the platform's own types. */
    void install(juce::AudioDeviceManager& manager, const juce::String& typeName = "Test") const;

    /** A device of this world, not opened, for driving a callback by hand. */
    std::unique_ptr<juce::AudioIODevice> createDevice(const juce::String& outputName,
                                                      const juce::String& inputName) const;

    /** Samples played so far on one output channel of a device, across reopenings. */
    std::vector<float> getRecording(const juce::String& deviceName, int channel) const;
    int getRecordedLength(const juce::String& deviceName) const;

    bool isRunning(const juce::String& deviceName) const;

    struct Impl;

private:
    std::shared_ptr<Impl> impl;
};

} // namespace zeltest
