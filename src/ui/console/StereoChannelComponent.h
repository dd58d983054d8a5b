#pragma once

#include "model/InputChannelModel.h"
#include "ui/console/ChannelBaseComponent.h"
#include "ui/console/ChannelIndicatorColour.h"
#include "ui/console/ChannelStripName.h"
#include "ui/console/ModernChannelStripComponent.h"
#include "ui/console/ResizableComponentGroup.h"
#include "ui/controls/IlluminatedButton.h"
#include "ui/controls/MeterGroupComponent.h"

/** The strip of a linked input pair: one name, two pan knobs, solo and mute for both sides, one
    fader (the pair's levels follow each other in the model) with a two-channel meter, and an
    optional row of per-side polarity and +10 dB buttons. */
class StereoChannelComponent : public ModernChannelStripComponent,
                               public InputChannelModel::Listener,
                               public juce::Label::Listener,
                               public ModifierKeyButton::Listener
{
public:
    static constexpr int stripWidth = 200;
    static constexpr int stripHeight = 640;
    static constexpr int slotWidth = 50;

    StereoChannelComponent(int mixView, bool inputControlsVisible, InputChannelModel* left,
                           InputChannelModel* right, bool showSoloAndMute);
    ~StereoChannelComponent() override;

    /** Left boost and polarity from the left edge, right boost and polarity to the right edge. */
    void createAnalogueButtons();

    void setMixNodeView(int mix) override;
    void showChannelInfo(bool show) override;
    void setPanSliderUsesTicks(bool useTicks);

    void labelTextChanged(juce::Label*) override;
    void buttonClicked(juce::Button*, const juce::ModifierKeys&) override;
    void parameterChanged(InputChannelModel*, InputChannelModel::Parameters, const juce::var&) override;
    using InputChannelModel::Listener::parameterChanged;

    void paint(juce::Graphics&) override;
    void resized() override;

    InputChannelModel* getLeftChannel() const { return leftChannel; }
    InputChannelModel* getRightChannel() const { return rightChannel; }
    ChannelStripName& getNameStrip() { return nameStrip; }
    ChannelIndicatorColour& getColourStripe() { return colourStripe; }
    IlluminatedButton& getSoloButton() { return soloButton; }
    IlluminatedButton& getMuteButton() { return muteButton; }
    ChannelBaseComponent& getLeftControls() { return leftControls; }
    ChannelBaseComponent& getRightControls() { return rightControls; }
    /** The one fader shown, the right side's. */
    CustomScaledFader& getFader() { return rightControls.fader; }
    MeterGroupComponent& getMeter() { return meter; }
    juce::Component& getAnalogueButtonRow() { return analogueButtonRow; }
    ResizableComponentGroup& getFaderGroup() { return faderGroup; }

private:
    void layOutFaderGroup();
    void updateTitles();

    const bool showSoloAndMute;
    int mixView;
    InputChannelModel* const leftChannel;
    InputChannelModel* const rightChannel;
    ChannelStripName nameStrip;
    ChannelIndicatorColour colourStripe;
    IlluminatedButton soloButton{"Solo Button", juce::Button::ConnectedOnRight, true};
    IlluminatedButton muteButton{"mute Button", juce::Button::ConnectedOnLeft, true};
    ChannelBaseComponent leftControls;
    ChannelBaseComponent rightControls;
    MeterGroupComponent meter;
    juce::Component analogueButtonRow;
    ResizableComponentGroup faderGroup;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(StereoChannelComponent)
};
