// Kept apart from everything else: Xlib's macros (Bool, Status, None...) clash with our other headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/extensions/shapeconst.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "app/platform/LinuxSystemTrayDock.h"
#include "app/platform/XDisplayWatch.h"
#include "app/platform/XlibLibrary.h"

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
    static const auto function = XlibLibrary::find<ChangeWindowAttributes>("XChangeWindowAttributes");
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

/** The SHAPE extension's calls, missing from the framework's table as well, from the library the
    framework has loaded for its shared-memory images. */
struct ShapeCalls
{
    using QueryExtension = int (*)(::Display*, int*, int*);
    using CombineRectangles = void (*)(::Display*, ::Window, int, int, int, XRectangle*, int, int, int);
    using CombineMask = void (*)(::Display*, ::Window, int, int, int, ::Pixmap, int);

    static const ShapeCalls& get()
    {
        static juce::DynamicLibrary library("libXext.so.6");
        static const ShapeCalls calls{
            reinterpret_cast<QueryExtension>(library.getFunction("XShapeQueryExtension")),
            reinterpret_cast<CombineRectangles>(library.getFunction("XShapeCombineRectangles")),
            reinterpret_cast<CombineMask>(library.getFunction("XShapeCombineMask"))};
        return calls;
    }

    bool availableOn(::Display* display) const
    {
        int eventBase = 0, errorBase = 0;
        return queryExtension != nullptr && combineRectangles != nullptr && combineMask != nullptr &&
               queryExtension(display, &eventBase, &errorBase) != 0;
    }

    QueryExtension queryExtension;
    CombineRectangles combineRectangles;
    CombineMask combineMask;
};

/** Takes the window's top-left pixel out of its shape, or gives the window its whole rectangle back. */
void leaveCorner(::Display* display, ::Window window, bool leave)
{
    const auto& shape = ShapeCalls::get();
    if (!leave)
    {
        shape.combineMask(display, window, ShapeBounding, 0, 0, None, ShapeSet);
        return;
    }
    // Reaching past any size an icon window takes, so that a resize keeps the rest in the shape, and
    // short of where a coordinate would overflow.
    constexpr unsigned short far = 0x4000;
    XRectangle rest[] = {{1, 0, far, 1}, {0, 1, far, far}};
    shape.combineRectangles(display, window, ShapeBounding, 0, 0, rest, 2, ShapeSet, YXBanded);
}

/** The window a structure event is about, which for one heard through SubstructureNotifyMask is a
    child of the window it went to. */
::Window subjectOf(const XEvent& event)
{
    switch (event.type)
    {
    case CreateNotify:
        return event.xcreatewindow.window;
    case DestroyNotify:
        return event.xdestroywindow.window;
    case UnmapNotify:
        return event.xunmap.window;
    case MapNotify:
        return event.xmap.window;
    case ReparentNotify:
        return event.xreparent.window;
    case ConfigureNotify:
        return event.xconfigure.window;
    case GravityNotify:
        return event.xgravity.window;
    case CirculateNotify:
        return event.xcirculate.window;
    default:
        return event.xany.window;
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
    /** Whether the server can take a pixel out of a window's shape. */
    bool shape = false;
    /** Inside the handler, which reads on until nothing is left. */
    bool handling = false;
    /** One per visual, kept with the connection: a window made anew on the same visual reuses it. */
    std::map<VisualID, ::Colormap> colormaps;

    // The icon window, and what the areas did with it
    ::Window window = 0;
    XVisualInfo visual{};
    bool alpha = false;
    int width = 0;
    int height = 0;
    /** The area last asked to take the window (its selection owner window), while it lives; once
        that window has gone, heldByEndedArea if the area had taken the window in, else 0. */
    ::Window askedOwner = 0;
    /** askedOwner of a window held by an area whose selection window has gone: no area there now,
        whatever its window id, is the one that holds it. No X resource id has the top bits set. */
    static constexpr ::Window heldByEndedArea = ~::Window(0);
    /** Inside an area's window, and shown there. */
    bool parented = false;
    /** Given back to the root window by the area last asked: that area is done with it, so it may go
        at once. */
    bool givenBack = false;
    bool shown = false;
    /** The area's background shows through (ParentRelative) while the window sits in a window of its
        own depth; set only then, as an area cannot take in or give back such a window otherwise. */
    bool parentRelative = false;
    /** No other window covers any of it (its own children aside): only then does a read show the
        area's background everywhere; what the server gives for a covered spot is undefined. */
    bool unobscured = false;
    /** Part of an Expose series that reached the corner the icon's own window leaves to this one. */
    bool cornerExposed = false;
    /** The icon's own window (made by the framework inside this one), and the dock's probes, which
        are gone by the time their CreateNotify arrives. */
    std::vector<::Window> children;
    std::vector<::Window> probes;

    /** An icon window replaced while the area it was asked of had not taken it in yet: that area
        may do so at any moment, so it goes only once the area has (and shows it), has given it
        back, or has gone itself. */
    struct Retired
    {
        ::Window window;
        ::Window askedOwner;
    };
    std::vector<Retired> retired;

    /** Without alpha, in a parent of its own depth: the icon draws the area's background as read. */
    bool readsBackground() const { return !alpha && parentRelative; }

    /** Open and not broken; a break is known here before the message thread hears of it. */
    bool usable() const { return display != nullptr && !XDisplayWatch::isBroken(display); }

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

    /** Where the icon draws the area's background, its windows leave the top-left pixel to this one,
        which shows the area's background there as the area paints it: when the area repaints its
        background and clears this window, as areas do to have their icons drawn again, that corner
        is exposed. Without it nothing would reach the dock, as its children cover the rest. */
    void leaveCornerOf(::Window child) const
    {
        if (shape)
            leaveCorner(display, child, readsBackground());
    }

    /** Whether the event is about a retired window; destroys each one whose area has answered or
        gone. */
    bool handleRetired(const XEvent& event)
    {
        bool handled = false;
        for (auto it = retired.begin(); it != retired.end();)
        {
            const bool aboutWindow = event.xany.window == it->window && subjectOf(event) == it->window;
            const bool areaGone =
                event.type == DestroyNotify && event.xdestroywindow.window == it->askedOwner;
            handled = handled || aboutWindow;
            // Taken in and shown, given back, or left behind by an area that ended.
            const bool answered =
                aboutWindow &&
                (event.type == MapNotify || (event.type == ReparentNotify && event.xreparent.parent == root));
            if (aboutWindow && event.type == DestroyNotify)
                it = retired.erase(it);
            else if (answered || areaGone)
            {
                juce::X11Symbols::getInstance()->xDestroyWindow(display, it->window);
                it = retired.erase(it);
            }
            else
                ++it;
        }
        return handled;
    }

    void forgetWindow()
    {
        window = 0;
        visual = {};
        alpha = parented = givenBack = shown = parentRelative = unobscured = cornerExposed = false;
        children.clear();
        probes.clear();
        askedOwner = 0;
        width = height = 0;
    }
};

struct LinuxSystemTrayDock::HandOverOnReturn
{
    explicit HandOverOnReturn(const LinuxSystemTrayDock& d) : dock(d) {}
    ~HandOverOnReturn() { dock.handOverQueuedEvents(); }
    HandOverOnReturn(const HandOverOnReturn&) = delete;
    HandOverOnReturn& operator=(const HandOverOnReturn&) = delete;

    const LinuxSystemTrayDock& dock;
};

LinuxSystemTrayDock::LinuxSystemTrayDock(Listener& listener_)
    : listener(listener_), connection(std::make_unique<Connection>())
{
    auto* x = juce::X11Symbols::getInstance();
    auto& c = *connection;
    c.display = x->xOpenDisplay(nullptr);
    if (c.display == nullptr)
        return;
    // Its break must not end the program: only the icon goes.
    XDisplayWatch::watch(c.display,
                         [dock = juce::WeakReference<LinuxSystemTrayDock>(this)]
                         {
                             if (dock != nullptr)
                                 dock->connectionLost();
                         });
    const HandOverOnReturn handOver(*this);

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
    c.shape = ShapeCalls::get().availableOn(c.display);
    // A notification area announces itself to the root window's structure listeners.
    x->xSelectInput(c.display, c.root, StructureNotifyMask);
    x->xFlush(c.display);
    // The weak reference is made here, on the message thread; the watch's thread only copies it.
    watch = std::make_unique<SocketWatch>(x->xConnectionNumber(c.display),
                                          [dock = juce::WeakReference<LinuxSystemTrayDock>(this)]
                                          { postHandler(dock); });
}

LinuxSystemTrayDock::~LinuxSystemTrayDock()
{
    auto& c = *connection;
    if (c.display == nullptr)
        return;
    watch.reset();
    // Closing the connection frees the window and the colormaps.
    XDisplayWatch::close(c.display);
}

bool LinuxSystemTrayDock::hasIconWindowForArea() const
{
    // A window is for one area. Moved from an area that still runs to the next, the two would
    // fight over it: the old one takes back what leaves it, or gives it back late, after the new
    // one had taken it in. Made anew, the old window goes and the old area lets go of it.
    const auto& c = *connection;
    if (!c.usable() || c.window == 0)
        return false;
    const HandOverOnReturn handOver(*this);
    const auto owner = c.owner();
    return owner != None && (c.askedOwner == 0 || c.askedOwner == owner) &&
           c.visualFor(owner).visualid == c.visual.visualid;
}

bool LinuxSystemTrayDock::createIconWindow(int width, int height)
{
    auto& c = *connection;
    if (!c.usable())
        return false;
    const HandOverOnReturn handOver(*this);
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
    // The framework's window inside it is heard of as it is made.
    attributes.event_mask =
        StructureNotifyMask | SubstructureNotifyMask | VisibilityChangeMask | ExposureMask;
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
    // Not into a window that went with a break meanwhile.
    return c.usable();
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
    if (!c.usable() || c.window == 0)
        return false;
    const HandOverOnReturn handOver(*this);
    const auto owner = c.owner();
    if (owner == None)
        return false;

    auto* x = juce::X11Symbols::getInstance();
    // Watched for its end: a new area may come with the same window id.
    if (owner != c.askedOwner)
        x->xSelectInput(c.display, owner, StructureNotifyMask);
    c.askedOwner = owner;
    c.givenBack = false;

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
    return true;
}

void LinuxSystemTrayDock::destroyIconWindow()
{
    auto& c = *connection;
    if (c.window == 0)
        return;
    if (c.askedOwner != 0 && c.askedOwner != Connection::heldByEndedArea && !c.parented && !c.givenBack)
    {
        // Asked and not answered yet: destroyed now, it would go from under the area as it takes
        // it in.
        c.retired.push_back({c.window, c.askedOwner});
        c.forgetWindow();
        return;
    }
    auto* x = juce::X11Symbols::getInstance();
    x->xDestroyWindow(c.display, c.window);
    x->xFlush(c.display);
    c.forgetWindow();
}

void LinuxSystemTrayDock::readBackground()
{
    auto& c = *connection;
    if (!c.readsBackground() || !c.shown || !c.unobscured)
        return;

    // A child of the same depth, shown above the icon's own window for a moment, with nothing but
    // the background its parents pass down. It leaves the corner alone too: going, it exposes only
    // the icon's own window, not an Expose that would read again.
    auto* x = juce::X11Symbols::getInstance();
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = ParentRelative;
    attributes.border_pixel = 0;
    attributes.colormap = c.colormapFor(c.visual);
    const auto probe = x->xCreateWindow(
        c.display, c.window, 0, 0, static_cast<unsigned int>(c.width), static_cast<unsigned int>(c.height), 0,
        c.visual.depth, InputOutput, c.visual.visual, CWBackPixmap | CWBorderPixel | CWColormap, &attributes);
    c.probes.push_back(probe);
    c.leaveCornerOf(probe);
    // The pointer passes through to the icon: the server may deliver a click while the probe is up,
    // which would otherwise be lost on it.
    if (c.shape)
        ShapeCalls::get().combineRectangles(c.display, probe, ShapeInput, 0, 0, nullptr, 0, ShapeSet,
                                            Unsorted);
    x->xMapRaised(c.display, probe);
    // Null when the area's window is not viewable after all; it reads again once shown unobscured.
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
    listener.areaBackgroundRead(background);
}

void LinuxSystemTrayDock::handOverQueuedEvents() const
{
    auto& c = *connection;
    // Whatever the library has read off the socket counts, in its queue or not yet moved there;
    // asked without waiting.
    if (!c.usable() || c.handling ||
        juce::X11Symbols::getInstance()->xEventsQueued(c.display, QueuedAfterReading) == 0)
        return;
    // Not handled here: the caller may be the listener, in the middle of an event.
    postHandler(juce::WeakReference<LinuxSystemTrayDock>(const_cast<LinuxSystemTrayDock*>(this)));
}

void LinuxSystemTrayDock::postHandler(juce::WeakReference<LinuxSystemTrayDock> dock)
{
    juce::MessageManager::callAsync(
        [dock]
        {
            if (dock != nullptr)
                dock->handleEvents();
        });
}

void LinuxSystemTrayDock::handleEvents()
{
    auto& c = *connection;
    auto* x = juce::X11Symbols::getInstance();
    // Re-entered when a listener runs the message loop: the outer one reads on after it anyway.
    const auto wasHandling = std::exchange(c.handling, true);
    while (c.usable() && x->xPending(c.display) > 0)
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

        if (c.handleRetired(event))
        {
            x->xFlush(c.display);
            continue;
        }

        if (event.type == DestroyNotify && event.xdestroywindow.window == c.askedOwner)
        {
            // An area gives up the selection window as another takes the selection over, and may
            // hold the icon window on, or give it back late, once the next area has taken it in:
            // the next one gets a window of its own. One it had not taken in is free for the next.
            c.askedOwner = c.parented ? Connection::heldByEndedArea : 0;
            continue;
        }

        if (c.window == 0 || event.xany.window != c.window)
            continue;

        if (const auto child = subjectOf(event); child != c.window)
        {
            const auto isProbe = std::find(c.probes.begin(), c.probes.end(), child) != c.probes.end();
            if (event.type == CreateNotify && !isProbe)
            {
                c.children.push_back(child);
                if (c.readsBackground())
                    c.leaveCornerOf(child);
            }
            else if (event.type == DestroyNotify)
            {
                auto& list = isProbe ? c.probes : c.children;
                list.erase(std::remove(list.begin(), list.end(), child), list.end());
            }
            continue;
        }

        switch (event.type)
        {
        case ReparentNotify:
        {
            c.parented = event.xreparent.parent != c.root;
            c.unobscured = false;
            XWindowAttributes parent{};
            const bool sameDepth = c.parented &&
                                   x->xGetWindowAttributes(c.display, event.xreparent.parent, &parent) != 0 &&
                                   parent.depth == c.visual.depth && c.visual.depth == c.rootDepth;
            if (sameDepth != c.parentRelative)
            {
                c.parentRelative = sameDepth;
                setBackground(c.display, c.window, sameDepth ? ParentRelative : None);
                for (const auto child : c.children)
                    c.leaveCornerOf(child);
            }
            if (c.parented)
                break;

            // Given back: off the screen until an area has it again (an area that ended with the
            // window in its save set has mapped it on the desktop).
            c.givenBack = true;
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
            // Its visibility follows, and with it the read of the area's background.
            if (!c.parented)
            {
                x->xUnmapWindow(c.display, c.window);
                x->xFlush(c.display);
            }
            else if (!c.shown)
            {
                c.shown = true;
                listener.iconWindowEmbedded(true);
            }
            break;
        case UnmapNotify:
            c.unobscured = false;
            break;
        case VisibilityNotify:
            // Read again each time it comes out unobscured: a window over it may have stood there
            // while the area repainted.
            c.unobscured = event.xvisibility.state == VisibilityUnobscured;
            readBackground();
            break;
        case Expose:
            // The probe never covers the corner, so an exposed corner is the area's doing (or a window
            // that covered it going); the rest of the series may be the probe's.
            c.cornerExposed = c.cornerExposed || (event.xexpose.x == 0 && event.xexpose.y == 0);
            if (event.xexpose.count == 0 && std::exchange(c.cornerExposed, false) && c.shape)
                readBackground();
            break;
        case ConfigureNotify:
            if (event.xconfigure.width != c.width || event.xconfigure.height != c.height)
            {
                c.width = event.xconfigure.width;
                c.height = event.xconfigure.height;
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
    c.handling = wasHandling;
    // Read empty: the next data wakes the handler again. Broken, it never reads again: the watch
    // waits until it goes.
    if (watch != nullptr && c.usable())
        watch->read();
}

void LinuxSystemTrayDock::connectionLost()
{
    // Heard once: the watch calls this for the first break only.
    auto& c = *connection;
    watch.reset();
    // The server took the icon window along with the connection, and the icon's own window inside it.
    c.retired.clear();
    const bool hadWindow = c.window != 0;
    c.forgetWindow();
    if (hadWindow)
        listener.iconWindowDestroyed();
}

} // namespace quorvel
