/*
 * Shows a device type box when more than one type exists, and below it a settings panel for the
 * current type. A choice of type goes to the manager, and the manager's state comes back through
 * updateAllControls(), run right after a choice and by each change message. That method replaces
 * the panel only when the type differs or no panel exists; otherwise the panel keeps itself up to
 * date, being a listener of the manager too.
 */
#include "utility/MinimalAudioDeviceSelectorComponent.h"

#include "utility/AudioDeviceSetupDetails.h"
#include "utility/MinimalAudioDeviceSettingsPanel.h"

namespace utility
{

MinimalAudioDeviceSelectorComponent::MinimalAudioDeviceSelectorComponent(juce::AudioDeviceManager& manager,
                                                                         int minInputs, int maxInputs,
                                                                         bool stereoPairs, bool beside)
    : deviceManager(manager), minInputChannels(minInputs), maxInputChannels(maxInputs),
      showChannelsAsStereoPairs(stereoPairs), labelsBeside(beside)
{
    const auto& types = deviceManager.getAvailableDeviceTypes();
    if (types.size() > 1)
    {
        // Item IDs are the type's index plus one, because 0 means no selection in a combo box: the
        // second type has ID 2 and is found again at index 1.
        deviceTypeDropDown = std::make_unique<juce::ComboBox>();
        for (int i = 0; i < types.size(); ++i)
            deviceTypeDropDown->addItem(types.getUnchecked(i)->getTypeName(), i + 1);
        addAndMakeVisible(*deviceTypeDropDown);
        deviceTypeDropDown->addListener(this);
        deviceTypeDropDownLabel = MinimalAudioDeviceSettingsPanel::createRowLabel(
            *deviceTypeDropDown, TRANS("Device Type:"), TRANS("DEVICE TYPE"), labelsBeside);
    }

    deviceManager.addChangeListener(this);
    updateAllControls();
}

MinimalAudioDeviceSelectorComponent::~MinimalAudioDeviceSelectorComponent()
{
    // Listening ends first, so no change message reaches a half-dismantled page; the label goes
    // before the combo it is attached to.
    deviceManager.removeChangeListener(this);
    audioDeviceSettingsComp.reset();
    deviceTypeDropDownLabel.reset();
    deviceTypeDropDown.reset();
}

void MinimalAudioDeviceSelectorComponent::setItemHeight(int height)
{
    itemHeight = height;
    resized();
}

void MinimalAudioDeviceSelectorComponent::setComboXalignment(int x)
{
    comboXalignment = x;
}

void MinimalAudioDeviceSelectorComponent::updateAllControls()
{
    // Set without a notice, or comboBoxChanged() would take the refresh for a choice of type.
    if (deviceTypeDropDown != nullptr)
        deviceTypeDropDown->setText(deviceManager.getCurrentAudioDeviceType(), juce::dontSendNotification);

    if (audioDeviceSettingsComp == nullptr ||
        audioDeviceSettingsCompType != deviceManager.getCurrentAudioDeviceType())
    {
        audioDeviceSettingsCompType = deviceManager.getCurrentAudioDeviceType();
        audioDeviceSettingsComp.reset();

        // Nothing selected in the type combo (an unknown type) gives -1, which names no type.
        const int typeIndex = deviceTypeDropDown != nullptr ? deviceTypeDropDown->getSelectedId() - 1 : 0;
        if (auto* type = deviceManager.getAvailableDeviceTypes()[typeIndex])
        {
            AudioDeviceSetupDetails details;
            details.manager = &deviceManager;
            details.minNumInputChannels = minInputChannels;
            details.maxNumInputChannels = maxInputChannels;
            details.useStereoPairs = showChannelsAsStereoPairs;

            audioDeviceSettingsComp =
                std::make_unique<MinimalAudioDeviceSettingsPanel>(*type, details, labelsBeside);
            addAndMakeVisible(*audioDeviceSettingsComp);
            // Called once the panel is a child: its layout looks for this selector among its
            // parents and does nothing without one.
            audioDeviceSettingsComp->updateAllControls();
        }
    }

    resized();
}

void MinimalAudioDeviceSelectorComponent::resized()
{
    auto area = getLocalBounds();

    if (deviceTypeDropDown != nullptr)
    {
        MinimalAudioDeviceSettingsPanel::placeRow(area, *deviceTypeDropDown, itemHeight, comboXalignment,
                                                  labelsBeside);
        // A gap of half a row: with rows of 24 the panel starts at 36 with labels beside, at 60
        // with labels above.
        area.removeFromTop(itemHeight / 2);
    }

    // The panel reads the row height and inset from here, so it lays out again even when its
    // bounds stay the same.
    if (audioDeviceSettingsComp != nullptr)
    {
        if (audioDeviceSettingsComp->getBounds() == area)
            audioDeviceSettingsComp->resized();
        else
            audioDeviceSettingsComp->setBounds(area);
    }
}

void MinimalAudioDeviceSelectorComponent::comboBoxChanged(juce::ComboBox* combo)
{
    if (combo == nullptr || combo != deviceTypeDropDown.get())
        return;

    if (auto* type = deviceManager.getAvailableDeviceTypes()[combo->getSelectedId() - 1])
    {
        // The panel refers to the type being left and listens to the manager, so it goes before
        // the switch; its absence also makes updateAllControls() build a new one.
        audioDeviceSettingsComp.reset();
        deviceManager.setCurrentAudioDeviceType(type->getTypeName(), true);
        updateAllControls();
    }
}

void MinimalAudioDeviceSelectorComponent::changeListenerCallback(juce::ChangeBroadcaster*)
{
    updateAllControls();
}

} // namespace utility
