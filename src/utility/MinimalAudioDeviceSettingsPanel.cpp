/*
 * Fills a device box and a channel box for one device type and writes the user's choices to the
 * audio device manager as a changed set-up. The manager holds the state both boxes show: its
 * change messages run updateAllControls(), which refills the device box and then creates,
 * refreshes or drops the channel box to suit the open device. Refreshing must not count as
 * choosing, so selections made here send no notice, and the channel box also remembers the last ID
 * it dealt with. Row height and inset come from the enclosing selector, so the rows are laid out
 * only once the panel sits inside one.
 */
#include "utility/MinimalAudioDeviceSettingsPanel.h"

#include "app/ShellDialogues.h"
#include "products/ProductDefinition.h"
#include "products/ProductDictionary.h"
#include "utility/MinimalAudioDeviceSelectorComponent.h"

namespace utility
{

namespace
{

constexpr int maxDeviceNameLength = 42;

/** The interfaces themselves are no source for talkback. ALSA names a card after the product rather
    than the maker, so the product names are looked for as well as the maker's. */
bool isInterfaceName(const juce::String& name)
{
    // The definitions are static objects registered before main, so the names are gathered once.
    static const juce::StringArray interfaceNames = []
    {
        juce::StringArray names{"Quorvel"};
        juce::Array<ProductDefinition*> definitions;
        ProductDictionary::getInstance()->getProductDefinitions(definitions);
        // An empty product name must stay out of the list: every string contains the empty one, so
        // each device would count as an interface and vanish from the box.
        for (auto* definition : definitions)
            if (definition != nullptr && definition->getName().isNotEmpty())
                names.add(definition->getName());
        return names;
    }();

    // A case-sensitive match anywhere in the name, so a product name with a prefix or suffix added
    // by the driver is still found.
    for (const auto& interfaceName : interfaceNames)
        if (name.contains(interfaceName))
            return true;
    return false;
}

} // namespace

//==============================================================================
MinimalAudioDeviceSettingsPanel::InputChannelSelectorComboBox::InputChannelSelectorComboBox(
    const AudioDeviceSetupDetails& details)
    : juce::ComboBox("Channel Selector ComboBox"), setup(details)
{
    addListener(this);
    refresh();
}

MinimalAudioDeviceSettingsPanel::InputChannelSelectorComboBox::~InputChannelSelectorComboBox()
{
    removeListener(this);
}

void MinimalAudioDeviceSettingsPanel::InputChannelSelectorComboBox::refresh()
{
    // Without an open device the list stays empty, which also hides the combo in updateContent().
    items.clear();
    if (auto* device = setup.manager->getCurrentAudioDevice())
        items = device->getInputChannelNames();

    // An item without text could not be listed, and every later item would shift.
    for (int i = 0; i < items.size(); ++i)
        if (items[i].trim().isEmpty())
            items.set(i, juce::String(i + 1));

    // Item k then stands for channels 2k and 2k + 1. Five channels give three items, the last of
    // them a single channel under its own name.
    if (setup.useStereoPairs)
    {
        juce::StringArray pairs;
        for (int i = 0; i < items.size(); i += 2)
            pairs.add(i + 1 < items.size() ? getNameForChannelPair(items[i], items[i + 1]) : items[i].trim());
        items = pairs;
    }

    updateContent();
    repaint();
}

void MinimalAudioDeviceSettingsPanel::InputChannelSelectorComboBox::updateContent()
{
    // Cleared with an asynchronous notice, which comes once the item of the current set-up is
    // shown; the notice belongs to this combo and dies with it.
    clear(juce::sendNotificationAsync);

    for (int i = 0; i < items.size(); ++i)
        addItem(items[i], i + 1);

    // One item leaves nothing to choose. The attached label follows the combo's visibility.
    setVisible(getNumItems() > 1);

    const auto active = setup.manager->getAudioDeviceSetup().inputChannels;
    // With no active channel the first item is shown, and with no items ID 0, meaning nothing.
    // Otherwise the first item with an active channel wins: in pairs, channel bits 2 and 3 belong
    // to k = 1 and select ID 2. One active channel is enough for its pair, and a bit past the end
    // reads as off.
    int selected = items.isEmpty() ? 0 : 1;
    for (int k = 0; k < items.size(); ++k)
    {
        const bool on = setup.useStereoPairs ? (active[2 * k] || active[2 * k + 1]) : active[k];
        if (on)
        {
            selected = k + 1;
            break;
        }
    }
    // What the manager already has counts as chosen: the notice must not narrow or reopen the
    // device just because a page showing the selector was built.
    setSelectedId(selected, juce::dontSendNotification);
    lastSelectedItemId = selected;
}

// Takes a zero-based item index and makes its channel or pair the only active input. An empty
// selection (ID 0) arrives as -1 and changes nothing.
void MinimalAudioDeviceSettingsPanel::InputChannelSelectorComboBox::setActiveChannels(int index)
{
    if (index < 0 || index >= items.size())
        return;

    auto* device = setup.manager->getCurrentAudioDevice();
    if (device == nullptr)
        return;

    // The items may still be those of a device that has gone since; its refresh is on its way.
    const int numChannels = device->getInputChannelNames().size();
    // In pairs, item 2 starts at channel 4. If the device has just five channels, bit 4 alone is
    // set below, as bit 5 would name no channel.
    const int first = setup.useStereoPairs ? 2 * index : index;
    if (first >= numChannels)
        return;

    // Starting from the current set-up keeps the devices, sample rate and buffer size; only the
    // input channels are replaced.
    auto config = setup.manager->getAudioDeviceSetup();
    config.inputChannels.clear();
    config.inputChannels.setBit(first);
    if (setup.useStereoPairs && first + 1 < numChannels)
        config.inputChannels.setBit(first + 1);
    // Left on, this flag would make the manager use its default channels instead of the bits just
    // set.
    config.useDefaultInputChannels = false;

    const auto error = setup.manager->setAudioDeviceSetup(config, true);
    if (error.isNotEmpty())
        juce::Logger::writeToLog(error);
}

juce::String MinimalAudioDeviceSettingsPanel::InputChannelSelectorComboBox::getNameForChannelPair(
    const juce::String& name1, const juce::String& name2)
{
    // Finds the longest prefix both names share, ignoring case, so that the second name can drop
    // it: "Input 1" and "Input 2" share "Input " and give "Input 1 + 2". The prefix stays shorter
    // than the first name, so two channels both called "Mic" give "Mic + Mic".
    juce::String commonBit;
    for (int j = 0; j < name1.length(); ++j)
        if (name1.substring(0, j).equalsIgnoreCase(name2.substring(0, j)))
            commonBit = name1.substring(0, j);

    // Split only at a space, so "Input 11" and "Input 12" keep their whole numbers.
    while (commonBit.isNotEmpty() && !juce::CharacterFunctions::isWhitespace(commonBit.getLastCharacter()))
        commonBit = commonBit.dropLastCharacters(1);

    return name1.trim() + " + " + name2.substring(commonBit.length()).trim();
}

void MinimalAudioDeviceSettingsPanel::InputChannelSelectorComboBox::comboBoxChanged(juce::ComboBox* combo)
{
    if (combo != this)
        return;

    const int id = getSelectedId();
    // The notice queued by clear() arrives here with the ID that updateContent() stored, finds no
    // difference and leaves the device alone. A user's pick differs and goes through.
    if (id != lastSelectedItemId)
    {
        lastSelectedItemId = id;
        setActiveChannels(id - 1);
    }
}

//==============================================================================
MinimalAudioDeviceSettingsPanel::MinimalAudioDeviceSettingsPanel(juce::AudioIODeviceType& type,
                                                                 AudioDeviceSetupDetails& details,
                                                                 bool beside)
    : deviceType(type), setup(details), labelsBeside(beside)
{
    // A device type must be scanned before it is asked for names or indices, which
    // updateAllControls() does.
    deviceType.scanForDevices();
    setup.manager->addChangeListener(this);
}

MinimalAudioDeviceSettingsPanel::~MinimalAudioDeviceSettingsPanel()
{
    setup.manager->removeChangeListener(this);
    inputChanLabel.reset();
    inputChanList.reset();
    inputDeviceLabel.reset();
    inputDeviceDropDown.reset();
}

// Makes the label for one row, used by the selector's type row too. Attached to the combo, it
// follows it when it moves, hides or shows; the caller owns it and keeps it as long as the combo.
std::unique_ptr<juce::Label> MinimalAudioDeviceSettingsPanel::createRowLabel(juce::ComboBox& combo,
                                                                             const juce::String& besideText,
                                                                             const juce::String& aboveText,
                                                                             bool beside)
{
    auto label = std::make_unique<juce::Label>(juce::String(), beside ? besideText : aboveText);
    label->setJustificationType(beside ? juce::Justification::centredRight
                                       : juce::Justification::centredLeft);
    label->setColour(juce::Label::textColourId, juce::Colours::white);
    label->setColour(juce::Label::textWhenEditingColourId, juce::Colours::black);
    label->setColour(juce::Label::backgroundWhenEditingColourId, juce::Colours::transparentBlack);
    label->attachToComponent(&combo, beside);
    return label;
}

// Cuts one row off the top of the area, which the caller passes on to the next row. With a height
// of 24 and an inset of 80, a label beside uses 24 in all and the combo starts 80 from the left; a
// label above takes another 24 first.
void MinimalAudioDeviceSettingsPanel::placeRow(juce::Rectangle<int>& area, juce::ComboBox& combo,
                                               int rowHeight, int comboX, bool labelsBeside)
{
    if (!labelsBeside)
        area.removeFromTop(rowHeight);
    combo.setBounds(area.removeFromTop(rowHeight).withTrimmedLeft(comboX));
}

void MinimalAudioDeviceSettingsPanel::updateAllControls()
{
    // The device box comes first, as the channel box depends on whether a device is open.
    updateInputsComboBox();

    if (auto* device = setup.manager->getCurrentAudioDevice())
    {
        // Channels are offered only if the device has more than the required minimum: with a
        // minimum of 2, a stereo device gets no channel box and one with four inputs does.
        if (setup.maxNumInputChannels > 0 &&
            setup.minNumInputChannels < device->getInputChannelNames().size())
        {
            if (inputChanList == nullptr)
            {
                inputChanList = std::make_unique<InputChannelSelectorComboBox>(setup);
                addAndMakeVisible(*inputChanList);
                inputChanLabel =
                    createRowLabel(*inputChanList, TRANS("Channels:"), TRANS("CHANNELS"), labelsBeside);
            }
            inputChanList->refresh();
        }
        else
        {
            inputChanLabel.reset();
            inputChanList.reset();
        }
    }
    else
    {
        // No device is open, so "none" is shown; the channel box is kept but emptied, which hides
        // it.
        if (inputDeviceDropDown != nullptr)
            inputDeviceDropDown->setSelectedId(-1, juce::dontSendNotification);
        if (inputChanList != nullptr)
            inputChanList->refresh();
    }

    sendLookAndFeelChange();
    // Rows may have come or gone while the panel's own bounds stayed the same, so the layout is
    // asked for directly.
    resized();
}

void MinimalAudioDeviceSettingsPanel::updateInputsComboBox()
{
    if (setup.maxNumInputChannels > 0)
    {
        if (inputDeviceDropDown == nullptr)
        {
            inputDeviceDropDown = std::make_unique<juce::ComboBox>();
            inputDeviceDropDown->addListener(this);
            addAndMakeVisible(*inputDeviceDropDown);
            inputDeviceLabel =
                createRowLabel(*inputDeviceDropDown, TRANS("Device:"), TRANS("DEVICE"), labelsBeside);
        }
        addNamesToDeviceBox(*inputDeviceDropDown, true);
    }

    // Filling the box left "none" selected, so the device in use is selected afterwards.
    if (inputDeviceDropDown != nullptr)
        selectCurrentInputDevice();
}

void MinimalAudioDeviceSettingsPanel::selectCurrentInputDevice()
{
    auto* device = setup.manager->getCurrentAudioDevice();
    // ID -1 is the "none" item. A device at index 2 gets ID 3, while one this type does not know
    // gives -1 + 1 = 0, no selection. A device left out of the box has no item either, so the box
    // goes blank.
    const int id = device == nullptr ? -1 : deviceType.getIndexOfDevice(device, true) + 1;
    inputDeviceDropDown->setSelectedId(id, juce::dontSendNotification);
}

void MinimalAudioDeviceSettingsPanel::addNamesToDeviceBox(juce::ComboBox& combo, bool inputs)
{
    inputDeviceNames = deviceType.getDeviceNames(inputs);
    combo.clear(juce::dontSendNotification);

    // Item IDs keep each name's place in the full list, so a choice finds its name again.
    for (int i = 0; i < inputDeviceNames.size(); ++i)
    {
        const auto& name = inputDeviceNames[i];
        // The cut shortens only the text shown; the full name stays in inputDeviceNames. If the
        // second of three devices is left out, the others keep IDs 1 and 3.
        if (name.isNotEmpty() && !isInterfaceName(name))
            combo.addItem(name.substring(0, maxDeviceNameLength), i + 1);
    }

    // Names use IDs from 1 up and 0 means no selection, so -1 cannot clash with either.
    combo.addItem("<< " + TRANS("none") + " >>", -1);
    combo.setSelectedId(-1, juce::dontSendNotification);
}

void MinimalAudioDeviceSettingsPanel::comboBoxChanged(juce::ComboBox* combo)
{
    if (combo == nullptr || combo != inputDeviceDropDown.get())
        return;

    const int id = combo->getSelectedId();
    // An ID past the end has no name in the list, so the box goes back to the device in use.
    if (id > inputDeviceNames.size())
    {
        selectCurrentInputDevice();
        return;
    }

    auto config = setup.manager->getAudioDeviceSetup();
    // ID 3 takes the name at index 2; "none" (-1) gives an empty name, which asks the manager for
    // no input device.
    config.inputDeviceName = id < 1 ? juce::String() : inputDeviceNames[id - 1];
    // Channels chosen on the previous device may not exist on this one, so the manager picks its
    // defaults again.
    config.useDefaultInputChannels = true;

    const auto error = setup.manager->setAudioDeviceSetup(config, true);

    // Done after a failure as well, so the box shows the device the manager really has, not the
    // one that was asked for.
    selectCurrentInputDevice();
    resized();

    if (error.isNotEmpty())
        quorvel::ShellDialogues::get().showAsync({TRANS("Error when trying to open audio device!"), error,
                                                  VyxTypes::GUI_STYLE_MODERN,
                                                  quorvel::ShellDialogues::Kind::warning, false},
                                                 this, nullptr);
}

void MinimalAudioDeviceSettingsPanel::changeListenerCallback(juce::ChangeBroadcaster*)
{
    updateAllControls();
}

void MinimalAudioDeviceSettingsPanel::resized()
{
    // The panel has no parent while it is being built; the selector lays it out after adding it.
    auto* selector = findParentComponentOfClass<MinimalAudioDeviceSelectorComponent>();
    if (selector == nullptr)
        return;

    const int h = selector->getItemHeight();
    const int x = selector->getComboXalignment();
    auto area = getLocalBounds();

    if (inputDeviceDropDown != nullptr)
    {
        placeRow(area, *inputDeviceDropDown, h, x, labelsBeside);
        area.removeFromTop(h / 2);
    }

    // A hidden channel box is placed too, so it is in position when a refresh shows it again.
    if (inputChanList != nullptr)
        placeRow(area, *inputChanList, h, x, labelsBeside);
}

} // namespace utility
