#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/BrowseButton.h"
#include "ui/controls/CancelButton.h"
#include "ui/controls/NextButton.h"
#include "ui/controls/RadioButton.h"
#include "ui/dialogues/UpdateSourceChoice.h"
#include "ui/dialogues/UpdateSourceInterface.h"

/** The classic source panel, 400 x 300: the newest release from the web or a local file, picked
    with two radio buttons on the picture, Browse for the file, Cancel and Next. */
class UpdateSourceComponent : public juce::Component,
                              public juce::Button::Listener,
                              public UpdateSourceInterface
{
public:
    static constexpr int panelWidth = 400;
    static constexpr int panelHeight = 300;

    UpdateSourceComponent(const juce::String& productName, const juce::String& componentName);
    ~UpdateSourceComponent() override;

    juce::String getFilePath() override;
    /** Null and listeners already present are ignored. */
    void addListener(UpdateSourceListener* listener);
    void removeListener(UpdateSourceListener* listener);

    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;

private:
    BrowseButton browseButton;
    juce::TextEditor pathEditor;
    NextButton nextButton;
    CancelButton cancelButton;
    RadioButton webButton;
    RadioButton fileButton;
    juce::Label versionLabel;
    juce::Image background;
    UpdateSourceChoice choice;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(UpdateSourceComponent)
};
