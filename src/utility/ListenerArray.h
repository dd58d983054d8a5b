#pragma once

#include <algorithm>
#include <vector>

namespace utility
{

/** The listener list every subject of the system uses.

    Holds raw pointers without duplicates and without null, and calls them from
    the last added to the first. After each call the next index is one below the
    smaller of the current count and the index just called, so a listener may
    remove itself (or others) during the call without another being skipped,
    called twice, or the walk running past the end. */
template <typename ListenerType> class ListenerArray
{
public:
    /** Appends the listener; returns false for null or one already present. */
    bool add(ListenerType* listener)
    {
        if (listener == nullptr || contains(listener))
            return false;
        listeners.push_back(listener);
        return true;
    }

    /** Removes the listener if present; returns whether it was. */
    bool remove(ListenerType* listener)
    {
        auto it = std::find(listeners.begin(), listeners.end(), listener);
        if (it == listeners.end())
            return false;
        listeners.erase(it);
        return true;
    }

    bool contains(const ListenerType* listener) const
    {
        return std::find(listeners.begin(), listeners.end(), listener) != listeners.end();
    }

    void clear() { listeners.clear(); }
    int size() const { return static_cast<int>(listeners.size()); }
    bool isEmpty() const { return listeners.empty(); }

    /** Calls callback(listener&) on every listener, last added first. */
    template <typename Callback> void call(Callback&& callback)
    {
        for (int i = size() - 1; i >= 0; i = std::min(size(), i) - 1)
            callback(*listeners[static_cast<size_t>(i)]);
    }

    /** Like call(), but ends the walk as soon as checker.shouldBailOut() holds: for lists owned by
        a component that a listener may delete (a juce::Component::BailOutChecker on it). Nothing
        of this list is read once the owner has gone. */
    template <typename Checker, typename Callback>
    void callChecked(const Checker& checker, Callback&& callback)
    {
        if (checker.shouldBailOut())
            return;

        for (int i = size() - 1; i >= 0;)
        {
            callback(*listeners[static_cast<size_t>(i)]);
            if (checker.shouldBailOut())
                return;
            i = std::min(size(), i) - 1;
        }
    }

    /** Like call(), skipping one listener (the originator of a change, say). */
    template <typename Callback> void callExcluding(const ListenerType* excluded, Callback&& callback)
    {
        for (int i = size() - 1; i >= 0; i = std::min(size(), i) - 1)
            if (listeners[static_cast<size_t>(i)] != excluded)
                callback(*listeners[static_cast<size_t>(i)]);
    }

private:
    std::vector<ListenerType*> listeners;
};

} // namespace utility
