#pragma once

#include <functional>

#include "model/MixerModel.h"
#include "ui/controls/ModernMeterComponent.h"
#include "ui/lookandfeel/CustomLookAndFeelComponent.h"

/** One meter cell: the bar meter with its clip indicator above it and, if wanted, a readout of the
    loudest level of the last half second below it.

    The clip indicator mirrors the model: a click clears this channel's indicator, an alt-click asks
    the owner to clear every channel and leaves this one to the model's answer. */
class ModernCombinedMeterComponent : public CustomLookAndFeelComponent, public juce::Timer
{
public:
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        /** The cell's background and its clip indicator (clipArea), lit while clipped. */
        virtual void drawCombinedMeterComponent(juce::Graphics&, ModernCombinedMeterComponent&,
                                                juce::Rectangle<int> clipArea, bool clipped) = 0;
    };

    static constexpr int readoutMs = 500;

    explicit ModernCombinedMeterComponent(std::function<void()> clearAllCallback = {},
                                          bool showLevelReadout = false);
    ~ModernCombinedMeterComponent() override;

    /** Passes the level to the bar and raises the readout's held peak. */
    void setMeterValue(float levelDb);
    /** The model's clip report: cleared, no clip or clip. */
    void setMeterPeak(MixerModel::PeakStatus status);
    /** true asks the owner to clear every channel; false clears this indicator. */
    void clearClipIndicator(bool allChannels);
    void setChannelName(const juce::String& name);
    /** Strips slide their cells while they animate; opaque cells would leave trails. */
    void prepareForAnimating(bool shouldAnimate);

    bool isClipped() const { return clipped; }
    ModernMeterComponent& getMeter() { return meter; }
    juce::Label& getLevelLabel() { return levelLabel; }
    juce::ToggleButton& getClipButton() { return *clipButton; }
    juce::Rectangle<int> getClipArea() const { return clipArea; }

    /** One readout step, as the readout clock gives it. */
    void timerCallback() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;
    void parentHierarchyChanged() override;

private:
    void applyLabelColour();

    double heldPeak = ModernMeterComponent::silenceDb;
    bool clipped = false;
    double lastShown = 0.0;
    std::function<void()> clearAll;
    juce::Rectangle<int> clipArea;
    ModernMeterComponent meter{ModernMeterComponent::vertical};
    juce::Label levelLabel{"Level Label", "-128"};
    std::unique_ptr<juce::ToggleButton> clipButton;
    bool animating = false;
    juce::String channelName;
    bool readoutShown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ModernCombinedMeterComponent)
};
