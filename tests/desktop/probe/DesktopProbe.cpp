// What the desktop session's script cannot ask with the X tools at hand.
//
//   zel_desktop_probe tray-owner
//       Exit status 0 while a notification area owns the tray selection of the default screen
//       ("_NET_SYSTEM_TRAY_S<screen>"), 1 while none does, 2 without a display or on bad usage.

#include <cstdio>
#include <cstring>
#include <string>

#include <X11/Xlib.h>

int main(int argc, char** argv)
{
    if (argc != 2 || std::strcmp(argv[1], "tray-owner") != 0)
    {
        std::fprintf(stderr, "usage: zel_desktop_probe tray-owner\n");
        return 2;
    }

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 2;
    const auto name = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display));
    const Atom selection = XInternAtom(display, name.c_str(), False);
    const Window owner = XGetSelectionOwner(display, selection);
    XCloseDisplay(display);

    std::printf("0x%lx\n", static_cast<unsigned long>(owner));
    return owner != None ? 0 : 1;
}
