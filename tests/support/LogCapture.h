#pragma once

#include <mutex>

#include <juce_core/juce_core.h>

namespace zeltest
{

/** Captures the framework log while it lives. Lines may come from any thread (a
    firmware job or an audio device logs from its own); read `messages` directly
    only once none does, otherwise use the locked queries. A capture made while
    another is in place passes each line on to it as well, so a fixture's capture
    still sees what a test captures for itself. */
class LogCapture : public juce::Logger
{
public:
    LogCapture() : previous(juce::Logger::getCurrentLogger()), enclosing(dynamic_cast<LogCapture*>(previous))
    {
        juce::Logger::setCurrentLogger(this);
    }
    ~LogCapture() override { juce::Logger::setCurrentLogger(previous); }

    void logMessage(const juce::String& message) override
    {
        {
            const std::lock_guard<std::mutex> l(lock);
            messages.add(message);
        }
        if (enclosing != nullptr)
            enclosing->logMessage(message);
    }

    juce::StringArray getLines() const
    {
        const std::lock_guard<std::mutex> l(lock);
        return messages;
    }

    /** Whether a line is exactly this. */
    bool contains(const juce::String& message) const { return count(message) > 0; }

    /** Lines that are exactly this. */
    int count(const juce::String& message) const
    {
        const std::lock_guard<std::mutex> l(lock);
        int n = 0;
        for (const auto& line : messages)
            n += line == message ? 1 : 0;
        return n;
    }

    /** Whether any line holds this text. */
    bool mentions(const juce::String& text) const
    {
        const std::lock_guard<std::mutex> l(lock);
        for (const auto& line : messages)
            if (line.contains(text))
                return true;
        return false;
    }

    /** Lines that begin with this text. */
    int countStartingWith(const juce::String& prefix) const
    {
        const std::lock_guard<std::mutex> l(lock);
        int n = 0;
        for (const auto& line : messages)
            n += line.startsWith(prefix) ? 1 : 0;
        return n;
    }

    juce::StringArray messages;

protected:
    mutable std::mutex lock;

private:
    juce::Logger* previous;
    LogCapture* const enclosing;
};

} // namespace zeltest
