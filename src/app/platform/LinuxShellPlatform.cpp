#include "app/platform/LinuxShellPlatform.h"

#include "usb_device/platform/UsbSystemLog.h"

namespace quorvel
{

// First cut: the desktop calls are filled in one by one.
bool LinuxShellPlatform::isForeground()
{
    return true;
}
void LinuxShellPlatform::makeForeground() {}
void LinuxShellPlatform::hideApplication() {}
void LinuxShellPlatform::setDockIconVisible(bool) {}
void LinuxShellPlatform::hideFullscreenButton(void*) {}
void LinuxShellPlatform::registerHotKeys(void*) {}
void LinuxShellPlatform::unRegisterHotKeys() {}
void LinuxShellPlatform::registerLaunchEventHandler() {}
void LinuxShellPlatform::checkAccessPermissions()
{
    writeToSystemLog("Audio input authorized");
}
void LinuxShellPlatform::writeToSystemLog(const juce::String& line)
{
    UacLib::UsbSystemLog::write(line);
}
bool LinuxShellPlatform::openUrl(const juce::String&)
{
    return false;
}
bool LinuxShellPlatform::openDocument(const juce::File&)
{
    return false;
}
bool LinuxShellPlatform::isSystemTrayAvailable()
{
    return false;
}
void LinuxShellPlatform::sleepMilliseconds(int milliseconds)
{
    juce::Thread::sleep(milliseconds);
}

} // namespace quorvel
