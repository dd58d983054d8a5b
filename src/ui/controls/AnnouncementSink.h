#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Where the program's spoken texts go.

    The default hands them to the framework's announcement call, which reaches a screen reader
    where the platform has an accessibility backend. Tests put a recorder in its place. */
class AnnouncementSink
{
public:
    using Priority = juce::AccessibilityHandler::AnnouncementPriority;

    virtual ~AnnouncementSink() = default;

    /** Whether anything listens; texts are neither queued for speaking nor spoken otherwise. */
    virtual bool canSpeak() const = 0;
    virtual void speak(const juce::String& text, Priority priority) = 0;

    /** The test's sink while one is set, else the framework's. */
    static AnnouncementSink& get();
    /** Puts a sink in place of the framework's until reset with null; the caller keeps it. */
    static void setForTesting(AnnouncementSink* sink);
};
