#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quorvel
{

/** Hands the framework's X events that sit in Xlib's queue back to its handler.

    The event loop runs a connection's handler only when the connection's socket has data. Any
    flush or reply read on the connection outside that handler (the framework waiting for a paint
    to reach the server, a window's bounds asked for, a question of ours) reads whatever events wait
    on the socket into Xlib's queue, where they would stay until the next ones arrive: a window
    mapped or moved would not be seen as such by the application until, say, the pointer moves.

    A window holding one looks at the queue at each vertical blank of its display, a tick the
    framework keeps for every window anyway; code of ours that talks to the server on the
    framework's connection hands over at once. Message thread only. */
class StrandedEventDrain
{
public:
    explicit StrandedEventDrain(juce::Component& window);

    /** Has the handler run soon when events wait in the framework's queue. */
    static void handOverFrameworkEvents();

private:
    juce::VBlankAttachment attachment;

    JUCE_DECLARE_NON_COPYABLE(StrandedEventDrain)
};

} // namespace quorvel
