#pragma once

#include <juce_events/juce_events.h>

namespace shelltest
{

/** While it lives the framework takes this process for a standalone program, as main makes it
    before the framework starts: one that says how to create its application object. The framework
    asserts on an application object made anywhere else (a plug-in's, say), so a test that makes
    one holds this first. */
template <typename Application> class ScopedStandaloneApplication
{
public:
    ScopedStandaloneApplication() : previous(juce::JUCEApplicationBase::createInstance)
    {
        juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase*
        {
            return new Application();
        };
    }
    ~ScopedStandaloneApplication() { juce::JUCEApplicationBase::createInstance = previous; }

private:
    const juce::JUCEApplicationBase::CreateInstanceFunction previous;

    JUCE_DECLARE_NON_COPYABLE(ScopedStandaloneApplication)
};

} // namespace shelltest
