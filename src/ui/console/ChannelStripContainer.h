#pragma once

#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/InputChannelModel.h"
#include "ui/console/ChannelPairRegistration.h"
#include "ui/controls/ChannelLinkButton.h"

class MonitorControllerModel;
class ProductFactory;

/** One input pair (or single input) of the classic console: two mono strips, one stereo strip, a
    talkback strip beside a mono strip, or a talkback strip alone, with the stereo-link button
    between the strips. The button asks the models to change the modes; the models' mode reports
    rebuild the strips through the factory's classic builders and slide them. A strip the factory
    does not supply leaves its place empty. */
class ChannelStripContainer : public juce::Component,
                              public juce::Button::Listener,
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
        none = 5
    };

    /** A classic strip that says at which height the pair's link button sits on it. */
    class LinkButtonPlacement
    {
    public:
        virtual ~LinkButtonPlacement() = default;
        virtual int getLinkButtonHeight() const = 0;
    };

    static constexpr int stripWidth = 100;
    static constexpr int pairWidth = 200;
    static constexpr int defaultHeight = 640;
    static constexpr int slideDurationMs = 600;
    static constexpr int linkButtonX = 83;
    static constexpr int linkButtonY = 217;

    /** The monitor model is kept for the strips' sake only. The callback (may be empty) hears
        when the container changed its width by itself. */
    ChannelStripContainer(InputChannelModel* firstChannel, InputChannelModel* secondChannel,
                          MonitorControllerModel* monitor, ProductFactory* factory,
                          std::function<void()> sizeChangedCallback);
    ~ChannelStripContainer() override;

    /** The format a container takes for its channels' modes (second null for a single input). */
    static ViewFormat formatForModes(int firstMode, int secondMode, bool hasSecondChannel);

    void setViewFormat(ViewFormat format);
    /** Builds the stereo strip behind the others and slides the mono strips out, 100 px each way. */
    void animateMonoToStereo();
    /** Slides the two strips in from outside, to x 0 and x 100. */
    void animateStereoToMono(juce::Component* first, juce::Component* second);

    ViewFormat getViewFormat() const { return viewFormat; }
    InputChannelModel* getFirstChannel() const { return firstChannel; }
    InputChannelModel* getSecondChannel() const { return secondChannel; }
    MonitorControllerModel* getMonitorControllerModel() const { return monitorController; }
    juce::Component* getFirstStrip() const { return firstStrip.get(); }
    juce::Component* getSecondStrip() const { return secondStrip.get(); }
    juce::Component* getStereoStrip() const { return stereoStrip.get(); }
    ChannelLinkButton& getLinkButton() { return linkButton; }
    juce::ComponentAnimator& getSlideAnimator() { return slideAnimator; }

    void buttonClicked(juce::Button* button) override;
    void parameterChanged(InputChannelModel* channel, InputChannelModel::Parameters parameter,
                          const juce::var& value) override;
    using InputChannelModel::Listener::parameterChanged;

private:
    std::unique_ptr<juce::Component> buildMono(InputChannelModel* channel) const;
    std::unique_ptr<juce::Component> buildTalkback(InputChannelModel* channel) const;
    void replaceStrip(std::unique_ptr<juce::Component>& slot, std::unique_ptr<juce::Component> strip);
    /** Moves the link button to the height the strip gives, if it gives one. */
    void placeLinkButtonOn(juce::Component* strip);
    /** Takes the width and tells the content. */
    void changeWidth(int width);

    int lastFirstMode = InputChannelModel::MONO;
    int lastSecondMode = InputChannelModel::MONO;
    InputChannelModel* const firstChannel;
    InputChannelModel* const secondChannel;
    MonitorControllerModel* const monitorController;
    ProductFactory* const factory;
    ChannelLinkButton linkButton;
    ViewFormat viewFormat = ViewFormat::none;
    std::unique_ptr<juce::Component> firstStrip, secondStrip, stereoStrip;
    juce::ComponentAnimator slideAnimator;
    std::function<void()> sizeChanged;
    /** Last, so that it is undone first once the destructor's body has run. */
    ChannelPairRegistration registration{firstChannel, secondChannel, *this};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChannelStripContainer)
};
