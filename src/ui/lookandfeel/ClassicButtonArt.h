#pragma once

#include "ui/lookandfeel/ClassicArtKit.h"

/** The classic keys: channel and monitor keys with their symbols and lit colours, the dialogue
    keys with their captions (the image buttons draw no text), icon keys, the radio dot, the combo
    body and the plain bodies that a label writes on. Every picture fills its whole image. */
class ClassicButtonArt
{
public:
    using State = ClassicArtKit::State;

    enum class Face
    {
        mute,
        solo,
        cueSolo,
        cueASolo,
        cueBSolo,
        polarity,
        gainBoost,
        talkback,
        altMon,
        dim,
        masterCut,
        mono,
        link,
        view,
        viewDaw,
        viewMicLine,
        viewOptical,
        system,
        load,
        save
    };

    /** A console key showing the face's symbol or caption, lit in the face's colour when on. */
    static void drawKey(juce::Graphics& g, int width, int height, Face face, State state);

    /** A wide dialogue key with its caption; lit in the accent when on. */
    static void drawDialogueKey(juce::Graphics& g, int width, int height, const juce::String& caption,
                                State state);

    enum class Icon
    {
        browse,
        remove
    };

    /** A key carrying only an icon (a folder to browse, a bin to delete). */
    static void drawIconKey(juce::Graphics& g, int width, int height, Icon icon, State state);

    /** A round radio socket; a lit accent dot when on. */
    static void drawRadio(juce::Graphics& g, int width, int height, State state);

    /** The combo box body: a recessed display field (dark text reads on it, the box's label
        writes from 34 pixels in) and the arrow bay at the right. */
    static void drawCombo(juce::Graphics& g, int width, int height, State state);

    /** A light key body with nothing on it, for a label in dark text on top. */
    static void drawBlankBody(juce::Graphics& g, int width, int height, State state);

    /** The colour a key of that face lights in. */
    static juce::Colour litColour(Face face);
};
