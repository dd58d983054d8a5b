#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "utility/FlexBoxAnimated.h"

class ChannelIndicatorColour;
class InputChannelModel;
class LoopBackIndicator;

namespace utility
{
class FlexItemAnimator;
}

/** The base of every strip of the modern and zel consoles: a column laid out by a flex box whose
    item 0 is the strip's fader group and item 1 an optional custom component (the input controls)
    that opens and closes with an animation, the loop-back icon's fade, and the height at which the
    strip's container puts its link button. */
class ModernChannelStripComponent : public juce::Component, private juce::Timer
{
public:
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        /** The loop-back icon, owned by the look-and-feel: callers copy it. */
        virtual juce::Drawable* getDrawableLoopbackIndicator() = 0;
        /** Where the loop-back icon goes inside the strip area. */
        virtual juce::Rectangle<int> getLoopbackIndicatorBounds(bool mono, juce::Rectangle<int> area) = 0;
    };

    static constexpr int defaultLinkButtonPosition = 217;
    static constexpr int customOpenMs = 650;
    static constexpr int customFadeMs = 300;
    static constexpr int loopbackFadeMs = 250;
    /** Where the custom component's item goes in the flex box, after the fader group. */
    static constexpr int customItemIndex = 1;

    // The rows of an input strip, top to bottom.
    static constexpr int stripeAreaHeight = 80;
    static constexpr int nameAreaHeight = 55;
    static constexpr int analogueRowHeight = 30;
    static constexpr int panAreaHeight = 132;
    static constexpr int linkButtonBand = 25;
    static constexpr int soloMuteBand = 57;
    static constexpr int bottomMargin = 8;

    ModernChannelStripComponent(const juce::String& componentName, bool customComponentVisible);
    ~ModernChannelStripComponent() override;

    /** Re-binds the strip to another stereo mix. */
    virtual void setMixNodeView(int mix) = 0;
    /** Shows or hides the channel-type caption under the name. */
    virtual void showChannelInfo(bool show) = 0;

    /** Takes the component (the input controls) into flex item 1, at its current height. */
    void addCustomComponent(std::unique_ptr<juce::Component> component);
    juce::Component* getCustomComponent() const { return customComponent.get(); }
    /** Opens the space, then fades the component in; or fades it out, then closes the space. */
    void setCustomComponentVisibility(bool visible);
    bool getCustomComponentVisibility() const { return customComponentVisible; }

    /** Fades the loop-back icon in or out over 250 ms, following the strip's flag. */
    void setLoopbackIndicatorVisibility();
    bool getLoopbackIndicatorVisible() const { return loopbackIndicatorVisible; }
    LoopBackIndicator* getLoopBackIndicator() const;

    int getStereoLinkButtonVerticalPosition() const { return stereoLinkButtonVerticalPosition; }
    void setStereoLinkButtonVerticalPosition(int y) { stereoLinkButtonVerticalPosition = y; }

    utility::FlexBoxAnimated& getFlexBox() { return flexBox; }

protected:
    /** The second phase of a show or hide, once the first has had its time. */
    void timerCallback() override;
    /** Whether the second phase of a show or hide is still to come. */
    bool isCustomComponentPhasePending() const { return isTimerRunning(); }

    /** Gives the strip the loop-back icon of its (first) channel, lit while the device loops back
        a DAW channel's pair: shown at once when the channel already is the source (that source was
        never announced as a new one), then announced and faded on each change. */
    void installLoopBackIndicator(InputChannelModel& channel);
    /** Puts the icon where the look-and-feel wants it in this strip, ending a running fade. */
    void placeLoopBackIndicator(bool mono);
    /** The strip's panel with the line under its name and the line along its left edge. */
    void paintStripBackground(juce::Graphics& g, int nameLineY);
    /** Lays out the stripe over the top and the name under its stripe; returns the rest above the
        bottom margin. */
    juce::Rectangle<int> layOutNameRows(ChannelIndicatorColour& stripe, juce::Component& name);
    /** The same, then the analogue row when it is shown; returns the rest, where the pan area
        starts. */
    juce::Rectangle<int> layOutNameRows(ChannelIndicatorColour& stripe, juce::Component& name,
                                        juce::Component& analogueRow);
    /** Under the pan area: marks the link button's height, skips its band, puts solo and mute
        side by side when shown and gives the flex box the rest. */
    void layOutBelowPan(juce::Rectangle<int> area, juce::Component& solo, juce::Component& mute,
                        bool soloAndMuteShown);

    utility::FlexItemAnimator* const flexItemAnimator;
    utility::FlexBoxAnimated flexBox;
    juce::ComponentAnimator& componentAnimator;
    std::unique_ptr<juce::Component> customComponent;
    bool loopbackIndicatorVisible = false;
    std::unique_ptr<juce::Component> loopbackIndicator;
    int stereoLinkButtonVerticalPosition = defaultLinkButtonPosition;
    bool customComponentVisible;
    int customComponentHeight = 0;

private:
    void loopbackChanged(bool matches);
    /** The index of the custom component's item, -1 without one. */
    int findCustomItem() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ModernChannelStripComponent)
};
