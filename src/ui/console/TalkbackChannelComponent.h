#pragma once

#include <memory>

#include "model/InputChannelModel.h"
#include "model/MonitorControllerModel.h"
#include "ui/console/ChannelBaseComponent.h"
#include "ui/console/ChannelIndicatorColour.h"
#include "ui/console/ChannelStripName.h"
#include "ui/console/ModernChannelStripComponent.h"
#include "ui/console/ResizableComponentGroup.h"
#include "ui/controls/IlluminatedButton.h"
#include "ui/controls/MeterGroupComponent.h"

/** The strip of a channel in talkback mode: name, TALKBACK caption, the TB switch of the monitor
    controller and a meter. The main mix gets no talkback from here, so in mix 0 a microphone stands
    where the pan knob is and the fader is hidden; the cue mixes show pan and fader as a mono strip
    does. Without a monitor controller there is nothing to switch, and TB stays hidden. */
class TalkbackChannelComponent : public ModernChannelStripComponent,
                                 public InputChannelModel::Listener,
                                 public juce::Label::Listener,
                                 public MonitorControllerModel::Listener,
                                 public ModifierKeyButton::Listener
{
public:
    static constexpr int stripWidth = 100;
    static constexpr int stripHeight = 640;
    static constexpr int talkbackBand = 58;
    static constexpr int microphoneSide = 50;
    static constexpr int captionOffset = 7;
    static constexpr int captionHeight = 50;
    /** The microphone's white while talkback is off. */
    static constexpr juce::uint32 microphoneOffColour = 0xff2f3032;

    /** The monitor controller may be null. */
    TalkbackChannelComponent(int mixView, bool inputControlsVisible, InputChannelModel* model,
                             MonitorControllerModel* monitor);
    ~TalkbackChannelComponent() override;

    void setMixNodeView(int mix) override;
    void showChannelInfo(bool show) override;

    void labelTextChanged(juce::Label*) override;
    void buttonClicked(juce::Button*, const juce::ModifierKeys&) override;
    void parameterChanged(InputChannelModel*, InputChannelModel::Parameters, const juce::var&) override;
    using InputChannelModel::Listener::parameterChanged;
    void parameterChanged(MonitorControllerModel::Parameter, const juce::var&) override;
    using MonitorControllerModel::Listener::parameterChanged;

    void paint(juce::Graphics&) override;
    void resized() override;

    InputChannelModel* getModel() const { return model; }
    MonitorControllerModel* getMonitorController() const { return monitor; }
    ChannelStripName& getNameStrip() { return nameStrip; }
    ChannelIndicatorColour& getColourStripe() { return colourStripe; }
    juce::Label& getTalkbackCaption() { return talkbackCaption; }
    IlluminatedButton& getTalkbackButton() { return talkbackButton; }
    ChannelBaseComponent& getControls() { return controls; }
    MeterGroupComponent& getMeter() { return meter; }
    /** The main mix takes no talkback from this strip: no level or pan to set there. */
    bool isFaderShown() const { return mixView != 0; }
    /** Null only when the embedded drawing could not be read. */
    juce::Drawable* getMicrophoneIcon() const { return microphoneIcon.get(); }
    ResizableComponentGroup& getFaderGroup() { return faderGroup; }

private:
    void layOutFaderGroup();
    void updateTitles();
    void showTalkback(bool on);

    InputChannelModel* const model;
    MonitorControllerModel* const monitor;
    int mixView;
    ChannelStripName nameStrip;
    ChannelIndicatorColour colourStripe;
    juce::Label talkbackCaption{"Talkback Label", "TALKBACK"};
    IlluminatedButton talkbackButton{"Talkback Button",
                                     juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight |
                                         juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom,
                                     true};
    ChannelBaseComponent controls;
    MeterGroupComponent meter;
    std::unique_ptr<juce::Drawable> microphoneIcon;
    ResizableComponentGroup faderGroup;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TalkbackChannelComponent)
};
