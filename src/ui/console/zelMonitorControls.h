#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

class MonitorControllerModel;

/** The ZEL 8's monitor panel: it has no monitor-controller buttons on screen, only the product
    line's logo at the bottom of the monitor section. */
class zelMonitorControls : public juce::Component
{
public:
    /** Takes the model as the other products' panels do; this one has no control to bind. */
    explicit zelMonitorControls(MonitorControllerModel* model);
    ~zelMonitorControls() override;

    void resized() override;

    juce::Rectangle<int> getLogoArea() const { return logoArea; }
    juce::Drawable* getLogo() const { return logo.get(); }

private:
    std::unique_ptr<juce::Drawable> logo;
    juce::Rectangle<int> logoArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(zelMonitorControls)
};
