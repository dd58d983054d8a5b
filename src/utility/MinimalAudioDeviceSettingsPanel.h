#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace utility
{

/** The input device and channel rows of the device selector for one device type. */
class MinimalAudioDeviceSettingsPanel : public juce::Component
{
};

} // namespace utility
