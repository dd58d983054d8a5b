// Kept apart from everything else: Xlib's macros (Bool, Status, None...) clash with our other headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "app/platform/NativeWindowPlacement.h"
#include "app/platform/StrandedEventDrain.h"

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

/** The peer of a marked window; null for any other window. */
juce::ComponentPeer* markedPeerFor(::Window window)
{
    // Peers belong to the message thread, and the framework sizes its windows only there.
    if (!juce::MessageManager::existsAndIsCurrentThread())
        return nullptr;
    for (int i = juce::ComponentPeer::getNumPeers(); --i >= 0;)
        if (auto* peer = juce::ComponentPeer::getPeer(i);
            peer != nullptr && reinterpret_cast<::Window>(peer->getNativeHandle()) == window)
            return NativeWindowPlacement::keepsContentPosition(peer->getComponent()) ? peer : nullptr;
    return nullptr;
}

juce::Rectangle<int> physicalBoundsOf(const juce::ComponentPeer& peer)
{
    return juce::Desktop::getInstance().getDisplays().logicalToPhysical(peer.getBounds());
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
    if (auto* peer = markedPeerFor(window))
        if (const auto frame = peer->getFrameSizeIfPresent())
        {
            const auto taken = frame->multipliedBy(peer->getPlatformScaleFactor());
            x += taken.getLeft();
            y += taken.getTop();
        }
    frameworkMoveResizeWindow(display, window, x, y, width, height);
}

/** Routes the framework's writes of the hints and its moves through ours, again whenever it has
    loaded its entry points anew; false without an X display. */
bool routeFrameworkThroughOurs()
{
    // Made on first use, with the entry points loaded and the display opened.
    if (juce::XWindowSystem::getInstance()->getDisplay() == nullptr)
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
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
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

void NativeWindowPlacement::reportPlacement(void* nativeWindowHandle,
                                            std::optional<juce::Rectangle<int>> physicalBounds)
{
    const auto window = reinterpret_cast<::Window>(nativeWindowHandle);
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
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
    auto* display = juce::XWindowSystem::getInstance()->getDisplay();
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
