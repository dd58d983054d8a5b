#pragma once

#include <memory>

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/CancelButton.h"
#include "ui/controls/CombinedMeterComponent.h"
#include "ui/controls/ModifierKeyButton.h"
#include "ui/controls/OkButton.h"
#include "utility/ListenerArray.h"

namespace utility
{
class MinimalAudioDeviceSelectorComponent;
}

/** The classic "TALKBACK SETUP" panel, 400 x 368: the talkback input in a combo, the capture device
    of external talkback audio, Exit and Cancel, over the dialogue background picture.

    Combo item ids: 1 is "None" (channel -1), channel + 2 an input channel. */
class ExternalTalkbackDialogueComponent : public juce::Component,
                                          public juce::ComboBox::Listener,
                                          public ModifierKeyButton::Listener,
                                          public juce::Button::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The user picked an input: its channel, or -1 for none. */
        virtual void internalChannelSourceSelected(int channel) = 0;
        virtual void okClicked() = 0;
        virtual void cancelClicked() = 0;
    };

    static constexpr int panelWidth = 400;
    static constexpr int panelHeight = 368;
    static constexpr int noneItemId = 1;

    explicit ExternalTalkbackDialogueComponent(juce::AudioDeviceManager& inputDeviceManager);
    ~ExternalTalkbackDialogueComponent() override;

    /** Null and listeners already present are ignored. */
    void addListener(Listener* listener);
    void removeListener(Listener* listener);

    /** Leaves "None" and a separator, without a change message. */
    void clearInternalChannelList();
    void addInternalChannelSource(const juce::String& name, int channel);
    void addInternalChannelSourceSeperator();
    /** Selects the channel's item without a change message; -1 selects "None". */
    void setInternalChannelSource(int channel);
    void setExternalDeviceControlVisible(bool shouldBeVisible);

    juce::ComboBox& getSourceCombo() { return sourceCombo; }
    juce::Component& getDeviceSelector();

    void paint(juce::Graphics&) override;
    void resized() override;

    void comboBoxChanged(juce::ComboBox* combo) override;
    void buttonClicked(juce::Button* button, const juce::ModifierKeys& modifiers) override;
    void buttonClicked(juce::Button* button) override;

private:
    utility::ListenerArray<Listener> listeners;
    juce::Label titleLabel;
    juce::Label sourceLabel;
    juce::ComboBox sourceCombo;
    std::unique_ptr<utility::MinimalAudioDeviceSelectorComponent> deviceSelector;
    OkButton exitButton;
    CancelButton cancelButton;
    /** Built as the panel always was, and never shown. */
    CombinedMeterComponent meter;
    juce::Image background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ExternalTalkbackDialogueComponent)
};
