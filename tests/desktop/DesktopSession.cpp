#include "DesktopSession.h"

#include <cstdlib>
#include <string>

namespace desktoptest
{

namespace
{
bool runTray(const char* action)
{
    const char* session = std::getenv("ZEL_DESKTOP_SESSION");
    if (session == nullptr)
        return false;
    const auto command = "bash '" + std::string(session) + "' tray " + action;
    return std::system(command.c_str()) == 0;
}
} // namespace

bool DesktopSession::isActive()
{
    return std::getenv("ZEL_DESKTOP_SESSION") != nullptr && std::getenv("DISPLAY") != nullptr;
}

bool DesktopSession::startNotificationArea()
{
    return runTray("start");
}

bool DesktopSession::stopNotificationArea()
{
    return runTray("stop");
}

} // namespace desktoptest
