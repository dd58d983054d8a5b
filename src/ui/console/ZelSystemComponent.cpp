/*
 * Runs a square panel whose one large knob serves output volume, the input and DAW blend, input
 * pan and the moving display of a soundcheck, next to gain, phantom, mute, select and link
 * controls for the inputs. Clicks and knob moves are written to the models, and the
 * parameterChanged() overloads store the reported values and set the lights. After construction,
 * enterBigKnobMode() is the way into the three adjustable knob modes, each with its own range and
 * stored value. trimoraState follows the reported soundcheck state and decides whether the large
 * knob may write; the gain knobs and the SEL buttons are enabled in turn as that state changes.
 * Listeners are attached in the constructor and detached in the destructor before the controls are
 * deleted.
 */
#include "ui/console/ZelSystemComponent.h"

#include <algorithm>

#include <ZelBinaryData.h>

#include "app/ShellHost.h"
#include "model/MixerModel.h"
#include "model/QuorvelInterface.h"
#include "ui/lookandfeel/CustomColourIds.h"
#include "ui/lookandfeel/SharedWidgetDrawing.h"
#include "ui/lookandfeel/ZelPalette.h"

namespace
{

constexpr juce::uint32 darkButtonArgb = 0xff0f0f0f;
constexpr juce::uint32 phantomLitArgb = 0xfff4494a;
constexpr juce::uint32 trimoraGreenArgb = 0xff57b388;
constexpr juce::uint32 brightGreenArgb = 0xff00ff00;
constexpr juce::uint32 redArgb = 0xffff0000;
// Shared by the output volume, mix and Trimora buttons, which are all children of the background:
// lighting one of them puts out the other two.
constexpr int modeRadioGroup = 1;
// The models hold volume and gain as whole numbers of 1/256 dB: -10.5 dB is written as -2688, and
// a reported -2688 is shown as -10.5.
constexpr double gainUnitsPerDB = 256.0;
// The big knob and the output mute write the first output only, and show only what they write: the
// device keeps every output's level and mute apart.
constexpr std::uint8_t shownOutputChannel = 0;

/** An icon drawn in the given colour instead of white. */
std::unique_ptr<juce::Drawable> svgIcon(const char* data, int size, juce::Colour colour)
{
    // May be null, so callers test the result. Only parts drawn in exactly white take the new
    // colour.
    auto icon = SharedWidgetDrawing::createEmbeddedDrawable(data, size);
    if (icon != nullptr)
        icon->replaceColour(juce::Colours::white, colour);
    return icon;
}

/** A square button that shows a device state and never toggles itself. */
void makeStateButton(IlluminatedButton& button)
{
    // The click handlers read the toggle state as the device's present state and write the
    // opposite. A button that toggled itself first would make them write back the state the device
    // already has.
    button.setClickingTogglesState(false);
    button.getProperties().set("aspect", 1.0);
}

} // namespace

//==============================================================================
ZelSystemComponent::ComponentBackground::ComponentBackground()
    : colour(ZelPalette::find(*this, CustomColourIds::panelBackgroundColourId))
{
}

void ZelSystemComponent::ComponentBackground::paint(juce::Graphics& g)
{
    g.fillAll(colour);
}

//==============================================================================
juce::String ZelSystemComponent::getBigKnobNameForMode(const BigKnobMode& mode)
{
    // Without a default label the compiler can warn when a new mode has no name here; a value
    // outside the cases gives an empty string.
    switch (mode)
    {
    case outputVolumeMode:
        return "Output volume";
    case inputMixMode:
        return "Input mix";
    case inputPanMode:
        return "Input pan";
    case trimoraListeningMode:
        return "Trimora listening";
    }
    return {};
}

// The interface must not be null, but each model it returns may be. Without the output or the
// input model, the controls belonging to it are not created or added to the background.
ZelSystemComponent::ZelSystemComponent(QuorvelInterface* quorvelInterface)
    : bigKnob("BigKnob", ModernSlider::dotBarStyle, false),
      outputVolumeButton("out vol btn", juce::Colour(darkButtonArgb), 0, true),
      outputMuteButton("out mute btn", juce::Colour(darkButtonArgb), 0, true),
      mixAndPanButton("DAW mix btn", juce::Colour(darkButtonArgb), 0, true),
      trimoraButton("Trimora Button", 0, true),
      microphoneIcon("Microphone Icon", juce::DrawableButton::ImageFitted),
      screenIcon("Screen Icon", juce::DrawableButton::ImageFitted),
      presetScreens(quorvelInterface, nullptr, &background, nullptr),
      focusManager(std::make_unique<ComponentFocusManager>(this))
{
    jassert(quorvelInterface != nullptr);
    setName("ZelSystemComponent");

    outputControl = quorvelInterface->getOutputControlModel();
    blendMixer = quorvelInterface->getBlendMixerModel();
    mixer = quorvelInterface->getMixer();
    if (outputControl != nullptr)
    {
        // Whole pairs only: a single output gives 0, and the output reports are then ignored.
        outputPairCount = outputControl->getOutputCount() / 2;
        // The controls are set up before the listener is added, so a report can find them from the
        // first one on.
        createOutputControls();
        outputControl->addListener(this);
    }
    if (blendMixer != nullptr)
        blendMixer->addListener(this);

    // Style, range and skew are those showOutputLevel() uses, so a later return to this mode gives
    // the same scale.
    bigKnob.setParameterStyle(ModernSlider::dotBarStyle);
    bigKnob.setRange(-128.0, 0.0, 0.5);
    bigKnob.setSkewFactor(4.0);
    bigKnob.setParameterValue(outputVolume);
    bigKnob.setEnabled(true);
    bigKnob.setMeterDecay(8.0f);
    bigKnobMode = outputVolumeMode;
    outputVolumeButton.setToggleState(true, juce::dontSendNotification);
    outputVolumeButton.setTitle("Output volume");

    inputControl = quorvelInterface->getInputControlModel();
    if (inputControl != nullptr)
    {
        inputCount = inputControl->getInputCount();
        // Fills inputChannels, so the loop that listens to the channels has to follow it. Inputs
        // without a channel model stay null there and are skipped.
        createInputControls();
        if (mixer != nullptr)
            for (auto* channel : inputChannels)
                if (channel != nullptr)
                    channel->addListener(this);
        inputControl->addListener(this);
    }

    // The preset screens lie over everything else when they show.
    background.setBounds(getLocalBounds());
    addAndMakeVisible(background);
    addChildComponent(presetScreens);

    const auto iconColour = findColour(juce::Slider::textBoxTextColourId);
    const auto setUpIcon = [this, iconColour](juce::DrawableButton& button, const char* data, int size)
    {
        // The button copies the drawable, so the local icon can be freed at the end of this
        // statement. With no icon the button is still added, just without a picture.
        if (auto icon = svgIcon(data, size, iconColour))
            button.setImages(icon.get());
        // Added hidden: the icons appear through iconAnimator when the mix mode asks for them.
        background.addChildComponent(button);
        button.setAccessible(false);
        button.setWantsKeyboardFocus(false);
    };
    setUpIcon(microphoneIcon, ZelBinaryData::Microphone_svg, ZelBinaryData::Microphone_svgSize);
    setUpIcon(screenIcon, ZelBinaryData::computerscreen_svg, ZelBinaryData::computerscreen_svgSize);

    constrainer.setSizeLimits(minimumSize, minimumSize, maximumSize, maximumSize);
    fixedAspect = true;

    // The grid items refer to the controls themselves, so every control must exist by now; a
    // missing one is laid out as an empty cell.
    initComponentLayout();
    iconAnimator.add(&microphoneIcon);
    iconAnimator.add(&screenIcon);
    // Comes last because it triggers resized(), which needs the finished grid and the SEL buttons.
    setSize(defaultSize, defaultSize);
}

ZelSystemComponent::~ZelSystemComponent()
{
    // The timer and all listeners go first, so neither a tick nor a report can reach a control
    // that is already deleted.
    stopTimer();
    if (inputControl != nullptr)
        inputControl->removeListener(this);
    if (outputControl != nullptr)
        outputControl->removeListener(this);
    if (blendMixer != nullptr)
        blendMixer->removeListener(this);
    for (auto* channel : inputChannels)
        if (channel != nullptr)
            channel->removeListener(this);

    focusManager.reset();
    // The grid items hold plain pointers to the controls, so they are dropped before the arrays
    // delete what they point to.
    grid.items.clear();
    // Each array goes from its last control to its first.
    linkButtons.clear();
    armButtons.clear();
    muteButtons.clear();
    phantomButtons.clear();
    gainLabels.clear();
    gainKnobs.clear();
}

//==============================================================================
void ZelSystemComponent::createOutputControls()
{
    background.addAndMakeVisible(bigKnob);
    bigKnob.onParameterValueChange = [this]
    {
        bigKnobValueChanged();
    };
    bigKnob.onParameterDisplayChange = [this](bool showing)
    {
        // The icons belong to the mix alone: in another mode, with the knob disabled or outside
        // the stopped soundcheck state they stay hidden even when the knob reports that it is
        // showing its value.
        setMixIconVisibility(showing && bigKnobMode == inputMixMode && bigKnob.isEnabled() &&
                             trimoraState == InputControlModel::SOUNDCHECK_STOPPED);
    };

    outputVolumeButton.setButtonText({});
    outputVolumeButton.addShape(SharedWidgetDrawing::createEmbeddedShape(ZelBinaryData::Output_svg,
                                                                         ZelBinaryData::Output_svgSize,
                                                                         {0.35f, 0.35f, 0.3f, 0.3f}),
                                false);
    outputVolumeButton.setOutline(0.0f);
    makeStateButton(outputVolumeButton);
    outputVolumeButton.setRadioGroupId(modeRadioGroup, juce::sendNotification);
    outputVolumeButton.onClick = [this]
    {
        // This also ends a soundcheck, since entering a knob mode writes the stopped state.
        showOutputLevel();
    };
    background.addAndMakeVisible(outputVolumeButton);

    outputMuteButton.setButtonText("M");
    makeStateButton(outputMuteButton);
    outputMuteButton.setStateAnnouncements(false);
    outputMuteButton.setTitle("Output mute");
    outputMuteButton.onClick = [this]
    {
        if (outputControl != nullptr)
            outputControl->setParameter(OutputControlModel::MUTE, shownOutputChannel,
                                        outputMuteButton.getToggleState() ? 0 : 1);
    };
    background.addAndMakeVisible(outputMuteButton);

    mixAndPanButton.setButtonText({});
    mixAndPanButton.addShape(SharedWidgetDrawing::createEmbeddedShape(ZelBinaryData::Monitor_Mix_svg,
                                                                      ZelBinaryData::Monitor_Mix_svgSize,
                                                                      {0.35f, 0.35f, 0.3f, 0.3f}),
                             false);
    mixAndPanButton.setOutline(0.0f);
    makeStateButton(mixAndPanButton);
    mixAndPanButton.setRadioGroupId(modeRadioGroup, juce::sendNotification);
    mixAndPanButton.setTitle("Mix and Pan");
    mixAndPanButton.onClickWithModifiers = [this](const juce::ModifierKeys& modifiers)
    {
        // Alt at the moment of the click chooses pan. Afterwards modifierKeysChanged() moves
        // between mix and pan as the key goes down and up.
        if (modifiers.isAltDown())
            showMonitorPan();
        else
            showMonitorMix();
    };
    mixAndPanButton.onStateChange = [this]
    {
        // The hint exists only while the button is held down; a change to any other state clears
        // it.
        mixAndPanButton.setDescription(mixAndPanButton.getState() == juce::Button::buttonDown
                                           ? "Main knob set to daw mix control. Use the knob while pressing "
                                             "alt to control input pan"
                                           : "");
    };
    background.addAndMakeVisible(mixAndPanButton);
}

void ZelSystemComponent::createInputControls()
{
    // Leaving here also leaves out the Trimora button, which is set up after the loop.
    if (inputCount <= 0)
        return;

    // The count is known to be positive here; a negative one would turn into a huge size in the
    // cast.
    armedInputs.assign(static_cast<size_t>(inputCount), false);
    inputChannels.assign(static_cast<size_t>(inputCount), nullptr);
    // Each pass adds one control to each array, so the position in the gain, phantom, mute and SEL
    // arrays is the input number. The handlers keep plain pointers, which hold because the arrays
    // own the buttons.
    for (int i = 0; i < inputCount; ++i)
    {
        if (mixer != nullptr)
            inputChannels[static_cast<size_t>(i)] = mixer->getInputChannel(static_cast<unsigned int>(i));

        auto* knob = gainKnobs.add(std::make_unique<ModernSliderWithMeter>(
            "Input Gain Slider " + juce::String(i), ModernSlider::levelStyle));
        knob->setMeterStyle(ModernSlider::arcMeterStyle);
        knob->setSliderColour(juce::Slider::backgroundColourId, juce::Colour(0xff757575));
        knob->setRange(InputControlModel::minimumGainDB, InputControlModel::maximumGainDB, 1.0);
        knob->setSkewFactor(1.0);
        knob->onParameterValueChange = [this, i]
        {
            gainChanged(i);
        };
        background.addAndMakeVisible(knob);

        // The text is the input's number counted from 1, so input 0 reads "1"; the gain itself is
        // not written here.
        auto* label = gainLabels.add(std::make_unique<juce::Label>(
            "Mic " + juce::String(i + 1) + " Gain Label ", juce::String(i + 1)));
        label->setJustificationType(juce::Justification::centred);
        label->setFont(juce::Font(32.0f, juce::Font::plain));
        label->setAccessible(false);
        background.addAndMakeVisible(label);

        auto* phantom = phantomButtons.add(std::make_unique<IlluminatedButton>(
            "Phantom Button " + juce::String(i), juce::Colour(darkButtonArgb), juce::Colour(phantomLitArgb),
            juce::Colour(phantomLitArgb), 0, true));
        phantom->setButtonText("48V");
        makeStateButton(*phantom);
        phantom->setStateAnnouncements(false);
        phantom->onClick = [this, i, phantom]
        {
            if (inputControl != nullptr)
                inputControl->setParameter(InputControlModel::PHANTOM_POWER, static_cast<std::int8_t>(i),
                                           phantom->getToggleState() ? 0 : 1);
        };
        background.addAndMakeVisible(phantom);

        auto* mute = muteButtons.add(std::make_unique<IlluminatedButton>(
            "Mute Button " + juce::String(i), juce::Colour(darkButtonArgb), 0, true));
        mute->setButtonText("M");
        makeStateButton(*mute);
        mute->setStateAnnouncements(false);
        mute->onClick = [this, i, mute]
        {
            if (inputControl != nullptr)
                inputControl->setParameter(InputControlModel::MUTE, static_cast<std::int8_t>(i),
                                           mute->getToggleState() ? 0 : 1);
        };
        background.addAndMakeVisible(mute);

        auto* arm = armButtons.add(std::make_unique<IlluminatedButton>(
            "Trimora Arm Button " + juce::String(i), juce::Colour(darkButtonArgb), 0, true));
        arm->setButtonText("SEL");
        // No input is armed at the start, so the buttons begin by flashing; setArmed() stops that
        // once one is chosen.
        arm->setFlashMode(IlluminatedButton::flashWhileOff);
        makeStateButton(*arm);
        arm->onClick = [this, i, arm]
        {
            // Writes a single bit of the input's state. The answer comes back as the whole set of
            // bits under INPUT_BIT_STATE, where parameterChanged() picks this one out.
            if (inputControl != nullptr)
                inputControl->setInputBitState(static_cast<std::uint8_t>(i),
                                               InputControlModel::SOUNDCHECK_ARM,
                                               arm->getToggleState() ? 0 : 1);
        };
        background.addAndMakeVisible(arm);
        // Finds the controls by index and passes over missing ones, so it must follow the last of
        // this input's controls.
        updateInputTitles(i);

        // Each odd input closes a pair: inputs 0 and 1 get link button 0, inputs 2 and 3 get link
        // button 1. With an odd count the last input has no link button.
        if (i % 2 == 1)
        {
            auto* link = linkButtons.add(
                std::make_unique<AnimatedLinkButton>("Link" + juce::String(i), juce::Colour(darkButtonArgb)));
            link->onLinkButtonClicked = [this, i, link]
            {
                // The link is written to the even input of the pair, i - 1.
                if (inputControl != nullptr)
                    inputControl->setParameter(InputControlModel::LINK, static_cast<std::int8_t>(i - 1),
                                               link->getState() ? 0 : 1);
            };
            background.addAndMakeVisible(link);
            updateLinkTitle(i / 2);
        }
    }

    trimoraButton.setButtonText({});
    trimoraButton.setTitle("Trimora");
    trimoraButton.setStateAnnouncements(false);
    // The face has the same colour on and off; the text colours, changed by trimoraStateChanged(),
    // tell the states apart.
    trimoraButton.setColour(juce::TextButton::buttonColourId, juce::Colour(trimoraGreenArgb));
    trimoraButton.setColour(juce::TextButton::buttonOnColourId, juce::Colour(trimoraGreenArgb));
    trimoraButton.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    trimoraButton.setColour(juce::TextButton::textColourOnId, juce::Colour(brightGreenArgb));
    trimoraButton.setBorderColour(juce::Colour(trimoraGreenArgb));
    // Set directly because makeStateButton() would also give the square aspect, and this button
    // spans three columns. Its light follows the reported state, so a click must not toggle it.
    trimoraButton.setClickingTogglesState(false);
    trimoraButton.setRadioGroupId(modeRadioGroup, juce::sendNotification);
    trimoraButton.addShape(SharedWidgetDrawing::createEmbeddedShape(ZelBinaryData::Trimora_svg,
                                                                    ZelBinaryData::Trimora_svgSize,
                                                                    {0.2f, 0.2f, 0.6f, 0.6f}),
                           false);
    trimoraButton.setOutline(0.0f);
    trimoraButton.onClick = [this]
    {
        trimoraButtonClicked();
    };
    background.addAndMakeVisible(trimoraButton);
}

void ZelSystemComponent::initComponentLayout()
{
    using Track = juce::Grid::TrackInfo;
    using Fr = juce::Grid::Fr;
    using Item = juce::GridItem;

    grid.justifyContent = juce::Grid::JustifyContent::spaceEvenly;
    grid.autoFlow = juce::Grid::AutoFlow::column;
    grid.rowGap = juce::Grid::Px(0);
    grid.columnGap = juce::Grid::Px(0);
    // The rows share the height in 73 parts: an area 730 px high gives the first row 400 px and
    // the last 90 px.
    grid.templateRows = {Track(Fr(40)), Track(Fr(2)), Track(Fr(12)),
                         Track(Fr(2)),  Track(Fr(8)), Track(Fr(9))};
    grid.templateColumns.clear();
    for (int column = 0; column < 9; ++column)
        grid.templateColumns.add(Track(Fr(1)));

    // A control this panel lacks still takes its cell, so the others keep their places.
    const auto itemFor = [](juce::Component* component)
    {
        return component != nullptr ? Item(*component) : Item();
    };
    const auto centred = [](Item item)
    {
        return item.withAlignSelf(Item::AlignSelf::center).withJustifySelf(Item::JustifySelf::center);
    };

    auto& items = grid.items;
    items.clear();
    items.add(centred(Item(microphoneIcon)).withArea(1, 1, 3, 1).withSize(24.0f, 24.0f));
    // The numbers are the row start, column start, row end and column end, counted from 1 with the
    // end line left out: the knob takes rows 1 and 2 and columns 3 to 7. The negative margin lets
    // it reach 18 px beyond those cells on each side.
    items.add(centred(Item(bigKnob)).withArea(1, 3, 3, 8).withMargin(Item::Margin(-18.0f)));
    items.add(centred(Item(screenIcon)).withArea(1, 9, 3, 9).withSize(24.0f, 24.0f));
    // The array gives null for an index past its end, so a panel with fewer inputs gets an empty
    // item here and in the other indexed lines.
    items.add(itemFor(gainKnobs[0]).withArea(2, 1, 5, 3).withMargin(Item::Margin(-8.0f)));
    items.add(itemFor(gainKnobs[1]).withArea(2, 8, 5, 10).withMargin(Item::Margin(-8.0f)));
    items.add(centred(Item(mixAndPanButton)).withArea(3, 4).withMargin(Item::Margin(1.0f)));
    items.add(centred(Item(outputMuteButton)).withArea(3, 5).withMargin(Item::Margin(1.0f)));
    items.add(centred(Item(outputVolumeButton)).withArea(3, 6).withMargin(Item::Margin(1.0f)));
    items.add(itemFor(gainLabels[0])
                  .withArea(4, 1, 4, 3)
                  .withAlignSelf(Item::AlignSelf::start)
                  .withJustifySelf(Item::JustifySelf::center)
                  .withMargin(Item::Margin(-8.0f)));
    items.add(itemFor(phantomButtons[0]).withArea(5, 1).withMargin(Item::Margin(1.0f)));
    items.add(itemFor(muteButtons[0]).withArea(5, 2).withMargin(Item::Margin(1.0f)));
    items.add(Item(trimoraButton)
                  .withArea(5, 4, 5, 7)
                  .withJustifySelf(Item::JustifySelf::center)
                  .withMargin(Item::Margin(10.0f, 1.0f, 10.0f, 1.0f)));
    items.add(itemFor(gainLabels[1])
                  .withArea(4, 8, 4, 10)
                  .withAlignSelf(Item::AlignSelf::start)
                  .withJustifySelf(Item::JustifySelf::center)
                  .withMargin(Item::Margin(-8.0f)));
    items.add(itemFor(phantomButtons[1]).withArea(5, 8).withMargin(Item::Margin(1.0f)));
    items.add(itemFor(muteButtons[1]).withArea(5, 9).withMargin(Item::Margin(1.0f)));
    items.add(itemFor(linkButtons[0]).withArea(6, 2, 6, 9));
}

void ZelSystemComponent::resized()
{
    background.setBounds(getLocalBounds());

    auto area = getLocalBounds();
    // At 500 by 500 the top strip leaves 494 px of height, and the borders then give the grid x
    // 44, y 34, width 412 and height 438. The limits keep a very small panel from producing
    // negative sizes.
    area.removeFromTop(juce::jmin(6, area.getHeight()));
    area = {area.getX() + 44, area.getY() + 28, juce::jmax(0, area.getWidth() - 88),
            juce::jmax(0, area.getHeight() - 56)};
    // Must run before the loop below, which reads the gain knobs' new bounds.
    grid.performLayout(area);

    // The SEL buttons sit over the middle of their gain knobs; the layout serves two inputs.
    for (int i = 0; i < juce::jmin(2, armButtons.size(), gainKnobs.size()); ++i)
    {
        const auto knob = gainKnobs[i]->getBounds();
        // A fifth is cut from each side: a knob of 100 by 100 gets a button of 60 by 60 in its
        // middle.
        armButtons[i]->setBounds(knob.reduced(knob.getWidth() / 5, knob.getHeight() / 5));
    }
}

//==============================================================================
void ZelSystemComponent::showLoadPresetUI()
{
    // resized() does not size the preset screens, so each opening gives them the current bounds.
    presetScreens.setBounds(getLocalBounds());
    presetScreens.showLoadPresetUI();
}

void ZelSystemComponent::showSavePresetUI()
{
    presetScreens.setBounds(getLocalBounds());
    presetScreens.showSavePresetUI();
}

//==============================================================================
void ZelSystemComponent::modifierKeysChanged(const juce::ModifierKeys& modifiers)
{
    // Changing the knob mode writes the stopped state, so without this test pressing Alt could end
    // a soundcheck.
    if (trimoraState != InputControlModel::SOUNDCHECK_STOPPED)
        return;

    // Only mix and pan trade places; in output volume mode the key changes nothing. Testing the
    // current mode also keeps repeated key events from entering the same mode again.
    if (modifiers.isAltDown() && bigKnobMode == inputMixMode)
        showMonitorPan();
    else if (!modifiers.isAltDown() && bigKnobMode == inputPanMode)
        showMonitorMix();
}

void ZelSystemComponent::bigKnobValueChanged()
{
    // Outside the stopped state the knob may be on the sweep's 0 to 1 range, and such a value must
    // not be written as a volume, blend or pan.
    if (trimoraState != InputControlModel::SOUNDCHECK_STOPPED)
        return;

    quorvel::ShellHost::haltModelAnnouncements();
    // Nothing is kept here: the stored values change only with the device's report.
    const double value = bigKnob.getParameterValue();
    switch (bigKnobMode)
    {
    case outputVolumeMode:
        // The knob moves in steps of 0.5 dB, which is 128 units: -20.5 dB is written as -5248.
        if (outputControl != nullptr)
            outputControl->setParameter(OutputControlModel::VOLUME, shownOutputChannel,
                                        juce::roundToInt(value * gainUnitsPerDB));
        break;
    case inputMixMode:
        // The blend and pan ranges have a step of 1, so the cast drops no part of the value.
        if (blendMixer != nullptr)
            blendMixer->setInputDawBlend(static_cast<int>(value));
        break;
    case inputPanMode:
        if (blendMixer != nullptr)
            blendMixer->setMonitorPan(static_cast<int>(value));
        break;
    case trimoraListeningMode:
        break;
    }
}

// Brings the knob back to the mode it had before a soundcheck. That works because
// trimoraListening() changes the display but leaves bigKnobMode alone.
void ZelSystemComponent::updateBigKnob()
{
    // Undoes showTrimoraSetup(), which takes the knob out of the accessibility tree.
    bigKnob.getSlider().setAccessible(true);
    switch (bigKnobMode)
    {
    case outputVolumeMode:
        showOutputLevel();
        break;
    case inputMixMode:
        showMonitorMix();
        break;
    case inputPanMode:
        showMonitorPan();
        break;
    case trimoraListeningMode:
        break;
    }
}

void ZelSystemComponent::showOutputLevel()
{
    // Passes the last reported volume, which is kept up to date in the other modes too, so the
    // knob returns to the device's value.
    enterBigKnobMode(outputVolumeMode, ModernSlider::dotBarStyle, -128.0, 0.0, 0.5, 4.0, outputVolume,
                     outputVolumeButton);
}

void ZelSystemComponent::showMonitorMix()
{
    enterBigKnobMode(inputMixMode, ModernSlider::mixDotStyle, 0.0, 127.0, 1.0, 1.0, blend, mixAndPanButton);
}

void ZelSystemComponent::showMonitorPan()
{
    enterBigKnobMode(inputPanMode, ModernSlider::mirroredDotStyle, 0.0, 100.0, 1.0, 1.0, pan,
                     mixAndPanButton);
}

void ZelSystemComponent::enterBigKnobMode(BigKnobMode mode, ModernSlider::ModernSliderstyle style,
                                          double minimum, double maximum, double interval, double skew,
                                          double value, IlluminatedButton& lit)
{
    // The mode is set before the value, so a change callback raised by the new value would be
    // written to the right parameter.
    bigKnobMode = mode;
    // From here on reports may move the knob again; the flag holds them off while the sweep is
    // shown.
    showingSweep = false;
    bigKnob.setParameterStyle(style);
    // The range has to come before the value: on the blend's 0 to 127 range a volume of -20 dB
    // would be clamped to 0.
    bigKnob.setRange(minimum, maximum, interval);
    bigKnob.setSkewFactor(skew);
    bigKnob.setEnabled(true);
    bigKnob.setParameterValue(value);
    bigKnob.getSlider().setTitle("Main knob " + getBigKnobNameForMode(mode));
    // The radio group puts out the other mode buttons. No click notification is sent, so the
    // button's handler does not run again.
    lit.setToggleState(true, juce::dontSendNotification);
    setMixIconVisibility(mode == inputMixMode);
    stopTimer();
    // Reverses the soundcheck's set-up view: the gain knobs work again and the SEL buttons that
    // lay over them go.
    for (auto* knob : gainKnobs)
        knob->setEnabled(true);
    for (auto* arm : armButtons)
    {
        arm->setVisible(false);
        arm->setEnabled(false);
    }
    // Every entry into a knob mode asks the device to stop a soundcheck. trimoraState keeps its
    // old value until the report arrives.
    writeTrimoraState(InputControlModel::SOUNDCHECK_STOPPED);
}

void ZelSystemComponent::setMixIconVisibility(bool visible)
{
    // The knob's display callback can ask for the same state again and again; without this test
    // each call would start a new fade.
    if (visible == mixIconsVisible)
        return;
    mixIconsVisible = visible;
    iconAnimator.fade(visible);
}

//==============================================================================
void ZelSystemComponent::parameterChanged(OutputControlModel*,
                                          OutputControlModel::OutputControlParameter parameter, int channel,
                                          const juce::var& value)
{
    // Only the first output has controls here, so reports for the others must not change its
    // volume or mute light.
    if (channel != shownOutputChannel || outputPairCount == 0)
        return;

    switch (parameter)
    {
    case OutputControlModel::MUTE:
        outputMuteButton.setToggleState(static_cast<int>(value) != 0, juce::dontSendNotification);
        break;
    case OutputControlModel::VOLUME:
        outputVolume = static_cast<double>(static_cast<int>(value)) / gainUnitsPerDB;
        // On the sweep's 0-1 range the volume would be clamped; it shows when the knob returns.
        if (bigKnobMode == outputVolumeMode && !showingSweep)
            bigKnob.setParameterValue(outputVolume);
        break;
    }
}

void ZelSystemComponent::parameterChanged(BlendMixerModel::Parameter parameter, const juce::var& value)
{
    switch (parameter)
    {
    case BlendMixerModel::INPUT_DAW_BLEND:
        // Stored in every mode, so showMonitorMix() has the latest blend even if it changed while
        // the knob showed something else.
        blend = static_cast<int>(value);
        if (bigKnobMode == inputMixMode && !showingSweep)
            bigKnob.setParameterValue(blend);
        break;
    case BlendMixerModel::MONITOR_PAN:
        pan = static_cast<int>(value);
        if (bigKnobMode == inputPanMode && !showingSweep)
            bigKnob.setParameterValue(pan);
        break;
    // Levels are handled by the overload that takes an index.
    case BlendMixerModel::METER_LEVEL:
        break;
    }
}

void ZelSystemComponent::parameterChanged(BlendMixerModel::Parameter parameter, int index,
                                          const juce::var& value)
{
    if (parameter != BlendMixerModel::METER_LEVEL || index < 0 || index > 1)
        return;

    // Both inputs feed the one ring: it follows the louder of their latest levels.
    blendLevels[index] = static_cast<float>(static_cast<double>(value));
    // With levels 0.2 and 0.6 the ring shows 0.6; when the second falls to 0.1 it shows 0.2.
    // Keeping both stops the quieter input's report from pulling the ring down.
    bigKnob.setMeterValue(juce::jmax(blendLevels[0], blendLevels[1]));
}

void ZelSystemComponent::parameterChanged(InputControlModel*,
                                          InputControlModel::InputControlParameter parameter, int channel,
                                          const juce::var& value)
{
    // Keeps the channel usable as an index below. A control that does not exist still comes back
    // as null from its array and is tested.
    if (channel < 0 || channel >= inputCount)
        return;

    switch (parameter)
    {
    case InputControlModel::PHANTOM_POWER:
        if (auto* button = phantomButtons[channel])
            button->setToggleState(static_cast<int>(value) != 0, juce::dontSendNotification);
        break;
    case InputControlModel::GAIN:
        if (auto* knob = gainKnobs[channel])
            knob->setParameterValue(static_cast<double>(static_cast<int>(value)) / gainUnitsPerDB);
        break;
    case InputControlModel::MUTE:
        if (auto* button = muteButtons[channel])
            button->setToggleState(static_cast<int>(value) != 0, juce::dontSendNotification);
        break;
    case InputControlModel::LINK:
        // Both inputs of a pair lead to the same button: channels 2 and 3 give index 1.
        if (auto* link = linkButtons[channel / 2])
        {
            link->setState(static_cast<int>(value) != 0, juce::dontSendNotification);
            // Follows setState() because the title is worded by the button's new link state.
            updateLinkTitle(channel / 2);
        }
        break;
    case InputControlModel::INPUT_BIT_STATE:
        // SOUNDCHECK_ARM is the number of a bit, not a mask, so it is shifted first; the other
        // bits of the value are ignored.
        setArmed(channel, (static_cast<int>(value) & (1 << InputControlModel::SOUNDCHECK_ARM)) != 0);
        break;
    case InputControlModel::SOUNDCHECK_STATE:
        // There is one soundcheck state for the whole panel, so the channel it is reported on
        // makes no difference once it is in range.
        trimoraStateChanged(static_cast<int>(value));
        break;
    case InputControlModel::METER_LEVEL:
        if (channel < 2)
            if (auto* knob = gainKnobs[channel])
                knob->setMeterValue(static_cast<float>(static_cast<double>(value)));
        break;
    case InputControlModel::INPUT_NAME:
    case InputControlModel::CAPABILITIES:
        break;
    }
}

void ZelSystemComponent::setArmed(int input, bool armed)
{
    // A negative input becomes a very large index, so the one comparison below rejects it too.
    const auto index = static_cast<size_t>(input);
    if (index >= armedInputs.size() || armedInputs[index] == armed)
        return;

    // Stored before the flash mode is chosen, since anyInputArmed() reads this list.
    armedInputs[index] = armed;
    if (auto* arm = armButtons[input])
        arm->setToggleState(armed, juce::dontSendNotification);
    // The SEL buttons call for a choice by flashing until one input is chosen.
    const auto flash = anyInputArmed() ? IlluminatedButton::noFlashing : IlluminatedButton::flashWhileOff;
    for (auto* arm : armButtons)
        arm->setFlashMode(flash);
}

bool ZelSystemComponent::anyInputArmed() const
{
    // False as well when there are no inputs and the list is empty.
    return std::find(armedInputs.begin(), armedInputs.end(), true) != armedInputs.end();
}

// Writes the moved knob's gain and, if the input is linked, shows it on the partner too. Even
// inputs pair with the next one and odd inputs with the one before: 0 goes with 1, and 3 with 2. A
// last input without a partner gets null from the array and is left alone.
void ZelSystemComponent::gainChanged(int input)
{
    auto* knob = gainKnobs[input];
    if (knob == nullptr || inputControl == nullptr)
        return;

    quorvel::ShellHost::haltModelAnnouncements();
    const double value = knob->getParameterValue();
    // Gain uses the same scale as the volume: 30 dB is written as 7680.
    inputControl->setParameter(InputControlModel::GAIN, static_cast<std::int8_t>(input),
                               juce::roundToInt(value * gainUnitsPerDB));

    // A linked partner shows the new gain at once; the device sets it and reports it.
    if (inputControl->getParameter(InputControlModel::LINK, static_cast<std::uint8_t>(input)) != 0)
        if (auto* partner = gainKnobs[input % 2 == 1 ? input - 1 : input + 1])
            partner->setParameterValue(value);
}

//==============================================================================
void ZelSystemComponent::writeTrimoraState(int state)
{
    // The state always goes out on channel 0. trimoraState is not changed here; it waits for
    // trimoraStateChanged().
    if (inputControl != nullptr)
        inputControl->setParameter(InputControlModel::SOUNDCHECK_STATE, 0, state);
}

void ZelSystemComponent::trimoraStateChanged(int state)
{
    // Stored first because the calls below can lead to code that tests it, such as
    // bigKnobValueChanged().
    trimoraState = state;
    // The sweep belongs to the running state alone.
    if (state != InputControlModel::SOUNDCHECK_RUNNING)
        stopTimer();

    // Relies on the stopped state being the lowest and the failed state the highest, which keeps
    // the cast within the enum. A state outside the range changes no view, but still stops the
    // timer and lights the button.
    if (state >= InputControlModel::SOUNDCHECK_STOPPED && state <= InputControlModel::SOUNDCHECK_FAILED)
    {
        switch (static_cast<InputControlModel::SoundcheckState>(state))
        {
        case InputControlModel::SOUNDCHECK_STOPPED:
            trimoraButton.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
            trimoraButton.setColour(juce::TextButton::textColourOnId, juce::Colour(brightGreenArgb));
            trimoraButton.setFlashMode(IlluminatedButton::noFlashing);
            // Ends the soundcheck view: the knob gets back its range and value, and the SEL
            // buttons are hidden.
            updateBigKnob();
            break;
        case InputControlModel::SOUNDCHECK_SET_UP:
            showTrimoraSetup();
            break;
        // The set-up view stays as it is until the device reports that it is running or has an
        // outcome.
        case InputControlModel::SOUNDCHECK_START_REQUESTED:
            break;
        case InputControlModel::SOUNDCHECK_RUNNING:
            trimoraButton.setColour(juce::TextButton::textColourOnId, juce::Colour(redArgb));
            trimoraListening();
            break;
        // The knob stays locked on the sweep's scale with showingSweep still set, so reports do
        // not move it; the stopped state clears both.
        case InputControlModel::SOUNDCHECK_SUCCESSFUL:
            trimoraButton.setColour(juce::TextButton::textColourOnId, juce::Colour(brightGreenArgb));
            trimoraButton.setColour(juce::TextButton::textColourOffId, juce::Colours::black);
            bigKnob.setEnabled(false);
            break;
        case InputControlModel::SOUNDCHECK_FAILED:
            trimoraButton.setColour(juce::TextButton::textColourOnId, juce::Colour(redArgb));
            trimoraButton.setColour(juce::TextButton::textColourOffId, juce::Colours::black);
            bigKnob.setEnabled(false);
            // Enables the SEL buttons again, so the choice can be changed before another try; a
            // click treats this state like the set-up state.
            showTrimoraSetup();
            break;
        }
    }

    // Turning this button on puts out the mode buttons through the radio group. For the stopped
    // state, updateBigKnob() above has already lit the button of the knob's mode.
    trimoraButton.setToggleState(state != InputControlModel::SOUNDCHECK_STOPPED, juce::dontSendNotification);
}

// Shows the choice of inputs: the large knob and the gain knobs are locked and the SEL buttons
// over the gain knobs can be used. enterBigKnobMode() and updateBigKnob() undo this, so a new
// change made here needs its reverse there.
void ZelSystemComponent::showTrimoraSetup()
{
    bigKnob.setEnabled(false);
    bigKnob.repaint();
    bigKnob.getSlider().setAccessible(false);
    trimoraButton.setFlashMode(IlluminatedButton::noFlashing);
    setMixIconVisibility(false);
    stopTimer();
    for (auto* knob : gainKnobs)
        knob->setEnabled(false);
    for (auto* arm : armButtons)
    {
        arm->setVisible(true);
        arm->setEnabled(true);
    }
}

// Turns the large knob into a moving display while the device listens. bigKnobMode is left as it
// was, since it records where updateBigKnob() has to return.
void ZelSystemComponent::trimoraListening()
{
    trimoraProgress = 0.0f;
    // Reports of volume, blend and pan are still stored, but are no longer put on the knob, whose
    // range is now 0 to 1.
    showingSweep = true;
    bigKnob.setParameterStyle(ModernSlider::autoGainStyle);
    // A step of 0 means no snapping, so the sweep can stop at any value between 0 and 1.
    bigKnob.setRange(0.0, 1.0, 0.0);
    bigKnob.setSkewFactor(1.0);
    bigKnob.setParameterValue(trimoraProgress);
    bigKnob.setEnabled(true);
    bigKnob.getSlider().setAccessible(true);
    bigKnob.getSlider().setTitle("Main knob " + getBigKnobNameForMode(trimoraListeningMode));
    trimoraButton.setFlashMode(IlluminatedButton::flashWhileOn);
    for (auto* arm : armButtons)
    {
        // The buttons stay in view to show which inputs were chosen, but the choice is fixed while
        // the device listens.
        arm->setVisible(true);
        arm->setEnabled(false);
    }
    startTimer(sweepIntervalMs);
}

// Exchanges the gain knobs and the SEL buttons without touching the large knob. Hiding the buttons
// also asks the device to stop.
void ZelSystemComponent::setTrimoraArmVisibility(bool visible)
{
    stopTimer();
    for (auto* knob : gainKnobs)
        knob->setEnabled(!visible);
    for (auto* arm : armButtons)
    {
        arm->setVisible(visible);
        arm->setEnabled(visible);
    }
    if (!visible)
        writeTrimoraState(InputControlModel::SOUNDCHECK_STOPPED);
}

void ZelSystemComponent::timerCallback()
{
    // The sweep runs only while the device is listening; any other state leaves the timer idle.
    if (trimoraState != InputControlModel::SOUNDCHECK_RUNNING)
    {
        stopTimer();
        return;
    }

    trimoraProgress += sweepStep;
    // A value above 1 starts again at 0, so the knob stays within the range set by
    // trimoraListening().
    if (trimoraProgress > 1.0f)
        trimoraProgress = 0.0f;
    bigKnob.setParameterValue(trimoraProgress);
}

// Chooses the next state from the reported one and only writes it; the view changes with the
// report. Stopped leads to set-up, set-up or failed to a start request, running back to set-up,
// and a requested start or a success to stopped.
void ZelSystemComponent::trimoraButtonClicked()
{
    // With no input armed there is nothing to start, so a click in the set-up or failed state
    // leaves the soundcheck instead.
    const int armedOrStopped = anyInputArmed() ? InputControlModel::SOUNDCHECK_START_REQUESTED
                                               : InputControlModel::SOUNDCHECK_STOPPED;
    // Also the answer to a state outside the known range.
    int next = InputControlModel::SOUNDCHECK_STOPPED;
    if (trimoraState >= InputControlModel::SOUNDCHECK_STOPPED &&
        trimoraState <= InputControlModel::SOUNDCHECK_FAILED)
    {
        switch (static_cast<InputControlModel::SoundcheckState>(trimoraState))
        {
        case InputControlModel::SOUNDCHECK_STOPPED:
            next = InputControlModel::SOUNDCHECK_SET_UP;
            break;
        case InputControlModel::SOUNDCHECK_SET_UP:
        case InputControlModel::SOUNDCHECK_FAILED:
            next = armedOrStopped;
            break;
        case InputControlModel::SOUNDCHECK_RUNNING:
            // trimoraStateChanged() sets no text colour for the set-up state, so the red of the
            // running state would otherwise stay.
            trimoraButton.setColour(juce::TextButton::textColourOnId, juce::Colour(brightGreenArgb));
            next = InputControlModel::SOUNDCHECK_SET_UP;
            break;
        case InputControlModel::SOUNDCHECK_START_REQUESTED:
        case InputControlModel::SOUNDCHECK_SUCCESSFUL:
            next = InputControlModel::SOUNDCHECK_STOPPED;
            break;
        }
    }
    writeTrimoraState(next);
}

//==============================================================================
void ZelSystemComponent::parameterChanged(InputChannelModel* channel, InputChannelModel::Parameters parameter,
                                          const juce::var&)
{
    // The titles are built from the channel's names, so only a new name or mode can change them.
    if (channel == nullptr || (parameter != InputChannelModel::NAME && parameter != InputChannelModel::MODE))
        return;

    const auto input = static_cast<int>(channel->getInputChannelIndex());
    if (input >= inputCount)
        return;
    updateInputTitles(input);
    // The link button's title names both inputs of the pair, so it has to follow a change in
    // either: inputs 2 and 3 both refresh title 1.
    updateLinkTitle(input / 2);
}

juce::String ZelSystemComponent::inputName(int input) const
{
    const auto index = static_cast<size_t>(input);
    if (index < inputChannels.size() && inputChannels[index] != nullptr)
        return inputChannels[index]->getAccessibilityStereoName();
    // Used when the input has no channel model: input 0 becomes "Input 1".
    return "Input " + juce::String(input + 1);
}

juce::String ZelSystemComponent::linkTitle(int pair) const
{
    const auto channelAt = [this](int input) -> InputChannelModel*
    {
        const auto index = static_cast<size_t>(input);
        // The second input of a pair may lie past the end when the count is odd; it is then
        // treated like an input without a model.
        return index < inputChannels.size() ? inputChannels[index] : nullptr;
    };
    // Pair 1 stands for inputs 2 and 3.
    auto* first = channelAt(2 * pair);
    auto* second = channelAt(2 * pair + 1);
    const auto monoName = [](InputChannelModel* channel, int input)
    {
        return channel != nullptr ? channel->getAccessibilityMonoName() : "Input " + juce::String(input + 1);
    };

    auto* link = linkButtons[pair];
    // A linked pair goes by its first input alone. Without a channel model pair 1 reads "Input 3
    // link" when linked and "Input 3 + Input 4 link" when not.
    if (link != nullptr && link->getState())
        return (first != nullptr ? first->getAccessibilityName() : monoName(first, 2 * pair)) + " link";
    return monoName(first, 2 * pair) + " + " + monoName(second, 2 * pair + 1) + " link";
}

// Each control is looked up and tested on its own, so an input that lacks one still gets the
// titles of the others.
void ZelSystemComponent::updateInputTitles(int input)
{
    const auto name = inputName(input);
    if (auto* button = phantomButtons[input])
        button->setTitle(name + " phantom power");
    if (auto* button = muteButtons[input])
        button->setTitle(name + " mute");
    if (auto* button = armButtons[input])
        button->setTitle(name + " for trimora");
    if (auto* knob = gainKnobs[input])
        knob->getSlider().setTitle(name + " gain");
}

void ZelSystemComponent::updateLinkTitle(int pair)
{
    // The title goes on the inner button. It has to be set again whenever a name or the link state
    // changes, as the text is built once per call.
    if (auto* link = linkButtons[pair])
        link->getLinkButton().setTitle(linkTitle(pair));
}
