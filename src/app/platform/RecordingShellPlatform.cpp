#include "app/platform/RecordingShellPlatform.h"

#include "app/platform/ShellPlatform.h"

namespace quorvel
{

RecordingShellPlatform::RecordingShellPlatform()
{
    ShellPlatform::setForTesting(this);
}

RecordingShellPlatform::~RecordingShellPlatform()
{
    ShellPlatform::setForTesting(nullptr);
}

bool RecordingShellPlatform::isForeground()
{
    record("isForeground");
    return foreground;
}

void RecordingShellPlatform::makeForeground()
{
    record("makeForeground");
}

void RecordingShellPlatform::hideApplication()
{
    record("hideApplication");
}

void RecordingShellPlatform::setDockIconVisible(bool visible)
{
    record("setDockIconVisible", visible ? "1" : "0");
}

void RecordingShellPlatform::hideFullscreenButton(void*)
{
    record("hideFullscreenButton");
}

void RecordingShellPlatform::registerHotKeys(void*)
{
    record("registerHotKeys");
}

void RecordingShellPlatform::unRegisterHotKeys()
{
    record("unRegisterHotKeys");
}

void RecordingShellPlatform::registerLaunchEventHandler()
{
    record("registerLaunchEventHandler");
}

void RecordingShellPlatform::checkAccessPermissions()
{
    record("checkAccessPermissions");
}

void RecordingShellPlatform::writeToSystemLog(const juce::String& line)
{
    record("writeToSystemLog", line);
}

bool RecordingShellPlatform::openUrl(const juce::String& url)
{
    record("openUrl", url);
    return openSucceeds;
}

bool RecordingShellPlatform::openDocument(const juce::File& document)
{
    record("openDocument", document.getFullPathName());
    return openSucceeds;
}

bool RecordingShellPlatform::isSystemTrayAvailable()
{
    record("isSystemTrayAvailable");
    return systemTrayAvailable;
}

std::unique_ptr<SystemTrayDockImplBase>
RecordingShellPlatform::createSystemTrayDock(SystemTrayDockImplBase::Listener& listener)
{
    record("createSystemTrayDock");
    auto dock = std::make_unique<RecordingSystemTrayDock>(listener);
    dock->areaPresent = systemTrayAvailable;
    systemTrayDock = dock.get();
    return dock;
}

void RecordingShellPlatform::sleepMilliseconds(int milliseconds)
{
    record("sleepMilliseconds", juce::String(milliseconds));
}

int RecordingShellPlatform::count(const juce::String& prefix) const
{
    int n = 0;
    for (const auto& call : calls)
        n += call.startsWith(prefix) ? 1 : 0;
    return n;
}

juce::StringArray RecordingShellPlatform::argumentsOf(const juce::String& name) const
{
    juce::StringArray arguments;
    for (const auto& call : calls)
        if (call.startsWith(name + " "))
            arguments.add(call.fromFirstOccurrenceOf(" ", false, false));
    return arguments;
}

void RecordingShellPlatform::record(const juce::String& name, const juce::String& argument)
{
    calls.add(argument.isEmpty() ? name : name + " " + argument);
}

} // namespace quorvel
