#pragma once

#include <vector>

#include <juce_graphics/juce_graphics.h>

/** The classic style's pictures: knob sprites, fader caps, combo bodies, button states, lamps,
    meter bars and dialogue backgrounds. The program draws each one itself, at twice the size at
    which the controls show it, and keeps it while any control holds it; a picture no control
    holds any more is dropped at the next lookup and drawn again when next asked for. Message
    thread only. */
class ClassicArtwork
{
public:
    struct Entry
    {
        const char* name;
        int width;
        int height;
    };

    /** Every picture by name, with its size in pixels. */
    static const std::vector<Entry>& getEntries();

    /** The picture of that name, drawn at its listed size on first use; an invalid image for a
        name that is not listed. */
    static juce::Image get(const juce::String& name);
};
