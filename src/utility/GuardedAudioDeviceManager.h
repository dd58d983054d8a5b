#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

namespace utility
{

/** An audio device manager with the framework's device types of this platform, its JACK type
    asked only while a JACK server can be reached (GuardedJackAudioIODeviceType). Types added
    before the first scan replace them all, as with the framework's own manager. */
class GuardedAudioDeviceManager : public juce::AudioDeviceManager
{
public:
    void createAudioDeviceTypes(juce::OwnedArray<juce::AudioIODeviceType>& types) override;
};

} // namespace utility
