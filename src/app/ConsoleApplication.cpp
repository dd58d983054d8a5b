#include "app/ConsoleApplication.h"

namespace quorvel
{

ConsoleApplication::ConsoleApplication() = default;
ConsoleApplication::~ConsoleApplication() = default;

ConsoleApplication* ConsoleApplication::getApp()
{
    return dynamic_cast<ConsoleApplication*>(juce::JUCEApplicationBase::getInstance());
}

const juce::String ConsoleApplication::getApplicationName()
{
    return "ZEL";
}

const juce::String ConsoleApplication::getApplicationVersion()
{
    return ZEL_VERSION_STRING;
}

void ConsoleApplication::initialise(const juce::String&) {}
void ConsoleApplication::shutdown() {}
void ConsoleApplication::anotherInstanceStarted(const juce::String&) {}

void ConsoleApplication::systemRequestedQuit()
{
    quit();
}

void ConsoleApplication::suspended() {}
void ConsoleApplication::resumed() {}

} // namespace quorvel
