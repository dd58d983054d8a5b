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

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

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

int printRows(Display* display, const char* windowText)
{
    char* end = nullptr;
    const auto window = static_cast<Window>(std::strtoul(windowText, &end, 0));
    if (end == windowText || *end != '\0' || window == None)
        return 2;

    XSetErrorHandler(noteReadError);
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0 || readFailed)
        return 1;
    int originX = 0, originY = 0;
    Window child = None;
    XTranslateCoordinates(display, window, attributes.root, 0, 0, &originX, &originY, &child);
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    XSync(display, False);
    if (image == nullptr || readFailed)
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
    if (!trayOwner && !rows)
    {
        std::fprintf(stderr, "usage: zel_desktop_probe tray-owner | rows <window>\n");
        return 2;
    }

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 2;
    const int status = rows ? printRows(display, argv[2]) : printTrayOwner(display);
    XCloseDisplay(display);
    return status;
}
