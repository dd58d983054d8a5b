// Kept apart from everything else: Xlib's macros (Bool, Status, None...) clash with our other headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>

#include <poll.h>

#include "app/platform/NativeWindowPlacement.h"

namespace quorvel
{

namespace
{

/** Whether the running window manager says it answers _NET_REQUEST_FRAME_EXTENTS. */
bool windowManagerTellsFrames(::Display* display, ::Window root)
{
    const auto supported = juce::XWindowSystemUtilities::Atoms::getIfExists(display, "_NET_SUPPORTED");
    const auto request =
        juce::XWindowSystemUtilities::Atoms::getIfExists(display, "_NET_REQUEST_FRAME_EXTENTS");
    if (supported == None || request == None)
        return false;
    juce::XWindowSystemUtilities::GetXProperty atoms(display, root, supported, 0, 1024, false, XA_ATOM);
    if (!atoms.success || atoms.actualFormat != 32)
        return false;
    const auto* list = reinterpret_cast<const ::Atom*>(atoms.data);
    return std::find(list, list + atoms.numItems, request) != list + atoms.numItems;
}

/** Asks for the frame on a connection of its own, so that waiting for the answer takes no event
    away from the framework's; true once the window manager has set it on the window. */
bool askFrame(::Window window)
{
    auto* x = juce::X11Symbols::getInstance();
    auto* display = x->xOpenDisplay(nullptr);
    if (display == nullptr)
        return false;

    const auto root = x->xDefaultRootWindow(display);
    const auto extents = x->xInternAtom(display, "_NET_FRAME_EXTENTS", False);
    bool told = false;
    if (windowManagerTellsFrames(display, root))
    {
        x->xSelectInput(display, window, PropertyChangeMask);
        XEvent request = {};
        request.xclient.type = ClientMessage;
        request.xclient.window = window;
        request.xclient.message_type = x->xInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
        request.xclient.format = 32;
        x->xSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
        x->xFlush(display);

        const auto deadline =
            juce::Time::getMillisecondCounter() + NativeWindowPlacement::frameAnswerTimeoutMs;
        while (!told)
        {
            while (!told && x->xPending(display) > 0)
            {
                XEvent event;
                x->xNextEvent(display, &event);
                told = event.type == PropertyNotify && event.xproperty.window == window &&
                       event.xproperty.atom == extents && event.xproperty.state == PropertyNewValue;
            }
            const auto now = juce::Time::getMillisecondCounter();
            if (told || now >= deadline)
                break;
            pollfd connection{x->xConnectionNumber(display), POLLIN, 0};
            ::poll(&connection, 1, static_cast<int>(deadline - now));
        }
    }
    x->xCloseDisplay(display);
    return told;
}

} // namespace

void NativeWindowPlacement::placeInsideFrame(void* nativeWindowHandle, int contentX, int contentY)
{
    const auto window = reinterpret_cast<::Window>(nativeWindowHandle);
    auto* windowSystem = juce::XWindowSystem::getInstance();
    auto* display = windowSystem->getDisplay();
    if (display == nullptr || window == 0 || !askFrame(window))
        return;
    const auto frame = windowSystem->getBorderSize(window);
    if (!frame)
        return;

    // The window manager puts the frame's corner where the window is when it is shown.
    auto* x = juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock xLock;
    ::Window root = 0;
    int currentX = 0, currentY = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    if (!x->xGetGeometry(display, window, &root, &currentX, &currentY, &width, &height, &border, &depth))
        return;
    x->xMoveResizeWindow(display, window, contentX - frame->getLeft(), contentY - frame->getTop(), width,
                         height);
    x->xFlush(display);
}

bool NativeWindowPlacement::isOnScreen(void* nativeWindowHandle)
{
    const auto window = reinterpret_cast<::Window>(nativeWindowHandle);
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (display == nullptr || window == 0)
        return true;
    juce::XWindowSystemUtilities::ScopedXLock xLock;
    XWindowAttributes attributes;
    return juce::X11Symbols::getInstance()->xGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

} // namespace quorvel
