#pragma once

#include <utility>
#include <vector>

#include "ui/controls/AnnouncementSink.h"

namespace zeltest
{

/** Installs itself as the program's announcement sink for its lifetime and keeps every text. */
class RecordingAnnouncementSink : public AnnouncementSink
{
public:
    RecordingAnnouncementSink() { AnnouncementSink::setForTesting(this); }
    ~RecordingAnnouncementSink() override { AnnouncementSink::setForTesting(nullptr); }

    bool canSpeak() const override { return listening; }
    void speak(const juce::String& text, Priority priority) override { spoken.emplace_back(text, priority); }

    juce::StringArray texts() const
    {
        juce::StringArray result;
        for (const auto& entry : spoken)
            result.add(entry.first);
        return result;
    }

    /** false makes the program behave as with no screen reader present. */
    bool listening = true;
    std::vector<std::pair<juce::String, Priority>> spoken;
};

} // namespace zeltest
