/*
 * Runs one stereo mix's panel: it creates the children, passes user input to the models and shows
 * what the models report. Construction has two steps, since the derived constructor must call
 * initialise() to fill the transition table and start listening. A press on a collapsed panel only
 * asks the owner for the view; the change comes back through setViewState. The transition moves
 * and fades the children, and resized() stays out of its way until it has finished. Values from
 * models are set without notification, so they are not sent back as user input.
 */
#include "ui/console/MixMasterPanel.h"

#include "app/ShellHost.h"
#include "model/QuorvelInterface.h"
#include "ui/console/ChannelStripName.h"
#include "ui/lookandfeel/CustomColourIds.h"
#include "ui/lookandfeel/CustomLookAndFeel.h"

namespace
{
using Row = MixMasterTransition;

constexpr int loopBackMixType = 7;
// Scale between the knob and the output control: a knob value of -6.0 is sent as -1536, and a
// reported -1536 sets the knob to -6.0.
constexpr int unitsPerDb = 256;

// Both channels of a pair give the same colour: 4 and 5 give offset 2. Channel 12 would give 6 and
// is held at 4.
int mixColourId(int channelIndex)
{
    // Only five mix colours exist; further mixes share the last.
    return CustomColourIds::mix1ColourId + juce::jlimit(0, 4, channelIndex / 2);
}
} // namespace

// Both outputs must be non-null, as they are used here unchecked; the monitor and the output
// control may be null. Only the main mix starts expanded.
MixMasterPanel::MixMasterPanel(MixerOutputChannelModel* left, MixerOutputChannelModel* right,
                               MonitorControllerModel* monitorModel, OutputControlModel* outputControlModel,
                               const juce::String& nameLabelName, int barHeight)
    : leftOutput(left), rightOutput(right), monitor(monitorModel), outputControl(outputControlModel),
      nameLabel(nameLabelName, left->getName()),
      soloButton("Master Solo Button", juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight),
      levelKnob("Mix Master Level Slider", ModernSlider::levelStyle),
      viewState(left->getMixType() == mainMixType ? MixMasterView::expanded : MixMasterView::collapsed),
      outputChannel(left->getChannelIndex()), mixType(left->getMixType()), collapsedBarHeight(barHeight)
{
    // Editing starts on a single or double click, and losing the focus keeps the typed text.
    // pressed() changes the single-click part later.
    nameLabel.setEditable(true, true, false);
    nameLabel.setColour(juce::Label::textWhenEditingColourId, juce::Colours::white);
    nameLabel.setColour(juce::Label::backgroundWhenEditingColourId, juce::Colours::transparentBlack);
    nameLabel.setInputRestrictions(ChannelStripName::maximumNameLength,
                                   ChannelStripName::allowedNameCharacters);
    nameLabel.addListener(this);
    addAndMakeVisible(nameLabel);

    // Transparent rather than hidden, because a hidden component would drop out of the
    // accessibility tree and could not be clicked.
    switchButton.setAlpha(0.0f);
    switchButton.onClick = [this]
    {
        requestView();
    };
    addAndMakeVisible(switchButton);

    // hasSolo and hasKnob are settled here because buildTable reads them later.
    if (monitor != nullptr && MonitorControllerModel::canOutputChannelSolo(outputChannel))
    {
        hasSolo = true;
        soloButton.setButtonText(juce::translate("S"));
        // Qualified to choose the listener whose buttonClicked also receives the modifier keys.
        soloButton.ModifierKeyButton::addListener(this);
        addAndMakeVisible(soloButton);
        soloButton.setAlwaysOnTop(true);
    }

    typeLabel.setEditable(false, false, false);
    typeLabel.setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    typeLabel.setAccessible(false);
    addChildComponent(typeLabel);

    // A cue mix has a knob even without an output control, in which case the knob sets the left
    // output's own volume. Other mixes need the output control, and the loop-back type gets no
    // knob from it.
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

    // Stays null when the output has no mixer or the mixer no interface; the indicator accepts
    // that and never matches.
    RoutingModel* routing = nullptr;
    if (auto* mixer = leftOutput->getMixer())
        if (auto* device = mixer->getInterface())
            routing = device->getLoopbackRoutingModel();
    // Halving turns a channel instance into a pair number: instances 2 and 3 both belong to pair
    // 1.
    loopBackIcon = std::make_unique<LoopBackIndicator>(routing, leftOutput->getChannelInstance() / 2,
                                                       mixType == mainMixType ? VyxTypes::ROUTING_MAIN_MIX
                                                                              : VyxTypes::ROUTING_CUE_MIX,
                                                       leftOutput->getName());
    addAndMakeVisible(*loopBackIcon);
}

// To be called once, at the end of the derived constructor. The table has to be filled before
// applyState places the children, and the children have to be placed before the models report.
void MixMasterPanel::initialise()
{
    setSize(width, collapsedBarHeight);

    buildTable();
    // resized() does nothing during an animation, so a size reached meanwhile is laid out here.
    transition.onSequenceFinished = [this]
    {
        resized();
    };
    transition.setFadeMeters(&leftMeter, &rightMeter, &levelBar);
    refreshColours();
    transition.setNameColourInverted(staysBar());
    applyState();

    // Models report at once: every child has to exist by now.
    addMouseListener(&mouseHook, true);
    mouseHook.addListener(this);
    leftOutput->addListener(this);
    rightOutput->addListener(this);
    if (monitor != nullptr)
        monitor->addListener(this);
    // Without a knob there is nothing on the panel for the output control to update.
    if (hasKnob && outputControl != nullptr)
        outputControl->addListener(this);

    // The indicator took its first match in its own constructor, before it had a callback. The
    // next two lines fetch that state, without an announcement, so a mix that already feeds the
    // loop-back shows its icon from the start.
    loopBackIcon->setLoopbackChangedCallback([this](bool matches) { loopBackChanged(matches); });
    updateLoopbackIndicatorTargets();
    loopBackIcon->setAlpha(transition.isLoopBackShown() ? 1.0f : 0.0f);

    setOpaque(true);
    // The name fades from the far end of its gradient into the starting state's colour.
    transition.setColourPosition(viewState == MixMasterView::expanded ? 0.0 : 1.0);
    transition.startFade(viewState, false);
}

// The outputs and models are reached through plain pointers here, so they must still exist when
// the panel goes.
MixMasterPanel::~MixMasterPanel()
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

// Puts the starting state in place without animation; setViewState is the animated way for later
// changes.
void MixMasterPanel::applyState()
{
    const bool expanded = viewState == MixMasterView::expanded;
    applyNameAndSwitch(expanded);
    levelKnob.setAccessible(expanded || staysBar());
    transition.place(viewState);
    transition.applyNameColour();
}

// The switch button exists only while collapsed, since an expanded panel already shows its mix.
void MixMasterPanel::applyNameAndSwitch(bool expanded)
{
    nameLabel.setFont(nameFont(expanded));
    if (expanded)
        transition.setExpandedNameColour(getExpandedNameColour());
    switchButton.setVisible(!expanded);
    switchButton.setAccessible(!expanded);
}

juce::Font MixMasterPanel::nameFont(bool expanded) const
{
    return expanded || staysBar() ? juce::Font(24.0f, juce::Font::bold).withExtraKerningFactor(0.05f)
                                  : juce::Font(18.0f, juce::Font::plain).withExtraKerningFactor(0.1f);
}

//==============================================================================
void MixMasterPanel::setViewState(MixMasterView::State state)
{
    // The owner sets the state of every panel on each switch, so panels that keep theirs must not
    // start an animation.
    if (state == viewState)
        return;
    // Stored before anything moves, because getRequestedHeight, resized and canRequestView all
    // read it.
    viewState = state;

    const bool expanded = state == MixMasterView::expanded;
    applyNameAndSwitch(expanded);
    transition.run(state);
    levelBar.setVisible(!expanded && !staysBar());
    levelKnob.setAccessible(expanded);
    // The switch button that may have held the accessibility focus has just been hidden, so the
    // focus goes to the name. The handler is null when the label is not accessible.
    if (expanded)
        if (auto* handler = nameLabel.getAccessibilityHandler())
            handler->grabFocus();
    transition.startFade(state, true);
}

void MixMasterPanel::setMixNodeViewReqHandler(std::function<void()> handler)
{
    mixViewRequest = std::move(handler);
}

void MixMasterPanel::setRebuildComponentsHandler(std::function<void()> handler)
{
    rebuildRequest = std::move(handler);
}

juce::String MixMasterPanel::getMixName()
{
    return nameLabel.getText();
}

void MixMasterPanel::makeActiveMix()
{
    requestView();
}

juce::Colour MixMasterPanel::getOutputColour() const
{
    return CustomLookAndFeel::findOwnColour(*this, mixColourId(outputChannel), juce::Colours::white);
}

void MixMasterPanel::refreshColours()
{
    // Read again whenever the look-and-feel may have changed: a panel is built before it joins its window.
    backgroundColour = CustomLookAndFeel::findOwnColour(*this, CustomColourIds::sectionBackgroundColourId,
                                                        juce::Colours::darkgrey);
    expandedBackgroundColour = CustomLookAndFeel::findOwnColour(
        *this, CustomColourIds::insetBackgroundColourId, juce::Colours::darkgrey);
    // The meters and the history get the expanded panel's background, so that they blend into it.
    for (auto* meter : {static_cast<juce::Component*>(&leftMeter), static_cast<juce::Component*>(&rightMeter),
                        static_cast<juce::Component*>(&levelHistory)})
        meter->setColour(CustomColourIds::meterBackgroundColourId, expandedBackgroundColour);
    transition.setNameColours(
        &nameLabel,
        CustomLookAndFeel::findOwnColour(*this, CustomColourIds::secondaryTextColourId, juce::Colours::grey),
        getExpandedNameColour());
    refreshOwnColours();
    transition.applyNameColour();
}

void MixMasterPanel::lookAndFeelChanged()
{
    refreshColours();
    repaint();
}

void MixMasterPanel::parentHierarchyChanged()
{
    refreshColours();
}

void MixMasterPanel::setLoopbackIndicatorVisibility()
{
    transition.fadeLoopBackIcon(transition.isLoopBackShown());
}

// Takes over the indicator's present match and lays the name out for it, with neither the fade nor
// the announcement of loopBackChanged.
void MixMasterPanel::updateLoopbackIndicatorTargets()
{
    transition.applyLoopBack(loopBackIcon->getIndicatorVisibility());
    resized();
}

bool MixMasterPanel::canRequestView() const
{
    // A panel that stays a bar never asks for the view, nor does one already expanded or without a
    // handler.
    return !staysBar() && viewState != MixMasterView::expanded && mixViewRequest != nullptr;
}

void MixMasterPanel::requestView()
{
    if (!canRequestView())
        return;
    // The owner may rebuild its panels from here: nothing of this object is touched afterwards.
    auto request = mixViewRequest;
    // Runs a local copy, so the callable survives even if the call destroys or replaces
    // mixViewRequest.
    request();
}

//==============================================================================
void MixMasterPanel::loopBackChanged(bool matches)
{
    // The indicator calls at every routing report, so only the step from not shown to shown is
    // spoken. The test has to come before applyLoopBack, which records the new match.
    if (matches && !transition.isLoopBackShown())
        loopBackIcon->dispatchSourceChangedAnnouncement();
    transition.applyLoopBack(matches);
    resized();
    transition.fadeLoopBackIcon(matches);
}

void MixMasterPanel::refreshAccessibilityTexts()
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

// Hears both outputs of the pair; each case decides which of them it accepts.
void MixMasterPanel::parameterChanged(MixerOutputChannelModel* output,
                                      MixerOutputChannelModel::Parameter parameter, const juce::var& value)
{
    switch (parameter)
    {
    case MixerOutputChannelModel::VOLUME:
    case MixerOutputChannelModel::NAME:
        refreshAccessibilityTexts();
        // A report from the right output refreshes only the accessibility texts: the label and the
        // knob follow the left one.
        if (output != leftOutput)
            return;
        // With an output control present the knob follows that model's reports instead, and the
        // output's own volume is ignored here.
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
            // Kept until the left output reports, which is when the two are combined.
            rightLevel = level;
            rightMeter.setMeterValue(level);
        }
        if (output == leftOutput)
        {
            leftMeter.setMeterValue(level);
            // The history and the bar advance once per left report, with the louder side: left -20
            // after right -12 records -12.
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
        // The panel may be deleted from inside.
        if (output == leftOutput)
            artistMixEnabledChanged((bool)value);
        return;
    default:
        return;
    }
}

// Nothing on the panel depends on the monitor parameters that belong to no cue.
void MixMasterPanel::parameterChanged(MonitorControllerModel::Parameter, const juce::var&) {}

void MixMasterPanel::parameterChanged(MonitorControllerModel::Parameter parameter, int cue,
                                      const juce::var& value)
{
    // A value that is not a boolean is ignored rather than converted.
    if (parameter != MonitorControllerModel::CUE_SOLO || !hasSolo || !value.isBool())
        return;
    // Reports for every cue arrive here; the mapping back to an output channel picks out the
    // panel's own.
    if (MonitorControllerModel::getOutputChannelIndexForCueMix(cue) == outputChannel)
        soloButton.setToggleState((bool)value, juce::dontSendNotification);
}

void MixMasterPanel::parameterChanged(OutputControlModel*,
                                      OutputControlModel::OutputControlParameter parameter, int channel,
                                      const juce::var& value)
{
    // The conversion to double comes before the division, so fractions survive: -640 gives -2.5,
    // where whole numbers would give -2.
    if (parameter == OutputControlModel::VOLUME && channel == outputChannel && hasKnob)
        levelKnob.setValue((double)(int)value / unitsPerDb, juce::dontSendNotification);
}

//==============================================================================
void MixMasterPanel::sliderValueChanged(juce::Slider* slider)
{
    if (slider != &levelKnob)
        return;
    // The device echoes the level; that echo is no news to the user who turned the knob.
    quorvel::ShellHost::haltModelAnnouncements();
    // The output control takes whole units, so the product is rounded: 0.3 * 256 = 76.8 is sent as
    // 77. Without that control the left output takes the knob's value unscaled.
    if (outputControl != nullptr)
        outputControl->setParameter(OutputControlModel::VOLUME, static_cast<std::uint8_t>(outputChannel),
                                    juce::roundToInt(levelKnob.getValue() * unitsPerDb));
    else
        leftOutput->setVolume(levelKnob.getValue(), false);
}

void MixMasterPanel::buttonClicked(juce::Button* button, const juce::ModifierKeys&)
{
    if (button != &soloButton || monitor == nullptr ||
        !MonitorControllerModel::canOutputChannelSolo(outputChannel))
        return;
    // Sends the state the button has after the click. The monitor's report sets the button without
    // notification, so it does not come back here.
    monitor->setCueSolo(MonitorControllerModel::getCueMixForOutputChannelIndex(outputChannel),
                        soloButton.getToggleState(), false);
}

void MixMasterPanel::labelTextChanged(juce::Label* label)
{
    if (label != &nameLabel)
        return;
    // Read once, before either output is renamed, because a name report from the left output
    // rewrites the label. Both outputs get the same text, as the pair has one name.
    const auto text = nameLabel.getText();
    leftOutput->setName(text);
    rightOutput->setName(text);
}

//==============================================================================
void MixMasterPanel::componentMouseEnter(const juce::MouseEvent&)
{
    setHovered(true);
}

void MixMasterPanel::componentMouseExit(const juce::MouseEvent&)
{
    // Moving from one child to another also counts as an exit, so the children are included in the
    // test; the hover ends only when the mouse has left them all.
    setHovered(isMouseOver(true));
}

void MixMasterPanel::setHovered(bool isHovered)
{
    if (isHovered == hovered)
        return;
    hovered = isHovered;
    if (!staysBar()) // its background ignores the hover
        repaint();
}

void MixMasterPanel::mouseDown(const juce::MouseEvent&)
{
    pressed();
}

void MixMasterPanel::componentMouseDown(const juce::MouseEvent& event)
{
    // The panel's own presses come through mouseDown; a button among the children acts on its own.
    if (event.eventComponent == this || dynamic_cast<juce::Button*>(event.eventComponent) != nullptr)
        return;
    pressed();
}

void MixMasterPanel::pressed()
{
    // Decided at the press, before the label hears the release: a click that selects the mix is
    // not also a rename, while one on the shown mix's name edits it.
    const bool selects = canRequestView();
    // The flag needs changing exactly when it equals selects, since a single click should edit
    // only if it does not select.
    if (nameLabel.isEditableOnSingleClick() == selects)
        nameLabel.setEditable(!selects, true, false);
    // Last, because the owner may delete this panel during the call.
    if (selects)
        requestView();
}

void MixMasterPanel::paint(juce::Graphics& g)
{
    if (staysBar())
        g.fillAll(expandedBackgroundColour);
    else
    {
        const auto collapsed = hovered ? backgroundColour.brighter(0.01f) : backgroundColour;
        // The background follows the height while the owner animates it. With a bar of 100 and an
        // expanded height of 253, a height of 176 gives 76 / 153, about halfway between the two
        // colours. The limits hold the colour when the height lies outside that range, as for a
        // new panel that starts at 0.
        const auto opened = juce::jlimit(0.0f, 1.0f,
                                         (float)(getHeight() - collapsedBarHeight) /
                                             (float)(expandedHeight - collapsedBarHeight));
        g.fillAll(collapsed.interpolatedWith(expandedBackgroundColour, opened));
    }
    g.setColour(juce::Colour(0x1f7f7f7fu));
    g.fillRect(0, 0, getWidth(), 1);
    g.setColour(juce::Colour(0x2f000000u));
    g.fillRect(0, getHeight() - 1, getWidth(), 1);
}

void MixMasterPanel::resized()
{
    // During an animation the transition places the children, and laying them out here would
    // disturb it; onSequenceFinished calls again afterwards.
    if (getHeight() == 0 || transition.isAnimating())
        return;

    if (viewState == MixMasterView::expanded)
    {
        // Only these rows are placed again; the other children keep the bounds the transition gave
        // them.
        for (auto child : {Row::loopBackIcon, Row::typeLabel, Row::nameLabel})
            if (auto* component = transition.getComponent(child))
                component->setBounds(transition.bounds(child, MixMasterView::expanded));
        typeLabel.setAccessible(false);
        levelKnob.setAccessible(true);
        return;
    }
    layoutCollapsed();
}

// Writes the new bounds into the transition's table before it applies them, so the table agrees
// with what is on screen.
void MixMasterPanel::layoutCollapsed()
{
    const auto bounds = getLocalBounds();
    constexpr auto state = MixMasterView::collapsed;

    // A panel 100 high gets its line from y 98 to 100; one only 1 px high gets a line of 1 px, not
    // one reaching above its top.
    const int lineHeight = juce::jmin(bounds.getHeight(), 2);
    transition.bounds(Row::levelLine, state) = bounds.withTop(bounds.getBottom() - lineHeight);
    layOutCollapsedRows(bounds, lineHeight);

    for (auto child : {Row::levelLine, Row::soloButton, Row::nameLabel, Row::typeLabel, Row::loopBackIcon})
        if (auto* component = transition.getComponent(child))
            component->setBounds(transition.bounds(child, state));
    // A small corner is enough for the transparent button: presses elsewhere on the panel reach
    // pressed() and ask for the view as well.
    switchButton.setBounds(bounds.getX(), bounds.getY(), 5, 5);
}
