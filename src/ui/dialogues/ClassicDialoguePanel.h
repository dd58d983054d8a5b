#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the classic dialogue panels share: their white-on-picture labels in the classic face and
    their background picture drawn at the panel's size. */
class ClassicDialoguePanel
{
public:
    ClassicDialoguePanel() = delete;

    /** A label that is not editable, white text in the classic face at that height. */
    static void setUpLabel(juce::Label& label, const juce::String& text, float height,
                           juce::Justification justification);

    /** White under the picture, which is scaled from its full size into width x height. */
    static void paintBackground(juce::Graphics& g, const juce::Image& background, int width, int height);
};
