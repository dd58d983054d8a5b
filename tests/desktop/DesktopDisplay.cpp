// Kept apart from the tests: Xlib's macros (Bool, Status, None...) clash with GoogleTest and JUCE.
#include "DesktopDisplay.h"

#include "support/XClientWindow.h"

#include <optional>
#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace desktoptest
{

// Lets a test watch and drive an X11 screen through a connection of its own, as a separate client
// beside the program under test. Queries ask the X server afresh and keep no copy of the window
// tree, so an answer can be out of date as soon as it is given. Input goes in through the XTest
// extension and is followed by XSync, which means the server has handled it, not that the
// receiving program has reacted; callers wait for the effect. Window 0 stands for no window, both
// as argument and as result.
struct DesktopDisplay::Connection
{
    Display* display = nullptr;

    /** The 32-bit items of a window's property of the given type, at most `length` of them; none
        when the window has no such property. */
    std::vector<unsigned long> property(::Window window, const char* name, Atom type, long length) const
    {
        // Stays empty on failure, on a property of another type and on one whose items are not 32
        // bits wide, so callers can test the size alone.
        std::vector<unsigned long> items;
        Atom actualType = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, length, False, type,
                               &actualType, &format, &count, &after, &data) == Success &&
            format == 32 && data != nullptr)
        {
            // Xlib hands out format 32 items as an array of long, which takes 8 bytes each on
            // 64-bit Linux, so reading them as 32-bit integers would split each value in two.
            const auto* values = reinterpret_cast<const unsigned long*>(data);
            items.assign(values, values + count);
        }
        // Outside the branch above, because Xlib may have allocated a buffer even when its format
        // was not the wanted one.
        if (data != nullptr)
            XFree(data);
        return items;
    }

    struct Tree
    {
        ::Window parent = 0;
        /** Bottom-most first. */
        std::vector<::Window> children;
    };

    /** The window's parent and children; nothing once it is gone. */
    std::optional<Tree> treeOf(::Window window) const
    {
        ::Window rootWindow = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, window, &rootWindow, &parent, &children, &count) == 0)
            return std::nullopt;
        // Copied before the list is freed. A window without children gives a null list and a count
        // of 0, which makes an empty range.
        Tree tree{parent, {children, children + count}};
        if (children != nullptr)
            XFree(children);
        return tree;
    }
};

DesktopDisplay::DesktopDisplay() : connection(std::make_unique<Connection>())
{
    // Takes the display from $DISPLAY and leaves null when it can't be reached, which isOpen()
    // reports.
    connection->display = XOpenDisplay(nullptr);
}

DesktopDisplay::~DesktopDisplay()
{
    if (connection->display != nullptr)
        XCloseDisplay(connection->display);
}

bool DesktopDisplay::isOpen() const
{
    return connection->display != nullptr;
}

DesktopDisplay::Window DesktopDisplay::root() const
{
    return isOpen() ? DefaultRootWindow(connection->display) : 0;
}

bool DesktopDisplay::isViewable(Window window) const
{
    // IsViewable requires the ancestors to be mapped too: a mapped window inside a hidden frame
    // does not count.
    XWindowAttributes attributes;
    return isOpen() && window != 0 && XGetWindowAttributes(connection->display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

DesktopDisplay::Window DesktopDisplay::parentOf(Window window) const
{
    if (!isOpen() || window == 0)
        return 0;
    const auto tree = connection->treeOf(window);
    return tree ? tree->parent : 0;
}

unsigned long DesktopDisplay::clientOf(Window window) const
{
    return isOpen() ? zeltest::clientOfWindow(connection->display, window) : 0;
}

std::vector<DesktopDisplay::Window> DesktopDisplay::windowsOfClient(unsigned long client) const
{
    std::vector<Window> found;
    if (!isOpen())
        return found;
    // Walks the whole tree with a stack of its own, so the result is in no stacking order. The
    // root itself is not compared, only what lies below it.
    std::vector<::Window> toVisit{root()};
    while (!toVisit.empty())
    {
        const auto tree = connection->treeOf(toVisit.back());
        toVisit.pop_back();
        // A window gone meanwhile takes its subtree along.
        if (!tree)
            continue;
        for (const auto child : tree->children)
        {
            if (clientOf(child) == client)
                found.push_back(child);
            // Visited whether it matched or not, since clients nest: a window manager's frame
            // holds the window of another program.
            toVisit.push_back(child);
        }
    }
    return found;
}

// Climbs until the parent is the root. With window 30 in frame 20 on root 1, the parent of 30 is
// 20 and that of 20 is 1, so 20 is returned; without a frame the window itself is. The root, or a
// window that goes away on the climb, gives 0.
DesktopDisplay::Window DesktopDisplay::topLevelOf(Window window) const
{
    const auto rootWindow = root();
    while (window != 0)
    {
        const auto parent = parentOf(window);
        if (parent == rootWindow || parent == 0)
            return parent == rootWindow ? window : 0;
        window = parent;
    }
    return 0;
}

std::optional<ScreenRect> DesktopDisplay::boundsOf(Window window) const
{
    if (!isOpen() || window == 0)
        return std::nullopt;
    ::Window rootWindow = 0, child = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    if (XGetGeometry(connection->display, window, &rootWindow, &x, &y, &width, &height, &border, &depth) == 0)
        return std::nullopt;
    // XGetGeometry gave a position relative to the parent, which is the frame for a managed
    // window. This overwrites it with the screen position: a window at 4,24 in a frame at 100,50
    // ends up as 104,74.
    if (XTranslateCoordinates(connection->display, window, rootWindow, 0, 0, &x, &y, &child) == 0)
        return std::nullopt;
    return ScreenRect{x, y, static_cast<int>(width), static_cast<int>(height)};
}

bool DesktopDisplay::isFramed(Window window) const
{
    if (!isOpen() || window == 0)
        return false;
    // The window manager sets this property to the widths of the four borders. Only its presence
    // counts, so four zeros also pass.
    return connection->property(window, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4).size() == 4;
}

std::vector<DesktopDisplay::Window> DesktopDisplay::stackingTopDown() const
{
    std::vector<Window> windows;
    if (!isOpen())
        return windows;
    const auto tree = connection->treeOf(root());
    if (!tree)
        return windows;
    // The server lists children bottom-most first, hence the reverse walk. These are children of
    // the root, so a framed window appears as its frame; compare with topLevelOf().
    for (auto it = tree->children.rbegin(); it != tree->children.rend(); ++it)
        if (isViewable(*it))
            windows.push_back(*it);
    return windows;
}

bool DesktopDisplay::claimsWindowManager() const
{
    if (!isOpen())
        return false;
    // Only the claim is read: the window that the property names is not looked up.
    return connection->property(root(), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1).size() == 1;
}

DesktopDisplay::Window DesktopDisplay::notificationAreaOwner() const
{
    if (!isOpen())
        return 0;
    // There is one such selection for each screen, "_NET_SYSTEM_TRAY_S0" for screen 0. Its owner
    // is the tray, or 0 when none runs.
    const auto name = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(connection->display));
    return XGetSelectionOwner(connection->display, XInternAtom(connection->display, name.c_str(), False));
}

unsigned long DesktopDisplay::notificationAreaVisual() const
{
    const auto owner = notificationAreaOwner();
    if (owner == 0)
        return 0;
    const auto named = connection->property(owner, "_NET_SYSTEM_TRAY_VISUAL", XA_VISUALID, 1);
    return named.size() == 1 ? named.front() : 0;
}

unsigned long DesktopDisplay::defaultVisual() const
{
    return isOpen()
               ? XVisualIDFromVisual(DefaultVisual(connection->display, DefaultScreen(connection->display)))
               : 0;
}

unsigned long DesktopDisplay::visualOf(Window window) const
{
    XWindowAttributes attributes;
    if (!isOpen() || window == 0 || XGetWindowAttributes(connection->display, window, &attributes) == 0)
        return 0;
    return XVisualIDFromVisual(attributes.visual);
}

// Gives opaque ARGB values row by row, so the pixel at x, y of the area is at y * width + x. An
// area that reaches beyond the screen gives nothing, because XGetImage would raise an error for
// it.
std::vector<std::uint32_t> DesktopDisplay::capture(const ScreenRect& area) const
{
    std::vector<std::uint32_t> pixels;
    auto* display = connection->display;
    if (!isOpen() || area.x < 0 || area.y < 0 || area.width <= 0 || area.height <= 0 ||
        area.x + area.width > DisplayWidth(display, DefaultScreen(display)) ||
        area.y + area.height > DisplayHeight(display, DefaultScreen(display)))
        return pixels;
    XImage* image = XGetImage(display, root(), area.x, area.y, static_cast<unsigned int>(area.width),
                              static_cast<unsigned int>(area.height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return pixels;
    // In the root window's visual, the screen's default.
    const Visual* visual = DefaultVisual(display, DefaultScreen(display));
    auto channel = [](unsigned long pixel, unsigned long mask) -> std::uint32_t
    {
        // A mask without bits would keep the loop below running forever.
        if (mask == 0)
            return 0;
        while ((mask & 1) == 0)
        {
            mask >>= 1;
            pixel >>= 1;
        }
        // Scales the channel to 0..255. With mask 0xf800 and pixel 0x8000, eleven shifts leave 31
        // and 16, and 16 * 255 / 31 gives 131.
        return static_cast<std::uint32_t>((pixel & mask) * 255 / mask);
    };
    pixels.reserve(static_cast<size_t>(area.width * area.height));
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x)
        {
            const auto pixel = XGetPixel(image, x, y);
            pixels.push_back(0xff000000u | channel(pixel, visual->red_mask) << 16 |
                             channel(pixel, visual->green_mask) << 8 | channel(pixel, visual->blue_mask));
        }
    XDestroyImage(image);
    return pixels;
}

// Finds the background at a screen position even where the window has drawn over it: a child of
// one pixel is laid there, the server paints it with the parent's background, and that pixel is
// read from the screen. Gives nothing when the position is off the screen.
std::optional<std::uint32_t> DesktopDisplay::backgroundOf(Window window, int x, int y) const
{
    if (!isOpen() || window == 0)
        return std::nullopt;
    auto* display = connection->display;
    int inX = 0, inY = 0;
    ::Window child = 0;
    if (XTranslateCoordinates(display, root(), window, x, y, &inX, &inY, &child) == 0)
        return std::nullopt;
    XSetWindowAttributes attributes{};
    // ParentRelative needs a child of the same depth as its parent, which CopyFromParent below
    // ensures.
    attributes.background_pixmap = ParentRelative;
    // Keeps a window manager from framing or moving the probe.
    attributes.override_redirect = True;
    const auto probe = XCreateWindow(display, window, inX, inY, 1, 1, 0, CopyFromParent, InputOutput,
                                     CopyFromParent, CWBackPixmap | CWOverrideRedirect, &attributes);
    XMapRaised(display, probe);
    XSync(display, False);
    const auto origin = boundsOf(probe);
    const auto pixels = origin ? capture({origin->x, origin->y, 1, 1}) : std::vector<std::uint32_t>{};
    // Removed before the result is checked, so that a failed capture leaves no probe behind.
    XDestroyWindow(display, probe);
    XSync(display, False);
    if (pixels.size() != 1)
        return std::nullopt;
    return pixels.front();
}

// The window belongs to this connection and disappears when that closes. On return it has been
// asked for, but a window manager may still be framing it, so wait for isViewable() and isFramed()
// before using its position.
DesktopDisplay::Window DesktopDisplay::openWindow(const ScreenRect& bounds)
{
    if (!isOpen())
        return 0;
    auto* display = connection->display;
    const auto window =
        XCreateSimpleWindow(display, root(), bounds.x, bounds.y, static_cast<unsigned int>(bounds.width),
                            static_cast<unsigned int>(bounds.height), 0, 0, 0x808080);
    XStoreName(display, window, "Another application");
    XSizeHints hints{};
    // Marks position and size as chosen by the user, which window managers tend to respect instead
    // of placing the window themselves.
    hints.flags = USPosition | USSize;
    hints.x = bounds.x;
    hints.y = bounds.y;
    hints.width = bounds.width;
    hints.height = bounds.height;
    XSetWMNormalHints(display, window, &hints);
    XMapRaised(display, window);
    XSync(display, False);
    return window;
}

void DesktopDisplay::movePointer(int x, int y)
{
    if (!isOpen())
        return;
    XTestFakeMotionEvent(connection->display, DefaultScreen(connection->display), x, y, CurrentTime);
    XSync(connection->display, False);
}

DesktopDisplay::Window DesktopDisplay::windowUnderPointer() const
{
    if (!isOpen())
        return 0;
    ::Window window = root(), under = 0, rootWindow = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int buttons = 0;
    // Each query names the direct child under the pointer, so this steps from root to frame to
    // client window and stops at the innermost one. The bare root counts as no window.
    while (
        XQueryPointer(connection->display, window, &rootWindow, &under, &rootX, &rootY, &x, &y, &buttons) &&
        under != 0)
        window = under;
    return window == root() ? 0 : window;
}

void DesktopDisplay::click(int x, int y)
{
    if (!isOpen())
        return;
    auto* display = connection->display;
    // The button events carry no position and act where the pointer is, so the move has to come
    // first.
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
}

// The key goes wherever the keyboard focus is at that moment. Shift is never added, so a keysym
// that needs it arrives as the key's unshifted one: XK_A types a small a.
void DesktopDisplay::pressKey(unsigned long keysym, bool withControl)
{
    if (!isOpen())
        return;
    auto* display = connection->display;
    const auto control = XKeysymToKeycode(display, XK_Control_L);
    const auto key = XKeysymToKeycode(display, keysym);
    if (withControl)
        XTestFakeKeyEvent(display, control, True, CurrentTime);
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    // Released after the key, so that Control is held for the whole stroke, and released at all so
    // that it doesn't affect later input.
    if (withControl)
        XTestFakeKeyEvent(display, control, False, CurrentTime);
    XSync(display, False);
}

} // namespace desktoptest
