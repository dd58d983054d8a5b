#include "ui/dialogues/SettingsFileChooser.h"

#include <atomic>

namespace quorvel
{

namespace
{

/** JUCE's chooser: zenity or kdialog when installed, else its own dialogue. Settings files get no
    start folder and no pattern, so the dialogue opens where the system chooses and shows every
    file. */
class SystemFileChooser : public SettingsFileChooser
{
public:
    juce::File browseForFileToOpen(const juce::String& title) override
    {
        juce::FileChooser chooser(title, juce::File(), juce::String(), true);
        return chooser.browseForFileToOpen() ? chooser.getResult() : juce::File();
    }

    juce::File browseForFileToOpen(const juce::String& title, const juce::File& initialFolder,
                                   const juce::String& patterns) override
    {
        // File packages stay files: an image is never looked for inside one.
        juce::FileChooser chooser(title, initialFolder, patterns, true, false);
        return chooser.browseForFileToOpen() ? chooser.getResult() : juce::File();
    }

    juce::File browseForFileToSave(const juce::String& title, bool warnAboutOverwriting) override
    {
        juce::FileChooser chooser(title, juce::File(), juce::String(), true);
        return chooser.browseForFileToSave(warnAboutOverwriting) ? chooser.getResult() : juce::File();
    }
};

std::atomic<SettingsFileChooser*> replacement{nullptr};

} // namespace

SettingsFileChooser& SettingsFileChooser::get()
{
    if (auto* chooser = replacement.load())
        return *chooser;

    static SystemFileChooser chooser;
    return chooser;
}

void SettingsFileChooser::setForTesting(SettingsFileChooser* newReplacement)
{
    replacement = newReplacement;
}

} // namespace quorvel
