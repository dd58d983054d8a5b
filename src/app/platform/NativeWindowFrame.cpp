// Kept apart from everything else: Xlib's macros (Bool, Status, None...) clash with our other headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstring>
#include <optional>
#include <vector>

#include "app/platform/NativeWindowFrame.h"
#include "app/platform/StrandedEventDrain.h"
#include "app/platform/XDisplayWatch.h"

namespace quorvel
{

namespace
{

/** The property's first numbers (format 32, which Xlib hands over as longs); empty when the
    window has no such property of that type, or fewer numbers. The caller holds the display's lock. */
std::vector<long> cardinalsOf(::Display* display, ::Window window, const char* name, long count)
{
    // Looking the atom up without creating it leaves the server's atom table alone: a name nobody
    // has interned cannot be a property of any window, so None already means there is nothing to
    // read.
    const auto atom = juce::XWindowSystemUtilities::Atoms::getIfExists(display, name);
    if (atom == None)
        return {};
    const juce::XWindowSystemUtilities::GetXProperty property(display, window, atom, 0, count, false,
                                                              XA_CARDINAL);
    // All or nothing: a caller that gets a non-empty result may index every number it asked for
    // without checking the size again.
    if (!property.success || property.actualType != XA_CARDINAL || property.actualFormat != 32 ||
        property.numItems < static_cast<unsigned long>(count))
        return {};
    // Copied out because the property's data goes with the property object at the return. Each
    // item fills a whole long, even where a long has 64 bits, so four numbers take 32 bytes there.
    std::vector<long> values(static_cast<size_t>(count));
    std::memcpy(values.data(), property.data, values.size() * sizeof(long));
    return values;
}

/** The frame around the viewable window. The caller holds the display's lock. */
std::optional<juce::BorderSize<int>> readFrame(::Display* display, ::Window window)
{
    // Published extents win; geometry is measured only without them. BorderSize takes top, left,
    // bottom, right, so extents of 1, 2, 30, 4 become 30, 1, 4, 2.
    auto* x = juce::X11Symbols::getInstance();
    XWindowAttributes attributes{};
    if (x->xGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable)
        return std::nullopt;

    // EWMH: left, right, top, bottom.
    if (const auto extents = cardinalsOf(display, window, "_NET_FRAME_EXTENTS", 4); !extents.empty())
        return juce::BorderSize<int>(static_cast<int>(extents[2]), static_cast<int>(extents[0]),
                                     static_cast<int>(extents[3]), static_cast<int>(extents[1]));

    // ICCCM: the window manager reparents the window into its frame, a child of the root window.
    ::Window topLevel = window;
    // Climbs to the ancestor directly below the root, since a window manager may nest several
    // windows: content in a holder in a frame ends at the frame.
    for (;;)
    {
        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (x->xQueryTree(display, topLevel, &root, &parent, &children, &count) == 0)
            return std::nullopt;
        // Xlib allocates the list of children at each step, and it is null for a window without
        // any.
        if (children != nullptr)
            x->xFree(children);
        if (parent == root || parent == 0)
            break;
        topLevel = parent;
    }
    // Never reparented: a known border of zero, unlike the empty result of a failed query.
    if (topLevel == window)
        return juce::BorderSize<int>();

    ::Window root = 0, child = 0;
    int frameX = 0, frameY = 0, contentX = 0, contentY = 0;
    unsigned int frameWidth = 0, frameHeight = 0, border = 0, depth = 0;
    // The top-level window's position is relative to its parent, the root, and the content's
    // origin is translated to the root too, so the two can be subtracted.
    if (x->xGetGeometry(display, topLevel, &root, &frameX, &frameY, &frameWidth, &frameHeight, &border,
                        &depth) == 0 ||
        x->xTranslateCoordinates(display, window, root, 0, 0, &contentX, &contentY, &child) == 0)
        return std::nullopt;
    // X leaves the border out of a window's width and height, though its position is the border's
    // outer corner: width 810 with a border of 1 spans 812.
    const int outerWidth = static_cast<int>(frameWidth + 2 * border);
    const int outerHeight = static_cast<int>(frameHeight + 2 * border);
    const int left = contentX - frameX;
    const int top = contentY - frameY;
    // A borderless 810 by 640 frame at 100, 50 around 800 by 600 content at 105, 80 gives top 30,
    // left 5, bottom 10, right 5. Negative differences count as no border on that side.
    return juce::BorderSize<int>(juce::jmax(0, top), juce::jmax(0, left),
                                 juce::jmax(0, outerHeight - top - attributes.height),
                                 juce::jmax(0, outerWidth - left - attributes.width));
}

} // namespace

std::optional<juce::BorderSize<int>> NativeWindowFrame::frameOf(void* nativeWindowHandle)
{
    const auto window = reinterpret_cast<::Window>(nativeWindowHandle);
    auto* display = XDisplayWatch::getFrameworkDisplay();
    if (display == nullptr || window == 0)
        return std::nullopt;
    std::optional<juce::BorderSize<int>> frame;
    {
        juce::XWindowSystemUtilities::ScopedXLock xLock;
        frame = readFrame(display, window);
    }
    // Waiting for the replies may have read events into Xlib's queue, so this runs whether or not
    // a frame was found.
    StrandedEventDrain::handOverFrameworkEvents();
    return frame;
}

bool NativeWindowFrame::isMaximised(void* nativeWindowHandle)
{
    const auto window = reinterpret_cast<::Window>(nativeWindowHandle);
    auto* display = XDisplayWatch::getFrameworkDisplay();
    if (display == nullptr || window == 0)
        return false;
    bool vertically = false, horizontally = false;
    {
        juce::XWindowSystemUtilities::ScopedXLock xLock;
        using juce::XWindowSystemUtilities::Atoms;
        const auto state = Atoms::getIfExists(display, "_NET_WM_STATE");
        const auto vertical = Atoms::getIfExists(display, "_NET_WM_STATE_MAXIMIZED_VERT");
        const auto horizontal = Atoms::getIfExists(display, "_NET_WM_STATE_MAXIMIZED_HORZ");
        // If any of the three names was never interned, no window can be maximised both ways, and
        // both flags stay false.
        if (state != None && vertical != None && horizontal != None)
        {
            const juce::XWindowSystemUtilities::GetXProperty property(display, window, state, 0, 64, false,
                                                                      XA_ATOM);
            if (property.success && property.actualType == XA_ATOM && property.actualFormat == 32)
            {
                // Format 32 items arrive as longs, the size of an Atom, so the data can be read in
                // place.
                const auto* atoms = reinterpret_cast<const ::Atom*>(property.data);
                for (unsigned long i = 0; i < property.numItems; ++i)
                {
                    // The atoms come in any order among other states, so each axis is remembered
                    // separately; one alone is not enough.
                    vertically = vertically || atoms[i] == vertical;
                    horizontally = horizontally || atoms[i] == horizontal;
                }
            }
        }
    }
    StrandedEventDrain::handOverFrameworkEvents();
    return vertically && horizontally;
}

std::optional<juce::Rectangle<int>> NativeWindowFrame::workArea()
{
    auto* display = XDisplayWatch::getFrameworkDisplay();
    if (display == nullptr)
        return std::nullopt;
    std::optional<juce::Rectangle<int>> area;
    {
        juce::XWindowSystemUtilities::ScopedXLock xLock;
        auto* x = juce::X11Symbols::getInstance();
        const auto root = x->xRootWindow(display, x->xDefaultScreen(display));
        // One x, y, width, height per desktop.
        long desktop = 0;
        // A missing or out-of-range desktop number falls back to desktop 0; the limit also caps
        // the read below at 256 numbers.
        if (const auto current = cardinalsOf(display, root, "_NET_CURRENT_DESKTOP", 1);
            !current.empty() && current[0] >= 0 && current[0] < 64)
            desktop = current[0];
        // Desktop 2 needs 12 numbers and uses the last four. A shorter list gives no area rather
        // than another desktop's.
        if (const auto areas = cardinalsOf(display, root, "_NET_WORKAREA", 4 * (desktop + 1)); !areas.empty())
        {
            const auto* values = areas.data() + 4 * desktop;
            const juce::Rectangle<int> found(static_cast<int>(values[0]), static_cast<int>(values[1]),
                                             static_cast<int>(values[2]), static_cast<int>(values[3]));
            // An area without width or height is treated as none published.
            if (!found.isEmpty())
                area = found;
        }
    }
    StrandedEventDrain::handOverFrameworkEvents();
    return area;
}

} // namespace quorvel
