/*
 * Each call runs the script named by ZEL_DESKTOP_SESSION to its end in a blocking bash command and
 * turns the exit status into a bool; no state is kept here between calls.
 */
#include "DesktopSession.h"

#include <cstdlib>

namespace desktoptest
{

namespace
{
bool runSession(const std::string& arguments)
{
    const char* session = std::getenv("ZEL_DESKTOP_SESSION");
    if (session == nullptr)
        return false;
    // Only the path is quoted: the arguments must split into words, so "tray start tint2" reaches
    // the script as three.
    const auto command = "bash '" + std::string(session) + "' " + arguments;
    return std::system(command.c_str()) == 0;
}
} // namespace

bool DesktopSession::isActive()
{
    return std::getenv("ZEL_DESKTOP_SESSION") != nullptr && std::getenv("DISPLAY") != nullptr;
}

bool DesktopSession::startNotificationArea(const std::string& name)
{
    return runSession("tray start " + name);
}

bool DesktopSession::stopNotificationArea()
{
    return runSession("tray stop");
}

bool DesktopSession::killNotificationArea()
{
    return runSession("tray kill");
}

bool DesktopSession::takeOverNotificationArea()
{
    return runSession("tray takeover");
}

bool DesktopSession::refuseAnotherNotificationArea()
{
    return runSession("tray refused");
}

bool DesktopSession::startWindowManager(const std::string& name)
{
    // An empty name leaves just a trailing space, which the shell drops: the script then gets two
    // words.
    return runSession("wm start " + name);
}

bool DesktopSession::stopWindowManager()
{
    return runSession("wm stop");
}

bool DesktopSession::killWindowManager()
{
    return runSession("wm kill");
}

} // namespace desktoptest
