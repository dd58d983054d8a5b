#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/controls/CancelButton.h"
#include "ui/dialogues/GenericProgressInterface.h"
#include "ui/dialogues/GenericProgressInterfaceListener.h"
#include "utility/ListenerArray.h"

/** The classic progress panel, 400 x 300: title, body, a bar over the caller's value and an
    optional Cancel over the progress background picture. */
class GenericProgressDialogueComponent : public juce::Component,
                                         public juce::Button::Listener,
                                         public GenericProgressInterface
{
public:
    static constexpr int panelWidth = 400;
    static constexpr int panelHeight = 300;

    /** The caller keeps progress alive as long as the panel. */
    GenericProgressDialogueComponent(const juce::String& title, const juce::String& text, double& progress);
    ~GenericProgressDialogueComponent() override;

    void setProgressBarPercentageDisplay(bool shouldDisplay) override;
    void setProgressBarText(const juce::String& textToDisplay);
    void setCancelButtonVisibility(bool shouldBeVisible);

    /** Null and listeners already present are ignored. */
    void addListener(GenericProgressInterfaceListener* listener);
    void removeListener(GenericProgressInterfaceListener* listener);

    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;
    /** The bar ticks only while a window holds the panel: the box keeps its panel after the
        window has gone, and a bar left visible would go on repainting for nothing. */
    void parentHierarchyChanged() override;

private:
    juce::Image background;
    utility::ListenerArray<GenericProgressInterfaceListener> listeners;
    juce::Label titleLabel;
    juce::Label bodyLabel;
    juce::ProgressBar progressBar;
    CancelButton cancelButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GenericProgressDialogueComponent)
};
