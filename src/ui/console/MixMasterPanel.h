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

/** What every mix-master panel does the same: one stereo mix's editable name, solo, level knob,
    meters, level history and loop-back icon, kept in step with the mix's outputs, the monitor
    controller and the output control. The knob writes the hardware output level through the output
    control when the device has one, else the mix output's volume.

    A panel type gives its layout table, its collapsed layout and its height; it sets its label
    texts and fonts and then calls initialise() from its own constructor, since that step lays the
    panel out through the hooks. */
class MixMasterPanel : public MixMasterBaseComponent,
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

    ~MixMasterPanel() override;

    void setViewState(MixMasterView::State state) override;
    void setMixNodeViewReqHandler(std::function<void()> handler) override;
    void setRebuildComponentsHandler(std::function<void()> handler) override;
    juce::String getMixName() override;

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
    /** A press on the collapsed panel or on any of its children but its buttons (they act on their
        own) selects this mix; the press then opens no name editor. */
    void mouseDown(const juce::MouseEvent&) override;
    void componentMouseDown(const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;
    void parentHierarchyChanged() override;
    /** Hovering the panel or any of its children lightens it. */
    void componentMouseEnter(const juce::MouseEvent&) override;
    void componentMouseExit(const juce::MouseEvent&) override;

protected:
    static constexpr int mainMixType = 4;
    static constexpr int cueMixType = 5;
    /** What the expanded name gives up for the loop-back icon at its end. */
    static constexpr int loopBackRoom = 35;

    /** The monitor controller and the output control may be null. nameLabelName names the name
        label's component; collapsedBarHeight is the height the background's blend starts from. */
    MixMasterPanel(MixerOutputChannelModel* left, MixerOutputChannelModel* right,
                   MonitorControllerModel* monitor, OutputControlModel* outputControl,
                   const juce::String& nameLabelName, int collapsedBarHeight);

    /** Sizes the panel, builds the table, sets the first state and starts listening. */
    void initialise();

    /** Fills the transition's table for this panel type. */
    virtual void buildTable() = 0;
    /** Writes the collapsed rows of the table for the bar's bounds; the level line, lineHeight
        high, already has its place along the bottom. */
    virtual void layOutCollapsedRows(juce::Rectangle<int> bounds, int lineHeight) = 0;
    /** A panel that stays a bar: never selected, its knob usable in the bar, its name large and
        its background the inset's. */
    virtual bool staysBar() const { return false; }
    /** The name's colour at the expanded end of its fade. */
    virtual juce::Colour getExpandedNameColour() const { return getOutputColour(); }
    /** Colours of the panel type's own, read again with the shared ones. */
    virtual void refreshOwnColours() {}
    /** The left output has reported its artist-mix flag. */
    virtual void artistMixEnabledChanged(bool) {}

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
    const int collapsedBarHeight;
    float rightLevel = -128.0f;
    bool hasSolo = false;
    bool hasKnob = false;
    std::unique_ptr<LoopBackIndicator> loopBackIcon;

private:
    void applyState();
    /** The name's font and end colour and the switch button for the state. */
    void applyNameAndSwitch(bool expanded);
    void layoutCollapsed();
    juce::Font nameFont(bool expanded) const;
    void refreshAccessibilityTexts();
    void loopBackChanged(bool matches);
    bool canRequestView() const;
    void pressed();
    void requestView();
    void setHovered(bool hovered);
    void refreshColours();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MixMasterPanel)
};
