#pragma once

#include <memory>

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "utility/AudioDeviceSetupDetails.h"

namespace utility
{

/** The input device and channel rows of the device selector for one device type. Every change
    message of the manager brings both rows up to date. */
class MinimalAudioDeviceSettingsPanel : public juce::Component,
                                        public juce::ChangeListener,
                                        public juce::ComboBox::Listener
{
public:
    /** Lists the input channels of the manager's current device, one by one or in pairs, and
        makes the chosen ones the device's active inputs. */
    class InputChannelSelectorComboBox : public juce::ComboBox, public juce::ComboBox::Listener
    {
    public:
        explicit InputChannelSelectorComboBox(const AudioDeviceSetupDetails& details);
        ~InputChannelSelectorComboBox() override;

        /** Lists the current device's channels again. */
        void refresh();
        /** Puts the listed items into the combo and shows the item of the active channels. */
        void updateContent();
        /** Makes the item's channels the only active inputs; out-of-range indices are ignored. */
        void setActiveChannels(int index);

        /** "Input 1" and "Input 2" give "Input 1 + 2": the second name loses what it shares with
            the first, up to a space. */
        static juce::String getNameForChannelPair(const juce::String& name1, const juce::String& name2);

        void comboBoxChanged(juce::ComboBox*) override;

    private:
        AudioDeviceSetupDetails setup;
        juce::StringArray items;
        int lastSelectedItemId = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(InputChannelSelectorComboBox)
    };

    MinimalAudioDeviceSettingsPanel(juce::AudioIODeviceType& type, AudioDeviceSetupDetails& details,
                                    bool labelsBeside);
    ~MinimalAudioDeviceSettingsPanel() override;

    void updateAllControls();
    void updateInputsComboBox();
    void addNamesToDeviceBox(juce::ComboBox& combo, bool inputs);

    void resized() override;
    void changeListenerCallback(juce::ChangeBroadcaster*) override;
    void comboBoxChanged(juce::ComboBox*) override;

    /** The label of one of the selector's rows, attached beside the combo (its text ending with a
        colon) or above it (in capitals); the combo must already be in its parent. */
    static std::unique_ptr<juce::Label> createRowLabel(juce::ComboBox& combo, const juce::String& besideText,
                                                       const juce::String& aboveText, bool beside);
    /** Places the combo of one of those rows at the top of the area and takes the row, and the
        line of its label when the label stands above, off the area. */
    static void placeRow(juce::Rectangle<int>& area, juce::ComboBox& combo, int rowHeight, int comboX,
                         bool labelsBeside);

private:
    /** Shows the current device in the device combo, or the none item when no input is open. */
    void selectCurrentInputDevice();

    juce::AudioIODeviceType& deviceType;
    AudioDeviceSetupDetails setup;
    const bool labelsBeside;
    std::unique_ptr<juce::ComboBox> inputDeviceDropDown;
    std::unique_ptr<juce::Label> inputDeviceLabel;
    std::unique_ptr<juce::Label> inputChanLabel;
    juce::StringArray inputDeviceNames;
    std::unique_ptr<InputChannelSelectorComboBox> inputChanList;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MinimalAudioDeviceSettingsPanel)
};

} // namespace utility
