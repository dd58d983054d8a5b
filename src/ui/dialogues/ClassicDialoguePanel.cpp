/*
 * Gives dialogue panels a common label style and background through stateless helpers that change
 * only the label or graphics context passed in.
 */
#include "ui/dialogues/ClassicDialoguePanel.h"

#include "ui/lookandfeel/ClassicTypefaces.h"

void ClassicDialoguePanel::setUpLabel(juce::Label& label, const juce::String& text, float height,
                                      juce::Justification justification)
{
    label.setText(text, juce::dontSendNotification);
    // The classic face is a single bold face; a font built on it keeps it under any look-and-feel.
    label.setFont(juce::Font(ClassicTypefaces::getZurich()).withHeight(height));
    label.setJustificationType(justification);
    label.setEditable(false, false, false);
    label.setColour(juce::Label::textColourId, juce::Colours::white);
    // These two colours are for the editor a label opens when edited; the label's own text takes
    // the white set above.
    label.setColour(juce::TextEditor::textColourId, juce::Colours::black);
    label.setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
}

void ClassicDialoguePanel::paintBackground(juce::Graphics& g, const juce::Image& background, int width,
                                           int height)
{
    // The white shows through clear parts of the picture and is all that is drawn when the picture
    // is invalid.
    g.fillAll(juce::Colours::white);
    // Images are drawn with the current colour's opacity, so an opaque colour has to be set first.
    g.setColour(juce::Colours::black);
    if (background.isValid())
        g.drawImage(background, 0, 0, width, height, 0, 0, background.getWidth(), background.getHeight());
}
