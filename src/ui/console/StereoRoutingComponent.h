#pragma once

#include <functional>
#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/RoutingModel.h"
#include "model/VyxTypes.h"
#include "ui/console/MonoRoutingComponent.h"
#include "ui/controls/ModifierKeyButton.h"

class IlluminatedButton;

/** One stereo output pair: a mode button (or the output's icon) and a selector per channel. In
    stereo view one selector row stands for both channels; in dual-mono view each has its own row.
    The view follows the routing model's reports only. */
class StereoRoutingComponent : public juce::Component,
                               public ModifierKeyButton::Listener,
                               public RoutingModel::Listener
{
public:
    enum ViewMode : int
    {
        STEREO_VIEW = 0,
        DUAL_MONO_VIEW = 1,
        /** Before the model's first report. */
        UNSET_VIEW = 2
    };

    using HeightCallback = std::function<void(StereoRoutingComponent*, float)>;

    static constexpr float stereoViewHeight = 34.0f;
    static constexpr float dualMonoViewHeight = 68.0f;
    static constexpr int selectorRowHeight = 34;
    static constexpr int modeAreaWidth = 80;

    /** The model must outlive the row; names are the channels' output numbers (empty: none). */
    StereoRoutingComponent(HeightCallback onHeightChange, RoutingModel* model, const juce::String& leftName,
                           const juce::String& rightName, VyxTypes::GUI_STYLE style);
    ~StereoRoutingComponent() override;

    float getDesiredHeight() const noexcept { return desiredHeight; }
    static float getStereoViewModeHeight() noexcept { return stereoViewHeight; }
    int getRouteButtonsXoffset() const;
    int getRouteButtonWidth() const;

    void setViewMode(ViewMode mode);
    ViewMode getViewMode() const noexcept { return viewMode; }

    /** A selector's choice, written to the model in its present mode. */
    void RoutingChangeRequest(juce::Component* selector, VyxTypes::RoutingSource source);

    RoutingModel* getModel() const noexcept { return model; }
    MonoRoutingComponent& getSelector(int index) const { return *selectors[index]; }
    /** Null on headphone and phone outputs, which show their icon instead. */
    IlluminatedButton* getModeButton() const noexcept { return modeButton.get(); }
    juce::Drawable* getIcon() const noexcept { return icon.get(); }

    void routingChanged(RoutingModel* model) override;
    void buttonClicked(juce::Button*, const juce::ModifierKeys&) override;
    void resized() override;
    void paint(juce::Graphics&) override;

private:
    void modeButtonClicked();
    bool isAllowedInDualMono(const VyxTypes::RoutingSource& source) const;

    HeightCallback heightCallback;
    RoutingModel* const model;
    ViewMode viewMode = UNSET_VIEW;
    std::unique_ptr<IlluminatedButton> modeButton;
    float lineStart = 0.0f, lineEnd = 0.0f;
    float desiredHeight = 0.0f;
    juce::String leftName, rightName;
    juce::OwnedArray<MonoRoutingComponent> selectors;
    std::unique_ptr<juce::Drawable> icon;
    VyxTypes::GUI_STYLE guiStyle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(StereoRoutingComponent)
};
