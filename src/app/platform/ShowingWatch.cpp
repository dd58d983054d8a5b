// Kept apart from everything else: Xlib's macros (Bool, Status, None...) clash with our other headers.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "app/platform/ShowingWatch.h"
#include "app/platform/XDisplayWatch.h"
#include "app/platform/XlibLibrary.h"

namespace quorvel
{

/** The windows' WM_STATE as last read, shared by every watch and alive while one follows a window.

    The framework selects property changes on its windows, so its connection hears the window
    manager write WM_STATE. Xlib hands each event to the display's converter for its type as it
    reads it in, before anyone takes it off the queue; ours notes the window there, and its state
    is read again only then. (Not in XNextEvent: others in the program route the framework's entry
    point through theirs again each time they open a window, and a second router would end up
    handing on to itself.) */
struct ShowingWatch::Tracker
{
    /** The window has no WM_STATE (no window manager manages it). */
    static constexpr long noState = -1;

    struct FollowedWindow
    {
        long state = noState;
        /** Read since the last change was heard of. */
        bool fresh = false;
        /** Whether it was minimised when first read, or when its watches were last told. */
        bool toldMinimised = false;
        /** The watches that follow it. */
        int watches = 0;
    };

    using WireToEvent = Bool (*)(::Display*, XEvent*, void*);
    using SetWireToEvent = WireToEvent (*)(::Display*, int, WireToEvent);

    static Tracker*& shared()
    {
        static Tracker* tracker = nullptr;
        return tracker;
    }

    /** The shared tracker, made if there is none; null without a display. */
    static Tracker* get()
    {
        auto*& tracker = shared();
        if (tracker == nullptr)
            if (auto* display = XDisplayWatch::getFrameworkDisplay();
                display != nullptr && setWireToEvent() != nullptr)
                tracker = new Tracker(display);
        return tracker;
    }

    static SetWireToEvent setWireToEvent()
    {
        static const auto function = XlibLibrary::find<SetWireToEvent>("XESetWireToEvent");
        return function;
    }

    explicit Tracker(::Display* d) : display(d)
    {
        {
            juce::XWindowSystemUtilities::ScopedXLock xLock;
            wmState = juce::X11Symbols::getInstance()->xInternAtom(display, "WM_STATE", False);
        }
        noticed().atom = wmState;
        previousConverter() = setWireToEvent()(display, PropertyNotify, &convertEvent);
    }

    ~Tracker()
    {
        noticed().atom = None;
        // Unless the framework has closed the display meanwhile (it opens one display per run).
        if (XDisplayWatch::getFrameworkDisplay() == display)
            setWireToEvent()(display, PropertyNotify, previousConverter());
        const std::lock_guard<std::mutex> guard(noticed().lock);
        noticed().windows.clear();
    }

    //==============================================================================
    // Changes, as the display converts its events.

    /** The windows whose WM_STATE changed, noted wherever the display's events are read. */
    struct Noticed
    {
        std::atomic<::Atom> atom{None};
        std::mutex lock;
        std::vector<::Window> windows;
        std::atomic<bool> posted{false};
    };

    static Noticed& noticed()
    {
        static Noticed n;
        return n;
    }

    static WireToEvent& previousConverter()
    {
        static WireToEvent converter = nullptr;
        return converter;
    }

    /** Called by Xlib with the display locked, on whichever thread reads it: notes and posts only. */
    static Bool convertEvent(::Display* d, XEvent* event, void* wire)
    {
        const auto converted = previousConverter()(d, event, wire);
        auto& n = noticed();
        const auto atom = n.atom.load();
        if (converted == False || atom == None || event->type != PropertyNotify ||
            event->xproperty.atom != atom)
            return converted;
        {
            const std::lock_guard<std::mutex> guard(n.lock);
            n.windows.push_back(event->xproperty.window);
        }
        if (!n.posted.exchange(true))
            juce::MessageManager::callAsync(
                []
                {
                    noticed().posted = false;
                    if (auto* tracker = shared())
                        tracker->tellChanged();
                });
        return converted;
    }

    /** Marks the windows noted since as changed: read again when next asked about. */
    void takeNoticed()
    {
        std::vector<::Window> windowsNoticed;
        {
            auto& n = noticed();
            const std::lock_guard<std::mutex> guard(n.lock);
            windowsNoticed.swap(n.windows);
        }
        for (const auto window : windowsNoticed)
            if (const auto entry = windows.find(window); entry != windows.end())
            {
                entry->second.fresh = false;
                if (std::find(changed.begin(), changed.end(), window) == changed.end())
                    changed.push_back(window);
            }
    }

    /** Tells the watches of each changed window whether it is minimised now, if that changed. */
    void tellChanged()
    {
        takeNoticed();
        const juce::WeakReference<Tracker> alive(this);
        for (const auto window : std::exchange(changed, {}))
        {
            if (alive == nullptr)
                return;
            const auto entry = windows.find(window);
            if (entry == windows.end())
                continue;
            auto& followed = refreshed(entry->first, entry->second);
            const auto minimised = followed.state == IconicState;
            if (minimised == followed.toldMinimised)
                continue;
            followed.toldMinimised = minimised;
            tell(window);
        }
    }

    /** Calls back the watches of the window; a callback may end any watch, the tracker too. */
    void tell(::Window window)
    {
        std::vector<juce::WeakReference<ShowingWatch>> told;
        for (auto* watch : watches)
            if (reinterpret_cast<::Window>(watch->watched) == window)
                told.emplace_back(watch);
        for (auto& watch : told)
            if (watch != nullptr && reinterpret_cast<::Window>(watch->watched) == window)
                watch->minimisedChanged();
    }

    //==============================================================================
    // States.

    /** The window's entry, read if it is new or has changed since. */
    FollowedWindow& follow(::Window window)
    {
        takeNoticed();
        const auto [entry, added] = windows.try_emplace(window);
        auto& followed = refreshed(window, entry->second);
        if (added)
            followed.toldMinimised = followed.state == IconicState;
        return followed;
    }

    /** Reads the window's state unless it is known since the last change, as the framework reads
        it: the first number of WM_STATE. */
    FollowedWindow& refreshed(::Window window, FollowedWindow& followed)
    {
        if (followed.fresh)
            return followed;
        juce::XWindowSystemUtilities::ScopedXLock xLock;
        const juce::XWindowSystemUtilities::GetXProperty property(display, window, wmState, 0, 64, false,
                                                                  wmState);
        followed.state = noState;
        if (property.success && property.actualType == wmState && property.actualFormat == 32 &&
            property.numItems > 0)
            std::memcpy(&followed.state, property.data, sizeof(followed.state));
        followed.fresh = true;
        return followed;
    }

    /** One watch less follows the window. */
    void release(::Window window)
    {
        if (auto entry = windows.find(window); entry != windows.end() && --entry->second.watches <= 0)
            windows.erase(entry);
    }

    ::Display* const display;
    ::Atom wmState = None;
    std::map<::Window, FollowedWindow> windows;
    std::vector<ShowingWatch*> watches;
    /** Windows whose watches may have to hear that they were minimised or restored. */
    std::vector<::Window> changed;

    JUCE_DECLARE_WEAK_REFERENCEABLE(Tracker)
    JUCE_DECLARE_NON_COPYABLE(Tracker)
};

ShowingWatch::ShowingWatch(const juce::Component& c, std::function<void()> changed)
    : component(c), minimisedChanged(std::move(changed))
{
}

ShowingWatch::~ShowingWatch()
{
    unwatch();
}

bool ShowingWatch::isShowing()
{
    // As the framework answers: every component up to the top one visible, and the top one's
    // window on the desktop and not minimised.
    const auto* top = &component;
    for (;; top = top->getParentComponent())
    {
        if (!top->isVisible())
            return false;
        if (top->getParentComponent() == nullptr)
            break;
    }
    auto* peer = top->getPeer();
    if (peer == nullptr)
    {
        unwatch();
        return false;
    }
    auto* window = peer->getNativeHandle();
    if (window != watched)
        watch(window);
    if (watched == nullptr)
        return !peer->isMinimised(); // without a tracker, asked as the framework asks
    return Tracker::shared()->follow(reinterpret_cast<::Window>(window)).state != IconicState;
}

void ShowingWatch::watch(void* window)
{
    auto* tracker = window != nullptr ? Tracker::get() : nullptr;
    if (tracker == nullptr)
    {
        unwatch();
        return;
    }
    ++tracker->follow(reinterpret_cast<::Window>(window)).watches;
    if (watched != nullptr)
        tracker->release(reinterpret_cast<::Window>(watched));
    else
        tracker->watches.push_back(this);
    watched = window;
}

void ShowingWatch::unwatch()
{
    if (watched == nullptr)
        return;
    auto*& tracker = Tracker::shared();
    tracker->release(reinterpret_cast<::Window>(std::exchange(watched, nullptr)));
    auto& watches = tracker->watches;
    watches.erase(std::remove(watches.begin(), watches.end(), this), watches.end());
    if (watches.empty())
    {
        delete tracker;
        tracker = nullptr;
    }
}

} // namespace quorvel
