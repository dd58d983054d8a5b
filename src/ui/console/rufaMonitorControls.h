/*
 * Declares a panel that holds five buttons as members, two logo drawables with a rectangle for
 * each, and a pointer to the model. It listens on two sides: clicks arrive from buttons together
 * with the modifier keys, and parameter changes arrive from the model. Callers reach the buttons
 * by reference and the logo areas by value.
 */
#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/MonitorControllerModel.h"
#include "ui/controls/IlluminatedButton.h"
#include "ui/controls/ModernPolarityButton.h"

/** A full monitor panel for the RUFA: talkback, polarity, mono, speaker cut and headphone cut,
    bound to the monitor controller, under the product's and the maker's logos. */
class rufaMonitorControls : public juce::Component,
                            public MonitorControllerModel::Listener,
                            public ModifierKeyButton::Listener
{
public:
    explicit rufaMonitorControls(MonitorControllerModel* model);
    ~rufaMonitorControls() override;

    // ModifierKeyButton::Listener
    void buttonClicked(juce::Button* button, const juce::ModifierKeys& modifiers) override;
    // MonitorControllerModel::Listener
    void parameterChanged(MonitorControllerModel::Parameter parameter, const juce::var& value) override;
    using MonitorControllerModel::Listener::parameterChanged;

    void resized() override;

    // The button getters return references to members, so what they return must not be kept beyond
    // the panel's life.
    IlluminatedButton& getTalkbackButton() { return talkbackButton; }
    ModernPolarityButton& getPolarityButton() { return polarityButton; }
    IlluminatedButton& getMonoButton() { return monoButton; }
    IlluminatedButton& getSpeakerButton() { return speakerButton; }
    IlluminatedButton& getHeadphonesButton() { return headphonesButton; }
    juce::Rectangle<int> getProductLogoArea() const { return productLogoArea; }
    juce::Rectangle<int> getMakerLogoArea() const { return makerLogoArea; }

private:
    // The pointer is const, so a panel stays with one model for its whole life. It is a raw
    // pointer and does not own the model.
    MonitorControllerModel* const model;
    IlluminatedButton talkbackButton;
    ModernPolarityButton polarityButton;
    IlluminatedButton monoButton;
    IlluminatedButton speakerButton;
    IlluminatedButton headphonesButton;
    std::unique_ptr<juce::Drawable> productLogo;
    juce::Rectangle<int> productLogoArea;
    std::unique_ptr<juce::Drawable> makerLogo;
    juce::Rectangle<int> makerLogoArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(rufaMonitorControls)
};
