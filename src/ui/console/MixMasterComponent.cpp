#include "ui/console/MixMasterComponent.h"

#include "app/ShellHost.h"
#include "model/QuorvelInterface.h"
#include "ui/console/ChannelStripName.h"
#include "ui/controls/AccessibilityModelAnnouncer.h"
#include "ui/lookandfeel/CustomColourIds.h"

namespace
{
using Row = MixMasterTransition;
using Move = MixMasterTransition::Move;

constexpr int mainMixType = 4;
constexpr int cueMixType = 5;
constexpr int loopBackMixType = 7;
constexpr int unitsPerDb = 256;
constexpr int heightSpan = MixMasterComponent::expandedHeight - MixMasterComponent::collapsedHeight;

juce::Font nameFont(bool expanded)
{
    return expanded ? juce::Font(24.0f, juce::Font::bold).withExtraKerningFactor(0.05f)
                    : juce::Font(18.0f, juce::Font::plain).withExtraKerningFactor(0.1f);
}

int mixColourId(int channelIndex)
{
    // Only five mix colours exist; further mixes share the last.
    return CustomColourIds::mix1ColourId + juce::jlimit(0, 4, channelIndex / 2);
}
} // namespace

MixMasterComponent::MixMasterComponent(MixerOutputChannelModel* left, MixerOutputChannelModel* right,
                                       MonitorControllerModel* monitorModel,
                                       OutputControlModel* outputControlModel)
    : leftOutput(left), rightOutput(right), monitor(monitorModel), outputControl(outputControlModel),
      nameLabel("MIX MASTER", left->getName()),
      soloButton("Master Solo Button", juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight),
      levelKnob("Mix Master Level Slider", ModernSlider::levelStyle),
      viewState(left->getMixType() == mainMixType ? MixMasterView::expanded : MixMasterView::collapsed),
      outputChannel(left->getChannelIndex()), mixType(left->getMixType())
{
    const auto name = leftOutput->getAccessibilityName();

    nameLabel.setFont(juce::Font(20.0f, juce::Font::plain).withExtraKerningFactor(0.1f));
    nameLabel.setJustificationType(juce::Justification::centredLeft);
    nameLabel.setEditable(true, true, false);
    nameLabel.setColour(juce::Label::textWhenEditingColourId, juce::Colours::white);
    nameLabel.setColour(juce::Label::backgroundWhenEditingColourId, juce::Colours::transparentBlack);
    nameLabel.setInputRestrictions(ChannelStripName::maximumNameLength,
                                   ChannelStripName::allowedNameCharacters);
    nameLabel.addListener(this);
    addAndMakeVisible(nameLabel);

    switchButton.setAlpha(0.0f);
    switchButton.onClick = [this]
    {
        requestView();
    };
    addAndMakeVisible(switchButton);

    if (monitor != nullptr && MonitorControllerModel::canOutputChannelSolo(outputChannel))
    {
        hasSolo = true;
        soloButton.setButtonText(juce::translate("S"));
        soloButton.ModifierKeyButton::addListener(this);
        addAndMakeVisible(soloButton);
        soloButton.setAlwaysOnTop(true);
    }

    typeLabel.setText(mixType == cueMixType ? "CUE MASTER" : "MIX MASTER", juce::dontSendNotification);
    typeLabel.setFont(juce::Font(12.0f, juce::Font::plain).withExtraKerningFactor(0.1f));
    typeLabel.setJustificationType(juce::Justification::centredLeft);
    typeLabel.setEditable(false, false, false);
    typeLabel.setColour(juce::Label::textColourId, juce::Colour(0xff808080));
    typeLabel.setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    typeLabel.setAccessible(false);
    addChildComponent(typeLabel);

    hasKnob = mixType == cueMixType || (outputControl != nullptr && mixType != loopBackMixType);
    if (hasKnob)
    {
        levelKnob.addListener(this);
        addChildComponent(levelKnob);
    }
    refreshAccessibilityTexts();

    for (auto* meter : {&leftMeter, &rightMeter})
        addChildComponent(meter);
    addChildComponent(levelHistory);
    addChildComponent(levelBar);

    RoutingModel* routing = nullptr;
    if (auto* mixer = leftOutput->getMixer())
        if (auto* device = mixer->getInterface())
            routing = device->getLoopbackRoutingModel();
    loopBackIcon = std::make_unique<LoopBackIndicator>(routing, leftOutput->getChannelInstance() / 2,
                                                       mixType == mainMixType ? VyxTypes::ROUTING_MAIN_MIX
                                                                              : VyxTypes::ROUTING_CUE_MIX,
                                                       leftOutput->getName());
    addAndMakeVisible(*loopBackIcon);

    setSize(width, collapsedHeight);

    buildTable();
    transition.onSequenceFinished = [this]
    {
        resized();
    };
    transition.setFadeMeters(&leftMeter, &rightMeter, &levelBar);
    refreshColours();
    applyState();

    // Models report at once: every child has to exist by now.
    addMouseListener(&mouseHook, true);
    mouseHook.addListener(this);
    leftOutput->addListener(this);
    rightOutput->addListener(this);
    if (monitor != nullptr)
        monitor->addListener(this);
    if (hasKnob && outputControl != nullptr)
        outputControl->addListener(this);

    loopBackIcon->setLoopbackChangedCallback([this](bool matches) { loopBackChanged(matches); });
    updateLoopbackIndicatorTargets();
    loopBackIcon->setAlpha(transition.isLoopBackShown() ? 1.0f : 0.0f);

    setOpaque(true);
    // The name fades from the far end of its gradient into the starting state's colour.
    transition.setColourPosition(viewState == MixMasterView::expanded ? 0.0 : 1.0);
    transition.startFade(viewState, false);
}

MixMasterComponent::~MixMasterComponent()
{
    mouseHook.removeListener(this);
    removeMouseListener(&mouseHook);
    leftOutput->removeListener(this);
    rightOutput->removeListener(this);
    if (monitor != nullptr)
        monitor->removeListener(this);
    if (outputControl != nullptr)
        outputControl->removeListener(this);
}

void MixMasterComponent::buildTable()
{
    const int nameWidth = hasSolo ? 164 : 198;
    const bool soloBesideIcon = hasSolo && mixType != mainMixType;
    const int iconCollapsedX = soloBesideIcon ? 178 : 181;
    const int iconExpandedX = soloBesideIcon ? 165 : 173;
    const Move show{1.0f, 0, 250};
    const Move hide{0.0f, 0, 250};

    transition.setChild(Row::soloButton, hasSolo ? &soloButton : nullptr, {174, 33, 34, 34},
                        {174, 10, 34, 34}, show, show);
    transition.setChild(Row::nameLabel, &nameLabel, {10, 35, nameWidth, 30}, {10, 10, nameWidth, 34}, show,
                        show);
    transition.setChild(Row::typeLabel, &typeLabel, {10, 44, 198, 12}, {10, 44, 198, 12}, hide,
                        {1.0f, 0, 400});
    transition.setChild(Row::levelKnob, hasKnob ? &levelKnob : nullptr, {36, 82, 110, 110},
                        {36, 82, 110, 110}, {0.0f, 0, 150}, {1.0f, 150, 400});
    transition.setChild(Row::leftMeter, &leftMeter, {172, 56, 18, 163}, {172, 56, 18, 163}, hide,
                        {1.0f, 150, 400});
    transition.setChild(Row::rightMeter, &rightMeter, {190, 56, 18, 163}, {190, 56, 18, 163}, hide,
                        {1.0f, 150, 400});
    transition.setChild(Row::levelHistory, &levelHistory, {0, 79, 218, 21}, {0, 232, 218, 21}, hide, show);
    transition.setChild(Row::levelLine, &levelBar, {0, 98, 218, 2}, {0, 98, 12, 2}, {1.0f, 250, 250}, hide);
    transition.setChild(Row::loopBackIcon, loopBackIcon.get(), {iconCollapsedX, 39, 22, 22},
                        {iconExpandedX, 10, 30, 30}, hide, hide);
    transition.setLoopBackWidths(198, 163, nameWidth, nameWidth - 35);
    transition.buildTasks();
}

void MixMasterComponent::applyState()
{
    const bool expanded = viewState == MixMasterView::expanded;
    nameLabel.setFont(nameFont(expanded));
    if (expanded)
        transition.setExpandedNameColour(getOutputColour());
    levelKnob.setAccessible(expanded);
    switchButton.setVisible(!expanded);
    switchButton.setAccessible(!expanded);
    transition.place(viewState);
    transition.applyNameColour();
}

//==============================================================================
void MixMasterComponent::setViewState(MixMasterView::State state)
{
    if (state == viewState)
        return;
    viewState = state;

    const bool expanded = state == MixMasterView::expanded;
    nameLabel.setFont(nameFont(expanded));
    if (expanded)
        transition.setExpandedNameColour(getOutputColour());
    transition.run(state);
    levelBar.setVisible(!expanded);
    switchButton.setVisible(!expanded);
    switchButton.setAccessible(!expanded);
    levelKnob.setAccessible(expanded);
    if (expanded)
        if (auto* handler = nameLabel.getAccessibilityHandler())
            handler->grabFocus();
    transition.startFade(state, true);
}

void MixMasterComponent::setMixNodeViewReqHandler(std::function<void()> handler)
{
    mixViewRequest = std::move(handler);
}

void MixMasterComponent::setRebuildComponentsHandler(std::function<void()> handler)
{
    rebuildRequest = std::move(handler);
}

int MixMasterComponent::getRequestedHeight()
{
    return viewState == MixMasterView::expanded ? expandedHeight : collapsedHeight;
}

juce::String MixMasterComponent::getMixName()
{
    return nameLabel.getText();
}

void MixMasterComponent::makeActiveMix()
{
    requestView();
}

juce::Colour MixMasterComponent::getOutputColour() const
{
    return MixMasterTransition::colourOf(*this, mixColourId(outputChannel), juce::Colours::white);
}

void MixMasterComponent::refreshColours()
{
    // Read again whenever the look-and-feel may have changed: a panel is built before it joins its window.
    const auto section = MixMasterTransition::colourOf(*this, CustomColourIds::sectionBackgroundColourId,
                                                       juce::Colours::darkgrey);
    backgroundColour = hovered ? section.brighter(0.01f) : section;
    expandedBackgroundColour = MixMasterTransition::colourOf(*this, CustomColourIds::insetBackgroundColourId,
                                                             juce::Colours::darkgrey);
    for (auto* meter : {static_cast<juce::Component*>(&leftMeter), static_cast<juce::Component*>(&rightMeter),
                        static_cast<juce::Component*>(&levelHistory)})
        meter->setColour(CustomColourIds::meterBackgroundColourId, expandedBackgroundColour);
    transition.setNameColours(
        &nameLabel,
        MixMasterTransition::colourOf(*this, CustomColourIds::secondaryTextColourId, juce::Colours::grey),
        getOutputColour());
    transition.applyNameColour();
}

void MixMasterComponent::lookAndFeelChanged()
{
    refreshColours();
    repaint();
}

void MixMasterComponent::parentHierarchyChanged()
{
    refreshColours();
}

void MixMasterComponent::setLoopbackIndicatorVisibility()
{
    transition.fadeLoopBackIcon(transition.isLoopBackShown());
}

void MixMasterComponent::updateLoopbackIndicatorTargets()
{
    transition.applyLoopBack(loopBackIcon->getIndicatorVisibility());
    resized();
}

void MixMasterComponent::setSliderUsesTicks(bool usesTicks)
{
    levelKnob.getProperties().set("ticks", usesTicks);
    levelKnob.repaint();
}

void MixMasterComponent::requestView()
{
    if (viewState == MixMasterView::expanded || !mixViewRequest)
        return;
    // The owner may rebuild its panels from here: nothing of this object is touched afterwards.
    auto request = mixViewRequest;
    request();
}

//==============================================================================
void MixMasterComponent::loopBackChanged(bool matches)
{
    const bool becameSource = matches && !transition.isLoopBackShown();
    if (becameSource)
        loopBackIcon->dispatchSourceChangedAnnouncement();
    transition.applyLoopBack(matches);
    resized();
    transition.fadeLoopBackIcon(matches);
}

void MixMasterComponent::refreshAccessibilityTexts()
{
    const auto name = leftOutput->getAccessibilityName();
    nameLabel.setTitle(name + " edit");
    nameLabel.setDescription("Toggle this object to change " + name + " labelling");
    switchButton.setTitle("Switch to " + name);
    switchButton.setDescription("Toggle this button to switch to " + name);
    levelKnob.setTitle(name + " master volume");
    soloButton.setTitle(name + " solo");
    leftMeter.setChannelName(leftOutput->getAccessibilityStereoName());
    rightMeter.setChannelName(rightOutput->getAccessibilityStereoName());
}

void MixMasterComponent::parameterChanged(MixerOutputChannelModel* output,
                                          MixerOutputChannelModel::Parameter parameter,
                                          const juce::var& value)
{
    switch (parameter)
    {
    case MixerOutputChannelModel::VOLUME:
    case MixerOutputChannelModel::NAME:
        refreshAccessibilityTexts();
        if (output != leftOutput)
            return;
        if (parameter == MixerOutputChannelModel::NAME)
            nameLabel.setText(value.toString(), juce::dontSendNotification);
        else if (outputControl == nullptr && hasKnob)
            levelKnob.setValue((double)value, juce::dontSendNotification);
        return;
    case MixerOutputChannelModel::METER:
    {
        const auto level = (float)(double)value;
        if (output == rightOutput)
        {
            rightLevel = level;
            rightMeter.setMeterValue(level);
        }
        if (output == leftOutput)
        {
            leftMeter.setMeterValue(level);
            const auto louder = juce::jmax(level, rightLevel);
            levelHistory.addMeterValue(louder);
            levelBar.setMeterValue(louder);
        }
        return;
    }
    case MixerOutputChannelModel::PEAK_STATUS:
    {
        const auto status = static_cast<MixerModel::PeakStatus>((int)value);
        if (output == leftOutput)
            leftMeter.setMeterPeak(status);
        else if (output == rightOutput)
            rightMeter.setMeterPeak(status);
        return;
    }
    case MixerOutputChannelModel::ARTIST_MIX_ENABLED:
    default:
        return;
    }
}

void MixMasterComponent::parameterChanged(MonitorControllerModel::Parameter, const juce::var&) {}

void MixMasterComponent::parameterChanged(MonitorControllerModel::Parameter parameter, int cue,
                                          const juce::var& value)
{
    if (parameter != MonitorControllerModel::CUE_SOLO || !hasSolo || !value.isBool())
        return;
    if (MonitorControllerModel::getOutputChannelIndexForCueMix(cue) == outputChannel)
        soloButton.setToggleState((bool)value, juce::dontSendNotification);
}

void MixMasterComponent::parameterChanged(OutputControlModel*,
                                          OutputControlModel::OutputControlParameter parameter, int channel,
                                          const juce::var& value)
{
    if (parameter == OutputControlModel::VOLUME && channel == outputChannel && hasKnob)
        levelKnob.setValue((double)(int)value / unitsPerDb, juce::dontSendNotification);
}

//==============================================================================
void MixMasterComponent::sliderValueChanged(juce::Slider* slider)
{
    if (slider != &levelKnob)
        return;
    // The device echoes the level; that echo is no news to the user who turned the knob.
    if (auto* announcer = quorvel::ShellHost::getAccessibilityModelAnnouncer())
        announcer->haltAnnouncements(AccessibilityModelAnnouncer::haltMs);
    if (outputControl != nullptr)
        outputControl->setParameter(OutputControlModel::VOLUME, static_cast<std::uint8_t>(outputChannel),
                                    juce::roundToInt(levelKnob.getValue() * unitsPerDb));
    else
        leftOutput->setVolume(levelKnob.getValue(), false);
}

void MixMasterComponent::buttonClicked(juce::Button* button, const juce::ModifierKeys&)
{
    if (button != &soloButton || monitor == nullptr ||
        !MonitorControllerModel::canOutputChannelSolo(outputChannel))
        return;
    monitor->setCueSolo(MonitorControllerModel::getCueMixForOutputChannelIndex(outputChannel),
                        soloButton.getToggleState(), false);
}

void MixMasterComponent::labelTextChanged(juce::Label* label)
{
    if (label != &nameLabel)
        return;
    const auto text = nameLabel.getText();
    leftOutput->setName(text);
    rightOutput->setName(text);
}

//==============================================================================
void MixMasterComponent::componentMouseEnter(const juce::MouseEvent&)
{
    setHovered(true);
}

void MixMasterComponent::componentMouseExit(const juce::MouseEvent&)
{
    setHovered(isMouseOver(true));
}

void MixMasterComponent::setHovered(bool isHovered)
{
    if (isHovered == hovered)
        return;
    hovered = isHovered;
    const auto section = MixMasterTransition::colourOf(*this, CustomColourIds::sectionBackgroundColourId,
                                                       juce::Colours::darkgrey);
    backgroundColour = hovered ? section.brighter(0.01f) : section;
    repaint();
}

void MixMasterComponent::mouseDown(const juce::MouseEvent&)
{
    requestView();
}

void MixMasterComponent::paint(juce::Graphics& g)
{
    const auto proportion = juce::jlimit(0.0f, 1.0f, (float)(getHeight() - collapsedHeight) / heightSpan);
    g.fillAll(backgroundColour.interpolatedWith(expandedBackgroundColour, proportion));
    g.setColour(juce::Colour(0x1f7f7f7fu));
    g.fillRect(0, 0, getWidth(), 1);
    g.setColour(juce::Colour(0x2f000000u));
    g.fillRect(0, getHeight() - 1, getWidth(), 1);
}

void MixMasterComponent::resized()
{
    if (getHeight() == 0 || transition.isAnimating())
        return;

    if (viewState == MixMasterView::expanded)
    {
        for (auto child : {Row::loopBackIcon, Row::typeLabel, Row::nameLabel})
            if (auto* component = transition.getComponent(child))
                component->setBounds(transition.bounds(child, MixMasterView::expanded));
        typeLabel.setAccessible(false);
        levelKnob.setAccessible(true);
        return;
    }
    layoutCollapsed();
}

void MixMasterComponent::layoutCollapsed()
{
    const auto bounds = getLocalBounds();
    const int x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    constexpr auto state = MixMasterView::collapsed;

    const int lineHeight = juce::jmin(h, 2);
    transition.bounds(Row::levelLine, state) = {x, y + h - lineHeight, w, lineHeight};

    const int free = juce::jmax(0, w - 20);
    const int soloRoom = juce::jmin(free, 34);
    const int height = juce::jmax(0, h - 2 - 20);
    transition.bounds(Row::soloButton, state) = {x + free - soloRoom - (34 - soloRoom) / 2 + 10,
                                                 y + (height - 34) / 2 + 10, 34, 34};
    transition.bounds(Row::nameLabel, state) = {x + 10, y + 10, free - soloRoom, height};

    const int soloWidth = hasSolo ? transition.bounds(Row::soloButton, state).getWidth() : 0;
    const int iconRoom = juce::jmin(w, hasSolo && mixType != mainMixType ? 2 * soloWidth + 58 : 52);
    transition.bounds(Row::loopBackIcon, state) = {x + w + (iconRoom - 22) / 2 - iconRoom, y + (h - 22) / 2,
                                                   22, 22};

    for (auto child : {Row::levelLine, Row::soloButton, Row::nameLabel, Row::typeLabel, Row::loopBackIcon})
        if (auto* component = transition.getComponent(child))
            component->setBounds(transition.bounds(child, state));
    levelKnob.setAccessible(false);
    switchButton.setBounds(x, y, 5, 5);
}
