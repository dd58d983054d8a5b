#pragma once

#include <functional>
#include <memory>

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_events/juce_events.h>

#include "utility/CaptureAudioSource.h"
#include "utility/GuardedAudioDeviceManager.h"

namespace utility
{

/** Carries live audio from the inputs of one audio device to the outputs of
    another, resampled when the two run at different rates. Each side has its own
    device manager, so each device is opened and described in the framework's
    "DEVICESETUP" form by itself. */
class MultiAudioDeviceManager : public juce::AudioSource, private juce::Timer, private juce::ChangeListener
{
public:
    MultiAudioDeviceManager();
    ~MultiAudioDeviceManager() override;

    /** The device type through which this platform reaches its sound cards: JACK when
        a server lists devices (a sound server holds the ALSA hw: devices busy),
        ALSA otherwise. */
    static juce::String getPlatformDeviceTypeName(juce::AudioDeviceManager& manager);

    /** Opens the output side, then the input side, then starts the audio path. The
        states are "DEVICESETUP" elements or null. Failures are only logged. */
    void setAudioChannels(int numInputChannels, int numOutputChannels, const juce::XmlElement* inputState,
                          const juce::XmlElement* outputState);

    /** Stops the audio path and closes both devices. */
    void shutdownAudio();

    juce::AudioDeviceManager& getInputDeviceManager() { return inputDeviceManager; }
    juce::AudioDeviceManager& getOutputDeviceManager() { return outputDeviceManager; }

    /** A copy of the input device state as last taken, 500 ms after the input device
        started; null before that or when the input side runs without explicit settings. */
    std::unique_ptr<juce::XmlElement> createInputDeviceStateXml() const;

    /** Called on the message thread when what describes the input side may have changed: a new
        state taken, or its device opened, closed or set up anew. */
    std::function<void()> onInputStateChanged;

    void inputSampleRateChanged(double newRate);
    void updateResamplingRatio();

    void prepareToPlay(int samplesPerBlockExpected, double sampleRate) override;
    void releaseResources() override;
    void getNextAudioBlock(const juce::AudioSourceChannelInfo& info) override;

private:
    void timerCallback() override;
    void changeListenerCallback(juce::ChangeBroadcaster*) override;
    void inputStateChanged();
    void restartInputDevice();

    GuardedAudioDeviceManager inputDeviceManager;
    GuardedAudioDeviceManager outputDeviceManager;
    juce::SpinLock inputRateLock;
    double inputSampleRate = 0.0;
    juce::SpinLock outputRateLock;
    double outputSampleRate = 0.0;
    CaptureAudioSource captureSource;
    juce::AudioSourcePlayer player;
    juce::ResamplingAudioSource resampler{&captureSource, false, 2};
    std::unique_ptr<juce::XmlElement> inputStateSnapshot;
    // Set between prepareToPlay and releaseResources; the player never calls
    // getNextAudioBlock concurrently with either.
    bool resamplerPrepared = false;

    JUCE_DECLARE_NON_COPYABLE(MultiAudioDeviceManager)
};

} // namespace utility
