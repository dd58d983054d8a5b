#pragma once

#include <memory>

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel
{

/** The application object: name, version, command line, and owner of the shell's long-lived objects. */
class ConsoleApplication : public juce::JUCEApplication
{
public:
    ConsoleApplication();
    ~ConsoleApplication() override;

    /** The running application object, or null. */
    static ConsoleApplication* getApp();

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    /** The process takes its own per-user lock before the framework starts (see main). */
    bool moreThanOneInstanceAllowed() override { return true; }
    void initialise(const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted(const juce::String& commandLine) override;
    void systemRequestedQuit() override;
    void suspended() override;
    void resumed() override;
};

} // namespace quorvel
