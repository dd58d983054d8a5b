#pragma once

#include <cstdlib>
#include <optional>

#include <juce_core/juce_core.h>

namespace zeltest
{

/** Gives an environment variable a value while it lives (an empty value unsets it) and then puts
    back exactly what was there before, unset included. Where something else reads the variable
    meanwhile (the update workers), beforeEachChange waits for it to finish, both before the
    value is set and before it is put back. */
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* variableName, const juce::String& value,
                      void (*beforeEachChange)() = nullptr)
        : name(variableName), settle(beforeEachChange)
    {
        if (settle != nullptr)
            settle();
        if (const char* old = std::getenv(name))
            previous = juce::String(old);
        if (value.isEmpty())
            ::unsetenv(name);
        else
            ::setenv(name, value.toRawUTF8(), 1);
    }

    ~ScopedEnvironment()
    {
        if (settle != nullptr)
            settle();
        if (previous)
            ::setenv(name, previous->toRawUTF8(), 1);
        else
            ::unsetenv(name);
    }

    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* const name;
    void (*const settle)();
    std::optional<juce::String> previous;
};

} // namespace zeltest
