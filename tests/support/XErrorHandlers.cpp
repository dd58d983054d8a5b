// Kept apart from everything else: Xlib's macros (Bool, Status, None...) clash with GoogleTest and JUCE.
#include <X11/Xlib.h>
#include <cstdlib>

namespace
{
int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

namespace zeltest
{

void installXErrorHandlers()
{
    // Bare Xvfb has no window manager; JUCE only installs its forgiving X error
    // handler inside a full application, so the runner installs one of its own.
    if (std::getenv("DISPLAY") == nullptr)
        return;
    XInitThreads();
    XSetErrorHandler(ignoreXError);
}

} // namespace zeltest
