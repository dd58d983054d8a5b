/*
 * Offers two firmware sources, the newest release from the web or a local file, and passes what
 * the user does on to choice. The constructor builds and names the controls and gives choice
 * references to those it works with; the path, the listeners and the Browse, Next and Cancel
 * actions go through it. The version callback is connected before the newest release is asked for.
 * The size is set last, so that resized() places controls that are already children and computes
 * the divider that paint() fills.
 */
#include "ui/dialogues/ModernUpdateSourceComponent.h"

#include "ui/lookandfeel/CustomColourIds.h"
#include "ui/lookandfeel/CustomLookAndFeel.h"

namespace
{

juce::Font labelFont(float pointHeight)
{
    auto font = juce::Font().withPointHeight(pointHeight);
    // Extra kerning is a proportion of the font's height, so the 14 point heading and the 12 point
    // captions are spaced alike for their size.
    font.setExtraKerningFactor(0.1f);
    return font;
}

// The accessible flag is false for the texts beside the toggles: the toggles carry the same words
// as title or description, and a screen reader would otherwise meet them twice.
void setUpLabel(juce::Label& label, const juce::String& text, float pointHeight,
                juce::Justification justification, bool accessible)
{
    label.setText(text, juce::dontSendNotification);
    label.setFont(labelFont(pointHeight));
    label.setJustificationType(justification);
    label.setEditable(false, false, false);
    label.setAccessible(accessible);
}

} // namespace

// The class declares choice after the controls, so those handed over here are already built, and
// choice is destroyed before them. Keep that order when adding members.
ModernUpdateSourceComponent::ModernUpdateSourceComponent(const juce::String& productName,
                                                         const juce::String& componentName)
    : headingLabel("Heading Label"), browseButton("Browse Button"), nextButton("Next Button", 0, true),
      cancelButton("Cancel Button", 0, true), webLabel("Web Update Label"), fileLabel("File Update Label"),
      versionLabel("Web Version Number Label"),
      choice(productName, componentName,
             {*this, webButton, fileButton, browseButton, nextButton, pathEditor, versionLabel, &webLabel})
{
    setUpLabel(headingLabel, headingText, 14.0f, juce::Justification::centred, true);
    setUpLabel(webLabel, webText, 12.0f, juce::Justification::centredLeft, false);
    setUpLabel(fileLabel, fileText, 12.0f, juce::Justification::centredLeft, false);
    setUpLabel(versionLabel, {}, 12.0f, juce::Justification::centredLeft, false);
    versionLabel.setColour(juce::Label::textColourId, juce::Colours::white);
    // The modern look-and-feels leave the framework's white editor background.
    versionLabel.setColour(juce::TextEditor::textColourId, juce::Colours::black);
    versionLabel.setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);

    browseButton.setButtonText(TRANS("Browse"));
    // The panel has two listener bases, each with its own buttonClicked() overload; the cast picks
    // the one that will be called.
    browseButton.addListener(static_cast<juce::Button::Listener*>(this));

    UpdateSourceChoice::setUpPathEditor(pathEditor);

    cancelButton.setButtonText("CANCEL");
    cancelButton.setClickingTogglesState(false);
    cancelButton.addListener(static_cast<ModifierKeyButton::Listener*>(this));
    nextButton.setButtonText("NEXT");
    nextButton.setClickingTogglesState(false);
    nextButton.addListener(static_cast<ModifierKeyButton::Listener*>(this));

    // Named, but without a caption of their own: the labels beside them say what they choose.
    webButton.setName("Web Update Toggle");
    fileButton.setName("File Update Toggle");
    UpdateSourceChoice::setUpChoices(webButton, fileButton);
    webButton.setTitle(webText);
    fileButton.setTitle(fileText);
    // This description is fixed, while the web toggle's follows the version label through
    // describeWebChoice().
    fileButton.setDescription(fileText);

    // The focus manager follows the order of the children.
    addAndMakeVisible(headingLabel);
    addAndMakeVisible(webLabel);
    addAndMakeVisible(browseButton);
    addAndMakeVisible(fileLabel);
    addAndMakeVisible(pathEditor);
    addAndMakeVisible(cancelButton);
    addAndMakeVisible(nextButton);
    addAndMakeVisible(webButton);
    addAndMakeVisible(fileButton);
    addAndMakeVisible(versionLabel);

    // The panel is no focus container of its own, so its children take part in the traversal of
    // the container around it.
    setFocusContainerType(juce::Component::FocusContainerType::none);
    setTitle(headingText);

    // Set before the request below, so that a change of the label made during that call is
    // described too.
    choice.onVersionLabelChanged = [this]
    {
        describeWebChoice();
    };
    choice.askForNewestRelease();
    setSize(panelWidth, panelHeight);
}

ModernUpdateSourceComponent::~ModernUpdateSourceComponent() = default;

juce::String ModernUpdateSourceComponent::getFilePath()
{
    return choice.getFilePath();
}

void ModernUpdateSourceComponent::addListener(UpdateSourceListener* listener)
{
    choice.addListener(listener);
}

void ModernUpdateSourceComponent::removeListener(UpdateSourceListener* listener)
{
    choice.removeListener(listener);
}

// With "1.2" in the version label the description becomes "From the Quorvel website: 1.2". The
// whole text is built anew each time, so repeated calls do not pile up.
void ModernUpdateSourceComponent::describeWebChoice()
{
    // Screen readers hear the version (or what is going on) with the web choice.
    webButton.setDescription(juce::String(webText) + " " + versionLabel.getText());
}

void ModernUpdateSourceComponent::paint(juce::Graphics& g)
{
    // Looked up once per process, at the first paint of any modern source panel.
    static const juce::Colour background =
        CustomLookAndFeel::findOwnColour(*this, CustomColourIds::panelBackgroundColourId);
    g.fillAll(background);
    g.setColour(juce::Colours::white);
    g.fillRect(divider);
}

void ModernUpdateSourceComponent::resized()
{
    // At 400 x 300 this leaves 340 x 260 from (30, 20). The heading ends at y 36, the divider
    // takes 48 to 50 and the web row starts at 65.
    auto area = getLocalBounds().reduced(30, 20);
    headingLabel.setBounds(area.removeFromTop(16));
    area.removeFromTop(12);
    divider = area.removeFromTop(2);
    area.removeFromTop(15);

    auto webRow = area.removeFromTop(60);
    webButton.setBounds(webRow.removeFromLeft(30).withSizeKeepingCentre(30, 30));
    webLabel.setBounds(webRow.removeFromLeft(180));
    // The version gets what is left of the row: 340 - 30 - 180 = 130 pixels.
    versionLabel.setBounds(webRow);

    auto fileRow = area.removeFromTop(60);
    const auto toggleBox = fileRow.removeFromLeft(30).withSizeKeepingCentre(30, 30);
    fileButton.setBounds(toggleBox);
    fileLabel.setBounds(fileRow.removeFromLeft(110));
    // The editor is 128 wide in a slot of 120, so it reaches 4 pixels beyond it on either side;
    // its top is tied to the toggle's.
    pathEditor.setBounds(fileRow.removeFromLeft(120).withSizeKeepingCentre(128, 30).withY(toggleBox.getY()));
    browseButton.setBounds(fileRow.withSizeKeepingCentre(40, 45));

    // Taken from the bottom, so the buttons stay at the lower edge if the rows above change
    // height.
    auto buttonRow = area.removeFromBottom(50);
    cancelButton.setBounds(buttonRow.removeFromLeft(120));
    nextButton.setBounds(buttonRow.removeFromRight(120));
}

void ModernUpdateSourceComponent::buttonClicked(juce::Button* button)
{
    // The Browse button is registered with this overload; Next and Cancel report to the one below.
    if (button == &browseButton)
        choice.browse();
}

void ModernUpdateSourceComponent::buttonClicked(juce::Button* button, const juce::ModifierKeys&)
{
    if (button == &nextButton)
        choice.next();
    else if (button == &cancelButton)
        choice.cancel();
}
