#pragma once

#include <atomic>
#include <functional>

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_devices/juce_audio_devices.h>

#include "utility/AudioCircularBuffer.h"

namespace utility
{

/** The capture side of a two-device audio path: as the input device's callback it
    stores the captured audio in a FIFO, and as an audio source it hands that audio
    to the playback side, a whole block of silence whenever not enough is ready.

    After the input device starts and after every underrun it plays again only once
    one playback pull plus one captured block is stored (or the FIFO is as full as it
    gets). The level at which playing resumes then rides out the beat between the two
    devices' block sizes; with less, the FIFO runs dry again where that beat is
    lowest, often seconds later. */
class CaptureAudioSource : public juce::AudioSource, public juce::AudioIODeviceCallback
{
public:
    CaptureAudioSource();
    ~CaptureAudioSource() override;

    void prepareToPlay(int samplesPerBlockExpected, double sampleRate) override;
    void releaseResources() override;
    void getNextAudioBlock(const juce::AudioSourceChannelInfo& info) override;

    void audioDeviceIOCallbackWithContext(const float* const* inputChannelData, int numInputChannels,
                                          float* const* outputChannelData, int numOutputChannels,
                                          int numSamples,
                                          const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart(juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;
    void audioDeviceError(const juce::String& errorMessage) override;

    /** Called with the input device's sample rate each time it starts. */
    void assignSampleRateChangedCallback(std::function<void(double)> callback);

private:
    bool isPrimed() const;

    std::function<void(double)> sampleRateChanged;
    int inputChannelCount = 0;
    int deviceBlockSize = 0;
    int fifoSize = 2048;
    AudioCircularBuffer buffer{2048};
    std::atomic<int> expectedPull{0};  // samples the playback side asks per block, set when it prepares
    std::atomic<int> capturedBlock{0}; // samples of the latest captured block, as delivered
    std::atomic<bool> playing{false};  // false from an input start or an underrun until primed again

    JUCE_DECLARE_NON_COPYABLE(CaptureAudioSource)
};

} // namespace utility
