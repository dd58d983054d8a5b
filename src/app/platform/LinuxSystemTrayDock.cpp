// Kept apart from everything else: Xlib's macros (Bool, Status, None...) clash with our other headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "app/platform/LinuxSystemTrayDock.h"

namespace quorvel
{

namespace
{
constexpr long requestDockOpcode = 0;
constexpr long xembedMapped = 1;

juce::String traySelectionName(::Display* display)
{
    return "_NET_SYSTEM_TRAY_S" + juce::String(juce::X11Symbols::getInstance()->xDefaultScreen(display));
}

/** The area sizes its slot from the window's minimum size; without one it gives a single pixel.
    On the framework's own connection, under its lock, so it lands after the framework's own writes. */
void writeSlotSize(::Display* display, ::Window window, int width, int height)
{
    auto* x = juce::X11Symbols::getInstance();
    if (auto* hints = x->xAllocSizeHints())
    {
        hints->flags = PMinSize | PBaseSize;
        hints->min_width = hints->base_width = width;
        hints->min_height = hints->base_height = height;
        x->xSetWMNormalHints(display, window, hints);
        x->xFree(hints);
    }
}
} // namespace

struct LinuxSystemTrayDock::Connection
{
    ::Display* display = nullptr;
    ::Window root = 0;
    ::Atom manager = 0;
    ::Atom selection = 0;
    ::Window icon = 0;
    int slotWidth = 0;
    int slotHeight = 0;
    bool embedded = false;
};

namespace
{
/** Whether the window's WM_NORMAL_HINTS ask for at least this minimum size. */
bool asksForSlot(::Display* display, ::Window window, int width, int height)
{
    // flags, then x, y, width, height, min_width, min_height, ...
    constexpr long minWidthField = 5, minHeightField = 6, fieldsRead = 7;
    juce::XWindowSystemUtilities::GetXProperty hints(display, window, XA_WM_NORMAL_HINTS, 0, fieldsRead,
                                                     false, XA_WM_SIZE_HINTS);
    if (!hints.success || hints.actualFormat != 32 || hints.numItems < static_cast<unsigned long>(fieldsRead))
        return false;
    const auto* fields = reinterpret_cast<const long*>(hints.data);
    return (fields[0] & PMinSize) != 0 && fields[minWidthField] >= width && fields[minHeightField] >= height;
}
} // namespace

LinuxSystemTrayDock::LinuxSystemTrayDock(Listener& listener_)
    : listener(listener_), connection(std::make_unique<Connection>())
{
    auto* x = juce::X11Symbols::getInstance();
    auto& c = *connection;
    c.display = x->xOpenDisplay(nullptr);
    if (c.display == nullptr)
        return;

    c.root = x->xRootWindow(c.display, x->xDefaultScreen(c.display));
    c.manager = x->xInternAtom(c.display, "MANAGER", False);
    c.selection = x->xInternAtom(c.display, traySelectionName(c.display).toRawUTF8(), False);
    // A notification area announces itself to the root window's structure listeners.
    x->xSelectInput(c.display, c.root, StructureNotifyMask);
    x->xFlush(c.display);
    juce::LinuxEventLoop::registerFdCallback(x->xConnectionNumber(c.display),
                                             [this](int) { handleEvents(); });
}

LinuxSystemTrayDock::~LinuxSystemTrayDock()
{
    auto& c = *connection;
    if (c.display == nullptr)
        return;
    auto* x = juce::X11Symbols::getInstance();
    juce::LinuxEventLoop::unregisterFdCallback(x->xConnectionNumber(c.display));
    x->xCloseDisplay(c.display);
}

bool LinuxSystemTrayDock::requestDock(void* nativeWindowHandle, int width, int height)
{
    auto& c = *connection;
    const auto window = reinterpret_cast<::Window>(nativeWindowHandle);
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
    if (c.display == nullptr || display == nullptr || window == 0)
        return false;

    auto* x = juce::X11Symbols::getInstance();
    if (c.icon != window)
    {
        c.icon = window;
        c.embedded = false;
        x->xSelectInput(c.display, window, StructureNotifyMask | PropertyChangeMask);
        x->xFlush(c.display);
    }
    c.slotWidth = width;
    c.slotHeight = height;

    // On the framework's own connection, so these land after its own writes to the window.
    juce::XWindowSystemUtilities::ScopedXLock xLock;
    const auto selection =
        juce::XWindowSystemUtilities::Atoms::getCreating(display, traySelectionName(display).toRawUTF8());
    const auto owner = x->xGetSelectionOwner(display, selection);
    if (owner == None)
        return false;

    writeSlotSize(display, window, width, height);

    // The area maps the window once it has taken it in.
    const auto xembedInfo = juce::XWindowSystemUtilities::Atoms::getCreating(display, "_XEMBED_INFO");
    const long info[] = {0, xembedMapped};
    x->xChangeProperty(display, window, xembedInfo, xembedInfo, 32, PropModeReplace,
                       reinterpret_cast<const unsigned char*>(info), 2);

    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = owner;
    event.xclient.message_type =
        juce::XWindowSystemUtilities::Atoms::getCreating(display, "_NET_SYSTEM_TRAY_OPCODE");
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = requestDockOpcode;
    event.xclient.data.l[2] = static_cast<long>(window);
    x->xSendEvent(display, owner, False, NoEventMask, &event);
    x->xFlush(display);
    return true;
}

void LinuxSystemTrayDock::handleEvents()
{
    auto& c = *connection;
    auto* x = juce::X11Symbols::getInstance();
    while (c.display != nullptr && x->xPending(c.display) > 0)
    {
        XEvent event;
        x->xNextEvent(c.display, &event);

        if (event.type == ClientMessage && event.xclient.window == c.root &&
            event.xclient.message_type == c.manager &&
            static_cast<::Atom>(event.xclient.data.l[1]) == c.selection)
        {
            listener.notificationAreaAppeared();
        }
        else if (event.type == ReparentNotify && event.xreparent.window == c.icon && c.icon != 0)
        {
            const bool embedded = event.xreparent.parent != c.root;
            if (embedded != c.embedded)
            {
                c.embedded = embedded;
                listener.iconWindowEmbedded(embedded);
            }
        }
        else if (event.type == PropertyNotify && event.xproperty.window == c.icon &&
                 event.xproperty.atom == XA_WM_NORMAL_HINTS && event.xproperty.state == PropertyNewValue &&
                 !asksForSlot(c.display, c.icon, c.slotWidth, c.slotHeight))
        {
            auto* display = juce::XWindowSystem::getInstance()->getDisplay();
            juce::XWindowSystemUtilities::ScopedXLock xLock;
            writeSlotSize(display, c.icon, c.slotWidth, c.slotHeight);
            x->xFlush(display);
        }
        else if (event.type == DestroyNotify && event.xdestroywindow.window == c.icon)
        {
            c.icon = 0;
            c.embedded = false;
        }
    }
}

} // namespace quorvel
