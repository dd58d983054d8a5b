// Kept apart from everything else: Xlib's macros (Bool, Status, None...) clash with our other headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

#include "app/platform/LinuxSystemTrayDock.h"

namespace quorvel
{

namespace
{
constexpr long requestDockOpcode = 0;
constexpr long xembedMapped = 1;

/** XChangeWindowAttributes, missing from the framework's table of Xlib functions: looked up in the
    library the framework has loaded, as the framework does for its own. */
using ChangeWindowAttributes = int (*)(::Display*, ::Window, unsigned long, XSetWindowAttributes*);
ChangeWindowAttributes changeWindowAttributes()
{
    static juce::DynamicLibrary library("libX11.so.6");
    static const auto function =
        reinterpret_cast<ChangeWindowAttributes>(library.getFunction("XChangeWindowAttributes"));
    return function;
}

void setBackground(::Display* display, ::Window window, ::Pixmap background)
{
    if (auto change = changeWindowAttributes())
    {
        XSetWindowAttributes attributes{};
        attributes.background_pixmap = background;
        change(display, window, CWBackPixmap, &attributes);
    }
}

int countBits(unsigned long mask)
{
    int bits = 0;
    for (; mask != 0; mask &= mask - 1)
        ++bits;
    return bits;
}

/** A channel of a pixel, scaled to 8 bits. */
juce::uint8 channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    const auto maximum = mask >> shift;
    return static_cast<juce::uint8>(((pixel & mask) >> shift) * 255 / maximum);
}

/** A true-colour visual whose pixels hold more than its colours: the rest is alpha. */
bool hasAlphaChannel(const XVisualInfo& info)
{
    return info.depth == 32 && info.c_class == TrueColor &&
           countBits(info.red_mask | info.green_mask | info.blue_mask) < 32;
}
} // namespace

struct LinuxSystemTrayDock::Connection
{
    ::Display* display = nullptr;
    ::Window root = 0;
    int screen = 0;
    int rootDepth = 0;
    ::Atom manager = 0;
    ::Atom selection = 0;
    ::Atom trayVisual = 0;
    ::Atom opcode = 0;
    ::Atom xembedInfo = 0;
    /** One per visual, kept with the connection: a window made anew on the same visual reuses it. */
    std::map<VisualID, ::Colormap> colormaps;

    // The icon window, and what the areas did with it
    ::Window window = 0;
    XVisualInfo visual{};
    bool alpha = false;
    int width = 0;
    int height = 0;
    /** The area last asked to take the window (its selection owner window), while it lives. */
    ::Window askedOwner = 0;
    /** Inside an area's window, and shown there. */
    bool parented = false;
    bool shown = false;
    /** The area's background shows through (ParentRelative) while the window sits in a window of its
        own depth; set only then, as an area cannot take in or give back such a window otherwise. */
    bool parentRelative = false;
    bool backgroundRead = false;

    ::Window owner() const { return juce::X11Symbols::getInstance()->xGetSelectionOwner(display, selection); }

    /** The visual the area names, the screen's default when it names none (or one unknown here). */
    XVisualInfo visualFor(::Window areaOwner) const
    {
        auto* x = juce::X11Symbols::getInstance();
        VisualID id = x->xDefaultVisual(display, screen)->visualid;
        {
            juce::XWindowSystemUtilities::GetXProperty named(display, areaOwner, trayVisual, 0, 1, false,
                                                             XA_VISUALID);
            if (named.success && named.actualFormat == 32 && named.numItems == 1)
                id = static_cast<VisualID>(*reinterpret_cast<const unsigned long*>(named.data));
        }

        for (auto candidate : {id, x->xDefaultVisual(display, screen)->visualid})
        {
            XVisualInfo wanted{};
            wanted.visualid = candidate;
            wanted.screen = screen;
            int count = 0;
            if (auto* found = x->xGetVisualInfo(display, VisualIDMask | VisualScreenMask, &wanted, &count))
            {
                const auto info = *found;
                x->xFree(found);
                if (count > 0)
                    return info;
            }
        }
        return {};
    }

    ::Colormap colormapFor(const XVisualInfo& info)
    {
        auto& colormap = colormaps[info.visualid];
        if (colormap == 0)
            colormap =
                juce::X11Symbols::getInstance()->xCreateColormap(display, root, info.visual, AllocNone);
        return colormap;
    }

    void forgetWindow()
    {
        window = 0;
        visual = {};
        alpha = parented = shown = parentRelative = backgroundRead = false;
        askedOwner = 0;
        width = height = 0;
    }
};

LinuxSystemTrayDock::LinuxSystemTrayDock(Listener& listener_)
    : listener(listener_), connection(std::make_unique<Connection>())
{
    auto* x = juce::X11Symbols::getInstance();
    auto& c = *connection;
    c.display = x->xOpenDisplay(nullptr);
    if (c.display == nullptr)
        return;

    c.screen = x->xDefaultScreen(c.display);
    c.root = x->xRootWindow(c.display, c.screen);
    XWindowAttributes rootAttributes{};
    if (x->xGetWindowAttributes(c.display, c.root, &rootAttributes) != 0)
        c.rootDepth = rootAttributes.depth;
    c.manager = x->xInternAtom(c.display, "MANAGER", False);
    c.selection =
        x->xInternAtom(c.display, ("_NET_SYSTEM_TRAY_S" + juce::String(c.screen)).toRawUTF8(), False);
    c.trayVisual = x->xInternAtom(c.display, "_NET_SYSTEM_TRAY_VISUAL", False);
    c.opcode = x->xInternAtom(c.display, "_NET_SYSTEM_TRAY_OPCODE", False);
    c.xembedInfo = x->xInternAtom(c.display, "_XEMBED_INFO", False);
    // A notification area announces itself to the root window's structure listeners.
    x->xSelectInput(c.display, c.root, StructureNotifyMask);
    x->xFlush(c.display);
    juce::LinuxEventLoop::registerFdCallback(x->xConnectionNumber(c.display),
                                             [this](int) { handleEvents(); });
    handOverQueuedEvents();
}

LinuxSystemTrayDock::~LinuxSystemTrayDock()
{
    auto& c = *connection;
    if (c.display == nullptr)
        return;
    auto* x = juce::X11Symbols::getInstance();
    juce::LinuxEventLoop::unregisterFdCallback(x->xConnectionNumber(c.display));
    // Closing the connection frees the window and the colormaps.
    x->xCloseDisplay(c.display);
}

bool LinuxSystemTrayDock::hasIconWindowForArea() const
{
    // A window is for one area. Moved from an area that still runs to the next, the two would
    // fight over it: the old one takes back what leaves it, or gives it back late, after the new
    // one had taken it in. Made anew, the old window goes and the old area lets go of it.
    const auto& c = *connection;
    if (c.display == nullptr || c.window == 0)
        return false;
    const auto owner = c.owner();
    const bool forArea = owner != None && (c.askedOwner == 0 || c.askedOwner == owner) &&
                         c.visualFor(owner).visualid == c.visual.visualid;
    handOverQueuedEvents();
    return forArea;
}

bool LinuxSystemTrayDock::createIconWindow(int width, int height)
{
    auto& c = *connection;
    if (c.display == nullptr)
        return false;
    destroyIconWindow();

    auto* x = juce::X11Symbols::getInstance();
    const auto owner = c.owner();
    if (owner == None)
        return false;
    const auto visual = c.visualFor(owner);
    if (visual.visual == nullptr)
        return false;

    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;
    attributes.border_pixel = 0;
    attributes.colormap = c.colormapFor(visual);
    // Not the window manager's, whatever an area does with it: one that ends hands it back mapped.
    attributes.override_redirect = True;
    attributes.event_mask = StructureNotifyMask | VisibilityChangeMask;
    c.window = x->xCreateWindow(
        c.display, c.root, 0, 0, static_cast<unsigned int>(width), static_cast<unsigned int>(height), 0,
        visual.depth, InputOutput, visual.visual,
        CWBackPixmap | CWBorderPixel | CWColormap | CWOverrideRedirect | CWEventMask, &attributes);
    c.visual = visual;
    c.alpha = hasAlphaChannel(visual);
    c.width = width;
    c.height = height;

    // The area sizes its slot from the window's minimum size; without one it gives a single pixel.
    if (auto* hints = x->xAllocSizeHints())
    {
        hints->flags = PMinSize | PBaseSize;
        hints->min_width = hints->base_width = width;
        hints->min_height = hints->base_height = height;
        x->xSetWMNormalHints(c.display, c.window, hints);
        x->xFree(hints);
    }
    // Named as the framework names its windows, for an area that sorts or filters its icons.
    if (auto* app = juce::JUCEApplicationBase::getInstance())
    {
        if (auto* classHint = x->xAllocClassHint())
        {
            auto name = app->getApplicationName();
            classHint->res_name = classHint->res_class = const_cast<char*>(name.toRawUTF8());
            x->xSetClassHint(c.display, c.window, classHint);
            x->xFree(classHint);
        }
    }
    // The area maps the window once it has taken it in.
    const long info[] = {0, xembedMapped};
    x->xChangeProperty(c.display, c.window, c.xembedInfo, c.xembedInfo, 32, PropModeReplace,
                       reinterpret_cast<const unsigned char*>(info), 2);

    // The framework makes the icon's own window inside this one, on its own connection.
    x->xSync(c.display, False);
    handOverQueuedEvents();
    return true;
}

void* LinuxSystemTrayDock::getIconWindow() const
{
    return reinterpret_cast<void*>(connection->window);
}

bool LinuxSystemTrayDock::hasAlpha() const
{
    return connection->alpha;
}

bool LinuxSystemTrayDock::requestDock()
{
    auto& c = *connection;
    if (c.display == nullptr || c.window == 0)
        return false;
    const auto owner = c.owner();
    if (owner == None)
        return false;

    auto* x = juce::X11Symbols::getInstance();
    // Watched for its end: a new area may come with the same window id.
    if (owner != c.askedOwner)
        x->xSelectInput(c.display, owner, StructureNotifyMask);
    c.askedOwner = owner;

    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = owner;
    event.xclient.message_type = c.opcode;
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = requestDockOpcode;
    event.xclient.data.l[2] = static_cast<long>(c.window);
    x->xSendEvent(c.display, owner, False, NoEventMask, &event);
    x->xFlush(c.display);
    // An area that answers at once does so while the flush reads.
    handOverQueuedEvents();
    return true;
}

void LinuxSystemTrayDock::destroyIconWindow()
{
    auto& c = *connection;
    if (c.window == 0)
        return;
    auto* x = juce::X11Symbols::getInstance();
    x->xDestroyWindow(c.display, c.window);
    x->xFlush(c.display);
    c.forgetWindow();
    handOverQueuedEvents();
}

void LinuxSystemTrayDock::readBackground()
{
    auto& c = *connection;
    if (c.alpha || !c.shown || !c.parentRelative || c.backgroundRead)
        return;

    // A child of the same depth, shown above the icon's own window for a moment, with nothing but
    // the background its parents pass down.
    auto* x = juce::X11Symbols::getInstance();
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = ParentRelative;
    attributes.border_pixel = 0;
    attributes.colormap = c.colormapFor(c.visual);
    const auto probe = x->xCreateWindow(
        c.display, c.window, 0, 0, static_cast<unsigned int>(c.width), static_cast<unsigned int>(c.height), 0,
        c.visual.depth, InputOutput, c.visual.visual, CWBackPixmap | CWBorderPixel | CWColormap, &attributes);
    x->xMapRaised(c.display, probe);
    // Null when the area's window is not viewable after all; the next visibility change tries again.
    auto* image = x->xGetImage(c.display, probe, 0, 0, static_cast<unsigned int>(c.width),
                               static_cast<unsigned int>(c.height), AllPlanes, ZPixmap);
    x->xDestroyWindow(c.display, probe);
    x->xFlush(c.display);
    if (image == nullptr)
        return;

    juce::Image background(juce::Image::RGB, c.width, c.height, false);
    for (int py = 0; py < c.height; ++py)
        for (int px = 0; px < c.width; ++px)
        {
            const auto pixel = XGetPixel(image, px, py);
            background.setPixelAt(px, py,
                                  juce::Colour(channel(pixel, c.visual.red_mask),
                                               channel(pixel, c.visual.green_mask),
                                               channel(pixel, c.visual.blue_mask)));
        }
    XDestroyImage(image);
    c.backgroundRead = true;
    listener.areaBackgroundRead(background);
}

void LinuxSystemTrayDock::handOverQueuedEvents() const
{
    auto& c = *connection;
    if (c.display == nullptr || QLength(c.display) == 0)
        return;
    // Not handled here: the caller may be the listener, in the middle of an event.
    juce::MessageManager::callAsync(
        [dock = juce::WeakReference<LinuxSystemTrayDock>(const_cast<LinuxSystemTrayDock*>(this))]
        {
            if (dock != nullptr)
                dock->handleEvents();
        });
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
            // A new area gets the icon at once, even while another holds it: not every area gives
            // its icons back when it loses the selection.
            if (c.window == 0 || static_cast<::Window>(event.xclient.data.l[2]) != c.askedOwner)
                listener.notificationAreaAppeared();
            continue;
        }

        if (event.type == DestroyNotify && event.xdestroywindow.window == c.askedOwner)
        {
            c.askedOwner = 0;
            continue;
        }

        if (c.window == 0 || event.xany.window != c.window)
            continue;

        switch (event.type)
        {
        case ReparentNotify:
        {
            c.parented = event.xreparent.parent != c.root;
            c.backgroundRead = false;
            XWindowAttributes parent{};
            const bool sameDepth = c.parented &&
                                   x->xGetWindowAttributes(c.display, event.xreparent.parent, &parent) != 0 &&
                                   parent.depth == c.visual.depth && c.visual.depth == c.rootDepth;
            if (sameDepth != c.parentRelative)
            {
                c.parentRelative = sameDepth;
                setBackground(c.display, c.window, sameDepth ? ParentRelative : None);
            }
            if (c.parented)
                break;

            // Given back: off the screen until an area has it again (an area that ended with the
            // window in its save set has mapped it on the desktop).
            x->xUnmapWindow(c.display, c.window);
            x->xFlush(c.display);
            if (c.shown)
            {
                c.shown = false;
                listener.iconWindowEmbedded(false);
            }
            // Given back by an area that lost the selection: the area there now gets the icon. One
            // that gives the icon back while it keeps the selection does not want it.
            if (const auto owner = c.owner(); owner != None && owner != c.askedOwner)
                listener.notificationAreaAppeared();
            break;
        }
        case MapNotify:
            if (!c.parented)
            {
                x->xUnmapWindow(c.display, c.window);
                x->xFlush(c.display);
            }
            else if (!c.shown)
            {
                c.shown = true;
                readBackground();
                listener.iconWindowEmbedded(true);
            }
            else
                // Moved into another of the area's windows.
                readBackground();
            break;
        case VisibilityNotify:
            if (event.xvisibility.state != VisibilityFullyObscured)
                readBackground();
            break;
        case ConfigureNotify:
            if (event.xconfigure.width != c.width || event.xconfigure.height != c.height)
            {
                c.width = event.xconfigure.width;
                c.height = event.xconfigure.height;
                c.backgroundRead = false;
                listener.iconWindowResized(c.width, c.height);
                readBackground();
            }
            break;
        case DestroyNotify:
        {
            const auto heldBy = c.askedOwner;
            c.forgetWindow();
            listener.iconWindowDestroyed();
            // The area that took it along has gone; another may have taken its place already.
            if (const auto owner = c.owner(); owner != None && owner != heldBy)
                listener.notificationAreaAppeared();
            break;
        }
        default:
            break;
        }
    }
}

} // namespace quorvel
