#include "ui/controls/TalkbackAssignButton.h"

TalkbackAssignButton::TalkbackAssignButton()
    : ClassicImageButton("Talkback Assign Button",
                         ClassicButtonImages(ClassicButtonImages::Scheme::assign,
                                             {"talkbackAssign_normal_170x48_100x660y_png",
                                              "talkbackAssign_over_170x48_100x660y_png",
                                              {},
                                              {},
                                              "talkbackAssign_overOn_170x48_100x660y_png",
                                              {}}),
                         85, 24)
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
    resized();
    setButtonText("ASSIGN");
}

TalkbackAssignButton::~TalkbackAssignButton() = default;

void TalkbackAssignButton::setButtonText(const juce::String& text)
{
    label.setText(text.toUpperCase(), juce::dontSendNotification);
}

void TalkbackAssignButton::resized()
{
    label.setBounds(getLocalBounds());
}
