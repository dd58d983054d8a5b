#pragma once

#include <algorithm>
#include <vector>

namespace utility
{

/** The listener list every subject of the system uses.

    Holds raw pointers without duplicates and without null, and calls them from
    the last added to the first. A listener may add or remove listeners (itself
    included) during a walk, also from a walk nested in it: each walk keeps its
    place across removals, so every listener present when it began is called
    exactly once unless removed before its turn, and one added meanwhile waits
    for the next walk. */
template <typename ListenerType> class ListenerArray
{
public:
    ListenerArray() = default;
    ~ListenerArray()
    {
        // A walk still running (a listener deleted the owner) ends instead of reading freed memory.
        for (auto* walk = walks; walk != nullptr; walk = walk->outer)
            walk->array = nullptr;
    }

    ListenerArray(const ListenerArray&) = delete;
    ListenerArray& operator=(const ListenerArray&) = delete;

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
        const auto index = static_cast<int>(it - listeners.begin());
        listeners.erase(it);
        // Everything from the removed place up moved down by one, the next to call included.
        for (auto* walk = walks; walk != nullptr; walk = walk->outer)
            if (index <= walk->next)
                --walk->next;
        return true;
    }

    bool contains(const ListenerType* listener) const
    {
        return std::find(listeners.begin(), listeners.end(), listener) != listeners.end();
    }

    void clear()
    {
        listeners.clear();
        for (auto* walk = walks; walk != nullptr; walk = walk->outer)
            walk->next = -1;
    }
    int size() const { return static_cast<int>(listeners.size()); }
    bool isEmpty() const { return listeners.empty(); }

    /** Calls callback(listener&) on every listener, last added first. */
    template <typename Callback> void call(Callback&& callback)
    {
        Walk walk(*this);
        while (auto* listener = walk.take())
            callback(*listener);
    }

    /** Like call(), but ends the walk as soon as checker.shouldBailOut() holds: for lists owned by
        a component that a listener may delete (a juce::Component::BailOutChecker on it). */
    template <typename Checker, typename Callback>
    void callChecked(const Checker& checker, Callback&& callback)
    {
        if (checker.shouldBailOut())
            return;

        Walk walk(*this);
        while (auto* listener = walk.take())
        {
            callback(*listener);
            if (checker.shouldBailOut())
                return;
        }
    }

    /** Like call(), skipping one listener (the originator of a change, say). */
    template <typename Callback> void callExcluding(const ListenerType* excluded, Callback&& callback)
    {
        Walk walk(*this);
        while (auto* listener = walk.take())
            if (listener != excluded)
                callback(*listener);
    }

private:
    /** One walk in progress: the index of the next listener to call, kept right by remove() and
        clear(). Walks nest on the stack, the innermost first in the chain. */
    struct Walk
    {
        explicit Walk(ListenerArray& owner) : array(&owner), next(owner.size() - 1), outer(owner.walks)
        {
            owner.walks = this;
        }
        ~Walk()
        {
            if (array != nullptr)
                array->walks = outer;
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

        ListenerType* take()
        {
            if (array == nullptr || next < 0)
                return nullptr;
            return array->listeners[static_cast<size_t>(next--)];
        }

        ListenerArray* array;
        int next;
        Walk* outer;
    };

    std::vector<ListenerType*> listeners;
    Walk* walks = nullptr;
};

} // namespace utility
