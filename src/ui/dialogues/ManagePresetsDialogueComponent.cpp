/*
 * Shows the preset list together with a delete button and a Done button, and routes both clicks
 * through one handler. Deleting is handed straight to the list, which acts on its own selection,
 * while Done is only passed on to the registered listeners. The panel never closes itself, so
 * whoever hosts it has to listen for done().
 */
#include "ui/dialogues/ManagePresetsDialogueComponent.h"

ManagePresetsDialogueComponent::ManagePresetsDialogueComponent(const ProductDefinition& product)
    : juce::Component("Manage Presets Dialogue Component"), presetList(product), doneButton("Done Button"),
      deleteButton("Done Button"), titleLabel("new label", "Presets:")
{
    addAndMakeVisible(presetList);
    presetList.setName("Preset List Box");

    addAndMakeVisible(doneButton);
    doneButton.setButtonText("Done");
    doneButton.addListener(this);

    addAndMakeVisible(deleteButton);
    deleteButton.setButtonText("-");
    deleteButton.setConnectedEdges(juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight |
                                   juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    deleteButton.addListener(this);

    addAndMakeVisible(titleLabel);
    titleLabel.setFont(juce::Font(15.0f, juce::Font::plain));
    titleLabel.setJustificationType(juce::Justification::centredLeft);
    titleLabel.setEditable(false, false, false);
    titleLabel.setColour(juce::TextEditor::textColourId, juce::Colours::black);
    titleLabel.setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);

    // JUCE calls resized() from inside setSize(), so the children get their first bounds before
    // the constructor returns.
    setSize(panelWidth, panelHeight);
}

ManagePresetsDialogueComponent::~ManagePresetsDialogueComponent() = default;

void ManagePresetsDialogueComponent::addListener(Listener* listener)
{
    listeners.add(listener);
}

void ManagePresetsDialogueComponent::removeListener(Listener* listener)
{
    listeners.remove(listener);
}

void ManagePresetsDialogueComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::white);
}

void ManagePresetsDialogueComponent::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // At 300 x 400 the list is 290 x 330, with 35 pixels kept above it for the title and 35 below
    // for the buttons. Done then starts at x 235 and leaves a 5 pixel margin at the right.
    presetList.setBounds(5, 35, w - 10, h - 70);
    doneButton.setBounds(w - 65, h - 29, 60, 24);
    deleteButton.setBounds(5, h - 36, 24, 24);
    titleLabel.setBounds(3, 8, 150, 24);
}

void ManagePresetsDialogueComponent::buttonClicked(juce::Button* button)
{
    if (button == &doneButton)
    {
        // The checker notices when this component is deleted, so the round of calls can stop if a
        // listener frees the panel in done().
        const juce::Component::BailOutChecker checker(this);
        listeners.callChecked(checker, [](Listener& l) { l.done(); });
    }
    else if (button == &deleteButton)
    {
        presetList.deleteSelectedPresets();
    }
}
