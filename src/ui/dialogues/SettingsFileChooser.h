#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel
{

/** The system's file dialogue for settings files (load and export) and firmware images. Each call
    waits for the user; a test puts a scripted chooser in place with setForTesting, so no dialogue
    ever opens there. */
class SettingsFileChooser
{
public:
    virtual ~SettingsFileChooser() = default;

    /** The file picked to read, or a default juce::File when the user cancelled. */
    virtual juce::File browseForFileToOpen(const juce::String& title) = 0;
    /** The same, starting in the folder and offering only files that match the patterns (";"
        between them, "*.bin;*.img" say). */
    virtual juce::File browseForFileToOpen(const juce::String& title, const juce::File& initialFolder,
                                           const juce::String& patterns) = 0;
    /** The file picked to write, or a default juce::File when the user cancelled. */
    virtual juce::File browseForFileToSave(const juce::String& title, bool warnAboutOverwriting) = 0;

    /** The test's chooser while one is set, else the system's dialogue. */
    static SettingsFileChooser& get();
    /** Puts a chooser in place until reset with null; the caller keeps it. */
    static void setForTesting(SettingsFileChooser* replacement);
};

} // namespace quorvel
