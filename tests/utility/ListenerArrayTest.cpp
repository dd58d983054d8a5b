/*
 * Checks how a listener list behaves when the listeners it is calling change it, or delete its
 * owner. Each test fills a list with recorders, walks it, and compares the names the recorders
 * append to one shared vector with the expected order. A recorder can also run a hook when called,
 * which is how a case removes, adds, clears or starts a nested walk in the middle of a walk. Plain
 * walks run on a Subject; checked walks take a JUCE bail-out checker that watches a component.
 */
#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "utility/ListenerArray.h"

namespace
{

// The vector behind calls belongs to the test and must be set and outlive the recorder, because
// called() dereferences it without a check. An empty onCall just means that nothing happens beyond
// the recording.
struct Recorder
{
    std::string name;
    std::vector<std::string>* calls = nullptr;
    std::function<void()> onCall;

    void called()
    {
        // The name goes in before the hook runs, so whatever a nested walk records stands after
        // the name of the recorder that started it.
        calls->push_back(name);
        if (onCall)
            onCall();
    }
};

// The recorders hold the address of this object's calls and the list holds the addresses of the
// recorders, so a Subject has to stay where it was built; a copy would still point into the
// original.
struct Subject
{
    std::vector<std::string> calls;
    Recorder a{"a", &calls}, b{"b", &calls}, c{"c", &calls}, d{"d", &calls};
    utility::ListenerArray<Recorder> list;

    void addAll()
    {
        for (auto* r : {&a, &b, &c, &d})
            list.add(r);
    }
    void walk()
    {
        list.call([](Recorder& r) { r.called(); });
    }
};

/** Arranges that the caller, whenever it is called, removes each of those gone. */
std::function<void(Subject&)> removing(Recorder Subject::*caller, std::vector<Recorder Subject::*> gone)
{
    // Member pointers let the table of cases name recorders before any Subject exists. Both are
    // captured by value, since the parameters are gone by the time a case is arranged.
    return [caller, gone](Subject& t)
    {
        (t.*caller).onCall = [&t, gone]
        {
            for (auto recorder : gone)
                t.list.remove(&(t.*recorder));
        };
    };
}

TEST(ListenerArray, IgnoresNullAndDuplicates)
{
    Subject s;
    auto& list = s.list;
    auto& a = s.a;
    EXPECT_FALSE(list.add(nullptr));
    EXPECT_TRUE(list.add(&a));
    EXPECT_FALSE(list.add(&a));
    EXPECT_EQ(list.size(), 1);
    list.remove(&a);
    EXPECT_TRUE(list.isEmpty());
}

TEST(ListenerArray, CallsLastAddedFirst)
{
    Subject s;
    s.addAll();
    s.walk();
    EXPECT_EQ(s.calls, (std::vector<std::string>{"d", "c", "b", "a"}));
}

TEST(ListenerArray, RemovalsDuringTheWalk)
{
    struct Case
    {
        const char* what;
        std::function<void(Subject&)> arrange;
        std::vector<std::string> expected;
    };
    // With a, b, c, d at indices 0 to 3 a full walk goes from 3 down to 0. When d removes d, c and
    // b, only a at index 0 is left, so the walk has to drop from 3 to 0 and not read index 2.
    const std::vector<Case> cases{
        {"self removal skips nobody", removing(&Subject::c, {&Subject::c}), {"d", "c", "b", "a"}},
        {"removing an earlier one skips it and calls the caller once",
         removing(&Subject::d, {&Subject::b}),
         {"d", "c", "a"}},
        {"removing the next one skips only it", removing(&Subject::c, {&Subject::b}), {"d", "c", "a"}},
        {"removing itself and an earlier one",
         removing(&Subject::c, {&Subject::c, &Subject::a}),
         {"d", "c", "b"}},
        {"one removed and added back waits for the next walk",
         [](Subject& t)
         {
             t.d.onCall = [&t]
             {
                 // Removing b leaves a, c, d and adding it back gives a, c, d, b. It now stands
                 // behind d, whose turn has come already, so this walk goes on with c and a.
                 t.list.remove(&t.b);
                 t.list.add(&t.b);
             };
         },
         {"d", "c", "a"}},
        {"a nested walk that removes an earlier one leaves the outer walk's place right",
         [](Subject& t)
         {
             // The outer walk records d, c; the inner one records d, c, b, a, and a removes itself
             // at its end. Back outside, b is still due and a is gone, which gives the final b.
             t.c.onCall = [&t]
             {
                 t.c.onCall = nullptr;
                 t.a.onCall = [&t]
                 {
                     t.a.onCall = nullptr;
                     t.list.remove(&t.a);
                 };
                 t.walk();
             };
         },
         {"d", "c", "d", "c", "b", "a", "b"}},
        {"removing a later one calls nobody twice",
         removing(&Subject::b, {&Subject::d}),
         {"d", "c", "b", "a"}},
        {"one added during the walk is not called in it",
         [](Subject& t)
         {
             // Taken out first, so that the walk covers c, b, a and d is new to the list when b
             // adds it.
             t.list.remove(&t.d);
             t.b.onCall = [&t]
             {
                 t.b.onCall = nullptr;
                 t.list.add(&t.d);
             };
         },
         {"c", "b", "a"}},
        {"clearing the list ends the walk",
         [](Subject& t)
         {
             t.c.onCall = [&t]
             {
                 t.list.clear();
             };
         },
         {"d", "c"}},
        {"removing several past the end stays in bounds",
         removing(&Subject::d, {&Subject::d, &Subject::c, &Subject::b}),
         {"d", "a"}},
    };

    for (const auto& testCase : cases)
    {
        Subject t;
        t.addAll();
        testCase.arrange(t);
        t.walk();
        EXPECT_EQ(t.calls, testCase.expected) << testCase.what;
    }
}

TEST(ListenerArray, CallExcludingSkipsTheOriginator)
{
    Subject s;
    s.addAll();
    s.list.callExcluding(&s.b, [](Recorder& r) { r.called(); });
    EXPECT_EQ(s.calls, (std::vector<std::string>{"d", "c", "a"}));
}

// The owner's list dies with it: a walk that read it after the owner was deleted would touch freed
// memory (the sanitizer build reports that), so the checked walk must stop before the next index.
TEST(ListenerArray, CheckedWalkEndsWhenTheOwnerIsDeleted)
{
    struct Owner : juce::Component
    {
        utility::ListenerArray<Recorder> list;
    };
    struct Case
    {
        const char* what;
        int deleter; // index into a, b, c, d of the one deleting the owner; -1 for none
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {"no deletion walks everybody", -1, {"d", "c", "b", "a"}},
        {"deleted by the first one called", 3, {"d"}},
        {"deleted half-way", 1, {"d", "c", "b"}},
        {"deleted by the last one called", 0, {"d", "c", "b", "a"}},
    };

    for (const auto& testCase : cases)
    {
        std::vector<std::string> calls;
        // Declared before the owner and outside it, so the recorders survive its deletion and only
        // the list disappears in mid-walk.
        Recorder recorders[] = {{"a", &calls}, {"b", &calls}, {"c", &calls}, {"d", &calls}};
        auto owner = std::make_unique<Owner>();
        for (auto& r : recorders)
            owner->list.add(&r);
        if (testCase.deleter >= 0)
            recorders[testCase.deleter].onCall = [&owner]
            {
                owner.reset();
            };

        // Made while the owner is alive, because the checker watches it through a weak reference
        // that turns null on deletion.
        juce::Component::BailOutChecker checker(owner.get());
        owner->list.callChecked(checker, [](Recorder& r) { r.called(); });
        EXPECT_EQ(calls, testCase.expected) << testCase.what;
        EXPECT_EQ(owner == nullptr, testCase.deleter >= 0) << testCase.what;
    }
}

TEST(ListenerArray, CheckedWalkStartsNothingForASenderAlreadyGone)
{
    std::vector<std::string> calls;
    Recorder a{"a", &calls};
    utility::ListenerArray<Recorder> list;
    list.add(&a);
    auto sender = std::make_unique<juce::Component>();
    juce::Component::BailOutChecker checker(sender.get());
    // The list itself lives on here. Only the watched component is gone before the walk, so the
    // check must come before the first call, too.
    sender.reset();
    list.callChecked(checker, [](Recorder& r) { r.called(); });
    EXPECT_TRUE(calls.empty());
}

} // namespace
