// Kept apart from everything else: Xlib's macros (Bool, Status, None...) clash with our other headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "app/platform/XDisplayWatch.h"
#include "app/platform/XlibLibrary.h"

#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/eventfd.h>
#include <unistd.h>
#include <vector>

namespace quorvel
{

namespace
{

/** Xlib's call that the framework's table lacks; libX11 1.7 and later: what happens once the I/O
    error handler has returned. */
using ExitHandler = void (*)(::Display*, void*);
using SetExitHandler = void (*)(::Display*, ExitHandler, void*);

SetExitHandler setExitHandler()
{
    static const auto function = XlibLibrary::find<SetExitHandler>("XSetIOErrorExitHandler");
    return function;
}

struct Watched
{
    ::Display* display;
    std::function<void()> lost;
    bool broken;
};

std::mutex registryLock;
std::vector<Watched>& registry()
{
    static std::vector<Watched> watched;
    return watched;
}
/** The connection's entry, or the end; the caller holds the lock. */
std::vector<Watched>::iterator entryOf(::Display* display)
{
    auto& watched = registry();
    return std::find_if(watched.begin(), watched.end(),
                        [display](const Watched& w) { return w.display == display; });
}
XIOErrorHandler previousHandler = nullptr;

/** Points the descriptor's number at an event counter nothing raises: whoever polls it (the
    message loop, a watch thread) sleeps instead of waking at once, again and again, for a socket
    that has hung up. The library closes the number with the connection. Returns 0, or the error
    that left no counter to point it at. */
int quieten(int descriptor)
{
    const int quiet = eventfd(0, EFD_CLOEXEC);
    if (quiet < 0)
        return errno;
    dup3(quiet, descriptor, O_CLOEXEC);
    ::close(quiet);
    return 0;
}

/** The socket stays readable: the message loop, which would wake for it at once, again and again,
    until the quit, no longer polls it. */
void stopPolling(int descriptor, int error)
{
    juce::Logger::writeToLog("X display watch: cannot quieten a broken connection: " +
                             juce::String(std::strerror(error)));
    const auto polled = juce::LinuxEventLoopInternal::getRegisteredFds();
    if (std::find(polled.begin(), polled.end(), descriptor) != polled.end())
        juce::LinuxEventLoop::unregisterFdCallback(descriptor);
}

void keepRunning(::Display*, void*) {}

int connectionBroken(::Display* display)
{
    std::function<void()> lost;
    XIOErrorHandler notOurs = nullptr;
    int descriptor = -1, quietenError = 0;
    {
        const std::lock_guard<std::mutex> guard(registryLock);
        const auto found = entryOf(display);
        if (found == registry().end())
        {
            notOurs = previousHandler;
        }
        else
        {
            // Every later call that finds the connection broken comes here again.
            if (found->broken)
                return 0;
            found->broken = true;
            lost = found->lost;
            descriptor = juce::X11Symbols::getInstance()->xConnectionNumber(display);
            quietenError = quieten(descriptor);
        }
    }
    // Not ours to keep: the framework's handler, then the library's end of the process.
    if (notOurs != nullptr)
        return notOurs(display);
    if (quietenError != 0)
        stopPolling(descriptor, quietenError);
    if (lost)
        juce::MessageManager::callAsync(std::move(lost));
    return 0;
}

} // namespace

juce::String XDisplayWatch::getDisplayName()
{
    const juce::String name(std::getenv("DISPLAY"));
    return name.isEmpty() ? ":0.0" : name;
}

::Display* XDisplayWatch::getFrameworkDisplay()
{
    // Asked for after the framework has closed its connection, the framework would open another.
    static std::atomic<bool> made{false};
    auto* system =
        made ? juce::XWindowSystem::getInstanceWithoutCreating() : juce::XWindowSystem::getInstance();
    made = true;
    return system != nullptr ? system->getDisplay() : nullptr;
}

void XDisplayWatch::watch(::Display* display, std::function<void()> lost)
{
    // Only the message thread calls Xlib on a watched connection, and only it may: once the
    // connection breaks, libX11 1.8 keeps its lock for good, and a call from another thread hangs.
    if (display == nullptr)
        return;
    // Without the exit handler, the library ends the process whatever the handler does.
    const auto setExit = setExitHandler();
    if (setExit == nullptr)
        return;

    const std::lock_guard<std::mutex> guard(registryLock);
    if (const auto found = entryOf(display); found != registry().end())
        registry().erase(found);
    registry().push_back({display, std::move(lost), false});
    setExit(display, keepRunning, nullptr);
    // The handler is the process's: the framework installs its own when it connects, and puts
    // back the one before when it disconnects.
    const auto previous = juce::X11Symbols::getInstance()->xSetIOErrorHandler(connectionBroken);
    if (previous != connectionBroken)
        previousHandler = previous;
}

void XDisplayWatch::close(::Display* display)
{
    if (display == nullptr)
        return;
    const auto forget = [display](bool erase)
    {
        const std::lock_guard<std::mutex> guard(registryLock);
        const auto found = entryOf(display);
        if (found == registry().end())
            return;
        if (erase)
            registry().erase(found);
        else
            found->lost = nullptr;
    };
    // Whoever watched it is going away.
    forget(false);
    juce::X11Symbols::getInstance()->xCloseDisplay(display);
    forget(true);
}

bool XDisplayWatch::isBroken(::Display* display)
{
    const std::lock_guard<std::mutex> guard(registryLock);
    const auto found = entryOf(display);
    return found != registry().end() && found->broken;
}

} // namespace quorvel
