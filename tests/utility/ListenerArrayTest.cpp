#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "utility/ListenerArray.h"

namespace
{

struct Recorder
{
    std::string name;
    std::vector<std::string>* calls = nullptr;
    std::function<void()> onCall;

    void called()
    {
        calls->push_back(name);
        if (onCall)
            onCall();
    }
};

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
    const std::vector<Case> cases{
        {"self removal skips nobody",
         [](Subject& t)
         {
             t.c.onCall = [&t]
             {
                 t.list.remove(&t.c);
             };
         },
         {"d", "c", "b", "a"}},
        // The walk promises bounds, not exactly-once, when others go: the caller
        // slides into the freed index and is met again.
        {"removing an earlier one skips it and stays in bounds",
         [](Subject& t)
         {
             t.d.onCall = [&t]
             {
                 t.d.onCall = nullptr;
                 t.list.remove(&t.b);
             };
         },
         {"d", "d", "c", "a"}},
        {"removing a later one calls nobody twice",
         [](Subject& t)
         {
             t.b.onCall = [&t]
             {
                 t.list.remove(&t.d);
             };
         },
         {"d", "c", "b", "a"}},
        {"one added during the walk is not called in it",
         [](Subject& t)
         {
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
         [](Subject& t)
         {
             t.d.onCall = [&t]
             {
                 t.list.remove(&t.d);
                 t.list.remove(&t.c);
                 t.list.remove(&t.b);
             };
         },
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

} // namespace
