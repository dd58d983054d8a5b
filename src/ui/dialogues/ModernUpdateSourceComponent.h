#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/BrowseButton.h"
#include "ui/controls/ComponentFocusManager.h"
#include "ui/controls/IlluminatedButton.h"
#include "ui/dialogues/UpdateSourceChoice.h"
#include "ui/dialogues/UpdateSourceInterface.h"

/** The source panel of the modern and zel styles, 400 x 300: a heading over a divider, a row for
    the newest release from the web with its version, a row for a local file with the path and
    Browse, and Cancel at the left and Next at the right. */
class ModernUpdateSourceComponent : public juce::Component,
                                    public juce::Button::Listener,
                                    public ModifierKeyButton::Listener,
                                    public UpdateSourceInterface
{
public:
    static constexpr int panelWidth = 400;
    static constexpr int panelHeight = 300;
    static constexpr const char* headingText = "UPDATE FIRMWARE";
    static constexpr const char* webText = "From the Quorvel website:";
    static constexpr const char* fileText = "From file:";

    ModernUpdateSourceComponent(const juce::String& productName, const juce::String& componentName);
    ~ModernUpdateSourceComponent() override;

    juce::String getFilePath() override;
    /** Null and listeners already present are ignored. */
    void addListener(UpdateSourceListener* listener);
    void removeListener(UpdateSourceListener* listener);

    void paint(juce::Graphics&) override;
    void resized() override;

    void buttonClicked(juce::Button*) override;
    void buttonClicked(juce::Button*, const juce::ModifierKeys&) override;

private:
    void describeWebChoice();

    juce::Label headingLabel;
    juce::Rectangle<int> divider;
    ComponentFocusManager focusManager{this};
    BrowseButton browseButton;
    juce::TextEditor pathEditor;
    IlluminatedButton nextButton;
    IlluminatedButton cancelButton;
    juce::Label webLabel;
    juce::Label fileLabel;
    juce::ToggleButton webButton;
    juce::ToggleButton fileButton;
    juce::Label versionLabel;
    UpdateSourceChoice choice;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ModernUpdateSourceComponent)
};
