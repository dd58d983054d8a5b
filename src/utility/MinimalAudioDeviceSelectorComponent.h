#pragma once

#include <memory>

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace utility
{

class MinimalAudioDeviceSettingsPanel;

/** A compact chooser for the input side of a device manager: device type (when there is a choice),
    input device and input channels, each combo with its label beside or above it. */
class MinimalAudioDeviceSelectorComponent : public juce::Component,
                                            public juce::ComboBox::Listener,
                                            public juce::ChangeListener
{
public:
    MinimalAudioDeviceSelectorComponent(juce::AudioDeviceManager& manager, int minInputChannels,
                                        int maxInputChannels, bool showChannelsAsStereoPairs,
                                        bool labelsBeside);
    ~MinimalAudioDeviceSelectorComponent() override;

    /** The height of every row (24 at first); lays the rows out again. */
    void setItemHeight(int height);
    int getItemHeight() const { return itemHeight; }
    /** The left inset of every combo within its row, room for labels beside; used from the next
        layout on. */
    void setComboXalignment(int x);
    int getComboXalignment() const { return comboXalignment; }

    /** Brings the type row and the device and channel rows up to date with the manager; every
        change message of the manager runs it too. */
    void updateAllControls();

    void resized() override;
    void comboBoxChanged(juce::ComboBox*) override;
    void changeListenerCallback(juce::ChangeBroadcaster*) override;

private:
    juce::AudioDeviceManager& deviceManager;
    std::unique_ptr<juce::ComboBox> deviceTypeDropDown;
    std::unique_ptr<juce::Label> deviceTypeDropDownLabel;
    std::unique_ptr<MinimalAudioDeviceSettingsPanel> audioDeviceSettingsComp;
    juce::String audioDeviceSettingsCompType;
    int itemHeight = 24;
    int comboXalignment = 0;
    const int minInputChannels, maxInputChannels;
    const bool showChannelsAsStereoPairs;
    const bool labelsBeside;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MinimalAudioDeviceSelectorComponent)
};

} // namespace utility
