// What the desktop session's script cannot ask with the X tools at hand.
//
//   zel_desktop_probe tray-owner
//       Exit status 0 while a notification area owns the tray selection of the default screen
//       ("_NET_SYSTEM_TRAY_S<screen>"), 1 while none does, 2 without a display or on bad usage.
//
//   zel_desktop_probe rows <window>
//       The runs of pixel rows of the window that hold ink, as a popup menu's items and separators
//       show: inside a margin of 3 pixels (the menu's outline), each run of rows with a pixel
//       whose colour is not the window's most common one (its background). One line per run, top
//       down: "left top right bottom fill contrast", the box around its ink in screen coordinates
//       (right and bottom exclusive), "plain" when its own most common colour is the background or
//       "filled" when it is another (a highlighted item), and the largest difference of one of its
//       pixels from that colour, summed over red, green and blue (0 to 765): dimmed text has less.
//       Exit status 0; 1 when the window cannot be read; 2 without a display or on bad usage.
//
//   zel_desktop_probe columns <window> <left> <top> <right> <bottom>
//       The runs of pixel columns that hold ink in that box of the window (window coordinates,
//       right and bottom exclusive, clipped to the window), as a bar's titles or a button's caption
//       show: a pixel is ink where it differs from the most common colour of its own row in the box
//       (a background that shades from top to bottom is still background), and gaps narrower than
//       half the box's height (between the letters of a word) are bridged. One line per run, left
//       to right: "left right" in window coordinates, right exclusive. Nothing for a blank box.
//       Exit status 0; 1 when the window cannot be read; 2 without a display or on bad usage.
//
//   zel_desktop_probe root-released <seconds>
//       Waits until no client holds SubstructureRedirect on the root window of the default screen,
//       as a window manager does while it manages the screen. One that has ended lets go only once
//       the X server has closed its connection, which may be a while after its process has gone;
//       a window mapped before then waits for a manager that will never answer. The wait ends on
//       the destruction of the window manager's check window (_NET_SUPPORTING_WM_CHECK), which
//       goes with its connection, and looks again every 100 ms for one that took that window down
//       itself. Exit status 0 once nobody holds it, 1 when it is still held after that many
//       seconds, 2 without a display or on bad usage.
//
//   zel_desktop_probe clipboard
//       The text its owner gives for the CLIPBOARD selection (as UTF8_STRING, asked for as ICCCM
//       has it, with a time stamp of the server's), followed by a newline. Exit status 0; 1 when
//       the selection has no owner or the owner gives no text within 5 s; 2 without a display or
//       on bad usage.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/select.h>

namespace
{
bool readFailed = false;

// The window may go between the question and the answer: an X error makes it unreadable, not fatal.
int noteReadError(Display*, XErrorEvent*)
{
    readFailed = true;
    return 0;
}

struct Colour
{
    int red = 0, green = 0, blue = 0;
};

int channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    const auto bits = mask >> shift;
    return static_cast<int>(((pixel >> shift) & bits) * 255 / bits);
}

int difference(const Colour& a, const Colour& b)
{
    return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
}

unsigned long mostCommon(XImage* image, int left, int top, int right, int bottom)
{
    std::unordered_map<unsigned long, int> counts;
    unsigned long best = 0;
    int bestCount = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
        {
            const auto pixel = XGetPixel(image, x, y);
            if (const int count = ++counts[pixel]; count > bestCount)
            {
                bestCount = count;
                best = pixel;
            }
        }
    return best;
}

bool readWindow(const char* text, Window& window)
{
    char* end = nullptr;
    window = static_cast<Window>(std::strtoul(text, &end, 0));
    return end != text && *end == '\0' && window != None;
}

/** The window's attributes; false when it cannot be read (it may have gone). */
bool readAttributes(Display* display, Window window, XWindowAttributes& attributes)
{
    XSetErrorHandler(noteReadError);
    return XGetWindowAttributes(display, window, &attributes) != 0 && !readFailed;
}

/** The pixels of a box of the window; null when they cannot be read. */
XImage* readBox(Display* display, Window window, int left, int top, int width, int height)
{
    XImage* image = XGetImage(display, window, left, top, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    XSync(display, False);
    if (image != nullptr && readFailed)
    {
        XDestroyImage(image);
        return nullptr;
    }
    return image;
}

int printRows(Display* display, const char* windowText)
{
    Window window = None;
    if (!readWindow(windowText, window))
        return 2;

    XWindowAttributes attributes{};
    if (!readAttributes(display, window, attributes))
        return 1;
    int originX = 0, originY = 0;
    Window child = None;
    XTranslateCoordinates(display, window, attributes.root, 0, 0, &originX, &originY, &child);
    XImage* image = readBox(display, window, 0, 0, attributes.width, attributes.height);
    if (image == nullptr)
        return 1;

    const auto colourOf = [image](unsigned long pixel)
    {
        return Colour{channel(pixel, image->red_mask), channel(pixel, image->green_mask),
                      channel(pixel, image->blue_mask)};
    };
    constexpr int margin = 3;
    const int left = margin, right = attributes.width - margin;
    const int top = margin, bottom = attributes.height - margin;
    if (right <= left || bottom <= top)
    {
        XDestroyImage(image);
        return 0;
    }
    const auto background = mostCommon(image, left, top, right, bottom);

    const auto printRun = [&](int first, int last)
    {
        const auto fill = mostCommon(image, left, first, right, last);
        const auto fillColour = colourOf(fill);
        int inkLeft = right, inkRight = left, contrast = 0;
        for (int y = first; y < last; ++y)
            for (int x = left; x < right; ++x)
            {
                const auto pixel = XGetPixel(image, x, y);
                if (pixel == background)
                    continue;
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x + 1);
                contrast = std::max(contrast, difference(colourOf(pixel), fillColour));
            }
        std::printf("%d %d %d %d %s %d\n", originX + inkLeft, originY + first, originX + inkRight,
                    originY + last, fill == background ? "plain" : "filled", contrast);
    };

    int runStart = -1;
    for (int y = top; y <= bottom; ++y)
    {
        bool ink = false;
        for (int x = left; y < bottom && x < right && !ink; ++x)
            ink = XGetPixel(image, x, y) != background;
        if (ink && runStart < 0)
            runStart = y;
        else if (!ink && runStart >= 0)
        {
            printRun(runStart, y);
            runStart = -1;
        }
    }
    XDestroyImage(image);
    return 0;
}

bool readNumber(const char* text, long& number)
{
    char* end = nullptr;
    number = std::strtol(text, &end, 0);
    return end != text && *end == '\0';
}

int printColumns(Display* display, char** box)
{
    Window window = None;
    long left = 0, top = 0, right = 0, bottom = 0;
    if (!readWindow(box[0], window) || !readNumber(box[1], left) || !readNumber(box[2], top) ||
        !readNumber(box[3], right) || !readNumber(box[4], bottom))
        return 2;

    XWindowAttributes attributes{};
    if (!readAttributes(display, window, attributes))
        return 1;
    left = std::max(left, 0L);
    top = std::max(top, 0L);
    right = std::min(right, static_cast<long>(attributes.width));
    bottom = std::min(bottom, static_cast<long>(attributes.height));
    if (right <= left || bottom <= top)
        return 0;

    const int width = static_cast<int>(right - left), height = static_cast<int>(bottom - top);
    XImage* image = readBox(display, window, static_cast<int>(left), static_cast<int>(top), width, height);
    if (image == nullptr)
        return 1;

    std::vector<bool> ink(static_cast<size_t>(width), false);
    for (int y = 0; y < height; ++y)
    {
        const auto background = mostCommon(image, 0, y, width, y + 1);
        for (int x = 0; x < width; ++x)
            if (XGetPixel(image, x, y) != background)
                ink[static_cast<size_t>(x)] = true;
    }
    XDestroyImage(image);

    const int bridged = std::max(1, height / 2);
    int runStart = -1, runEnd = -1;
    for (int x = 0; x <= width; ++x)
    {
        if (x < width && ink[static_cast<size_t>(x)])
        {
            if (runStart >= 0 && x - runEnd >= bridged)
            {
                std::printf("%ld %ld\n", left + runStart, left + runEnd);
                runStart = -1;
            }
            if (runStart < 0)
                runStart = x;
            runEnd = x + 1;
        }
    }
    if (runStart >= 0)
        std::printf("%ld %ld\n", left + runStart, left + runEnd);
    return 0;
}

// Waits for the next event of that type on the window, until the time given at most.
bool awaitEvent(Display* display, Window window, int type, XEvent& event,
                std::chrono::steady_clock::time_point giveUpAt)
{
    for (;;)
    {
        while (XPending(display) > 0)
        {
            XNextEvent(display, &event);
            if (event.type == type && event.xany.window == window)
                return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
            giveUpAt - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        const int fd = ConnectionNumber(display);
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval wait{static_cast<time_t>(left.count() / 1000000),
                     static_cast<suseconds_t>(left.count() % 1000000)};
        select(fd + 1, &readable, nullptr, nullptr, &wait);
    }
}

int printClipboard(Display* display)
{
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom target = XInternAtom(display, "ZEL_PROBE_CLIPBOARD", False);
    if (XGetSelectionOwner(display, clipboard) == None)
        return 1;

    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display, window, PropertyChangeMask);

    // A time stamp of the server's for the request: an empty append to a property of ours.
    XChangeProperty(display, window, target, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent event{};
    if (!awaitEvent(display, window, PropertyNotify, event, giveUpAt))
        return 1;
    XDeleteProperty(display, window, target);
    XConvertSelection(display, clipboard, utf8, target, window, event.xproperty.time);
    if (!awaitEvent(display, window, SelectionNotify, event, giveUpAt) || event.xselection.property == None)
        return 1;

    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, target, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count,
                           &remaining, &data) != Success ||
        format != 8)
    {
        if (data != nullptr)
            XFree(data);
        return 1;
    }
    std::fwrite(data, 1, count, stdout);
    std::printf("\n");
    XFree(data);
    return 0;
}

bool rootRedirected(Display* display)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, DefaultRootWindow(display), &attributes) != 0 &&
           (attributes.all_event_masks & SubstructureRedirectMask) != 0;
}

int awaitRootReleased(Display* display, const char* secondsText)
{
    long seconds = 0;
    if (!readNumber(secondsText, seconds) || seconds < 0)
        return 2;
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);

    // The check window may have gone already: that error is no failure.
    XSetErrorHandler(noteReadError);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    Window check = None;
    if (XGetWindowProperty(display, DefaultRootWindow(display),
                           XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False, XA_WINDOW,
                           &type, &format, &count, &remaining, &data) == Success &&
        format == 32 && count == 1 && data != nullptr)
        check = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
    if (data != nullptr)
        XFree(data);
    if (check != None)
        XSelectInput(display, check, StructureNotifyMask);

    // Asked after the selection: a destruction from then on wakes the wait.
    while (rootRedirected(display))
    {
        const auto now = std::chrono::steady_clock::now();
        if (now >= giveUpAt)
            return 1;
        XEvent event{};
        awaitEvent(display, check, DestroyNotify, event,
                   std::min(giveUpAt, now + std::chrono::milliseconds(100)));
    }
    return 0;
}

int printTrayOwner(Display* display)
{
    const auto name = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display));
    const Atom selection = XInternAtom(display, name.c_str(), False);
    const Window owner = XGetSelectionOwner(display, selection);
    std::printf("0x%lx\n", static_cast<unsigned long>(owner));
    return owner != None ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    const bool trayOwner = argc == 2 && std::strcmp(argv[1], "tray-owner") == 0;
    const bool rows = argc == 3 && std::strcmp(argv[1], "rows") == 0;
    const bool columns = argc == 7 && std::strcmp(argv[1], "columns") == 0;
    const bool clipboard = argc == 2 && std::strcmp(argv[1], "clipboard") == 0;
    const bool rootReleased = argc == 3 && std::strcmp(argv[1], "root-released") == 0;
    if (!trayOwner && !rows && !columns && !clipboard && !rootReleased)
    {
        std::fprintf(stderr, "usage: zel_desktop_probe tray-owner | rows <window> | "
                             "columns <window> <left> <top> <right> <bottom> | clipboard | "
                             "root-released <seconds>\n");
        return 2;
    }

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 2;
    const int status = rows           ? printRows(display, argv[2])
                       : columns      ? printColumns(display, argv + 2)
                       : clipboard    ? printClipboard(display)
                       : rootReleased ? awaitRootReleased(display, argv[2])
                                      : printTrayOwner(display);
    XCloseDisplay(display);
    return status;
}
