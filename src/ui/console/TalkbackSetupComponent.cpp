/*
 * Builds a settings page that keeps two source toggles, an input combo and an audio device
 * selector in step with the talkback input held by the monitor model. A click or pick is written
 * to the model and the input is then read back through updateSelectedSource, which also handles
 * the model's own reports. Changed names, stereo modes and system states first rebuild the combo
 * through updateChannels. The external flag decides the channel types and these filter the list,
 * so the three must be updated in that order, as enterMode does.
 */
#include "ui/console/TalkbackSetupComponent.h"

#include "model/MixerModel.h"
#include "ui/lookandfeel/CustomColourIds.h"
#include "ui/lookandfeel/ZelPalette.h"
#include "utility/MinimalAudioDeviceSelectorComponent.h"

namespace
{

/** A source-type toggle, shown on the page with its caption to its left. */
void setUpSourceToggle(TalkbackSetupComponent& page, juce::Label& label, const juce::String& text,
                       ModernToggleButton& toggle, const juce::String& description)
{
    label.setText(text, juce::dontSendNotification);
    label.setFont(juce::Font(10.0f, juce::Font::bold).withPointHeight(10.0f).withExtraKerningFactor(0.1f));
    label.setJustificationType(juce::Justification::centredRight);
    label.setColour(juce::Label::textColourId,
                    ZelPalette::find(page, CustomColourIds::secondaryTextColourId));
    label.attachToComponent(&toggle, true);
    // The toggle carries the description; the caption would say it twice.
    label.setAccessible(false);

    toggle.setClickingTogglesState(false);
    toggle.addListener(&page);
    toggle.setDescription(description);
    toggle.setToggleable(true);
    page.addAndMakeVisible(toggle);
}

} // namespace

// Either model may be null: without a mixer there is no monitor, no device selector and only
// "None" in the combo. Models that are given must outlive the page, as the destructor still uses
// them.
TalkbackSetupComponent::TalkbackSetupComponent(MixerModel* mixerModel, SystemModel* system)
    : mixer(mixerModel), systemModel(system),
      monitor(mixerModel != nullptr ? mixerModel->getMonitorController() : nullptr),
      sourceGroup(false, "Source Group", "SOURCE"),
      audioSettingsGroup(false, "Audio Settings Group", "EXTERNAL SOURCE AUDIO SETTINGS"),
      internalLabel("InternalL Label"), externalLabel("External Label"),
      internalToggle(ZelPalette::find(*this, CustomColourIds::sectionBackgroundColourId), {}),
      externalToggle(ZelPalette::find(*this, CustomColourIds::sectionBackgroundColourId), {})
{
    setName("Talkback Setup COmponent");

    addAndMakeVisible(sourceGroup);
    addChildComponent(audioSettingsGroup);

    setUpSourceToggle(*this, internalLabel, "INTERNAL", internalToggle, "Talkback source type: internal");
    setUpSourceToggle(*this, externalLabel, "EXTERNAL", externalToggle, "Talkback source type: external");
    internalToggle.setToggleState(true, juce::dontSendNotification);

    inputSourceLabel.setText("INPUT SOURCE", juce::dontSendNotification);
    inputSourceLabel.setJustificationType(juce::Justification::centredLeft);
    inputSourceLabel.attachToComponent(&inputCombo, false);
    inputSourceLabel.setColour(juce::Label::textColourId, juce::Colours::white);
    inputSourceLabel.setColour(juce::TextEditor::textColourId, juce::Colours::black);
    inputSourceLabel.setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    inputSourceLabel.setAccessible(false);

    inputCombo.setEditableText(false);
    inputCombo.setJustificationType(juce::Justification::centredLeft);
    inputCombo.setTextWhenNothingSelected({});
    inputCombo.setTextWhenNoChoicesAvailable(TRANS("(no choices)"));
    inputCombo.addListener(this);
    inputCombo.setColour(juce::ComboBox::backgroundColourId,
                         ZelPalette::find(*this, CustomColourIds::sectionBackgroundColourId));
    inputCombo.setDescription("Select the talkback input source");
    addAndMakeVisible(inputCombo);

    if (monitor != nullptr)
    {
        deviceSelector = std::make_unique<utility::MinimalAudioDeviceSelectorComponent>(
            monitor->getExternalTalkbackRouter().getInputDeviceManager(), 0, 256, true, false);
        addAndMakeVisible(*deviceSelector);
    }

    // The loop below filters on these types, so they must be set first. As external is still
    // false, the page listens to analogue and digital inputs only, the ones that can become combo
    // items.
    updateVisibleChannelTypes();

    // Every registration reports at once; the page is filled once, after the last of them.
    registering = true;
    if (mixer != nullptr)
        for (auto* channel : mixer->getInputChannels())
            if (isVisibleType(channel->getInputType()))
                channel->addListener(this);
    if (monitor != nullptr)
        monitor->addListener(this);
    if (systemModel != nullptr)
        systemModel->addListener(this);
    registering = false;
    refresh();
}

TalkbackSetupComponent::~TalkbackSetupComponent()
{
    if (monitor != nullptr)
        monitor->removeListener(this);
    if (systemModel != nullptr)
        systemModel->removeListener(this);
    // Covers every input, not just the visible types: visibleChannelTypes may have changed with
    // the mode since the constructor registered.
    if (mixer != nullptr)
        for (auto* channel : mixer->getInputChannels())
            channel->removeListener(this);
    inputCombo.removeListener(this);
    internalToggle.removeListener(this);
    externalToggle.removeListener(this);
    deviceSelector.reset();
}

juce::Component* TalkbackSetupComponent::getDeviceSelector()
{
    return deviceSelector.get();
}

void TalkbackSetupComponent::updateVisibleChannelTypes()
{
    if (!external)
        visibleChannelTypes = {VyxTypes::ANALOGUE_INPUT, VyxTypes::DIGITAL_INPUT};
    else if (mixer != nullptr && mixer->getNumChannelsOfType(VyxTypes::TALKBACK_INPUT) > 0)
        visibleChannelTypes = {VyxTypes::TALKBACK_INPUT};
    else
        visibleChannelTypes = {VyxTypes::DAW_INPUT};
}

bool TalkbackSetupComponent::isVisibleType(VyxTypes::ChannelType type) const
{
    return std::find(visibleChannelTypes.begin(), visibleChannelTypes.end(), type) !=
           visibleChannelTypes.end();
}

// Asks TalkbackSourceList for the entries under a rule that names the channels to offer, then
// refills the combo if they differ from the last ones. In external mode the rule also records
// externalChannel, so setExternalSource relies on this walk having run. A refill leaves the combo
// without a selection until updateSelectedSource sets one.
void TalkbackSetupComponent::updateChannels()
{
    std::vector<TalkbackSourceList::Entry> entries;
    if (mixer != nullptr)
        entries = TalkbackSourceList::build(
            *mixer, TalkbackSourceList::Grouping::byItemType,
            [this](const InputChannelModel& channel) -> std::optional<juce::String>
            {
                const auto type = channel.getInputType();
                if (!isVisibleType(type))
                    return {};
                if (TalkbackSourceList::carriesExternalAudio(type))
                {
                    // Each match overwrites the one before, so the last visible channel in mixer
                    // order is kept: with talkback inputs 20 and 21 the result is 21. Returning
                    // nothing keeps it out of the combo.
                    externalChannel = static_cast<int>(channel.getInputChannelIndex());
                    return {};
                }
                const auto definition = channel.getChannelDefinition();
                if (systemModel != nullptr && !systemModel->isChannelAvailable({type, definition.index}))
                    return {};
                if (TalkbackSourceList::isRightHalf(channel))
                    return {};
                return channel.getName();
            });

    // An unchanged list keeps its items and selection, and the combo is not redrawn.
    if (shownEntries == entries)
        return;
    // Before the first fill shownEntries holds no value, which differs even from an empty list, so
    // the first call always gives the combo its "None" item.
    shownEntries = entries;

    // A change message here would reach comboBoxChanged later, which would write whatever the
    // combo then shows as the talkback input.
    inputCombo.clear(juce::dontSendNotification);
    // The vector index is the combo's item id and the value is the mixer input. With inputs 0 and
    // 1 offered it grows to {-2, -1, 0, 1}, so input 0 has id 2 and input 1 has id 3.
    itemMap = {-2, -1};
    inputCombo.addItem("None", noneItemId);
    for (const auto& entry : entries)
    {
        if (entry.isSeparator())
        {
            inputCombo.addSeparator();
            continue;
        }
        // The size before push_back is the index the channel is about to get, so these two lines
        // must keep their order.
        inputCombo.addItem(entry.name, static_cast<int>(itemMap.size()));
        itemMap.push_back(entry.channel);
    }
}

int TalkbackSetupComponent::getChannelForItemId(int itemId) const
{
    return itemId >= 0 && itemId < static_cast<int>(itemMap.size()) ? itemMap[static_cast<size_t>(itemId)]
                                                                    : -2;
}

// The reverse of getChannelForItemId. The search starts at 1 to pass over the placeholder for id
// 0, which is also the answer when the channel has no item.
int TalkbackSetupComponent::findItemIdForChannel(int channel) const
{
    for (size_t id = 1; id < itemMap.size(); ++id)
        if (itemMap[id] == channel)
            return static_cast<int>(id);
    return 0;
}

void TalkbackSetupComponent::setSourceToggles(bool externalLit)
{
    internalToggle.setToggleState(!externalLit, juce::dontSendNotification);
    externalToggle.setToggleState(externalLit, juce::dontSendNotification);
}

void TalkbackSetupComponent::setExternalSettingsVisible(bool shouldBeVisible)
{
    audioSettingsGroup.setVisible(shouldBeVisible);
    if (deviceSelector != nullptr)
        deviceSelector->setVisible(shouldBeVisible);
}

void TalkbackSetupComponent::updateSelectedSource()
{
    if (monitor == nullptr)
        return;

    const int talkbackInput = monitor->getTalkbackInput();
    if (talkbackInput < 0)
    {
        // No input fits either mode, so the mode and the toggles stay as they are and only the
        // device settings disappear.
        setExternalSettingsVisible(false);
        if (!external)
            inputCombo.setSelectedId(noneItemId, juce::dontSendNotification);
        return;
    }

    // An index that names no input of this mixer is shown as "None".
    const auto* channel = mixer != nullptr ? TalkbackSourceList::findInput(*mixer, talkbackInput) : nullptr;
    if (channel != nullptr && TalkbackSourceList::carriesExternalAudio(channel->getInputType()))
    {
        // A report switches the page only: the source the model holds stays as it is.
        if (!external)
            enterMode(true);
        setSourceToggles(true);
        setExternalSettingsVisible(true);
        return;
    }

    // Must come before findItemIdForChannel: in external mode the list has no channel items, and
    // enterMode rebuilds it with the inputs.
    if (external)
        enterMode(false);
    setSourceToggles(false);
    setExternalSettingsVisible(false);
    const int itemId = findItemIdForChannel(talkbackInput);
    // An input without an item, such as the right half of a stereo pair or an unavailable one,
    // gives id 0 and shows as "None"; the model keeps it.
    inputCombo.setSelectedId(itemId > 0 ? itemId : noneItemId, juce::dontSendNotification);
}

void TalkbackSetupComponent::enterMode(bool shouldBeExternal)
{
    external = shouldBeExternal;
    updateVisibleChannelTypes();
    updateChannels();
    inputCombo.setVisible(!external);
}

// Entering internal mode writes nothing here; buttonClicked follows up with "None".
void TalkbackSetupComponent::setExternalSource(bool shouldBeExternal)
{
    if (shouldBeExternal == external)
        return;

    // Finds externalChannel as well, so it must run before the write below.
    enterMode(shouldBeExternal);
    if (external && monitor != nullptr)
    {
        monitor->setTalkbackInput(externalChannel);
        updateSelectedSource();
    }
}

void TalkbackSetupComponent::refresh()
{
    updateChannels();
    updateSelectedSource();
}

void TalkbackSetupComponent::comboBoxChanged(juce::ComboBox* combo)
{
    if (combo != &inputCombo || external || monitor == nullptr)
        return;

    const int itemId = inputCombo.getSelectedId();
    // Id 0 is the empty selection that a cleared combo has; it is not a choice.
    if (itemId <= 0)
        return;
    monitor->setTalkbackInput(getChannelForItemId(itemId));
    updateSelectedSource();
}

void TalkbackSetupComponent::buttonClicked(juce::Button* button)
{
    if (button == &internalToggle)
    {
        // The mode has to change first, because comboBoxChanged ignores the combo while external
        // is true and the "None" below would not reach the model.
        setExternalSource(false);
        setSourceToggles(false);
        // A user's choice: the change message writes "None" to the model.
        inputCombo.setSelectedId(noneItemId, juce::sendNotificationSync);
    }
    else if (button == &externalToggle)
    {
        setExternalSource(true);
        setSourceToggles(true);
    }
}

void TalkbackSetupComponent::parameterChanged(MonitorControllerModel::Parameter parameter, const juce::var&)
{
    if (parameter == MonitorControllerModel::TALKBACK_INPUT && !registering)
        updateSelectedSource();
}

void TalkbackSetupComponent::parameterChanged(InputChannelModel*, InputChannelModel::Parameters parameter,
                                              const juce::var&)
{
    // A name is the item's text, and the mode decides whether the channel is a right half without
    // an item.
    if ((parameter == InputChannelModel::NAME || parameter == InputChannelModel::MODE) && !registering)
        refresh();
}

void TalkbackSetupComponent::parameterChanged(SystemModel::Parameter parameter)
{
    if ((parameter == SystemModel::CLOCK_STATUS_OPTICAL_1 ||
         parameter == SystemModel::CLOCK_STATUS_OPTICAL_2 || parameter == SystemModel::SAMPLE_RATE) &&
        !registering)
        refresh();
}

void TalkbackSetupComponent::parameterChanged(SystemModel::Parameter parameter, int)
{
    if (parameter == SystemModel::OPTICAL_INPUT_MODE && !registering)
        refresh();
}

// Each size is cut to what is left, so none turns negative. At 680 by 400 the source group is 640
// by 144 at (20, 20), the toggles sit at x 150 in rows at 72 and 96, the combo is 400 wide at
// (240, 96), and the settings group runs from 184 to 380.
void TalkbackSetupComponent::resized()
{
    const int x = 0, y = 0, w = getWidth(), h = getHeight();
    const int d = juce::jmax(h - 40, 0);
    const int s = juce::jmin(d, 144);
    const int inner = juce::jmax(w - 80, 0);
    const int column = inner / 3;
    const int labelWidth = column - column / 3;
    const int toggleSize = juce::jmin(labelWidth, 24);

    sourceGroup.setBounds(x + 20, y + 20, juce::jmax(w - 40, 0), s);

    const int caption = juce::jmin(d, 32);
    const int rowTop = y + caption + 40;
    const int rowSpace = juce::jmax(s - caption - 40, 0);
    const int row1 = juce::jmin(rowSpace, 24);
    const int row2 = juce::jmin(rowSpace - row1, 24);
    const int toggleX = x + 40 + labelWidth - toggleSize;
    internalToggle.setBounds(toggleX, rowTop, toggleSize, row1);
    externalToggle.setBounds(toggleX, rowTop + row1, toggleSize, row2);
    // The combo shares the external toggle's row, which leaves the row above free for the label
    // attached on top of it.
    inputCombo.setBounds(x + 40 + column, rowTop + row1, inner - column, row2);

    // The gap between the groups is at most 20 pixels. At height 200, d is 160 and s is 144, so
    // the gap is 16, groupTop is 180 and the lower group has no height.
    const int groupTop = y + s + juce::jmin(d - s, 20) + 20;
    const int groupHeight = juce::jmax(y + h - 20 - groupTop, 0);
    audioSettingsGroup.setBounds(x + 20, groupTop, juce::jmax(w - 40, 0), groupHeight);
    if (deviceSelector != nullptr)
    {
        const int selectorCaption = juce::jmin(groupHeight, 32);
        deviceSelector->setBounds(x + 40, groupTop + selectorCaption + 20, inner,
                                  juce::jmax(groupHeight - selectorCaption - 40, 0));
    }
}
