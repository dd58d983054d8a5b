#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

namespace utility
{

/** What the device selector edits and how it lists the channels; copied by value into each part. */
struct AudioDeviceSetupDetails
{
    juce::AudioDeviceManager* manager = nullptr;
    int minNumInputChannels = 0;
    int maxNumInputChannels = 0;
    bool useStereoPairs = false;
};

} // namespace utility
