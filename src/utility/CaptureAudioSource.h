#pragma once

#include <functional>

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_devices/juce_audio_devices.h>

#include "utility/AudioCircularBuffer.h"

namespace utility
{

/** The capture side of a two-device audio path: as the input device's callback it
    stores the captured audio in a FIFO, and as an audio source it hands that audio
    to the playback side, a whole block of silence whenever not enough is ready. */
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
    std::function<void(double)> sampleRateChanged;
    int inputChannelCount = 0;
    int deviceBlockSize = 0;
    int fifoSize = 2048;
    AudioCircularBuffer buffer{2048};

    JUCE_DECLARE_NON_COPYABLE(CaptureAudioSource)
};

} // namespace utility
