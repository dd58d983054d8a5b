#include "utility/MinimalAudioDeviceSelectorComponent.h"

#include "utility/MinimalAudioDeviceSettingsPanel.h"

namespace utility
{

// Stand-in until the selector is built: shows nothing.
MinimalAudioDeviceSelectorComponent::MinimalAudioDeviceSelectorComponent(juce::AudioDeviceManager& manager,
                                                                         int minInputs, int maxInputs,
                                                                         bool stereoPairs, bool beside)
    : deviceManager(manager), minInputChannels(minInputs), maxInputChannels(maxInputs),
      showChannelsAsStereoPairs(stereoPairs), labelsBeside(beside)
{
}

MinimalAudioDeviceSelectorComponent::~MinimalAudioDeviceSelectorComponent() = default;

void MinimalAudioDeviceSelectorComponent::setItemHeight(int height)
{
    itemHeight = height;
    resized();
}

void MinimalAudioDeviceSelectorComponent::setComboXalignment(int x)
{
    comboXalignment = x;
}

void MinimalAudioDeviceSelectorComponent::updateAllControls() {}
void MinimalAudioDeviceSelectorComponent::resized() {}
void MinimalAudioDeviceSelectorComponent::comboBoxChanged(juce::ComboBox*) {}
void MinimalAudioDeviceSelectorComponent::changeListenerCallback(juce::ChangeBroadcaster*) {}

} // namespace utility
