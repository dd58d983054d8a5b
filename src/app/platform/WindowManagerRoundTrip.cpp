// Kept apart from everything else: Xlib's macros (Bool, Status, None...) clash with our other headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "app/platform/StrandedEventDrain.h"
#include "app/platform/WindowManagerRoundTrip.h"
#include "app/platform/XDisplayWatch.h"
#include "app/platform/XlibLibrary.h"

namespace quorvel
{

namespace
{

/** XConfigureWindow, missing from the framework's table of Xlib functions. */
using ConfigureWindow = int (*)(::Display*, ::Window, unsigned int, XWindowChanges*);
ConfigureWindow configureWindow()
{
    static const auto function = XlibLibrary::find<ConfigureWindow>("XConfigureWindow");
    return function;
}

// The framework's own entry point, which ours hands on to.
juce::X11Symbols::XSendEvent frameworkSendEvent = nullptr;
::Atom activeWindowAtom = 0;
/** How many times the framework has asked the window manager to bring a window forward. */
unsigned long activationsAsked = 0;

Status sendEvent(::Display* display, ::Window destination, Bool propagate, long mask, XEvent* event)
{
    if (event != nullptr && event->type == ClientMessage && activeWindowAtom != 0 &&
        event->xclient.message_type == activeWindowAtom)
        ++activationsAsked;
    return frameworkSendEvent(display, destination, propagate, mask, event);
}

/** Counts the framework's requests to bring a window forward, again whenever it has loaded its
    entry points anew. */
void countActivations(::Display* framework)
{
    auto* x = juce::X11Symbols::getInstance();
    if (activeWindowAtom == 0)
        activeWindowAtom = x->xInternAtom(framework, "_NET_ACTIVE_WINDOW", False);
    if (x->xSendEvent != &sendEvent)
    {
        frameworkSendEvent = x->xSendEvent;
        x->xSendEvent = &sendEvent;
    }
}

/** A shown window of the program's that a window manager manages: its parent (the frame, or the
    root window) redirects its configure requests to the window manager. 0 when there is none. */
::Window managedWindow(::Display* display)
{
    auto* x = juce::X11Symbols::getInstance();
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
    {
        auto* peer = juce::ComponentPeer::getPeer(i);
        if (peer == nullptr || (peer->getStyleFlags() & juce::ComponentPeer::windowIsTemporary) != 0 ||
            !peer->getComponent().isShowing())
            continue;
        const auto window = reinterpret_cast<::Window>(peer->getNativeHandle());
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (x->xQueryTree(display, window, &root, &parent, &children, &count) == 0)
            continue;
        if (children != nullptr)
            x->xFree(children);
        XWindowAttributes attributes{};
        if (parent != 0 && x->xGetWindowAttributes(display, parent, &attributes) != 0 &&
            (attributes.all_event_masks & SubstructureRedirectMask) != 0)
            return window;
    }
    return 0;
}

} // namespace

WindowManagerRoundTrip::WindowManagerRoundTrip(std::function<void()> then_) : then(std::move(then_))
{
    JUCE_ASSERT_MESSAGE_THREAD
    ask();
}

void WindowManagerRoundTrip::ask()
{
    auto* x = juce::X11Symbols::getInstance();
    window = 0;
    activationsBefore = activationsAsked;
    ::Window managed = 0;
    if (auto* framework = XDisplayWatch::getFrameworkDisplay())
    {
        juce::XWindowSystemUtilities::ScopedXLock xLock;
        countActivations(framework);
        managed = managedWindow(framework);
    }
    StrandedEventDrain::handOverFrameworkEvents();
    if (managed != 0 && configureWindow() != nullptr)
        display = x->xOpenDisplay(XDisplayWatch::getDisplayName().toRawUTF8());
    if (display == nullptr)
    {
        finish();
        return;
    }
    XDisplayWatch::watch(display,
                         [self = juce::WeakReference<WindowManagerRoundTrip>(this)]
                         {
                             if (self != nullptr && self->isWaiting())
                                 self->finish();
                         });
    // The question goes through a window of the round trip's own, never shown: the window manager's
    // answers about the program's windows look alike whatever request they answer. Its configure
    // requests go to the window manager too, which carries them out in turn with everything else.
    const auto root = x->xRootWindow(display, x->xDefaultScreen(display));
    XSetWindowAttributes attributes{};
    window = x->xCreateWindow(display, root, -10, -10, 1, 1, 0, CopyFromParent, InputOnly, nullptr, 0,
                              &attributes);
    x->xSelectInput(display, window, StructureNotifyMask);
    XWindowChanges resized{};
    resized.width = 2;
    configureWindow()(display, window, CWWidth, &resized);
    x->xFlush(display);
    juce::LinuxEventLoop::registerFdCallback(x->xConnectionNumber(display),
                                             [self = juce::WeakReference<WindowManagerRoundTrip>(this)](int)
                                             {
                                                 if (self != nullptr)
                                                     self->readAnswers();
                                             });
    startTimer(deadlineMs);
    // The answer may be in already, read with the flush.
    readAnswers();
}

WindowManagerRoundTrip::~WindowManagerRoundTrip()
{
    stopTimer();
    closeConnection();
}

void WindowManagerRoundTrip::timerCallback()
{
    finish();
}

void WindowManagerRoundTrip::readAnswers()
{
    if (display == nullptr)
        return;
    auto* x = juce::X11Symbols::getInstance();
    bool answered = false;
    while (!answered && display != nullptr && x->xPending(display) > 0)
    {
        XEvent event{};
        x->xNextEvent(display, &event);
        answered = event.type == ConfigureNotify && event.xconfigure.window == window;
    }
    if (answered)
        finish();
}

void WindowManagerRoundTrip::finish()
{
    stopTimer();
    closeConnection();
    // What the window manager did before its answer has reached the framework's connection too: read
    // it in, and have the framework handle it before the function runs.
    if (auto* framework = XDisplayWatch::getFrameworkDisplay())
    {
        juce::XWindowSystemUtilities::ScopedXLock xLock;
        juce::X11Symbols::getInstance()->xSync(framework, False);
    }
    StrandedEventDrain::handOverFrameworkEvents();
    juce::MessageManager::callAsync(
        [self = juce::WeakReference<WindowManagerRoundTrip>(this)]
        {
            if (self == nullptr)
                return;
            // Handling what came before the answer, the framework may have asked for more: a
            // window holding others back brings itself forward again whenever one of them gets the
            // focus.
            if (activationsAsked != self->activationsBefore && ++self->rounds < maxRounds)
            {
                self->ask();
                return;
            }
            self->done = true;
            if (auto function = std::exchange(self->then, nullptr))
                function();
        });
}

void WindowManagerRoundTrip::closeConnection()
{
    if (display == nullptr)
        return;
    juce::LinuxEventLoop::unregisterFdCallback(juce::X11Symbols::getInstance()->xConnectionNumber(display));
    auto* closing = std::exchange(display, nullptr);
    XDisplayWatch::close(closing);
}

} // namespace quorvel
