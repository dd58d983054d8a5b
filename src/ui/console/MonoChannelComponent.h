/*
 * Declares a strip that is at once the view of one input model and a listener to it. It holds the
 * model by plain pointer and its child components by value, so the children live exactly as long
 * as the strip.
 */
#pragma once

#include "model/InputChannelModel.h"
#include "ui/console/ChannelBaseComponent.h"
#include "ui/console/ChannelIndicatorColour.h"
#include "ui/console/ChannelStripName.h"
#include "ui/console/ModernChannelStripComponent.h"
#include "ui/console/ResizableComponentGroup.h"
#include "ui/controls/IlluminatedButton.h"
#include "ui/controls/MeterGroupComponent.h"

/** The strip of one unlinked input: name under the mix colour, optional polarity and +10 dB row,
    pan, optional solo and mute, fader with its meter, and below them the optional input controls. */
class MonoChannelComponent : public ModernChannelStripComponent,
                             public InputChannelModel::Listener,
                             public juce::Label::Listener,
                             public ModifierKeyButton::Listener
{
public:
    /* Width and height set at construction; the analogue row is also cut by this width. */
    static constexpr int stripWidth = 100;
    static constexpr int stripHeight = 640;

    /* The model is not owned and must outlive the strip, whose destructor unregisters from it. */
    MonoChannelComponent(int mixView, bool inputControlsVisible, InputChannelModel* model,
                         bool showSoloAndMute);
    ~MonoChannelComponent() override;

    /** The polarity and +10 dB row, with the buttons the channel can use. */
    void createAnalogueButtons();

    /* Safe to repeat with the same mix: the controls are told again, the stripe is not. */
    void setMixNodeView(int mix) override;
    void showChannelInfo(bool show) override;
    void setPanSliderUsesTicks(bool useTicks);

    void labelTextChanged(juce::Label*) override;
    void buttonClicked(juce::Button*, const juce::ModifierKeys&) override;
    /* Reports that arrive for a model other than the strip's own are ignored. */
    void parameterChanged(InputChannelModel*, InputChannelModel::Parameters, const juce::var&) override;
    using InputChannelModel::Listener::parameterChanged;

    void paint(juce::Graphics&) override;
    void resized() override;

    InputChannelModel* getModel() const { return model; }
    ChannelStripName& getNameStrip() { return nameStrip; }
    ChannelIndicatorColour& getColourStripe() { return colourStripe; }
    IlluminatedButton& getSoloButton() { return soloButton; }
    IlluminatedButton& getMuteButton() { return muteButton; }
    ChannelBaseComponent& getControls() { return controls; }
    MeterGroupComponent& getMeter() { return meter; }
    juce::Component& getAnalogueButtonRow() { return analogueButtonRow; }
    ResizableComponentGroup& getFaderGroup() { return faderGroup; }

private:
    void layOutFaderGroup();
    void updateTitles();

    /* Fixed for the strip's life, as the two buttons are added only in the constructor. */
    const bool showSoloAndMute;
    InputChannelModel* const model;
    int mixView;
    ChannelStripName nameStrip;
    ChannelIndicatorColour colourStripe;
    /* The connected edges let solo and mute be drawn as one joined pair. */
    IlluminatedButton soloButton{"Solo Button", juce::Button::ConnectedOnRight, true};
    IlluminatedButton muteButton{"mute Button", juce::Button::ConnectedOnLeft, true};
    ChannelBaseComponent controls;
    MeterGroupComponent meter;
    /* Has no size and no parent until createAnalogueButtons is called. */
    juce::Component analogueButtonRow;
    /* Declared after the controls and the meter because its layout callback places both: they are
       constructed before it and destroyed after it. */
    ResizableComponentGroup faderGroup;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MonoChannelComponent)
};
