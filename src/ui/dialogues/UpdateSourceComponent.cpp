/*
 * Lays out the classic source panel and passes its work on to the shared UpdateSourceChoice.
 * Button clicks arrive in buttonClicked and go to browse, next or cancel there; the choice writes
 * back into the same controls through the references it was given. The panel itself holds no path
 * or download state.
 */
#include "ui/dialogues/UpdateSourceComponent.h"

#include "ui/dialogues/ClassicDialoguePanel.h"
#include "ui/lookandfeel/ClassicArtwork.h"

// The choice keeps references to the controls, so it is declared and built after them and
// destroyed before them. The closing null is the web caption: here the background picture names
// the choice.
UpdateSourceComponent::UpdateSourceComponent(const juce::String& productName,
                                             const juce::String& componentName)
    : browseButton("Browse Button"), nextButton("Next Button"), cancelButton("Cancel Button"),
      versionLabel("Web Version Number Label"), background(ClassicArtwork::get("updateFirmware_800x600_png")),
      choice(productName, componentName,
             {*this, webButton, fileButton, browseButton, nextButton, pathEditor, versionLabel, nullptr})
{
    addAndMakeVisible(browseButton);
    browseButton.setButtonText(TRANS("Browse"));
    browseButton.addListener(this);

    addAndMakeVisible(pathEditor);
    UpdateSourceChoice::setUpPathEditor(pathEditor);

    addAndMakeVisible(nextButton);
    nextButton.setButtonText("Next");
    nextButton.addListener(this);

    addAndMakeVisible(cancelButton);
    cancelButton.setButtonText("Cancel");
    cancelButton.addListener(this);

    // Named after their choice, as the modern toggles are.
    webButton.setName("Web Update Toggle");
    fileButton.setName("File Update Toggle");
    UpdateSourceChoice::setUpChoices(webButton, fileButton);
    addAndMakeVisible(webButton);
    addAndMakeVisible(fileButton);

    addAndMakeVisible(versionLabel);
    ClassicDialoguePanel::setUpLabel(versionLabel, {}, 15.0f, juce::Justification::centredLeft);

    // Comes after the controls are set up, because it disables Next and fills the version label
    // straight away.
    choice.askForNewestRelease();
    setSize(panelWidth, panelHeight);
}

UpdateSourceComponent::~UpdateSourceComponent() = default;

juce::String UpdateSourceComponent::getFilePath()
{
    return choice.getFilePath();
}

void UpdateSourceComponent::addListener(UpdateSourceListener* listener)
{
    choice.addListener(listener);
}

void UpdateSourceComponent::removeListener(UpdateSourceListener* listener)
{
    choice.removeListener(listener);
}

void UpdateSourceComponent::paint(juce::Graphics& g)
{
    ClassicDialoguePanel::paintBackground(g, background, panelWidth, panelHeight);
}

// Fixed positions, in the units of the 400 x 300 panel; they have to stay in step with the
// background picture.
void UpdateSourceComponent::resized()
{
    browseButton.setBounds(320, 142, 40, 45);
    pathEditor.setBounds(176, 152, 128, 24);
    nextButton.setBounds(240, 224, 120, 60);
    cancelButton.setBounds(40, 224, 120, 60);
    webButton.setBounds(44, 87, 196, 24);
    fileButton.setBounds(44, 152, 116, 24);
    versionLabel.setBounds(242, 88, 100, 24);
}

// Next and Cancel may lead a listener to delete this panel, so nothing may run after the forwarded
// call.
void UpdateSourceComponent::buttonClicked(juce::Button* button)
{
    if (button == &browseButton)
        choice.browse();
    else if (button == &nextButton)
        choice.next();
    else if (button == &cancelButton)
        choice.cancel();
}
