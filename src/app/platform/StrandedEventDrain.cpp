// Kept apart from everything else: Xlib's macros (Bool, Status, None...) clash with our other headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include "app/platform/StrandedEventDrain.h"
#include "app/platform/XDisplayWatch.h"

namespace quorvel
{

StrandedEventDrain::StrandedEventDrain(juce::Component& window)
    : attachment(&window, [] { handOverFrameworkEvents(); })
{
}

void StrandedEventDrain::handOverFrameworkEvents()
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* display = XDisplayWatch::getFrameworkDisplay();
    // The handler is not called from here: a vertical blank is called out of a window the
    // handler's events may delete.
    // Not coalesced: a flag would stay set for good with a message the queue drops at shutdown.
    // A second hand-over finds the queue empty.
    if (display == nullptr || QLength(display) == 0)
        return;
    juce::MessageManager::callAsync(
        []
        {
            if (auto* current = XDisplayWatch::getFrameworkDisplay();
                current != nullptr && QLength(current) > 0)
                juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd(
                    juce::X11Symbols::getInstance()->xConnectionNumber(current));
        });
}

} // namespace quorvel
