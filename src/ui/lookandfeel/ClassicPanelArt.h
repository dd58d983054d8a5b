#pragma once

#include <juce_graphics/juce_graphics.h>

/** The classic dialogue backgrounds: a brushed charcoal panel with a title band, and recessed bays
    and wells exactly where each panel puts its buttons, fields, lists and progress bar. They
    carry no text: the panels' labels write on them. Drawn at twice the panel's size. */
class ClassicPanelArt
{
public:
    enum class Dialogue
    {
        message,
        progress,
        programFirmware,
        updateFirmware,
        loadPreset,
        savePreset,
        talkback
    };

    static void drawDialogue(juce::Graphics& g, int width, int height, Dialogue dialogue);
};
