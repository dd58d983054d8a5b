#include "ui/controls/OutputModeButton.h"

OutputModeButton::OutputModeButton()
    : ClassicImageButton("Output Mode Button",
                         ClassicButtonImages::fourState("stereoFormatButton_", "_120x50_png"), 60, 25),
      label(std::make_unique<juce::Label>("Output Mode Button Label"))
{
    label->setFont(juce::Font("Zurich BlkEx BT", 9.0f, juce::Font::plain));
    label->setJustificationType(juce::Justification::centred);
    label->setEditable(false, false, false);
    label->setColour(juce::Label::textColourId, juce::Colours::black);
    label->setColour(juce::TextEditor::textColourId, juce::Colours::black);
    label->setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    // Clicks on the text belong to the button.
    label->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(*label);
    resized();
    setButtonText("STEREO");
}

OutputModeButton::~OutputModeButton() = default;

void OutputModeButton::setButtonText(const juce::String& text)
{
    label->setText(text.toUpperCase(), juce::dontSendNotification);
}

void OutputModeButton::resized()
{
    label->setBounds(getLocalBounds());
}
