// Kept apart from the tests: Xlib's macros (Bool, Status, None...) clash with GoogleTest and JUCE.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <type_traits>
#include <utility>

#include "app/platform/XDisplayWatch.h"
#include "support/XRoundTripCounter.h"

namespace zeltest
{

namespace
{

/** The counting stand-in for one of the framework's entry points. */
template <auto entry, typename Function> struct Counting;

// A plain function pointer carries no state, so each entry point gets its own instantiation, with
// its own statics and a call() of exactly the entry's signature.
template <auto entry, typename Result, typename... Arguments> struct Counting<entry, Result (*)(Arguments...)>
{
    static inline Result (*previous)(Arguments...) = nullptr;
    static inline std::atomic<int>* calls = nullptr;
    /** Whoever routes the entry point through theirs after ours hands on to ours: ours stays in
        the chain until it is on top again, and is never routed anew below them, which would make
        a loop. */
    static inline bool routed = false;

    static Result call(Arguments... arguments)
    {
        // The pointer is copied once so that the test and the increment use the same value. It is
        // null when ours is still in the chain after routeBack(): the call is then handed on
        // uncounted.
        if (auto* c = calls)
            ++*c;
        return previous(arguments...);
    }

    static void route(std::atomic<int>& into)
    {
        auto& symbol = juce::X11Symbols::getInstance()->*entry;
        // Set even when already routed: if ours stayed in the chain after an earlier counter,
        // pointing it at the new count is all it needs.
        calls = &into;
        if (!routed)
        {
            // Saved before the symbol is overwritten, since call() reaches the real function only
            // through it.
            previous = symbol;
            symbol = &call;
            routed = true;
        }
    }

    static void routeBack()
    {
        auto& symbol = juce::X11Symbols::getInstance()->*entry;
        calls = nullptr;
        // If someone else's function is on top, writing ours back would cut theirs out. The symbol
        // then stays as it is and routed stays true.
        if (symbol == &call)
        {
            symbol = previous;
            routed = false;
        }
    }
};

// Type-erased handle on one Counting instantiation, so that entry points of different signatures
// fit in one table.
struct Entry
{
    const char* name;
    void (*route)(std::atomic<int>&);
    void (*routeBack)();
};

template <auto entry> constexpr Entry entryFor(const char* name)
{
    using Stand = Counting<entry, std::decay_t<decltype(std::declval<juce::X11Symbols&>().*entry)>>;
    // The entry is a template argument, so its pointer type is deduced from the X11Symbols member;
    // decay strips the reference so that it matches the Counting specialisation.
    return {name, &Stand::route, &Stand::routeBack};
}

// The framework's entry points that send a request and wait for its reply.
const Entry entries[] = {
    entryFor<&juce::X11Symbols::xGetWindowProperty>("xGetWindowProperty"),
    entryFor<&juce::X11Symbols::xGetWindowAttributes>("xGetWindowAttributes"),
    entryFor<&juce::X11Symbols::xGetGeometry>("xGetGeometry"),
    entryFor<&juce::X11Symbols::xGetInputFocus>("xGetInputFocus"),
    entryFor<&juce::X11Symbols::xQueryPointer>("xQueryPointer"),
    entryFor<&juce::X11Symbols::xQueryTree>("xQueryTree"),
    entryFor<&juce::X11Symbols::xTranslateCoordinates>("xTranslateCoordinates"),
    entryFor<&juce::X11Symbols::xSync>("xSync"),
    entryFor<&juce::X11Symbols::xInternAtom>("xInternAtom"),
    entryFor<&juce::X11Symbols::xGetAtomName>("xGetAtomName"),
    entryFor<&juce::X11Symbols::xGetSelectionOwner>("xGetSelectionOwner"),
    entryFor<&juce::X11Symbols::xGetImage>("xGetImage"),
    entryFor<&juce::X11Symbols::xGetWMHints>("xGetWMHints"),
    entryFor<&juce::X11Symbols::xListProperties>("xListProperties"),
    entryFor<&juce::X11Symbols::xGrabPointer>("xGrabPointer"),
    entryFor<&juce::X11Symbols::xGetModifierMapping>("xGetModifierMapping"),
    entryFor<&juce::X11Symbols::xGetPointerMapping>("xGetPointerMapping"),
    entryFor<&juce::X11Symbols::xQueryExtension>("xQueryExtension"),
    entryFor<&juce::X11Symbols::xShmQueryVersion>("xShmQueryVersion"),
};

constexpr auto numEntries = std::size(entries);
// Parallel to entries: calls[i] counts entries[i].
std::atomic<int> calls[numEntries];
bool counting = false;

} // namespace

XRoundTripCounter::XRoundTripCounter()
{
    // NextRequest is the serial the connection's next request will get; it is read locally and
    // sends nothing.
    if (auto* display = quorvel::XDisplayWatch::getFrameworkDisplay())
        firstRequest = NextRequest(display);
    // The counts and routes are shared by all instances, so a second counter would zero the first
    // one's numbers and route back under it.
    jassert(!counting);
    counting = true;
    for (std::size_t i = 0; i < numEntries; ++i)
    {
        // Zeroed before routing, so no counted call is wiped.
        calls[i] = 0;
        entries[i].route(calls[i]);
    }
}

XRoundTripCounter::~XRoundTripCounter()
{
    for (const auto& entry : entries)
        entry.routeBack();
    counting = false;
}

int XRoundTripCounter::total() const
{
    int sum = 0;
    for (const auto& count : calls)
        sum += count;
    return sum;
}

int XRoundTripCounter::frameworkRequests() const
{
    auto* display = quorvel::XDisplayWatch::getFrameworkDisplay();
    // A difference of serials: 120 at construction and 127 now means 7 requests.
    return display != nullptr ? static_cast<int>(NextRequest(display) - firstRequest) : 0;
}

juce::String XRoundTripCounter::describe() const
{
    juce::StringArray called;
    // Follows the order of the table, not of the calls, and leaves out entries with a count of 0.
    for (std::size_t i = 0; i < numEntries; ++i)
        if (calls[i] > 0)
            called.add(juce::String(entries[i].name) + " " + juce::String(calls[i].load()));
    return called.joinIntoString(", ");
}

} // namespace zeltest
