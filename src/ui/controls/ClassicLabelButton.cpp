/*
 * Lays a label over a picture button and writes the button's word there instead of in the
 * framework's own text.
 */
#include "ui/controls/ClassicLabelButton.h"

ClassicLabelButton::ClassicLabelButton(const juce::String& name, ClassicButtonImages buttonImages, int width,
                                       int height, const juce::String& labelName, const juce::String& text)
    : ClassicImageButton(name, std::move(buttonImages), width, height), label(labelName)
{
    label.setFont(juce::Font("Zurich BlkEx BT", 9.0f, juce::Font::plain));
    label.setJustificationType(juce::Justification::centred);
    label.setEditable(false, false, false);
    label.setColour(juce::Label::textColourId, juce::Colours::black);
    label.setColour(juce::TextEditor::textColourId, juce::Colours::black);
    label.setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    // Clicks on the text belong to the button.
    label.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(label);
    // The base constructor set the size before this class's resized() could be reached, so the
    // label still needs its bounds.
    resized();
    setButtonText(text);
}

// Hides the framework's method of that name without overriding it: a call through a juce::Button
// reference does not reach the label.
void ClassicLabelButton::setButtonText(const juce::String& text)
{
    label.setText(text.toUpperCase(), juce::dontSendNotification);
}

void ClassicLabelButton::resized()
{
    label.setBounds(getLocalBounds());
}
