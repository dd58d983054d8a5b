/*
 * Starts the application: main() first lets the process object decide whether this launch runs at
 * all, then gives the framework a creation function and enters its main loop. The creation
 * function takes no arguments, so it reaches the process object through a file-wide pointer.
 */
#include <cstdio>

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/ConsoleApplication.h"
#include "app/platform/ApplicationProcess.h"
#include "app/platform/ShellPlatform.h"

namespace
{
quorvel::ApplicationProcess* process = nullptr;
}

juce::JUCEApplicationBase* juce_CreateApplication();

juce::JUCEApplicationBase* juce_CreateApplication()
{
    // Should a step throw, the half-built object goes again.
    auto application = std::make_unique<quorvel::ConsoleApplication>();
    quorvel::ShellPlatform::get().registerLaunchEventHandler();
    if (process != nullptr)
        process->attachToMessageLoop();
    return application.release();
}

int main(int argc, char* argv[])
{
    // Before the framework starts: a later launch only hands its command line over.
    quorvel::ApplicationProcess instance(quorvel::ApplicationProcess::argumentsFrom(argc, argv));
    if (!instance.shouldRun())
    {
        if (instance.getReport().isNotEmpty())
            std::fprintf(stderr, "%s\n", instance.getReport().toRawUTF8());
        return instance.getExitCode();
    }

    process = &instance;
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    const int result = juce::JUCEApplicationBase::main(argc, const_cast<const char**>(argv));
    // The pointer refers to a local of main(), so it is cleared before that local goes.
    process = nullptr;
    return result;
}
