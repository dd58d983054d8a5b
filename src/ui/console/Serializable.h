#pragma once

#include <juce_core/juce_core.h>

/** The view state of a console window's content, kept with the device state and in presets. */
class Serializable
{
public:
    virtual ~Serializable() = default;

    /** Writes the view state as attributes of the element. */
    virtual void serialiseSettings(juce::XmlElement*) {}
    /** Reads the view state back from such an element. */
    virtual void restoreSerialisedSettings(const juce::XmlElement&) {}
};
