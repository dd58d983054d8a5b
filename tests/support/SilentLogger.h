#pragma once

#include <juce_core/juce_core.h>

namespace zeltest
{

/** Drops every line of the framework log while it lives: a fuzz target's refused inputs would
    otherwise log millions of lines and only slow the search. */
class SilentLogger : public juce::Logger
{
public:
    SilentLogger() : previous(juce::Logger::getCurrentLogger()) { juce::Logger::setCurrentLogger(this); }
    ~SilentLogger() override { juce::Logger::setCurrentLogger(previous); }

    void logMessage(const juce::String&) override {}

private:
    juce::Logger* previous;
};

} // namespace zeltest
