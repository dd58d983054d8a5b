#include "ui/console/ZelMixMasterComponent.h"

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
constexpr int artistMixType = 6;
constexpr int loopBackMixType = 7;
constexpr int unitsPerDb = 256;
constexpr int heightSpan = ZelMixMasterComponent::expandedHeight - ZelMixMasterComponent::collapsedHeight;
constexpr int smallKnobRoom = 64;

int mixColourId(int channelIndex)
{
    // Only five mix colours exist; further mixes share the last.
    return CustomColourIds::mix1ColourId + juce::jlimit(0, 4, channelIndex / 2);
}
} // namespace

ZelMixMasterComponent::ZelMixMasterComponent(MixerOutputChannelModel* left, MixerOutputChannelModel* right,
                                             MonitorControllerModel* monitorModel,
                                             OutputControlModel* outputControlModel)
    : leftOutput(left), rightOutput(right), monitor(monitorModel), outputControl(outputControlModel),
      nameLabel("MASTER MIX", left->getName()),
      soloButton("Master Solo Button", juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight),
      levelKnob("Mix Master Level Slider", ModernSlider::levelStyle),
      viewState(left->getMixType() == mainMixType ? MixMasterView::expanded : MixMasterView::collapsed),
      outputChannel(left->getChannelIndex()), mixType(left->getMixType()),
      artistMixEnabled(left->isArtistMixEnabled())
{
    nameLabel.setFont(juce::Font(18.0f, juce::Font::plain).withExtraKerningFactor(0.1f));
    nameLabel.setJustificationType(juce::Justification::centred);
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

    levelKnob.setAccessible(true);

    if (monitor != nullptr && MonitorControllerModel::canOutputChannelSolo(outputChannel))
    {
        hasSolo = true;
        soloButton.setButtonText(juce::translate("S"));
        soloButton.ModifierKeyButton::addListener(this);
        addAndMakeVisible(soloButton);
        soloButton.setAlwaysOnTop(true);
    }

    const juce::String typeText = mixType == cueMixType                          ? "CUE MASTER"
                                  : mixType == artistMixType && artistMixEnabled ? "ARTIST MIX"
                                                                                 : "MASTER MIX";
    typeLabel.setText(typeText, juce::dontSendNotification);
    typeLabel.setFont(juce::Font(15.0f, juce::Font::bold).withExtraKerningFactor(0.1f));
    typeLabel.setJustificationType(juce::Justification::centred);
    typeLabel.setEditable(false, false, false);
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
    for (auto* meter : {&leftMeter, &rightMeter})
        addChildComponent(meter);
    addChildComponent(levelHistory);
    addChildComponent(levelBar);

    buildTable();
    transition.onSequenceFinished = [this]
    {
        resized();
    };
    transition.onFadeFinished = [this](MixMasterView::State state)
    {
        typeLabel.setVisible(state == MixMasterView::expanded);
    };
    transition.setFadeMeters(&leftMeter, &rightMeter, &levelBar);
    // The name keeps white at the gradient's end: the type label carries the mix's colour.
    refreshColours();
    transition.setNameColourInverted(isInactiveArtistMix());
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

ZelMixMasterComponent::~ZelMixMasterComponent()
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

bool ZelMixMasterComponent::isInactiveArtistMix() const noexcept
{
    return mixType == artistMixType && !artistMixEnabled;
}

void ZelMixMasterComponent::buildTable()
{
    const bool inactive = isInactiveArtistMix();
    const int nameWidth = hasSolo ? 164 : 198;
    const Move show{1.0f, 0, 250};
    const Move hide{0.0f, 0, 250};
    const juce::Rectangle<int> knobExpanded{36, 82, 110, 110};

    transition.setChild(Row::soloButton, hasSolo ? &soloButton : nullptr, {174, 23, 34, 34},
                        {174, 10, 34, 34}, show, show);
    transition.setChild(Row::nameLabel, &nameLabel,
                        {10, 35, inactive ? nameWidth - smallKnobRoom : nameWidth, 10},
                        {10, 10, nameWidth, 34}, show, show);
    transition.setChild(Row::typeLabel, &typeLabel, {10, 44, 198, 12}, {10, 44, 198, 12}, hide,
                        {1.0f, 0, 400});
    transition.setChild(Row::levelKnob, hasKnob ? &levelKnob : nullptr,
                        inactive ? juce::Rectangle<int>{nameWidth - 54, 10, 64, 60} : knobExpanded,
                        knobExpanded, {inactive ? 1.0f : 0.0f, 0, 150}, {1.0f, 150, 400});
    transition.setChild(Row::leftMeter, &leftMeter, {172, 56, 18, 163}, {172, 56, 18, 163}, hide,
                        {1.0f, 150, 400});
    transition.setChild(Row::rightMeter, &rightMeter, {190, 56, 18, 163}, {190, 56, 18, 163}, hide,
                        {1.0f, 150, 400});
    transition.setChild(Row::levelHistory, &levelHistory, {0, 59, 218, 21}, {0, 232, 218, 21},
                        {inactive ? 1.0f : 0.0f, 0, 250}, {artistMixEnabled ? 1.0f : 0.0f, 0, 250});
    transition.setChild(Row::levelLine, &levelBar, {0, 78, 218, 2}, {0, 78, 12, 2},
                        {inactive ? 0.0f : 1.0f, 250, 250}, hide);
    transition.setChild(Row::loopBackIcon, loopBackIcon.get(), {178, 30, 20, 20}, {173, 10, 30, 30}, hide,
                        hide);
    transition.setLoopBackWidths(198, 163, nameWidth, nameWidth - 35);
    transition.buildTasks();
}

void ZelMixMasterComponent::applyState()
{
    const bool expanded = viewState == MixMasterView::expanded;
    nameLabel.setFont(nameFont(expanded));
    levelKnob.setAccessible(expanded || isInactiveArtistMix());
    switchButton.setVisible(!expanded);
    switchButton.setAccessible(!expanded);
    transition.place(viewState);
    transition.applyNameColour();
}

juce::Font ZelMixMasterComponent::nameFont(bool expanded) const
{
    return expanded || isInactiveArtistMix()
               ? juce::Font(24.0f, juce::Font::bold).withExtraKerningFactor(0.05f)
               : juce::Font(18.0f, juce::Font::plain).withExtraKerningFactor(0.1f);
}

//==============================================================================
void ZelMixMasterComponent::setViewState(MixMasterView::State state)
{
    if (state == viewState)
        return;
    viewState = state;

    const bool expanded = state == MixMasterView::expanded;
    nameLabel.setFont(nameFont(expanded));
    transition.run(state);
    levelBar.setVisible(!expanded && !isInactiveArtistMix());
    switchButton.setVisible(!expanded);
    switchButton.setAccessible(!expanded);
    levelKnob.setAccessible(expanded);
    if (expanded)
        if (auto* handler = nameLabel.getAccessibilityHandler())
            handler->grabFocus();
    transition.startFade(state, true);
}

void ZelMixMasterComponent::setMixNodeViewReqHandler(std::function<void()> handler)
{
    mixViewRequest = std::move(handler);
}

void ZelMixMasterComponent::setRebuildComponentsHandler(std::function<void()> handler)
{
    rebuildRequest = std::move(handler);
}

int ZelMixMasterComponent::getRequestedHeight()
{
    if (viewState != MixMasterView::expanded)
        return collapsedHeight;
    if (artistMixEnabled)
        return expandedHeight;
    return leftOutput->isLinkable() ? linkableExpandedHeight : expandedHeight;
}

juce::String ZelMixMasterComponent::getMixName()
{
    return nameLabel.getText();
}

void ZelMixMasterComponent::makeActiveMix()
{
    requestView();
}

juce::Colour ZelMixMasterComponent::getOutputColour() const
{
    return MixMasterTransition::colourOf(*this, mixColourId(outputChannel), juce::Colours::white);
}

void ZelMixMasterComponent::refreshColours()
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
        juce::Colours::white);
    typeLabel.setColour(juce::Label::textColourId, getOutputColour());
    levelKnob.setColour(
        juce::Slider::rotarySliderOutlineColourId,
        MixMasterTransition::colourOf(*this, CustomColourIds::meterUnlitColourId, juce::Colours::grey));
    transition.applyNameColour();
}

void ZelMixMasterComponent::lookAndFeelChanged()
{
    refreshColours();
    repaint();
}

void ZelMixMasterComponent::parentHierarchyChanged()
{
    refreshColours();
}

void ZelMixMasterComponent::setLoopbackIndicatorVisibility()
{
    transition.fadeLoopBackIcon(transition.isLoopBackShown());
}

void ZelMixMasterComponent::updateLoopbackIndicatorTargets()
{
    transition.applyLoopBack(loopBackIcon->getIndicatorVisibility());
    resized();
}

void ZelMixMasterComponent::requestView()
{
    if (isInactiveArtistMix() || viewState == MixMasterView::expanded || !mixViewRequest)
        return;
    // The owner may rebuild its panels from here: nothing of this object is touched afterwards.
    auto request = mixViewRequest;
    request();
}

//==============================================================================
void ZelMixMasterComponent::loopBackChanged(bool matches)
{
    if (matches && !transition.isLoopBackShown())
        loopBackIcon->dispatchSourceChangedAnnouncement();
    transition.applyLoopBack(matches);
    resized();
    transition.fadeLoopBackIcon(matches);
}

void ZelMixMasterComponent::refreshAccessibilityTexts()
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

void ZelMixMasterComponent::parameterChanged(MixerOutputChannelModel* output,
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
        // The flags read at construction shape the whole panel: a change means a new one. The
        // owner may delete this panel from inside the handler.
        if (output != leftOutput || (bool)value == artistMixEnabled || rebuildRequested || !rebuildRequest)
            return;
        rebuildRequested = true;
        {
            auto request = rebuildRequest;
            request();
        }
        return;
    default:
        return;
    }
}

void ZelMixMasterComponent::parameterChanged(MonitorControllerModel::Parameter, const juce::var&) {}

void ZelMixMasterComponent::parameterChanged(MonitorControllerModel::Parameter parameter, int cue,
                                             const juce::var& value)
{
    if (parameter != MonitorControllerModel::CUE_SOLO || !hasSolo || !value.isBool())
        return;
    if (MonitorControllerModel::getOutputChannelIndexForCueMix(cue) == outputChannel)
        soloButton.setToggleState((bool)value, juce::dontSendNotification);
}

void ZelMixMasterComponent::parameterChanged(OutputControlModel*,
                                             OutputControlModel::OutputControlParameter parameter,
                                             int channel, const juce::var& value)
{
    if (parameter == OutputControlModel::VOLUME && channel == outputChannel && hasKnob)
        levelKnob.setValue((double)(int)value / unitsPerDb, juce::dontSendNotification);
}

//==============================================================================
void ZelMixMasterComponent::sliderValueChanged(juce::Slider* slider)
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

void ZelMixMasterComponent::buttonClicked(juce::Button* button, const juce::ModifierKeys&)
{
    if (button != &soloButton || monitor == nullptr ||
        !MonitorControllerModel::canOutputChannelSolo(outputChannel))
        return;
    monitor->setCueSolo(MonitorControllerModel::getCueMixForOutputChannelIndex(outputChannel),
                        soloButton.getToggleState(), false);
}

void ZelMixMasterComponent::labelTextChanged(juce::Label* label)
{
    if (label != &nameLabel)
        return;
    const auto text = nameLabel.getText();
    leftOutput->setName(text);
    rightOutput->setName(text);
}

//==============================================================================
void ZelMixMasterComponent::componentMouseEnter(const juce::MouseEvent&)
{
    setHovered(true);
}

void ZelMixMasterComponent::componentMouseExit(const juce::MouseEvent&)
{
    setHovered(isMouseOver(true));
}

void ZelMixMasterComponent::setHovered(bool isHovered)
{
    if (isHovered == hovered)
        return;
    hovered = isHovered;
    const auto section = MixMasterTransition::colourOf(*this, CustomColourIds::sectionBackgroundColourId,
                                                       juce::Colours::darkgrey);
    backgroundColour = hovered ? section.brighter(0.01f) : section;
    repaint();
}

void ZelMixMasterComponent::mouseDown(const juce::MouseEvent&)
{
    requestView();
}

void ZelMixMasterComponent::paint(juce::Graphics& g)
{
    if (isInactiveArtistMix())
        g.fillAll(expandedBackgroundColour);
    else
        g.fillAll(backgroundColour.interpolatedWith(
            expandedBackgroundColour,
            juce::jlimit(0.0f, 1.0f, (float)(getHeight() - collapsedHeight) / (float)heightSpan)));
    g.setColour(juce::Colour(0x1f7f7f7fu));
    g.fillRect(0, 0, getWidth(), 1);
    g.setColour(juce::Colour(0x2f000000u));
    g.fillRect(0, getHeight() - 1, getWidth(), 1);
}

void ZelMixMasterComponent::resized()
{
    if (getHeight() == 0 || transition.isAnimating())
        return;

    if (viewState == MixMasterView::expanded)
    {
        for (auto child : {Row::loopBackIcon, Row::typeLabel, Row::nameLabel})
            if (auto* component = transition.getComponent(child))
                component->setBounds(transition.bounds(child, MixMasterView::expanded));
        return;
    }
    layoutCollapsed();
}

void ZelMixMasterComponent::layoutCollapsed()
{
    const auto bounds = getLocalBounds();
    const int x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    constexpr auto state = MixMasterView::collapsed;

    const int lineHeight = juce::jmin(h, 2);
    transition.bounds(Row::levelLine, state) = {x, y + h - lineHeight, w, lineHeight};
    juce::Rectangle<int> area{x + 10, y + 10, juce::jmax(w - 20, 0), juce::jmax(h - lineHeight - 20, 0)};

    if (hasSolo)
    {
        const int room = juce::jmin(area.getWidth(), 34);
        transition.bounds(Row::soloButton, state) = {area.getRight() - room - (34 - room) / 2,
                                                     area.getY() + (area.getHeight() - 34) / 2, 34, 34};
        area.removeFromRight(room);
    }

    if (isInactiveArtistMix())
    {
        const int room = juce::jmin(area.getWidth(), smallKnobRoom);
        transition.bounds(Row::levelKnob, state) = area.removeFromRight(room);
        loopBackIcon->setVisible(false);
    }
    else
    {
        transition.bounds(Row::levelKnob, state) = transition.bounds(Row::levelKnob, MixMasterView::expanded);
        loopBackIcon->setVisible(true);
    }

    transition.bounds(Row::nameLabel, state) = area;
    const int iconRoom = juce::jmin(w, 60);
    transition.bounds(Row::loopBackIcon, state) = {x + w - iconRoom + (iconRoom - 20) / 2, y + (h - 20) / 2,
                                                   20, 20};

    for (auto child : {Row::levelLine, Row::soloButton, Row::nameLabel, Row::typeLabel, Row::loopBackIcon})
        if (auto* component = transition.getComponent(child))
            component->setBounds(transition.bounds(child, state));
    // The small knob is part of an inactive artist mix's bar; the others keep theirs out of sight.
    if (isInactiveArtistMix() && hasKnob)
        levelKnob.setBounds(transition.bounds(Row::levelKnob, state));
    switchButton.setBounds(x, y, 5, 5);
}
