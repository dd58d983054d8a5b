#pragma once

// The settings file dialogue answered by a script, for tests of the preset screens and the
// firmware source chooser.

#include <deque>
#include <vector>

#include "ui/dialogues/SettingsFileChooser.h"

namespace zeltest
{

/** Answers each dialogue with the next file of the script (cancelled when it runs out) and
    remembers every dialogue's title and kind. */
class ScriptedFileChooser : public quorvel::SettingsFileChooser
{
public:
    struct Request
    {
        juce::String title;
        bool forSaving = false;
        bool warnAboutOverwriting = false;
        /** Only for a dialogue that was given them. */
        juce::File initialFolder;
        juce::String patterns;
    };

    ScriptedFileChooser() { quorvel::SettingsFileChooser::setForTesting(this); }
    ~ScriptedFileChooser() override { quorvel::SettingsFileChooser::setForTesting(nullptr); }

    juce::File browseForFileToOpen(const juce::String& title) override
    {
        requests.push_back({title, false, false});
        return next();
    }

    juce::File browseForFileToOpen(const juce::String& title, const juce::File& initialFolder,
                                   const juce::String& patterns) override
    {
        requests.push_back({title, false, false, initialFolder, patterns});
        return next();
    }

    juce::File browseForFileToSave(const juce::String& title, bool warnAboutOverwriting) override
    {
        requests.push_back({title, true, warnAboutOverwriting});
        return next();
    }

    std::deque<juce::File> answers;
    std::vector<Request> requests;

private:
    juce::File next()
    {
        if (answers.empty())
            return {};
        auto file = answers.front();
        answers.pop_front();
        return file;
    }
};

} // namespace zeltest
