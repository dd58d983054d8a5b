#pragma once

#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/InputChannelModel.h"
#include "ui/console/ChannelPairRegistration.h"
#include "ui/console/ModernChannelStripComponent.h"
#include "ui/controls/ModernLinkButton.h"
#include "ui/controls/ModifierKeyButton.h"

class MonitorControllerModel;
class ProductFactory;

/** One input pair (or single input) of the modern console: two mono strips, one stereo strip, a
    talkback strip beside a mono strip, or one single strip, chosen from the channels' modes. The
    MONO/STEREO button asks the models to change the modes; the models' notifications rebuild the
    strips through the product factory and slide them into place. */
class ModernChannelStripContainer : public juce::Component,
                                    public ModifierKeyButton::Listener,
                                    public InputChannelModel::Listener
{
public:
    enum class ViewFormat : int
    {
        twoMono = 0,
        stereo = 1,
        talkbackAndMono = 2,
        monoAndTalkback = 3,
        talkbackOnly = 4,
        monoOnly = 5,
        empty = 6
    };

    static constexpr int stripWidth = 100;
    static constexpr int stereoStripWidth = 200;
    static constexpr int slideDurationMs = 600;

    /** The monitor model is not needed by the container itself. An empty callback means nobody
        listens to size changes. */
    ModernChannelStripContainer(int mixView, InputChannelModel* firstChannel,
                                InputChannelModel* secondChannel, MonitorControllerModel* monitor,
                                ProductFactory* factory, std::function<void()> sizeChangedCallback,
                                bool showLinkButton, bool inputControlsVisible);
    ~ModernChannelStripContainer() override;

    /** The format for a pair's modes (second null for a single input); pairs the model never
        produces show as two mono strips. */
    static ViewFormat formatForModes(int firstMode, int secondMode, bool hasSecondChannel);

    void setMixMasterView(int mix);
    void showChannelInfo(bool show);
    void setInputControlVisibility(bool visible);
    void setViewFormat(ViewFormat format);

    /** Builds the stereo strip and slides the mono strips out, 100 px each way. */
    void animateMonoToStereo();
    /** Slides the two new strips in from outside, to x 0 and x 100. */
    void animateStereoToMono(ModernChannelStripComponent* first, ModernChannelStripComponent* second);

    ViewFormat getViewFormat() const { return viewFormat; }
    int getMixView() const { return mixView; }
    bool getInputControlsVisible() const { return inputControlsVisible; }
    InputChannelModel* getFirstChannel() const { return firstChannel; }
    InputChannelModel* getSecondChannel() const { return secondChannel; }

    ModernChannelStripComponent* getFirstStrip() const { return firstStrip.get(); }
    ModernChannelStripComponent* getSecondStrip() const { return secondStrip.get(); }
    ModernChannelStripComponent* getStereoStrip() const { return stereoStrip.get(); }
    ModernLinkButton& getLinkButton() { return linkButton; }
    juce::ComponentAnimator& getSlideAnimator() { return slideAnimator; }

    void paintOverChildren(juce::Graphics& g) override;
    void resized() override;

    void buttonClicked(juce::Button* button, const juce::ModifierKeys& modifiers) override;
    void parameterChanged(InputChannelModel* channel, InputChannelModel::Parameters parameter,
                          const juce::var& value) override;
    using InputChannelModel::Listener::parameterChanged;

private:
    std::unique_ptr<ModernChannelStripComponent> buildMono(InputChannelModel* channel);
    std::unique_ptr<ModernChannelStripComponent> buildTalkback(InputChannelModel* channel);
    std::unique_ptr<ModernChannelStripComponent> buildStereo();
    void replaceStrip(std::unique_ptr<ModernChannelStripComponent>& slot,
                      std::unique_ptr<ModernChannelStripComponent> strip);
    void placeSideBySide(ViewFormat previous);
    void placeLinkButton();
    /** Shows the button lit as STEREO, or unlit as MONO, at the strips' link height. */
    void showLinkButton(bool stereo);
    void hideLinkButton();
    void titleAsPair();
    void titleAsStereo();

    int lastFirstMode = InputChannelModel::MONO;
    int lastSecondMode = InputChannelModel::MONO;
    InputChannelModel* const firstChannel;
    InputChannelModel* const secondChannel;
    ProductFactory* const factory;
    ModernLinkButton linkButton;
    ViewFormat viewFormat = ViewFormat::empty;
    std::unique_ptr<ModernChannelStripComponent> firstStrip, secondStrip, stereoStrip;
    juce::ComponentAnimator slideAnimator;
    int mixView;
    bool inputControlsVisible;
    std::function<void()> sizeChanged;
    const bool linkButtonShown;
    /** Last, so that it is undone first once the destructor's body has run. */
    ChannelPairRegistration registration{firstChannel, secondChannel, *this};

    JUCE_DECLARE_WEAK_REFERENCEABLE(ModernChannelStripContainer)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ModernChannelStripContainer)
};
