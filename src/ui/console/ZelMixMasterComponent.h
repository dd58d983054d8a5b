#pragma once

#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/MixerOutputChannelModel.h"
#include "model/MonitorControllerModel.h"
#include "model/OutputControlModel.h"
#include "ui/console/LoopBackIndicator.h"
#include "ui/console/MixMasterBaseComponent.h"
#include "ui/console/MixMasterTransition.h"
#include "ui/controls/ComponentMouseEvent.h"
#include "ui/controls/HistoryMeter.h"
#include "ui/controls/IlluminatedButton.h"
#include "ui/controls/ModernCombinedMeterComponent.h"
#include "ui/controls/ModernMeterComponent.h"
#include "ui/controls/ModernSlider.h"
#include "ui/controls/ModifierKeyButton.h"
#include "ui/controls/RestrictableLabel.h"

/** The ZEL 8's mix-master panel: an 80 px bar collapsed; expanded the name, mix type, level
    knob and meters (232 px for the linkable main mix, 253 px otherwise, with a level history for
    the enabled artist mix). An artist mix that is off stays a bar with a small knob and cannot
    be selected; a change of the artist-mix flag asks the owner to rebuild every panel. */
class ZelMixMasterComponent : public MixMasterBaseComponent,
                              public ComponentMouseEvent::Listener,
                              public juce::Slider::Listener,
                              public ModifierKeyButton::Listener,
                              public MixerOutputChannelModel::Listener,
                              public MonitorControllerModel::Listener,
                              public OutputControlModel::Listener,
                              public juce::Label::Listener
{
public:
    static constexpr int width = 218;
    static constexpr int expandedHeight = 253;
    static constexpr int linkableExpandedHeight = 232;
    static constexpr int collapsedHeight = 80;

    /** The monitor controller and the output control may be null. */
    ZelMixMasterComponent(MixerOutputChannelModel* left, MixerOutputChannelModel* right,
                          MonitorControllerModel* monitor, OutputControlModel* outputControl);
    ~ZelMixMasterComponent() override;

    void setViewState(MixMasterView::State state) override;
    void setMixNodeViewReqHandler(std::function<void()> handler) override;
    void setRebuildComponentsHandler(std::function<void()> handler) override;
    int getRequestedHeight() override;
    juce::String getMixName() override;

    /** An artist mix that was off when the panel was built: it is never selected. */
    bool isInactiveArtistMix() const noexcept;
    /** The same as a click on the collapsed panel. */
    void makeActiveMix();
    juce::Colour getOutputColour() const;
    void setLoopbackIndicatorVisibility();
    void updateLoopbackIndicatorTargets();

    MixMasterView::State getViewState() const noexcept { return viewState; }
    /** True from a change of state until its moves have landed. */
    bool isAnimating() const noexcept { return transition.isAnimating(); }
    MixMasterTransition& getTransition() noexcept { return transition; }
    /** Null when this mix has no knob. */
    ModernSlider* getLevelKnob() noexcept { return hasKnob ? &levelKnob : nullptr; }

    void buttonClicked(juce::Button*, const juce::ModifierKeys&) override;
    void labelTextChanged(juce::Label*) override;
    void parameterChanged(MixerOutputChannelModel*, MixerOutputChannelModel::Parameter,
                          const juce::var&) override;
    void parameterChanged(MonitorControllerModel::Parameter, const juce::var&) override;
    void parameterChanged(MonitorControllerModel::Parameter, int, const juce::var&) override;
    void parameterChanged(OutputControlModel*, OutputControlModel::OutputControlParameter, int,
                          const juce::var&) override;
    void sliderValueChanged(juce::Slider*) override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;
    void parentHierarchyChanged() override;
    /** Hovering the panel or any of its children lightens it. */
    void componentMouseEnter(const juce::MouseEvent&) override;
    void componentMouseExit(const juce::MouseEvent&) override;

private:
    void buildTable();
    void applyState();
    void layoutCollapsed();
    void refreshAccessibilityTexts();
    void loopBackChanged(bool matches);
    void requestView();
    void setHovered(bool hovered);
    void refreshColours();
    juce::Font nameFont(bool expanded) const;

    MixerOutputChannelModel* const leftOutput;
    MixerOutputChannelModel* const rightOutput;
    MonitorControllerModel* const monitor;
    OutputControlModel* const outputControl;
    RestrictableLabel nameLabel;
    juce::Label typeLabel{"Mix Type Label"};
    IlluminatedButton soloButton;
    ModernSlider levelKnob;
    juce::TextButton switchButton;
    ModernCombinedMeterComponent leftMeter, rightMeter;
    ModernMeterComponent levelBar{ModernMeterComponent::horizontal};
    HistoryMeter levelHistory;
    ComponentMouseEvent mouseHook;
    MixMasterTransition transition{*this};
    MixMasterView::State viewState;
    std::function<void()> mixViewRequest, rebuildRequest;
    juce::Colour backgroundColour, expandedBackgroundColour;
    bool hovered = false;
    const int outputChannel;
    const int mixType;
    const bool artistMixEnabled;
    bool rebuildRequested = false;
    float rightLevel = -128.0f;
    bool hasSolo = false;
    bool hasKnob = false;
    std::unique_ptr<LoopBackIndicator> loopBackIcon;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ZelMixMasterComponent)
};
