// Kept apart from everything else: Xlib's macros (Bool, Status, None...) clash with our other headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "app/platform/StrandedEventDrain.h"
#include "app/platform/SystemTrayOwner.h"
#include "app/platform/XDisplayWatch.h"

namespace quorvel
{

bool SystemTrayOwner::isPresent()
{
    // The framework's own display connection, the one the icon would dock through.
    auto* display = XDisplayWatch::getFrameworkDisplay();
    if (display == nullptr)
        return false;

    auto* x = juce::X11Symbols::getInstance();
    bool owned = false;
    {
        juce::XWindowSystemUtilities::ScopedXLock xLock;
        const auto screen = x->xDefaultScreen(display);
        const auto name = "_NET_SYSTEM_TRAY_S" + juce::String(screen);
        const auto selection = juce::XWindowSystemUtilities::Atoms::getIfExists(display, name.toRawUTF8());
        owned = selection != None && x->xGetSelectionOwner(display, selection) != None;
    }
    StrandedEventDrain::handOverFrameworkEvents();
    return owned;
}

} // namespace quorvel
