// Kept apart from everything else: Xlib's macros (Bool, Status, None...) clash with our other headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "app/platform/NativeWindowPlacement.h"
#include "app/platform/StrandedEventDrain.h"
#include "app/platform/XDisplayWatch.h"
#include "app/platform/XlibLibrary.h"

namespace quorvel
{

namespace
{

const juce::Identifier keepsContentPositionMark{"quorvelKeepsContentPosition"};
// The size limits last written for a marked window: min width, min height, max width, max height.
const juce::Identifier sizeLimitsMark{"quorvelSizeLimits"};

// The framework's own entry points, which ours hand on to.
juce::X11Symbols::XSetWMNormalHints frameworkSetNormalHints = nullptr;
juce::X11Symbols::XMoveResizeWindow frameworkMoveResizeWindow = nullptr;
juce::X11Symbols::XNextEvent frameworkNextEvent = nullptr;
juce::X11Symbols::XTranslateCoordinates frameworkTranslateCoordinates = nullptr;

/** XMoveWindow, missing from the framework's table of Xlib functions. */
using MoveWindow = int (*)(::Display*, ::Window, int, int);
MoveWindow moveWindow()
{
    static const auto function = XlibLibrary::find<MoveWindow>("XMoveWindow");
    return function;
}

/** A window on its way to its place (placeWhenShown). */
struct Placement
{
    juce::Component::SafePointer<juce::Component> window;
    /** Where its content is to be, in physical pixels: where it was shown, or last moved by the
        program. */
    juce::Point<int> position;
    /** Its size in physical pixels as the program last asked for it: the one it was shown at, or
        the last the program asked for on its way. */
    juce::Point<int> size;
    std::function<void()> placed;
    /** The native window that reports its visibility to us; a rebuilt one is told anew. */
    ::Window watched = 0;
    /** The request that asked for the place once more; 0 until then. */
    unsigned long askedAgainAt = 0;
    /** A configure event came after that request: the window manager's answer. */
    bool answered = false;
};

/** A window whose frame is followed (followFrame). */
struct FrameFollower
{
    juce::Component::SafePointer<juce::Component> window;
    std::function<void()> changed;
};

std::vector<FrameFollower>& frameFollowers()
{
    static std::vector<FrameFollower> list;
    return list;
}

// Interned once the first frame is followed: each event of the connection is looked at for them.
std::atomic<::Atom> frameExtentsAtom{None};
// A window manager may maximise a window without changing its frame extents.
std::atomic<::Atom> netWmStateAtom{None};

/** A window taken off the screen to be shown anew (showAnew). */
struct Withdrawal
{
    juce::Component::SafePointer<juce::Component> window;
    ::Window withdrawn = 0;
    std::function<void()> beforeShowing;
};

std::vector<Withdrawal>& withdrawals()
{
    static std::vector<Withdrawal> list;
    return list;
}

// Interned at the first withdrawal.
std::atomic<::Atom> wmStateAtom{None};

std::vector<std::unique_ptr<Placement>>& placements()
{
    static std::vector<std::unique_ptr<Placement>> list;
    return list;
}

Placement* placementOf(const juce::Component& window)
{
    auto& list = placements();
    // Windows that went on their way are forgotten here.
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& p) { return p->window == nullptr; }),
               list.end());
    for (auto& p : list)
        if (p->window == &window)
            return p.get();
    return nullptr;
}

void endPlacement(const Placement& placement)
{
    auto& list = placements();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &placement; }),
               list.end());
}

/** The peer of one of the program's windows; null for any other window. */
juce::ComponentPeer* peerFor(::Window window)
{
    // Peers belong to the message thread, and the framework sizes its windows only there.
    if (!juce::MessageManager::existsAndIsCurrentThread())
        return nullptr;
    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
        if (auto* peer = juce::ComponentPeer::getPeer(i);
            peer != nullptr && reinterpret_cast<::Window>(peer->getNativeHandle()) == window)
            return peer;
    return nullptr;
}

/** Whether the window manager frames the peer's window: of the program's windows, only such a
    window's own configure notices take a menu of the framework's down. */
bool isFramed(const juce::ComponentPeer& peer)
{
    return (peer.getStyleFlags() & juce::ComponentPeer::windowHasTitleBar) != 0;
}

/** The peer of a marked window; null for any other window. */
juce::ComponentPeer* markedPeerFor(::Window window)
{
    auto* peer = peerFor(window);
    return peer != nullptr && NativeWindowPlacement::keepsContentPosition(peer->getComponent()) ? peer
                                                                                                : nullptr;
}

juce::Rectangle<int> physicalBoundsOf(const juce::ComponentPeer& peer)
{
    return juce::Desktop::getInstance().getDisplays().logicalToPhysical(peer.getBounds());
}

/** Has the window report its visibility to the framework's connection, where nextEvent sees it:
    the change to viewable, whether covered or not, is the sign that the window manager has shown it. */
void watch(Placement& placement, ::Window window)
{
    if (placement.watched == window || window == 0)
        return;
    auto* x = juce::X11Symbols::getInstance();
    auto* display = XDisplayWatch::getFrameworkDisplay();
    juce::XWindowSystemUtilities::ScopedXLock xLock;
    XWindowAttributes attributes{};
    if (x->xGetWindowAttributes(display, window, &attributes) == 0)
        return;
    x->xSelectInput(display, window, attributes.your_event_mask | VisibilityChangeMask);
    placement.watched = window;
}

/** Where the window's content is on the screen, in physical pixels, while it is viewable. The
    caller holds the display's lock. */
std::optional<juce::Rectangle<int>> viewableBoundsOf(::Display* display, ::Window window)
{
    auto* x = juce::X11Symbols::getInstance();
    XWindowAttributes attributes{};
    juce::Point<int> shown;
    ::Window child = 0;
    if (x->xGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable ||
        frameworkTranslateCoordinates(display, window, attributes.root, 0, 0, &shown.x, &shown.y, &child) ==
            0)
        return std::nullopt;
    return juce::Rectangle<int>(shown.x, shown.y, attributes.width, attributes.height);
}

void checkPlacement(juce::Component& window);

/** Tells the followers of the native window that its frame changed. */
void tellFrameChanged(::Window window)
{
    auto& list = frameFollowers();
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& f) { return f.window == nullptr; }),
               list.end());
    // A follower's callback may open or close windows, and so change the list.
    std::vector<std::function<void()>> told;
    for (const auto& follower : list)
        if (auto* peer = follower.window->getPeer();
            peer != nullptr && reinterpret_cast<::Window>(peer->getNativeHandle()) == window)
            told.push_back(follower.changed);
    for (auto& changed : told)
        changed();
}

bool isFrameNotice(const XEvent& event)
{
    if (event.type == ReparentNotify)
        return event.xreparent.window == event.xany.window;
    if (event.type != PropertyNotify)
        return false;
    const auto atom = event.xproperty.atom;
    return atom != None && (atom == frameExtentsAtom.load() || atom == netWmStateAtom.load());
}

/** Whether the window manager has let the window go: its WM_STATE is gone or says Withdrawn
    (ICCCM 4.1.4). The caller holds the display's lock. */
bool isLetGo(::Display* display, ::Window window)
{
    const juce::XWindowSystemUtilities::GetXProperty property(display, window, wmStateAtom.load(), 0, 1,
                                                              false, wmStateAtom.load());
    if (!property.success || property.actualFormat != 32 || property.numItems < 1)
        return true;
    long state = 0;
    std::memcpy(&state, property.data, sizeof(state));
    return state == WithdrawnState;
}

/** Shows each window taken off the screen that the window manager has let go. */
void showLetGoWindows()
{
    auto& list = withdrawals();
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& w) { return w.window == nullptr; }),
               list.end());
    std::vector<Withdrawal> letGo;
    {
        auto* display = XDisplayWatch::getFrameworkDisplay();
        juce::XWindowSystemUtilities::ScopedXLock xLock;
        for (auto it = list.begin(); it != list.end();)
            if (isLetGo(display, it->withdrawn))
            {
                letGo.push_back(std::move(*it));
                it = list.erase(it);
            }
            else
                ++it;
    }
    StrandedEventDrain::handOverFrameworkEvents();
    // beforeShowing may open or close windows.
    for (auto& withdrawal : letGo)
    {
        if (withdrawal.beforeShowing)
            withdrawal.beforeShowing();
        auto* peer = withdrawal.window != nullptr ? withdrawal.window->getPeer() : nullptr;
        // Hidden meanwhile, or made anew by the framework (which showed the new one itself).
        if (peer == nullptr || !withdrawal.window->isVisible() ||
            reinterpret_cast<::Window>(peer->getNativeHandle()) != withdrawal.withdrawn)
            continue;
        peer->setVisible(true);
    }
}

/** The menu of the framework's that is up (it is modal, in a window of its own); null when none is. */
juce::Component* menuUp()
{
    if (!juce::MessageManager::existsAndIsCurrentThread())
        return nullptr;
    auto* modal = juce::Component::getCurrentlyModalComponent();
    auto* peer = modal != nullptr ? modal->getPeer() : nullptr;
    return peer != nullptr && (peer->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) != 0 ? modal
                                                                                                    : nullptr;
}

/** The window of the program's that the last press of a mouse button or key went to, the menu's
    own windows left out: a menu that comes up now was opened from it (a click on a window's menu
    bar or on the notification-area icon, a key in a window). */
::Window lastPressed = 0;

void notePress(const XEvent& event)
{
    // Xlib's KeyPress macro gives way to the framework's key class.
    constexpr int keyPressEvent = 2;
    if (event.type != ButtonPress && event.type != keyPressEvent)
        return;
    auto* peer = peerFor(event.xany.window);
    if (peer == nullptr)
        return;
    // The menu up and its submenus are the windows it does not hold back.
    if (menuUp() != nullptr && !peer->getComponent().isCurrentlyBlockedByAnotherModalComponent())
        return;
    lastPressed = event.xany.window;
}

/** The menu up and the window of the program's it hangs from, with where that window stood when the
    menu came up. */
struct HangingMenu
{
    juce::Component::SafePointer<juce::Component> menu;
    ::Window window = 0;
    std::optional<juce::Rectangle<int>> bounds;
};

/** The window the menu hangs from, looked up the first time the menu is asked about: at the first
    configure notice while it is up, its own window's as it comes up. Where a framed window stood is
    where the framework knew it (the menu was placed after that); the framework knows no place on the
    screen for any other (the icon sits in the notification area's window), and the X server is
    asked. The caller holds the lock. */
const HangingMenu& hangingMenuFor(::Display* display, juce::Component& menu)
{
    static HangingMenu hanging;
    if (hanging.menu == &menu)
        return hanging;
    hanging = {};
    hanging.menu = &menu;
    if (auto* peer = peerFor(lastPressed))
    {
        hanging.window = lastPressed;
        hanging.bounds = isFramed(*peer) ? physicalBoundsOf(*peer) : viewableBoundsOf(display, lastPressed);
    }
    return hanging;
}

/** While a menu is up, a configure notice the framework would take it down at goes to the framework
    as the gravity notice it handles alike, short of that, unless the window the menu hangs from has
    moved or been resized since the menu came up. The framework takes a menu down at any notice of a
    framed window of the program's, and at the notice, to the root window, of any window that holds
    one of the program's windows (a frame, at each restacking too); a window manager sends them at its
    own pace, late on a loaded machine, and about windows the menu has nothing to do with. The caller
    holds the lock. */
void keepMenuUp(::Display* display, XEvent& event)
{
    // The cheap questions first: this runs for every event of the connection.
    if (event.type != ConfigureNotify)
        return;
    auto* menu = menuUp();
    if (menu == nullptr)
        return;
    if (auto* peer = peerFor(event.xconfigure.event); peer != nullptr && !isFramed(*peer))
        return;
    const auto& hanging = hangingMenuFor(display, *menu);
    if (hanging.window != 0 && viewableBoundsOf(display, hanging.window) != hanging.bounds)
        return;
    // The gravity notice's fields are the configure notice's first ones.
    static_assert(offsetof(XGravityEvent, y) == offsetof(XConfigureEvent, y));
    event.type = GravityNotify;
}

/** Follows what the event tells of the windows on their way and of the frames followed. */
void lookAt(XEvent* event)
{
    if (!frameFollowers().empty() && isFrameNotice(*event))
        // Looked at once the framework has handled the event, outside its lock.
        juce::MessageManager::callAsync([window = event->xany.window] { tellFrameChanged(window); });
    if (event->type == PropertyNotify && event->xproperty.atom == wmStateAtom.load() &&
        std::any_of(withdrawals().begin(), withdrawals().end(),
                    [event](const auto& w) { return w.withdrawn == event->xproperty.window; }))
        juce::MessageManager::callAsync(showLetGoWindows);
    if (placements().empty())
        return;
    switch (event->type)
    {
    case VisibilityNotify:
    case MapNotify:
    case ReparentNotify:
    case ConfigureNotify:
        break;
    default:
        return;
    }
    for (auto& placement : placements())
        if (placement->watched != 0 && placement->watched == event->xany.window)
        {
            if (event->type == ConfigureNotify && placement->askedAgainAt != 0 &&
                event->xany.serial >= placement->askedAgainAt)
                placement->answered = true;
            // Looked at once the framework has handled the event, outside its lock.
            juce::MessageManager::callAsync(
                [window = placement->window]
                {
                    if (window != nullptr)
                        checkPlacement(*window);
                });
        }
}

// Every event of the framework's connection comes through here on its way to the framework's handler.
int nextEvent(::Display* display, XEvent* event)
{
    const auto result = frameworkNextEvent(display, event);
    notePress(*event);
    lookAt(event);
    keepMenuUp(display, *event);
    return result;
}

/** Ends the placement once the window is viewable where it asked to be, or where the window manager
    answered that it stays. */
void checkPlacement(juce::Component& window)
{
    auto* placement = placementOf(window);
    auto* peer = window.getPeer();
    if (placement == nullptr || peer == nullptr)
        return;
    const auto handle = reinterpret_cast<::Window>(peer->getNativeHandle());
    watch(*placement, handle);

    auto* display = XDisplayWatch::getFrameworkDisplay();
    std::optional<juce::Rectangle<int>> bounds;
    {
        juce::XWindowSystemUtilities::ScopedXLock xLock;
        bounds = viewableBoundsOf(display, handle);
        if (bounds && bounds->getPosition() != placement->position && placement->askedAgainAt == 0)
        {
            // The window manager put it elsewhere: asked once, as a user's move would be.
            placement->askedAgainAt = NextRequest(display);
            frameworkMoveResizeWindow(display, handle, placement->position.x, placement->position.y,
                                      static_cast<unsigned int>(bounds->getWidth()),
                                      static_cast<unsigned int>(bounds->getHeight()));
            juce::X11Symbols::getInstance()->xFlush(display);
        }
    }
    StrandedEventDrain::handOverFrameworkEvents();
    if (!bounds)
        return;
    const auto shown = bounds->getPosition();
    if (shown != placement->position && !placement->answered)
        return;

    auto placed = std::move(placement->placed);
    endPlacement(*placement);
    // The framework last read the window's place while the window manager was still at work on
    // it, and a window manager need not tell a window it moved at its request: the framework is
    // told where the window is (which asks nothing of the server: the window is there).
    const auto& displays = juce::Desktop::getInstance().getDisplays();
    if (displays.logicalToPhysical(window.getScreenPosition()) != shown)
        window.setTopLeftPosition(displays.physicalToLogical(shown));
    if (placed)
        placed();
}

// The framework writes the hints whole at each move and resize and at each change of limits,
// without a gravity: the window manager would go back to NorthWest. Each write keeps ours.
void setNormalHints(::Display* display, ::Window window, XSizeHints* hints)
{
    auto* peer = hints != nullptr ? markedPeerFor(window) : nullptr;
    if (peer == nullptr)
    {
        frameworkSetNormalHints(display, window, hints);
        return;
    }
    auto kept = *hints;
    // The framework writes the limits and then, at once, the position and size alone, which would
    // leave the window manager without limits until the server's answer comes back: each write
    // keeps the last limits.
    auto& properties = peer->getComponent().getProperties();
    if ((kept.flags & (PMinSize | PMaxSize)) == (PMinSize | PMaxSize))
        properties.set(sizeLimitsMark, juce::Array<juce::var>{kept.min_width, kept.min_height, kept.max_width,
                                                              kept.max_height});
    else if ((kept.flags & (USPosition | PPosition | USSize | PSize)) == 0)
        properties.remove(sizeLimitsMark); // a write of the limits, without any
    else if (const auto* limits = properties[sizeLimitsMark].getArray();
             limits != nullptr && limits->size() == 4)
    {
        kept.flags |= PMinSize | PMaxSize;
        kept.min_width = (*limits)[0];
        kept.min_height = (*limits)[1];
        kept.max_width = (*limits)[2];
        kept.max_height = (*limits)[3];
    }
    if ((kept.flags & (USPosition | PPosition)) == 0)
    {
        const auto position = physicalBoundsOf(*peer).getTopLeft();
        kept.x = position.x;
        kept.y = position.y;
    }
    // A native window the framework made anew reports its visibility too.
    if (auto* placement = placementOf(peer->getComponent()))
        watch(*placement, window);
    kept.flags |= USPosition | PWinGravity;
    kept.win_gravity = StaticGravity;
    frameworkSetNormalHints(display, window, &kept);
}

// Once it knows the frame, the framework takes it off the position of every move it asks for, as
// NorthWest gravity wants; under StaticGravity that would put the content a frame's width off.
// The framework's window sizing is the only caller: what it took off goes back on.
void moveResizeWindow(::Display* display, ::Window window, int x, int y, unsigned int width,
                      unsigned int height)
{
    if (auto* peer = peerFor(window))
    {
        auto content = juce::Rectangle<int>(x, y, static_cast<int>(width), static_cast<int>(height));
        if (const auto frame = peer->getFrameSizeIfPresent())
        {
            const auto taken = frame->multipliedBy(peer->getPlatformScaleFactor());
            content.translate(taken.getLeft(), taken.getTop());
        }
        const bool marked = NativeWindowPlacement::keepsContentPosition(peer->getComponent());
        if (marked)
        {
            x = content.getX();
            y = content.getY();
        }
        if (auto* placement = marked ? placementOf(peer->getComponent()) : nullptr)
        {
            // Moved by the program on its way: that is its place now.
            placement->position = content.getPosition();
            // At its first paint the framework asks again for the size it knows. The window manager
            // may have changed it since (cut it to the screen, say) without the framework having
            // heard yet: that is no size the program chose, and only the place is asked for.
            const juce::Point<int> size{static_cast<int>(width), static_cast<int>(height)};
            if (size == placement->size && moveWindow() != nullptr)
            {
                moveWindow()(display, window, x, y);
                return;
            }
            placement->size = size;
        }
        else if (isFramed(*peer))
        {
            // The framework asks for the place and size the window already has whenever it makes
            // its back buffer anew, a few idle seconds after the last paint. The window manager's
            // answer (ICCCM 4.1.5) reads to the framework like a move of the window, which takes
            // down any menu that window holds back: the one a click on its menu bar or on the
            // notification-area icon has just opened. Menus and the icon are not framed.
            const auto shown = viewableBoundsOf(display, window);
            StrandedEventDrain::handOverFrameworkEvents();
            if (shown == content)
                return;
        }
    }
    frameworkMoveResizeWindow(display, window, x, y, width, height);
}

// The framework asks where its window is at every configure and reparent notice, and takes the
// answer as the window's place. A window on its way may sit in a frame the window manager has not
// placed yet: until the window is shown, its place is the one it was shown at.
int translateCoordinates(::Display* display, ::Window source, ::Window destination, int sourceX, int sourceY,
                         int* destinationX, int* destinationY, ::Window* child)
{
    const auto result = frameworkTranslateCoordinates(display, source, destination, sourceX, sourceY,
                                                      destinationX, destinationY, child);
    if (result == 0 || sourceX != 0 || sourceY != 0 || placements().empty())
        return result;
    auto* x = juce::X11Symbols::getInstance();
    if (destination != x->xRootWindow(display, x->xDefaultScreen(display)))
        return result;
    if (auto* peer = markedPeerFor(source))
        if (auto* placement = placementOf(peer->getComponent()))
        {
            *destinationX = placement->position.x;
            *destinationY = placement->position.y;
        }
    return result;
}

/** Routes the framework's writes of the hints and its moves through ours, again whenever it has
    loaded its entry points anew; false without an X display. */
bool routeFrameworkThroughOurs()
{
    // Made on first use, with the entry points loaded and the display opened.
    if (XDisplayWatch::getFrameworkDisplay() == nullptr)
        return false;
    auto* x = juce::X11Symbols::getInstance();
    if (x->xSetWMNormalHints != &setNormalHints)
    {
        frameworkSetNormalHints = x->xSetWMNormalHints;
        x->xSetWMNormalHints = &setNormalHints;
    }
    if (x->xMoveResizeWindow != &moveResizeWindow)
    {
        frameworkMoveResizeWindow = x->xMoveResizeWindow;
        x->xMoveResizeWindow = &moveResizeWindow;
    }
    if (x->xNextEvent != &nextEvent)
    {
        frameworkNextEvent = x->xNextEvent;
        x->xNextEvent = &nextEvent;
    }
    if (x->xTranslateCoordinates != &translateCoordinates)
    {
        frameworkTranslateCoordinates = x->xTranslateCoordinates;
        x->xTranslateCoordinates = &translateCoordinates;
    }
    return true;
}

} // namespace

void NativeWindowPlacement::keepContentPosition(juce::Component& window)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (!routeFrameworkThroughOurs())
        return;
    window.getProperties().set(keepsContentPositionMark, true);

    auto* peer = window.getPeer();
    if (peer == nullptr)
        return;
    // Hints written before the mark: written again as the framework writes them at a move.
    auto* x = juce::X11Symbols::getInstance();
    auto* display = XDisplayWatch::getFrameworkDisplay();
    juce::XWindowSystemUtilities::ScopedXLock xLock;
    if (auto* hints = x->xAllocSizeHints())
    {
        const auto bounds = physicalBoundsOf(*peer);
        hints->flags = USSize | USPosition;
        hints->x = bounds.getX();
        hints->y = bounds.getY();
        hints->width = bounds.getWidth();
        hints->height = bounds.getHeight();
        x->xSetWMNormalHints(display, reinterpret_cast<::Window>(peer->getNativeHandle()), hints);
        x->xFree(hints);
    }
}

bool NativeWindowPlacement::keepsContentPosition(const juce::Component& window)
{
    return window.getProperties()[keepsContentPositionMark];
}

void NativeWindowPlacement::placeWhenShown(juce::Component& window, std::function<void()> placed)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (!keepsContentPosition(window) || !routeFrameworkThroughOurs())
    {
        placed();
        return;
    }
    auto* placement = placementOf(window);
    if (placement == nullptr)
    {
        placements().push_back(std::make_unique<Placement>());
        placement = placements().back().get();
        placement->window = &window;
    }
    const auto shown = juce::Desktop::getInstance().getDisplays().logicalToPhysical(window.getScreenBounds());
    placement->position = shown.getTopLeft();
    placement->size = shown.getBottomRight() - shown.getTopLeft();
    placement->placed = std::move(placed);
    if (auto* peer = window.getPeer())
        watch(*placement, reinterpret_cast<::Window>(peer->getNativeHandle()));
    // A window shown already reports nothing new.
    juce::MessageManager::callAsync(
        [safeWindow = juce::Component::SafePointer<juce::Component>(&window)]
        {
            if (safeWindow != nullptr)
                checkPlacement(*safeWindow);
        });
}

void NativeWindowPlacement::followFrame(juce::Component& window, std::function<void()> changed)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (!routeFrameworkThroughOurs())
        return;
    if (frameExtentsAtom.load() == None)
    {
        auto* display = XDisplayWatch::getFrameworkDisplay();
        {
            juce::XWindowSystemUtilities::ScopedXLock xLock;
            frameExtentsAtom =
                juce::XWindowSystemUtilities::Atoms::getCreating(display, "_NET_FRAME_EXTENTS");
            netWmStateAtom = juce::XWindowSystemUtilities::Atoms::getCreating(display, "_NET_WM_STATE");
        }
        StrandedEventDrain::handOverFrameworkEvents();
    }
    auto& list = frameFollowers();
    for (auto& follower : list)
        if (follower.window == &window)
        {
            follower.changed = std::move(changed);
            return;
        }
    list.push_back({&window, std::move(changed)});
}

void NativeWindowPlacement::showAnew(juce::Component& window, std::function<void()> beforeShowing)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* peer = window.getPeer();
    if (peer == nullptr || !routeFrameworkThroughOurs())
    {
        beforeShowing();
        return;
    }
    const auto handle = reinterpret_cast<::Window>(peer->getNativeHandle());
    auto* display = XDisplayWatch::getFrameworkDisplay();
    bool managed = false;
    {
        juce::XWindowSystemUtilities::ScopedXLock xLock;
        auto* x = juce::X11Symbols::getInstance();
        if (wmStateAtom.load() == None)
            wmStateAtom = juce::XWindowSystemUtilities::Atoms::getCreating(display, "WM_STATE");
        managed = !isLetGo(display, handle);
        // ICCCM 4.1.4: unmapped, and told to the window manager by a synthetic UnmapNotify.
        const auto root = x->xRootWindow(display, x->xDefaultScreen(display));
        x->xUnmapWindow(display, handle);
        XEvent event{};
        event.xunmap.type = UnmapNotify;
        event.xunmap.event = root;
        event.xunmap.window = handle;
        event.xunmap.from_configure = False;
        x->xSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        x->xFlush(display);
    }
    StrandedEventDrain::handOverFrameworkEvents();
    auto& list = withdrawals();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& w) { return w.window == &window; }),
               list.end());
    list.push_back({&window, handle, std::move(beforeShowing)});
    // A window no window manager manages is let go at once.
    if (!managed)
        juce::MessageManager::callAsync(showLetGoWindows);
}

bool NativeWindowPlacement::isBeingPlaced(const juce::Component& window)
{
    return placementOf(window) != nullptr;
}

void NativeWindowPlacement::reportPlacement(void* nativeWindowHandle,
                                            std::optional<juce::Rectangle<int>> physicalBounds)
{
    const auto window = reinterpret_cast<::Window>(nativeWindowHandle);
    auto* display = XDisplayWatch::getFrameworkDisplay();
    if (display == nullptr || window == 0)
        return;

    long values[4] = {};
    int count = 0;
    if (physicalBounds)
    {
        values[0] = physicalBounds->getX();
        values[1] = physicalBounds->getY();
        values[2] = physicalBounds->getWidth();
        values[3] = physicalBounds->getHeight();
        count = 4;
    }
    auto* x = juce::X11Symbols::getInstance();
    juce::XWindowSystemUtilities::ScopedXLock xLock;
    x->xChangeProperty(display, window,
                       juce::XWindowSystemUtilities::Atoms::getCreating(display, "_ZEL_PLACED"), XA_INTEGER,
                       32, PropModeReplace, reinterpret_cast<const unsigned char*>(values), count);
    // Read by other programs, which may wait on nothing else.
    x->xFlush(display);
    StrandedEventDrain::handOverFrameworkEvents();
}

bool NativeWindowPlacement::isOnScreen(void* nativeWindowHandle)
{
    const auto window = reinterpret_cast<::Window>(nativeWindowHandle);
    auto* display = XDisplayWatch::getFrameworkDisplay();
    if (display == nullptr || window == 0)
        return true;
    bool viewable = false;
    {
        juce::XWindowSystemUtilities::ScopedXLock xLock;
        XWindowAttributes attributes;
        viewable = juce::X11Symbols::getInstance()->xGetWindowAttributes(display, window, &attributes) != 0 &&
                   attributes.map_state == IsViewable;
    }
    StrandedEventDrain::handOverFrameworkEvents();
    return viewable;
}

} // namespace quorvel
