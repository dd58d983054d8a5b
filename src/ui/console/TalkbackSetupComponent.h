#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/InputChannelModel.h"
#include "model/MonitorControllerModel.h"
#include "model/SystemModel.h"
#include "model/VyxTypes.h"
#include "ui/console/TalkbackSourceList.h"
#include "ui/controls/ModernGroupComponent.h"
#include "ui/controls/ModernToggleButton.h"

class MixerModel;

namespace utility
{
class MinimalAudioDeviceSelectorComponent;
}

/** The system panel's "TALKBACK" page: the talkback source, an input of the interface (INTERNAL,
    picked in a combo) or audio from another audio device of the computer (EXTERNAL, played into
    the interface's talkback or DAW playback channel; the capture device is picked in the device
    selector). A choice is written to the monitor model; the page shows whatever the model reports.

    Reports set the controls without change messages, so nothing the model tells the page is
    written back. Message thread only. */
class TalkbackSetupComponent : public juce::Component,
                               public juce::ComboBox::Listener,
                               public MonitorControllerModel::Listener,
                               public InputChannelModel::Listener,
                               public SystemModel::Listener,
                               public juce::Button::Listener
{
public:
    /** Combo item ids: 0 is the empty selection, 1 is "None". */
    static constexpr int noneItemId = 1;

    TalkbackSetupComponent(MixerModel* mixer, SystemModel* systemModel);
    ~TalkbackSetupComponent() override;

    /** Internal mode offers analogue and digital inputs; external mode the talkback channels, or
        the DAW playback channels of a product without any. */
    void updateVisibleChannelTypes();
    /** Rebuilds the combo's items and their channels (without change messages). */
    void updateChannels();
    /** Brings the page in line with the model's talkback input. */
    void updateSelectedSource();
    /** The user's switch of source type: entering external mode writes the external channel. */
    void setExternalSource(bool shouldBeExternal);

    bool isExternalSource() const { return external; }
    /** The input that carries external talkback audio. */
    int getExternalChannel() const { return externalChannel; }
    /** The input of a combo item: -1 for "None", -2 for no item. */
    int getChannelForItemId(int itemId) const;

    juce::ComboBox& getInputCombo() { return inputCombo; }
    juce::ToggleButton& getInternalToggle() { return internalToggle; }
    juce::ToggleButton& getExternalToggle() { return externalToggle; }
    juce::GroupComponent& getSourceGroup() { return sourceGroup; }
    juce::GroupComponent& getAudioSettingsGroup() { return audioSettingsGroup; }
    juce::Label& getInputSourceLabel() { return inputSourceLabel; }
    /** Null only without a monitor model. */
    juce::Component* getDeviceSelector();

    void resized() override;

    void comboBoxChanged(juce::ComboBox* combo) override;
    void buttonClicked(juce::Button* button) override;
    void parameterChanged(MonitorControllerModel::Parameter parameter, const juce::var& value) override;
    void parameterChanged(InputChannelModel* channel, InputChannelModel::Parameters parameter,
                          const juce::var& value) override;
    void parameterChanged(SystemModel::Parameter parameter) override;
    void parameterChanged(SystemModel::Parameter parameter, int index) override;

    using InputChannelModel::Listener::parameterChanged;
    using MonitorControllerModel::Listener::parameterChanged;

private:
    /** Switches the page's mode without writing anything. */
    void enterMode(bool shouldBeExternal);
    bool isVisibleType(VyxTypes::ChannelType type) const;
    void setSourceToggles(bool externalLit);
    void setExternalSettingsVisible(bool shouldBeVisible);
    int findItemIdForChannel(int channel) const;
    void refresh();

    MixerModel* const mixer;
    SystemModel* const systemModel;
    MonitorControllerModel* const monitor;
    ModernGroupComponent sourceGroup;
    ModernGroupComponent audioSettingsGroup;
    juce::Label internalLabel;
    juce::Label externalLabel;
    ModernToggleButton internalToggle;
    ModernToggleButton externalToggle;
    juce::Label inputSourceLabel;
    juce::ComboBox inputCombo;
    std::unique_ptr<utility::MinimalAudioDeviceSelectorComponent> deviceSelector;
    std::vector<VyxTypes::ChannelType> visibleChannelTypes;
    std::vector<int> itemMap;
    bool external = false;
    int externalChannel = 0;
    /** The entries the combo holds, so an unchanged list is not rebuilt. */
    std::optional<std::vector<TalkbackSourceList::Entry>> shownEntries;
    /** While the constructor registers: the reports of each registration are taken in at once. */
    bool registering = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TalkbackSetupComponent)
};
