#pragma once

#include <juce_core/juce_core.h>

#include "app/platform/ShellPlatformImplBase.h"

namespace quorvel
{

/** A platform layer that does nothing but write down each call, for tests. Whether the
    application is in front and whether a notification area exists are scripted; sleeps
    return at once and are recorded with their length. */
class RecordingShellPlatform : public ShellPlatformImplBase
{
public:
    /** Puts itself in place of the process's platform layer until it goes. */
    RecordingShellPlatform();
    ~RecordingShellPlatform() override;

    bool isForeground() override;
    void makeForeground() override;
    void hideApplication() override;
    void setDockIconVisible(bool visible) override;
    void hideFullscreenButton(void* nativeWindowHandle) override;
    void registerHotKeys(void* nativeHandle) override;
    void unRegisterHotKeys() override;
    void registerLaunchEventHandler() override;
    void checkAccessPermissions() override;
    void writeToSystemLog(const juce::String& line) override;
    bool openUrl(const juce::String& url) override;
    bool openDocument(const juce::File& document) override;
    bool isSystemTrayAvailable() override;
    void sleepMilliseconds(int milliseconds) override;

    // Scripted answers
    bool foreground = true;
    bool systemTrayAvailable = false;
    bool openSucceeds = true;

    /** Every call in order, as "name" or "name argument" (for example "openUrl https://..."). */
    const juce::StringArray& getCalls() const { return calls; }
    /** Calls whose text starts with the prefix. */
    int count(const juce::String& prefix) const;
    /** The arguments of the calls with this name, in order. */
    juce::StringArray argumentsOf(const juce::String& name) const;
    void clear() { calls.clear(); }

private:
    void record(const juce::String& name, const juce::String& argument = {});

    juce::StringArray calls;

    JUCE_DECLARE_NON_COPYABLE(RecordingShellPlatform)
};

} // namespace quorvel
