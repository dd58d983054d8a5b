#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/InputChannelModel.h"
#include "model/InputControlModel.h"
#include "ui/controls/IlluminatedButton.h"
#include "ui/controls/ModernSlider.h"

/** The mic-pre block at the bottom of a strip: 48V, INST and the GAIN knob of one input, each shown
    only when the device says the input has it. Clicks and knob moves go to the device; the controls
    change only when the device reports the new value. A channel the input-control unit does not
    serve gets an empty block of the same size. */
class InputControlComponent : public juce::Component,
                              public InputControlModel::Listener,
                              public InputChannelModel::Listener
{
public:
    static constexpr int blockWidth = 100;
    static constexpr int blockHeight = 70;
    static constexpr int margin = 4;
    static constexpr int captionHeight = 10;
    /** The knob overlaps the margin on each side by half of this. */
    static constexpr int knobOverhang = 14;
    static constexpr int gainUnitsPerDB = 256;

    explicit InputControlComponent(InputChannelModel* channel);
    ~InputControlComponent() override;

    void parameterChanged(InputControlModel*, InputControlModel::InputControlParameter, int channel,
                          const juce::var& value) override;
    void parameterChanged(InputChannelModel*, InputChannelModel::Parameters, const juce::var&) override;
    using InputChannelModel::Listener::parameterChanged;

    void resized() override;

    /** Null when the block is empty. */
    InputControlModel* getInputControlModel() const { return inputControl; }
    int getChannel() const { return channel; }
    IlluminatedButton& getPhantomButton() { return phantomButton; }
    IlluminatedButton& getInstrumentButton() { return instrumentButton; }
    ModernSlider& getGainKnob() { return gainKnob; }
    juce::Label& getGainCaption() { return gainCaption; }

private:
    void updateTitles();
    void showCapabilities(int bits);

    IlluminatedButton phantomButton{"phantomButton",
                                    juce::Colour(0xff0f0f0f),
                                    juce::Colour(0xfff4494a),
                                    juce::Colour(0xfff4494a),
                                    0,
                                    true};
    IlluminatedButton instrumentButton{
        "inSelButton", juce::Colour(0xff0f0f0f), juce::Colour(0xffffffff), juce::Colour(0xffffffff), 0, true};
    const int channel;
    ModernSlider gainKnob;
    juce::Label gainCaption{"MicGainLabel", "GAIN"};
    InputChannelModel* const channelModel;
    InputControlModel* inputControl = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(InputControlComponent)
};
