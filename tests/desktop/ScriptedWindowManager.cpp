// Kept apart from the tests: Xlib's macros (Bool, Status, None...) clash with GoogleTest and JUCE.
#include "ScriptedWindowManager.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "ScriptedClientLoop.h"

namespace desktoptest
{

// Plays a small window manager on an X connection of its own, whose framing and answers a test can
// bend. Once the constructor has been granted the root window's redirect, the loop's thread alone
// uses the display: X events go to handle, and one-letter requests to the functions that frame,
// cut, move or release a window. The test's calls leave what they want in the shared fields under
// the lock, send a letter, and mostly wait until a counter passes its old value. The thread does
// its X work without the lock and takes it to read or publish those fields.
struct ScriptedWindowManager::Connection
{
    Display* display = nullptr;
    Window root = 0;
    Atom frameExtents = 0;
    Atom workAreaAtom = 0;
    Atom wmState = 0, netWmState = 0, maximisedVertically = 0, maximisedHorizontally = 0;
    Behaviour behaviour;
    bool manages = false;
    /** Its requests: 'r' lets the held window go on, 's' catches up with the server, 'f' frames the
        window shown unframed, 'c' cuts the window cutHeight names; 't', 'k', 'p' and 'z' carry out
        the test's order (tellPlace, shiftInFrame, place, resize). */
    ScriptedClientLoop<char> loop;

    /** A framed window: its frame, and its content's place and size on the screen. */
    struct Client
    {
        Window frame = 0;
        int x = 0, y = 0, width = 0, height = 0;
        // Set when the window is framed and kept after; it makes configureFramed refuse moves and
        // sizes.
        bool maximised = false;
    };
    // The loop thread's own, so it needs no lock. A window is in here from its framing until it is
    // withdrawn or destroyed.
    std::map<Window, Client> clients;

    // Shared with the test's thread.
    mutable std::mutex lock;
    // Notified after each change a test may be waiting for; each wait checks its own condition, so
    // a notice meant for another does no harm.
    std::condition_variable changed;
    bool holdNext = false;
    // Written by the loop's thread under the lock, which is why that thread may read it without.
    Window held = 0;
    // What the held window asked for, in order, to be answered when it is released.
    std::vector<XConfigureRequestEvent> heldRequests;
    // Counts the configure requests of framed windows, those of a held one included; requests made
    // before framing are not counted.
    std::map<Window, int> requestCounts;
    std::map<Window, zeltest::ScreenRect> firstMapped;
    std::map<Window, int> framedCounts;
    /** The window cutHeight names; how many times it has been answered, and whether it was cut. */
    Window toCut = 0;
    int cutsAnswered = 0;
    bool lastCutMade = false;
    /** The window and bounds of the test's last order; how many orders have been answered, and
        whether the last was carried out. */
    Window ordered = 0;
    zeltest::ScreenRect orderedBounds;
    int ordersAnswered = 0;
    bool lastOrderDone = false;
    Window unframed = 0;
    int framings = 0;
    int syncs = 0;

    // Sends the window a ConfigureNotify of the manager's making, with its place on the screen.
    // The server's own events give the place within the frame, which tells a client nothing about
    // where it stands.
    void tellPlace(Window window, const Client& client)
    {
        XEvent event{};
        event.xconfigure.type = ConfigureNotify;
        event.xconfigure.display = display;
        event.xconfigure.event = window;
        event.xconfigure.window = window;
        event.xconfigure.x = client.x;
        event.xconfigure.y = client.y;
        event.xconfigure.width = client.width;
        event.xconfigure.height = client.height;
        XSendEvent(display, window, False, StructureNotifyMask, &event);
    }

    // Moves the frame so that the content lands at the client's place: with a left border of 4,
    // content at x 100 puts the frame at 96. The window itself is just resized, since its offset
    // inside the frame was set when it was reparented.
    void placeFrame(Window window, Client& client)
    {
        XMoveResizeWindow(display, client.frame, client.x - frameLeft, client.y - frameTop,
                          static_cast<unsigned int>(client.width + frameLeft + frameRight),
                          static_cast<unsigned int>(client.height + frameTop + frameBottom));
        XResizeWindow(display, window, static_cast<unsigned int>(client.width),
                      static_cast<unsigned int>(client.height));
    }

    void setWmState(Window window, long state)
    {
        // WM_STATE holds two longs, the state and an icon window, and there is no icon window
        // here.
        const long value[] = {state, None};
        XChangeProperty(display, window, wmState, wmState, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(value), 2);
    }

    // Puts a framed window on the screen. The window is mapped before its frame, so that both
    // appear together and no empty frame is seen first; the place is told last, when it is true.
    void show(Window window, Client& client)
    {
        placeFrame(window, client);
        XMapWindow(display, window);
        XMapWindow(display, client.frame);
        if (behaviour.holdsFillingMaximised)
            setWmState(window, NormalState);
        tellPlace(window, client);
        XSync(display, False);
    }

    /** Whether the window's frame would fill the work area both ways. */
    bool fillsWorkArea(const Client& client) const
    {
        // A width of 0 means no work area was given, and then nothing fills it. A frame reaching
        // past the edges counts too: with borders of 4 and an area from 0 to 1000, content at x 4
        // and 992 wide just fills it, as 4 + 992 + 4 = 1000.
        const auto& area = behaviour.workArea;
        return area.width > 0 && client.x - frameLeft <= area.x && client.y - frameTop <= area.y &&
               client.x + client.width + frameRight >= area.x + area.width &&
               client.y + client.height + frameBottom >= area.y + area.height;
    }

    /** Puts a frame around the window, its content at x, y; placed only once the window is in it. */
    Client frameAround(Window window, int x, int y, unsigned int width, unsigned int height)
    {
        Client client;
        client.x = x;
        client.y = y;
        client.width = static_cast<int>(width);
        client.height = static_cast<int>(height);
        // Made at the screen's corner and placed only once the window is in it.
        client.frame = XCreateSimpleWindow(display, root, 0, 0, width + frameLeft + frameRight,
                                           height + frameTop + frameBottom, 0, 0, 0x808080);
        // The redirect on the root window covers its direct children alone, so once inside the
        // frame the window's map and configure requests reach the manager through this selection.
        XSelectInput(display, client.frame, SubstructureRedirectMask | SubstructureNotifyMask);
        // Before the move, so that the window outlives the frame if the connection ends.
        XAddToSaveSet(display, window);
        XReparentWindow(display, window, client.frame, frameLeft, frameTop);
        const long extents[] = {frameLeft, frameRight, frameTop, frameBottom};
        XChangeProperty(display, window, frameExtents, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(extents), 4);
        if (behaviour.holdsFillingMaximised && fillsWorkArea(client))
        {
            client.maximised = true;
            const Atom state[] = {maximisedVertically, maximisedHorizontally};
            XChangeProperty(display, window, netWmState, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(state), 2);
        }
        // Recorded before the caller goes on, which looks the window up here again; the returned
        // copy is not tied to the entry.
        clients[window] = client;
        {
            std::lock_guard<std::mutex> guard(lock);
            ++framedCounts[window];
        }
        return client;
    }

    // Takes on a window that asks to be mapped for the first time since it was last unmanaged. It
    // ends in one of three ways: shown unframed, framed but held back unmapped, or framed and
    // shown.
    void frame(Window window)
    {
        Window rootReturn = 0;
        int x = 0, y = 0;
        unsigned int width = 0, height = 0, border = 0, depth = 0;
        // The window can be gone by the time its request is handled; then there is nothing to
        // frame.
        if (XGetGeometry(display, window, &rootReturn, &x, &y, &width, &height, &border, &depth) == 0)
            return;
        {
            std::lock_guard<std::mutex> guard(lock);
            // Keeps the first entry, so a window mapped again still reports the bounds it had the
            // first time, before any cut.
            firstMapped.try_emplace(
                window, zeltest::ScreenRect{x, y, static_cast<int>(width), static_cast<int>(height)});
        }
        // Strictly higher than the cut, so some height remains: with a cut of 30 a window of 400
        // becomes 370, and one of 30 is left alone.
        if (behaviour.heightCut > 0 && !behaviour.cutsWhenTold &&
            static_cast<int>(height) > behaviour.heightCut)
        {
            height -= static_cast<unsigned int>(behaviour.heightCut);
            XResizeWindow(display, window, width, height);
        }
        if (behaviour.framesLate)
        {
            // Shown as it stands, and told so; framed when the test says.
            XMapWindow(display, window);
            // No entry is made in clients, so until it is framed the window's configure requests
            // are carried out as asked.
            tellPlace(window, {0, x, y, static_cast<int>(width), static_cast<int>(height)});
            // The server has mapped the window before the test can learn of it.
            XSync(display, False);
            {
                std::lock_guard<std::mutex> guard(lock);
                unframed = window;
            }
            changed.notify_all();
            return;
        }
        // The content goes lower than asked by shownLower; the place recorded and later told is
        // the lowered one.
        frameAround(window, x, y + behaviour.shownLower, width, height);

        {
            std::lock_guard<std::mutex> guard(lock);
            // The flag serves one window and is cleared with it. A window shown unframed returned
            // above and does not use it up.
            if (holdNext)
            {
                holdNext = false;
                held = window;
                heldRequests.clear();
            }
        }
        if (held == window)
        {
            // The frame and its properties are on the server before the test hears that the window
            // is held.
            XSync(display, False);
            changed.notify_all();
            return;
        }
        show(window, clients[window]);
    }

    /** Frames the window shown unframed, its content where it stands. */
    void frameUnframed()
    {
        Window window = 0;
        {
            std::lock_guard<std::mutex> guard(lock);
            // Taken and cleared in one step, so a second order finds nothing to frame.
            window = std::exchange(unframed, 0);
        }
        Window rootReturn = 0, child = 0;
        int x = 0, y = 0;
        unsigned int width = 0, height = 0, border = 0, depth = 0;
        if (window != 0 &&
            XGetGeometry(display, window, &rootReturn, &x, &y, &width, &height, &border, &depth) != 0)
        {
            // XGetGeometry gives the place relative to the parent and outside the border; this
            // turns it into the content's place on the screen.
            XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
            frameAround(window, x, y, width, height);
            show(window, clients[window]);
        }
        {
            std::lock_guard<std::mutex> guard(lock);
            // Counted also when there was no window or it has gone, so the waiting test gets its
            // answer either way.
            ++framings;
        }
        changed.notify_all();
    }

    /** Cuts the height of the window cutHeight names. */
    void cutNamedWindow()
    {
        Window window = 0;
        {
            std::lock_guard<std::mutex> guard(lock);
            window = toCut;
        }
        auto found = clients.find(window);
        // Judged on the recorded height, with the same strict limit as at framing, so the height
        // stays above 0.
        const bool cut = found != clients.end() && found->second.height > behaviour.heightCut;
        if (cut)
        {
            found->second.height -= behaviour.heightCut;
            placeFrame(window, found->second);
            // The window asked for nothing here, so this is how it learns of the new size with its
            // place on the screen.
            tellPlace(window, found->second);
            XSync(display, False);
        }
        {
            std::lock_guard<std::mutex> guard(lock);
            // The result is stored before the counter moves, and under the same lock, so the test
            // reads the result of its own order.
            lastCutMade = cut;
            ++cutsAnswered;
        }
        changed.notify_all();
    }

    /** Carries out the test's order on the framed window it names. */
    void carryOutOrder(char request)
    {
        Window window = 0;
        zeltest::ScreenRect bounds;
        {
            // Copied out, so that the X calls below run without the lock.
            std::lock_guard<std::mutex> guard(lock);
            window = ordered;
            bounds = orderedBounds;
        }
        auto found = clients.find(window);
        const bool done = found != clients.end();
        if (done)
        {
            auto& client = found->second;
            // The shift in the frame ends where it began: content at x 100 is at 97 + 3 = 100
            // between the steps. The window is sent the server's own events with places inside the
            // frame, and no ConfigureNotify from the manager after them.
            if (request == 'k')
            {
                // A configure that changes nothing is told to nobody: the window goes a few pixels
                // into its frame and the frame as far the other way, and both back.
                constexpr int shift = 3;
                XMoveWindow(display, client.frame, client.x - frameLeft - shift, client.y - frameTop - shift);
                XMoveWindow(display, window, frameLeft + shift, frameTop + shift);
                XMoveWindow(display, window, frameLeft, frameTop);
                XMoveWindow(display, client.frame, client.x - frameLeft, client.y - frameTop);
            }
            else
            {
                // Worked on as a copy: for 't' the window is told bounds it does not have, and the
                // record must keep the true ones.
                Client told = client;
                // A resize keeps the window where it stands.
                if (request != 'z')
                {
                    told.x = bounds.x;
                    told.y = bounds.y;
                }
                told.width = bounds.width;
                told.height = bounds.height;
                if (request == 'p' || request == 'z')
                {
                    // Recorded before the frame is placed, because placeFrame works from the
                    // record.
                    client = told;
                    placeFrame(window, client);
                }
                tellPlace(window, told);
            }
            XSync(display, False);
        }
        {
            std::lock_guard<std::mutex> guard(lock);
            lastOrderDone = done;
            ++ordersAnswered;
        }
        changed.notify_all();
    }

    // Answers a configure request of a framed window. Whether or not anything is changed, it tells
    // the window its place, so a client whose request was refused is not left waiting for an
    // answer.
    void configureFramed(const XConfigureRequestEvent& request, Client& client)
    {
        if (behaviour.carriesOutMoves && !client.maximised)
        {
            // Fields without their bit in the mask were not asked for; the recorded values stand
            // in for them.
            if ((request.value_mask & CWX) != 0)
                client.x = request.x;
            if ((request.value_mask & CWY) != 0)
                client.y = request.y;
            const int width = (request.value_mask & CWWidth) != 0 ? request.width : client.width;
            const int height = (request.value_mask & CWHeight) != 0 ? request.height : client.height;
            // Compared with the recorded size, so a pure move is not cut. With a cut of 20, asking
            // for 300 gives 280, and asking for 280 next changes nothing and stays 280.
            const bool resized = width != client.width || height != client.height;
            client.width = width;
            client.height = behaviour.cutsEachResize && resized && height > behaviour.heightCut
                                ? height - behaviour.heightCut
                                : height;
            placeFrame(request.window, client);
        }
        tellPlace(request.window, client);
    }

    void handle(XEvent& event)
    {
        switch (event.type)
        {
        // Three cases besides a new window: one shown unframed is mapped as it is, a framed one is
        // shown again, and a held one stays unmapped until it is released.
        case MapRequest:
            if (event.xmaprequest.window == unframedWindow())
                XMapWindow(display, event.xmaprequest.window);
            else if (clients.count(event.xmaprequest.window) == 0)
                frame(event.xmaprequest.window);
            else if (event.xmaprequest.window != held)
                show(event.xmaprequest.window, clients[event.xmaprequest.window]);
            break;
        case ConfigureRequest:
        {
            const auto& request = event.xconfigurerequest;
            auto found = clients.find(request.window);
            if (found == clients.end())
            {
                // Not framed yet: carried out as asked.
                XWindowChanges changes{};
                changes.x = request.x;
                changes.y = request.y;
                changes.width = request.width;
                changes.height = request.height;
                changes.border_width = request.border_width;
                changes.sibling = request.above;
                changes.stack_mode = request.detail;
                // The request's own mask is passed on, so the server ignores the fields that were
                // not asked for.
                XConfigureWindow(display, request.window, static_cast<unsigned int>(request.value_mask),
                                 &changes);
                break;
            }
            {
                std::lock_guard<std::mutex> guard(lock);
                // Counted before the check for a held window, so requestsFrom includes what came
                // in while it was held.
                ++requestCounts[request.window];
            }
            if (request.window == held)
            {
                {
                    std::lock_guard<std::mutex> guard(lock);
                    heldRequests.push_back(request);
                }
                changed.notify_all();
                break;
            }
            // The answer is not followed by a round trip here: the loop's next look at the
            // connection sends it.
            configureFramed(request, found->second);
            break;
        }
        case UnmapNotify:
        case DestroyNotify:
        {
            const auto window = event.type == UnmapNotify ? event.xunmap.window : event.xdestroywindow.window;
            if (event.type == DestroyNotify)
            {
                // An unframed window has no entry in clients, so it is forgotten here, before the
                // search below gives up.
                std::lock_guard<std::mutex> guard(lock);
                if (unframed == window)
                    unframed = 0;
            }
            // The frames' own events on the root window find no entry here and end at once.
            auto found = clients.find(window);
            if (found == clients.end() ||
                (event.type == UnmapNotify && event.xunmap.event != found->second.frame))
                break;
            // Only an unmap seen through the frame is the client withdrawing its window.
            // Reparenting a mapped window unmaps it for a moment too, but that is reported through
            // its old parent, the root window.
            if (event.type == UnmapNotify)
            {
                // Withdrawn: given back to the screen, where it stands, with nothing of its state.
                XReparentWindow(display, window, root, found->second.x, found->second.y);
                XRemoveFromSaveSet(display, window);
                if (behaviour.holdsFillingMaximised)
                {
                    XDeleteProperty(display, window, netWmState);
                    setWmState(window, WithdrawnState);
                }
            }
            // After the window has been moved out, since destroying a frame destroys what is still
            // inside it. When the window itself was destroyed, the frame is all that is left.
            XDestroyWindow(display, found->second.frame);
            // With the entry gone, a later map request has the window framed anew, and timesFramed
            // goes up.
            clients.erase(found);
            std::lock_guard<std::mutex> guard(lock);
            if (held == window)
                held = 0;
            break;
        }
        default:
            break;
        }
    }

    // Takes the lock, so it must not be called with the lock held: the mutex is not recursive.
    Window unframedWindow()
    {
        std::lock_guard<std::mutex> guard(lock);
        return unframed;
    }

    /** Takes in every event the server made before this round trip. */
    void catchUp()
    {
        // The server answers in order, so when this returns, every event it sent before the reply
        // is in the queue, ready to be handled.
        XSync(display, False);
        ScriptedClientLoop<char>::handlePending(display, [this](XEvent& event) { handle(event); });
        // Its answers are on their way too.
        XSync(display, False);
        {
            std::lock_guard<std::mutex> guard(lock);
            // Raised after the events were handled, so the counts a test reads next include them.
            ++syncs;
        }
        changed.notify_all();
    }

    // Lets the held window go on: shows it at the place it was framed with, then answers the
    // requests it made meanwhile in their order. Does nothing when no window is held or the held
    // one has gone.
    void releaseHeld()
    {
        std::vector<XConfigureRequestEvent> requests;
        Window window = 0;
        {
            std::lock_guard<std::mutex> guard(lock);
            window = held;
            // Cleared before the window is shown, so requests that arrive from now on are answered
            // directly and not queued.
            held = 0;
            requests.swap(heldRequests);
        }
        auto found = clients.find(window);
        if (found == clients.end())
            return;
        show(window, found->second);
        for (const auto& request : requests)
            configureFramed(request, found->second);
        XSync(display, False);
    }
};

// Each early return leaves the thread unstarted; managesScreen is then false, and the calls that
// wait for an answer run to their timeout. Windows already on the screen are not looked for:
// framing starts with a map request.
ScriptedWindowManager::ScriptedWindowManager(Behaviour behaviour) : connection(std::make_unique<Connection>())
{
    auto& c = *connection;
    c.behaviour = behaviour;
    c.display = XOpenDisplay(nullptr);
    if (c.display == nullptr || !c.loop.isReady())
        return;
    c.root = DefaultRootWindow(c.display);
    c.frameExtents = XInternAtom(c.display, "_NET_FRAME_EXTENTS", False);
    c.workAreaAtom = XInternAtom(c.display, "_NET_WORKAREA", False);
    c.wmState = XInternAtom(c.display, "WM_STATE", False);
    c.netWmState = XInternAtom(c.display, "_NET_WM_STATE", False);
    c.maximisedVertically = XInternAtom(c.display, "_NET_WM_STATE_MAXIMIZED_VERT", False);
    c.maximisedHorizontally = XInternAtom(c.display, "_NET_WM_STATE_MAXIMIZED_HORZ", False);

    // Refused (BadAccess, which the runner's handler ignores) while another manager holds the screen.
    XSelectInput(c.display, c.root, SubstructureRedirectMask | SubstructureNotifyMask);
    XWindowAttributes attributes{};
    // One client at a time may hold the redirect, so the mask the server reports for this client
    // shows whether it was granted. The call is a round trip, so the selection has been dealt with
    // by then.
    c.manages = XGetWindowAttributes(c.display, c.root, &attributes) != 0 &&
                (attributes.your_event_mask & SubstructureRedirectMask) != 0;
    if (!c.manages)
        return;
    if (behaviour.workArea.width > 0 && behaviour.workArea.height > 0)
    {
        const long area[] = {behaviour.workArea.x, behaviour.workArea.y, behaviour.workArea.width,
                             behaviour.workArea.height};
        XChangeProperty(c.display, c.root, c.workAreaAtom, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(area), 4);
        // The work area is on the root window before the constructor returns, so a program the
        // test starts next can read it.
        XSync(c.display, False);
    }
    // From here on the thread alone talks to the server. Requests about windows that went while
    // being framed fail; the runner's handler ignores that.
    c.loop.start(
        c.display, [&c](XEvent& event) { c.handle(event); },
        [&c](char request)
        {
            // Every letter not named here, and so 'r', releases the held window; a new request
            // needs a branch of its own before that one.
            if (request == 's')
                c.catchUp();
            else if (request == 'f')
                c.frameUnframed();
            else if (request == 'c')
                c.cutNamedWindow();
            else if (request == 't' || request == 'k' || request == 'p' || request == 'z')
                c.carryOutOrder(request);
            else
                c.releaseHeld();
        });
}

ScriptedWindowManager::~ScriptedWindowManager()
{
    auto& c = *connection;
    // Joins the thread first: the calls below use the display, which is the thread's while it
    // runs.
    c.loop.stop();
    // Its work area goes with it, as the panels' struts would.
    if (c.manages && c.behaviour.workArea.width > 0)
        XDeleteProperty(c.display, c.root, c.workAreaAtom);
    // The frames go with the connection; the save set gives the windows back to the screen.
    if (c.display != nullptr)
        XCloseDisplay(c.display);
}

bool ScriptedWindowManager::managesScreen() const
{
    return connection->manages && connection->loop.isRunning();
}

// Sets a flag and sends no letter, as the loop looks at it while framing. It has to be called
// before the window asks to be mapped.
void ScriptedWindowManager::holdNextWindow()
{
    std::lock_guard<std::mutex> guard(connection->lock);
    connection->holdNext = true;
}

unsigned long ScriptedWindowManager::waitForHeldWindow(int timeoutMs)
{
    auto& c = *connection;
    std::unique_lock<std::mutex> guard(c.lock);
    // Checked before the first wait, so a window held before this call is returned at once; after
    // a timeout the result is 0.
    c.changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&c] { return c.held != 0; });
    return c.held;
}

int ScriptedWindowManager::requestsFromHeldWindow() const
{
    // Falls back to 0 on release, which empties the queue.
    std::lock_guard<std::mutex> guard(connection->lock);
    return static_cast<int>(connection->heldRequests.size());
}

// Has the loop catch up with the server first, so that requests the server has already passed on
// are counted. Returns -1 when the loop does not answer in time.
int ScriptedWindowManager::requestsFrom(unsigned long window, int timeoutMs)
{
    auto& c = *connection;
    std::unique_lock<std::mutex> guard(c.lock);
    // The lock is held from here until the wait begins, so the loop cannot raise the counter
    // between the reading of the target and the wait.
    const int target = c.syncs + 1;
    c.loop.send('s');
    if (!c.changed.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                            [&c, target] { return c.syncs >= target; }))
        return -1;
    // Adds a count of 0 for a window without one, which is why this method is not const.
    return c.requestCounts[window];
}

std::optional<zeltest::ScreenRect> ScriptedWindowManager::mappedAt(unsigned long window) const
{
    std::lock_guard<std::mutex> guard(connection->lock);
    const auto found = connection->firstMapped.find(window);
    // Empty for a window that never came to be framed or shown, which differs from one mapped with
    // empty bounds.
    if (found == connection->firstMapped.end())
        return std::nullopt;
    return found->second;
}

int ScriptedWindowManager::timesFramed(unsigned long window) const
{
    std::lock_guard<std::mutex> guard(connection->lock);
    const auto found = connection->framedCounts.find(window);
    return found == connection->framedCounts.end() ? 0 : found->second;
}

// True when the height was cut; false when the window is not framed, is no higher than the cut, or
// no answer came in time.
bool ScriptedWindowManager::cutHeight(unsigned long window, int timeoutMs)
{
    auto& c = *connection;
    std::unique_lock<std::mutex> guard(c.lock);
    // Set before the letter is sent, as the letter carries no window.
    c.toCut = window;
    const int target = c.cutsAnswered + 1;
    c.loop.send('c');
    return c.changed.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                              [&c, target] { return c.cutsAnswered >= target; }) &&
           c.lastCutMade;
}

bool ScriptedWindowManager::resize(unsigned long window, int width, int height, int timeoutMs)
{
    // The place 0, 0 is not used: for 'z' the recorded place is kept.
    return order('z', window, {0, 0, width, height}, timeoutMs);
}

// Returns 0 after a timeout. The window is already mapped on the server when its number is
// returned here.
unsigned long ScriptedWindowManager::waitForUnframedWindow(int timeoutMs)
{
    auto& c = *connection;
    std::unique_lock<std::mutex> guard(c.lock);
    c.changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&c] { return c.unframed != 0; });
    return c.unframed;
}

// Returns true once the order has been answered, also when there was no unframed window left to
// frame.
bool ScriptedWindowManager::frameShownWindow(int timeoutMs)
{
    auto& c = *connection;
    std::unique_lock<std::mutex> guard(c.lock);
    const int target = c.framings + 1;
    c.loop.send('f');
    return c.changed.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                              [&c, target] { return c.framings >= target; });
}

// The shared way for the four orders on a framed window. There is one place for the window and
// bounds, so orders go one at a time, each waiting for its answer. False means no answer in time
// or a window that is not framed.
bool ScriptedWindowManager::order(char request, unsigned long window, const zeltest::ScreenRect& bounds,
                                  int timeoutMs)
{
    auto& c = *connection;
    std::unique_lock<std::mutex> guard(c.lock);
    c.ordered = window;
    c.orderedBounds = bounds;
    const int target = c.ordersAnswered + 1;
    c.loop.send(request);
    return c.changed.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                              [&c, target] { return c.ordersAnswered >= target; }) &&
           c.lastOrderDone;
}

bool ScriptedWindowManager::tellPlace(unsigned long window, const zeltest::ScreenRect& bounds, int timeoutMs)
{
    return order('t', window, bounds, timeoutMs);
}

bool ScriptedWindowManager::shiftInFrame(unsigned long window, int timeoutMs)
{
    // Passes empty bounds, as 'k' does not read them.
    return order('k', window, {}, timeoutMs);
}

bool ScriptedWindowManager::place(unsigned long window, const zeltest::ScreenRect& bounds, int timeoutMs)
{
    return order('p', window, bounds, timeoutMs);
}

// Returns without waiting. A test that needs the effect can follow it with requestsFrom, whose
// letter is read after this one.
void ScriptedWindowManager::release()
{
    connection->loop.send('r');
}

} // namespace desktoptest
