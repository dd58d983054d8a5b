#pragma once

#include <memory>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/BlendMixerModel.h"
#include "model/InputChannelModel.h"
#include "model/InputControlModel.h"
#include "model/OutputControlModel.h"
#include "ui/console/ConstrainedWindowComponent.h"
#include "ui/console/PresetManagmentInterface.h"
#include "ui/controls/AnimatedLinkButton.h"
#include "ui/controls/ComponentFocusManager.h"
#include "ui/controls/IlluminatedButton.h"
#include "ui/controls/ModernSliderWithMeter.h"
#include "ui/dialogues/FileManagementComponent.h"
#include "utility/ComponentAlphaAnimator.h"

class MixerModel;
class QuorvelInterface;

/** The ZEL 4's control window: one square panel around a big knob that sets the output volume,
    the input/DAW blend or the monitor pan (alt held while the blend is chosen), or shows the sweep
    while Trimora listens; left and right of it the two input strips (gain with level ring, 48 V,
    mute, Trimora select and the link between them).

    Every control mirrors the device: a click or turn writes to a model, and the control changes
    only when the device's report comes back. */
class ZelSystemComponent : public ConstrainedWindowComponent,
                           public PresetManagmentInterface,
                           public OutputControlModel::Listener,
                           public InputControlModel::Listener,
                           public BlendMixerModel::Listener,
                           public InputChannelModel::Listener,
                           public juce::Timer
{
public:
    enum BigKnobMode : int
    {
        outputVolumeMode = 0,
        inputMixMode = 1,
        inputPanMode = 2,
        /** Named only: while Trimora listens the knob shows the sweep and the mode stays. */
        trimoraListeningMode = 3
    };

    /** Fills itself with the look-and-feel's panel colour, looked up once when it is built. */
    class ComponentBackground : public juce::Component
    {
    public:
        ComponentBackground();
        void paint(juce::Graphics&) override;

    private:
        const juce::Colour colour;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ComponentBackground)
    };

    static constexpr int defaultSize = 653;
    static constexpr int minimumSize = 400;
    static constexpr int maximumSize = 980;
    static constexpr int sweepIntervalMs = 40;
    static constexpr float sweepStep = 0.04f;

    static juce::String getBigKnobNameForMode(const BigKnobMode& mode);

    /** The interface must not be null and must outlive the panel; any of its models may be absent. */
    explicit ZelSystemComponent(QuorvelInterface* quorvelInterface);
    ~ZelSystemComponent() override;

    void showLoadPresetUI() override;
    void showSavePresetUI() override;

    /** Alt turns the blend into the pan control while it is held (only while Trimora is stopped). */
    void modifierKeysChanged(const juce::ModifierKeys& modifiers) override;
    void resized() override;

    void parameterChanged(OutputControlModel* model, OutputControlModel::OutputControlParameter parameter,
                          int channel, const juce::var& value) override;
    void parameterChanged(InputControlModel* model, InputControlModel::InputControlParameter parameter,
                          int channel, const juce::var& value) override;
    void parameterChanged(BlendMixerModel::Parameter parameter, const juce::var& value) override;
    void parameterChanged(BlendMixerModel::Parameter parameter, int index, const juce::var& value) override;
    void parameterChanged(InputChannelModel* channel, InputChannelModel::Parameters parameter,
                          const juce::var& value) override;
    using InputChannelModel::Listener::parameterChanged;

    /** One step of the Trimora sweep, as the timer gives it. */
    void timerCallback() override;

    /** Shows the SEL buttons for a choice (the gain knobs then wait), or hides them and stops
        Trimora. Nothing in the program calls it. */
    void setTrimoraArmVisibility(bool visible);

    // What the panel shows, for its owner's checks.
    BigKnobMode getBigKnobMode() const { return bigKnobMode; }
    int getTrimoraState() const { return trimoraState; }
    float getTrimoraProgress() const { return trimoraProgress; }
    bool areMixIconsVisible() const { return mixIconsVisible; }
    int getInputCount() const { return inputCount; }
    ModernSliderWithMeter& getBigKnob() { return bigKnob; }
    IlluminatedButton& getOutputVolumeButton() { return outputVolumeButton; }
    IlluminatedButton& getOutputMuteButton() { return outputMuteButton; }
    IlluminatedButton& getMixAndPanButton() { return mixAndPanButton; }
    IlluminatedButton& getTrimoraButton() { return trimoraButton; }
    juce::DrawableButton& getMicrophoneIcon() { return microphoneIcon; }
    juce::DrawableButton& getScreenIcon() { return screenIcon; }
    ComponentBackground& getBackground() { return background; }
    FileManagementComponent& getPresetScreens() { return presetScreens; }
    /** Null for an input or pair the panel has no control for. */
    ModernSliderWithMeter* getGainKnob(int input) const { return gainKnobs[input]; }
    juce::Label* getGainLabel(int input) const { return gainLabels[input]; }
    IlluminatedButton* getPhantomButton(int input) const { return phantomButtons[input]; }
    IlluminatedButton* getMuteButton(int input) const { return muteButtons[input]; }
    IlluminatedButton* getArmButton(int input) const { return armButtons[input]; }
    AnimatedLinkButton* getLinkButton(int pair) const { return linkButtons[pair]; }

private:
    void createOutputControls();
    void createInputControls();
    void initComponentLayout();
    void updateBigKnob();
    void showOutputLevel();
    void showMonitorMix();
    void showMonitorPan();
    /** The steps every big-knob mode shares, once the knob's style, range and value are set. */
    void enterBigKnobMode(BigKnobMode mode, ModernSlider::ModernSliderstyle style, double minimum,
                          double maximum, double interval, double skew, double value, IlluminatedButton& lit);
    void showTrimoraSetup();
    void trimoraListening();
    void trimoraStateChanged(int state);
    void trimoraButtonClicked();
    void bigKnobValueChanged();
    void gainChanged(int input);
    void setMixIconVisibility(bool visible);
    void setArmed(int input, bool armed);
    bool anyInputArmed() const;
    void writeTrimoraState(int state);

    juce::String inputName(int input) const;
    juce::String linkTitle(int pair) const;
    void updateInputTitles(int input);
    void updateLinkTitle(int pair);

    int inputCount = 0;
    int outputPairCount = 0;
    double outputVolume = 0.0;
    int blend = 0;
    int pan = 0;
    int trimoraState = InputControlModel::SOUNDCHECK_STOPPED;
    std::vector<bool> armedInputs;
    float trimoraProgress = 0.0f;
    BigKnobMode bigKnobMode = outputVolumeMode;
    /** The knob shows the Trimora sweep (its 0-1 range) until a mode takes it back. */
    bool showingSweep = false;
    /** The latest blend-meter level of each input; the ring shows the louder. */
    float blendLevels[2] = {ModernSliderWithMeter::silenceDb, ModernSliderWithMeter::silenceDb};

    ModernSliderWithMeter bigKnob;
    IlluminatedButton outputVolumeButton;
    IlluminatedButton outputMuteButton;
    IlluminatedButton mixAndPanButton;
    IlluminatedButton trimoraButton;
    bool mixIconsVisible = false;
    juce::DrawableButton microphoneIcon;
    juce::DrawableButton screenIcon;

    juce::OwnedArray<ModernSliderWithMeter> gainKnobs;
    juce::OwnedArray<juce::Label> gainLabels;
    juce::OwnedArray<IlluminatedButton> phantomButtons;
    juce::OwnedArray<IlluminatedButton> muteButtons;
    juce::OwnedArray<IlluminatedButton> armButtons;
    juce::OwnedArray<AnimatedLinkButton> linkButtons;

    InputControlModel* inputControl = nullptr;
    OutputControlModel* outputControl = nullptr;
    BlendMixerModel* blendMixer = nullptr;
    MixerModel* mixer = nullptr;
    std::vector<InputChannelModel*> inputChannels;

    ComponentBackground background;
    FileManagementComponent presetScreens;
    utility::ComponentAlphaAnimator iconAnimator;
    juce::Grid grid;
    std::unique_ptr<ComponentFocusManager> focusManager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ZelSystemComponent)
};
