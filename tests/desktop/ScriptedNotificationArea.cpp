// Kept apart from the tests: Xlib's macros (Bool, Status, None...) clash with GoogleTest and JUCE.
#include "ScriptedNotificationArea.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include "ScriptedClientLoop.h"
#include "support/MessageLoop.h"

namespace desktoptest
{

namespace
{
// Plays a system tray on an X connection of its own, so that a test can see how a program docks
// its icon. The constructor does the whole set-up on the caller's thread: it makes the panel,
// takes the tray selection, announces itself, and then hands the connection to the loop's thread.
// From there X events go to handle and requests to carryOut, and a window to be docked reaches
// takeIn through either. The lists of windows asked, gone and taken in are filled by that thread
// and read by the test's, so both reach them under seenLock.
constexpr int slotSize = 24;
// The panel is 4 * 24 = 96 pixels wide, so it has room for four windows; each window taken in uses
// up a slot for good.
constexpr int panelSlots = 4;

/** What the test asks of the area's thread. */
struct Request
{
    // A request crosses the loop's pipe as raw bytes, so its fields have to stay plain values: a
    // string or a vector here would arrive as a dangling copy.
    enum Kind : char
    {
        cover,
        uncover,
        repaint,
        // Comes from the area itself, through the loop's later, when the answer to a dock request
        // is delayed.
        takeIn
    } kind;
    // Read for cover and repaint; the other kinds leave it at 0.
    std::uint32_t argb;
    unsigned long window;
};

/** The visual's pixel for an opaque colour. */
unsigned long pixelFor(const XVisualInfo& info, std::uint32_t argb)
{
    // Scales a channel from 0..255 to the width of its mask and moves it into place. With the mask
    // 0xf800 the shift is 11 and the largest value 31, so 128 becomes 128 * 31 / 255 = 15, placed
    // as 0x7800.
    auto place = [](std::uint32_t value, unsigned long mask)
    {
        // Without this the search below for the lowest set bit would not end.
        if (mask == 0)
            return 0ul;
        int shift = 0;
        while (((mask >> shift) & 1) == 0)
            ++shift;
        return ((static_cast<unsigned long>(value) * (mask >> shift) / 255) << shift) & mask;
    };
    // The masks come from the visual, so the same ARGB value gives the right pixel whatever the
    // order and width of its channels.
    const auto colours = place((argb >> 16) & 0xff, info.red_mask) |
                         place((argb >> 8) & 0xff, info.green_mask) | place(argb & 0xff, info.blue_mask);
    // Whatever the colours leave of a deeper pixel is alpha: opaque.
    const auto rest = (info.depth >= 32 ? 0xffffffffUL : ((1UL << info.depth) - 1)) &
                      ~(info.red_mask | info.green_mask | info.blue_mask);
    // At depth 32 with 8-bit channels the rest is 0xff000000; at depth 24 the colours use every
    // bit and it is 0.
    return colours | rest;
}
} // namespace

struct ScriptedNotificationArea::Connection
{
    Display* display = nullptr;
    XVisualInfo visual{};
    Colormap colormap = 0;
    unsigned long background = 0;
    Window owner = 0;
    Window panel = 0;
    Window cover = 0;
    // In the order they were made; handle looks here to tell whether a window was taken out of one
    // of the area's own slots.
    std::vector<Window> slotWindows;
    /** The windows taken in (the runner ignores X errors, so one that went is cleared to no harm). */
    std::vector<Window> icons;
    Atom selection = 0;
    Atom opcode = 0;
    Atom xembed = 0;
    // Counts up and is not lowered when an icon leaves, so no two slots share a place.
    int slots = 0;
    // Written before the thread starts and not changed after, so the test may read it without the
    // lock.
    bool owns = false;
    Behaviour behaviour;
    ScriptedClientLoop<Request> loop;

    /** What the windows that asked did; read by the test while the thread runs. */
    mutable std::mutex seenLock;
    std::vector<Window> asked;
    std::vector<Window> gone;
    std::vector<Window> takenIn;

    /** A copy of one of the lists above, for the test's thread. */
    std::vector<unsigned long> seen(const std::vector<Window>& list) const
    {
        // The caller passes the list by reference without holding the lock; the copy, the one step
        // that reads its elements, is made under it.
        std::lock_guard<std::mutex> lock(seenLock);
        return {list.begin(), list.end()};
    }

    bool wasTakenIn(Window window) const
    {
        std::lock_guard<std::mutex> lock(seenLock);
        return std::find(takenIn.begin(), takenIn.end(), window) != takenIn.end();
    }

    // Can be called twice for one window: when the answer is delayed, its DestroyNotify reports it
    // first and takeIn finds it missing later. The search keeps it in the list once.
    void lost(Window window)
    {
        std::lock_guard<std::mutex> lock(seenLock);
        if (std::find(gone.begin(), gone.end(), window) == gone.end())
            gone.push_back(window);
    }

    /** A window of the area's visual, filled with the colour. */
    Window makeWindow(Window parent, int x, int y, int width, int height, unsigned long pixel,
                      bool overrideRedirect) const
    {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = overrideRedirect ? True : False;
        // A window whose visual differs from its parent's needs a colormap and a border pixel of
        // its own: the defaults are taken from the parent, and the server refuses them with
        // BadMatch.
        attributes.colormap = colormap;
        attributes.border_pixel = 0;
        attributes.background_pixel = pixel;
        return XCreateWindow(display, parent, x, y, static_cast<unsigned int>(width),
                             static_cast<unsigned int>(height), 0, visual.depth, InputOutput, visual.visual,
                             CWOverrideRedirect | CWColormap | CWBorderPixel | CWBackPixel, &attributes);
    }

    // Docks one window: makes a slot for it, moves it in, and records it once the server has
    // carried all of that out. Runs on the loop's thread, with seenLock free, since it takes the
    // lock itself.
    void takeIn(Window icon)
    {
        // Gone already: the server would refuse all that follows.
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, icon, &attributes) == 0)
        {
            lost(icon);
            return;
        }
        // Slots run from left to right: the third window gets the slot at x = 2 * 24 = 48.
        const auto slot = makeWindow(panel, slots++ * slotSize, 0, slotSize, slotSize, background, false);
        slotWindows.push_back(slot);
        // Selected before the icon moves in, so that its later departure is reported to handle as
        // a ReparentNotify on the slot.
        if (behaviour.whenTakenOver == WhenTakenOver::givesUpItsWindowAndGivesBack)
            XSelectInput(display, slot, SubstructureNotifyMask);
        XMapWindow(display, slot);
        // Put in the save set before the move: should the connection end at any point after it,
        // the server hands the window back instead of destroying it with the slot.
        if (behaviour.savesWindows)
            XAddToSaveSet(display, icon);
        XReparentWindow(display, icon, slot, 0, 0);
        XResizeWindow(display, icon, slotSize, slotSize);
        if (behaviour.savesWindows)
        {
            XEvent embedded{};
            embedded.xclient.type = ClientMessage;
            embedded.xclient.window = icon;
            embedded.xclient.message_type = xembed;
            embedded.xclient.format = 32;
            embedded.xclient.data.l[0] = CurrentTime;
            embedded.xclient.data.l[1] = 0; // XEMBED_EMBEDDED_NOTIFY
            embedded.xclient.data.l[3] = static_cast<long>(slot);
            // With no event mask the server delivers the message to the client that created the
            // window, whatever that client has selected.
            XSendEvent(display, icon, False, NoEventMask, &embedded);
        }
        XMapWindow(display, icon);
        // The round trip comes before the window is listed, so a test that finds it in
        // windowsTakenIn can count on the server having handled the move.
        XSync(display, False);
        icons.push_back(icon);
        std::lock_guard<std::mutex> lock(seenLock);
        takenIn.push_back(icon);
    }

    // Carries out one request on the loop's thread, whether it came from the test or from a
    // delayed answer.
    void carryOut(const Request& request)
    {
        switch (request.kind)
        {
        case Request::cover:
            // Made on first use and kept; later requests map and raise it again. It is a child of
            // the root window and not of the panel, so it lies over the slots and icons as well.
            if (cover == 0)
                cover = makeWindow(DefaultRootWindow(display), 0, 0, slotSize * panelSlots, slotSize,
                                   pixelFor(visual, request.argb), true);
            XMapRaised(display, cover);
            break;
        case Request::uncover:
            if (cover != 0)
                XUnmapWindow(display, cover);
            break;
        case Request::takeIn:
            takeIn(request.window);
            break;
        case Request::repaint:
            // Kept as well as painted, so that slots made later start with the new colour.
            background = pixelFor(visual, request.argb);
            for (auto window : slotWindows)
            {
                // A new background is not drawn until the window is cleared, hence the pair of
                // calls.
                XSetWindowBackground(display, window, background);
                XClearWindow(display, window);
            }
            XSetWindowBackground(display, panel, background);
            XClearWindow(display, panel);
            // Width and height 0 mean the rest of the window, and True asks for Expose events,
            // which make the icon's owner draw again.
            for (auto icon : icons)
                XClearArea(display, icon, 0, 0, 0, 0, True);
            break;
        }
        XSync(display, False);
    }

    // Answers one X event: a request to dock, the end of a window that asked, or the loss of the
    // selection, which it treats as the chosen behaviour says.
    void handle(const XEvent& event)
    {
        // Opcode 0 is the request to dock, and the third long names the window that asks.
        if (event.type == ClientMessage && event.xclient.message_type == opcode &&
            event.xclient.data.l[1] == 0)
        {
            const auto icon = static_cast<Window>(event.xclient.data.l[2]);
            {
                // The lock is let go before takeIn, which locks it again; the mutex is not
                // recursive.
                std::lock_guard<std::mutex> lock(seenLock);
                asked.push_back(icon);
            }
            // Its end is heard of from now on, whenever it comes.
            XSelectInput(display, icon, StructureNotifyMask);
            if (behaviour.answerAfter.count() > 0)
                loop.later(behaviour.answerAfter, {Request::takeIn, 0, icon});
            else
                takeIn(icon);
            return;
        }
        // Where both fields name the same window, the event comes from the selection on the window
        // itself and not from a slot's. A window already taken in is left out, since its end is no
        // missed docking.
        if (event.type == DestroyNotify && event.xdestroywindow.window == event.xdestroywindow.event &&
            !wasTakenIn(event.xdestroywindow.window))
            lost(event.xdestroywindow.window);
        // The owner is set to 0 once it has been destroyed, so a takeover is acted on once in that
        // mode.
        const bool takenOver =
            event.type == SelectionClear && event.xselectionclear.selection == selection && owner != 0;
        if (takenOver && behaviour.whenTakenOver == WhenTakenOver::keepsItsWindowAndGivesAllBack)
        {
            for (auto icon : icons)
            {
                // Unmapped first, so that the icon does not show up loose on the root window.
                XUnmapWindow(display, icon);
                XReparentWindow(display, icon, DefaultRootWindow(display), 0, 0);
            }
            // They are no longer the area's: a later repaint or takeover must not touch them.
            icons.clear();
            XFlush(display);
        }
        // What follows belongs to the one mode in which the slots report their children.
        if (behaviour.whenTakenOver != WhenTakenOver::givesUpItsWindowAndGivesBack)
            return;
        if (takenOver)
        {
            XDestroyWindow(display, owner);
            owner = 0;
        }
        // Taken out of one of its slots by another: handed to the root window.
        if (event.type == ReparentNotify && event.xreparent.parent != event.xreparent.event &&
            std::find(slotWindows.begin(), slotWindows.end(), event.xreparent.event) != slotWindows.end())
            XReparentWindow(display, event.xreparent.window, DefaultRootWindow(display), 0, 0);
    }
};

// Each early return leaves the thread unstarted and owns false, so ownsSelection tells the test
// that the area could not be set up.
ScriptedNotificationArea::ScriptedNotificationArea(unsigned long visualId, std::uint32_t backgroundArgb,
                                                   Behaviour behaviour)
    : connection(std::make_unique<Connection>())
{
    auto& c = *connection;
    c.behaviour = behaviour;
    c.display = XOpenDisplay(nullptr);
    if (c.display == nullptr || !c.loop.isReady())
        return;
    const int screen = DefaultScreen(c.display);
    const auto root = RootWindow(c.display, screen);

    XVisualInfo wanted{};
    wanted.visualid = visualId;
    int count = 0;
    if (auto* found = XGetVisualInfo(c.display, VisualIDMask, &wanted, &count))
    {
        // The entry is copied before the list is freed; the Visual it points to belongs to the
        // display and stays valid.
        c.visual = found[0];
        XFree(found);
    }
    if (c.visual.visual == nullptr)
        return;
    c.colormap = XCreateColormap(c.display, root, c.visual.visual, AllocNone);
    c.background = pixelFor(c.visual, backgroundArgb);

    c.panel = c.makeWindow(root, 0, 0, slotSize * panelSlots, slotSize, c.background, true);
    XMapRaised(c.display, c.panel);
    // A 1 by 1 window off the screen and not mapped: it exists to hold the selection and the
    // visual property.
    c.owner = XCreateSimpleWindow(c.display, root, -1, -1, 1, 1, 0, 0, 0);
    const Atom visualProperty = XInternAtom(c.display, "_NET_SYSTEM_TRAY_VISUAL", False);
    // Xlib reads items of format 32 as longs, also where a long has 64 bits.
    const auto named = static_cast<unsigned long>(visualId);
    XChangeProperty(c.display, c.owner, visualProperty, XA_VISUALID, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&named), 1);
    c.opcode = XInternAtom(c.display, "_NET_SYSTEM_TRAY_OPCODE", False);
    c.xembed = XInternAtom(c.display, "_XEMBED", False);
    c.selection = XInternAtom(c.display, ("_NET_SYSTEM_TRAY_S" + std::to_string(screen)).c_str(), False);
    // The selection is taken at the time of a request of its own, which a property change tells.
    XSelectInput(c.display, c.owner, PropertyChangeMask);
    // Appending nothing leaves the value as it is but still makes the server send a PropertyNotify
    // with its current time.
    XChangeProperty(c.display, c.owner, visualProperty, XA_VISUALID, 32, PropModeAppend, nullptr, 0);
    XEvent changed{};
    XWindowEvent(c.display, c.owner, PropertyChangeMask, &changed);
    XSelectInput(c.display, c.owner, NoEventMask);
    const auto now = changed.xproperty.time;
    const auto previous = XGetSelectionOwner(c.display, c.selection);
    if (behaviour.announcesLate && previous != 0)
    {
        // Both selections are made before the selection is taken, or the previous area could react
        // before anyone listens.
        XSelectInput(c.display, previous, StructureNotifyMask);
        XSelectInput(c.display, root, SubstructureNotifyMask);
    }
    XSetSelectionOwner(c.display, c.selection, c.owner, now);
    if (behaviour.announcesLate && previous != 0)
    {
        // Waits on the connection for the event, up to a deadline.
        struct Ended
        {
            Window area;
            Window root;
        } ended{previous, root};
        // Passed to Xlib as a plain function pointer, so it can capture nothing; the two windows
        // come in through arg.
        auto areaEnded = [](Display*, XEvent* event, XPointer arg)
        {
            const auto& e = *reinterpret_cast<const Ended*>(arg);
            const bool windowGone = event->type == DestroyNotify && event->xdestroywindow.window == e.area;
            const bool givenBack = event->type == ReparentNotify && event->xreparent.event == e.root &&
                                   event->xreparent.parent == e.root;
            return windowGone || givenBack ? True : False;
        };
        XEvent gone{};
        pollfd connectionFd{ConnectionNumber(c.display), POLLIN, 0};
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(zeltest::defaultTimeoutMs);
        // Takes just the matching event out of the queue, and the others stay for the loop to
        // handle. When it finds none it has flushed the connection, so the poll does not wait on
        // requests still unsent.
        while (XCheckIfEvent(c.display, &gone, areaEnded, reinterpret_cast<XPointer>(&ended)) == 0)
        {
            // Rounded up, so that a last fraction of a millisecond is waited for and not spun
            // through. After the deadline the area announces itself all the same.
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || poll(&connectionFd, 1, static_cast<int>(left.count())) < 0)
                break;
        }
        XSelectInput(c.display, root, NoEventMask);
    }

    XEvent manager{};
    manager.xclient.type = ClientMessage;
    manager.xclient.window = root;
    manager.xclient.message_type = XInternAtom(c.display, "MANAGER", False);
    manager.xclient.format = 32;
    // The same time the selection was taken with, followed by the selection and its new owner, as
    // clients waiting for a tray expect.
    manager.xclient.data.l[0] = static_cast<long>(now);
    manager.xclient.data.l[1] = static_cast<long>(c.selection);
    manager.xclient.data.l[2] = static_cast<long>(c.owner);
    XSendEvent(c.display, root, False, StructureNotifyMask, &manager);
    XSync(c.display, False);
    // Asked before the thread starts: Xlib calls from two threads on one connection may leave
    // a dock request read off the socket into a queue the thread's poll never sees.
    c.owns = XGetSelectionOwner(c.display, c.selection) == c.owner;

    // From here on the display belongs to the thread. The handlers hold a reference to the
    // connection, which outlives them because the destructor stops the loop first.
    c.loop.start(
        c.display, [&c](XEvent& event) { c.handle(event); },
        [&c](const Request& request) { c.carryOut(request); });
}

ScriptedNotificationArea::ScriptedNotificationArea(unsigned long visualId, std::uint32_t backgroundArgb)
    : ScriptedNotificationArea(visualId, backgroundArgb, Behaviour{})
{
}

ScriptedNotificationArea::~ScriptedNotificationArea()
{
    auto& c = *connection;
    // Has to come before the display is closed, which the thread may still be using; it returns at
    // once when the thread was never started.
    c.loop.stop();
    // Its windows, and the icons inside them, go with the connection.
    if (c.display != nullptr)
        XCloseDisplay(c.display);
}

bool ScriptedNotificationArea::ownsSelection() const
{
    const auto& c = *connection;
    return c.owns && c.loop.isRunning();
}

void ScriptedNotificationArea::coverPanel(std::uint32_t argb)
{
    connection->loop.send({Request::cover, argb});
}

void ScriptedNotificationArea::uncoverPanel()
{
    connection->loop.send({Request::uncover, 0});
}

void ScriptedNotificationArea::repaintBackground(std::uint32_t argb)
{
    connection->loop.send({Request::repaint, argb});
}

std::vector<unsigned long> ScriptedNotificationArea::windowsAsked() const
{
    return connection->seen(connection->asked);
}

std::vector<unsigned long> ScriptedNotificationArea::windowsGoneBeforeTakenIn() const
{
    return connection->seen(connection->gone);
}

std::vector<unsigned long> ScriptedNotificationArea::windowsTakenIn() const
{
    return connection->seen(connection->takenIn);
}

// Uses a short connection of its own, so a test can choose the visual before it makes an area.
unsigned long ScriptedNotificationArea::lastTrueColourVisual(int depth)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 0;
    XVisualInfo wanted{};
    wanted.screen = DefaultScreen(display);
    wanted.depth = depth;
    wanted.c_class = TrueColor;
    int count = 0;
    unsigned long last = 0;
    if (auto* found =
            XGetVisualInfo(display, VisualScreenMask | VisualDepthMask | VisualClassMask, &wanted, &count))
    {
        // The last in the order Xlib lists them: of three matches, found[2].
        if (count > 0)
            last = found[count - 1].visualid;
        XFree(found);
    }
    XCloseDisplay(display);
    return last;
}

} // namespace desktoptest
