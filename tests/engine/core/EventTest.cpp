// Handlers are removed by identity, and an invocation walks the listeners it started with.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Event.h"

using namespace engine;

namespace {

// Listeners write each call into one shared log as id * 100 + v, negated for the second method, so
// a single vector shows who ran, through which method, with what value and in what order. The
// tests compare handlers directly, then add and remove them on an event and read the log after
// each Invoke. The log and the listeners are locals declared before any call that uses them.
struct Listener {
    std::vector<int>* log;
    int id;
    Event<int>* event = nullptr;
    void OnValue(int v) { log->push_back(id * 100 + v); }
    void OnOther(int v) { log->push_back(-(id * 100 + v)); }
    // A fresh handler is built for the removal, which works because equality rests on object and
    // method. The event pointer must be set first.
    void RemoveSelf(int) { event->Remove(MakeHandler(this, &Listener::RemoveSelf)); }
};

TEST(Handlers, IdentityIsTheObjectAndTheMethod) {
    std::vector<int> log;
    Listener a{&log, 1}, b{&log, 2};
    EXPECT_EQ(MakeHandler(&a, &Listener::OnValue), MakeHandler(&a, &Listener::OnValue));
    EXPECT_FALSE(MakeHandler(&a, &Listener::OnValue) == MakeHandler(&b, &Listener::OnValue));
    EXPECT_FALSE(MakeHandler(&a, &Listener::OnValue) == MakeHandler(&a, &Listener::OnOther));
    Handler<int> lambda(HandlerId::Tagged(&a, 7), [&](int v) { log.push_back(v); });
    Handler<int> sameTag(HandlerId::Tagged(&a, 7), [](int) {});
    EXPECT_EQ(lambda, sameTag) << "a lambda's identity is the one it was given";
    EXPECT_FALSE(lambda == MakeHandler(&a, &Listener::OnValue));
}

TEST(Handlers, EventsInvokeInOrderAndRemoveTheLastMatch) {
    std::vector<int> log;
    Listener a{&log, 1}, b{&log, 2};
    Event<int> e;
    e += MakeHandler(&a, &Listener::OnValue);
    e += MakeHandler(&b, &Listener::OnValue);
    e += MakeHandler(&a, &Listener::OnValue);
    e.Invoke(5);
    EXPECT_EQ(log, (std::vector<int>{105, 205, 105}));
    log.clear();
    // The list is a, b, a. Dropping the last match leaves a, b, which logs 101, 201; dropping the
    // first would log 201, 101.
    EXPECT_TRUE(e.Remove(MakeHandler(&a, &Listener::OnValue)));
    e.Invoke(1);
    EXPECT_EQ(log, (std::vector<int>{101, 201}));
    EXPECT_FALSE(e.Remove(MakeHandler(&b, &Listener::OnOther)));
    EXPECT_EQ(e.Count(), 2);
}

TEST(Handlers, ChangesDuringAnInvocationApplyToTheNextOne) {
    std::vector<int> log;
    Event<int> e;
    Listener remover{&log, 3, &e}, after{&log, 4};
    e += MakeHandler(&remover, &Listener::RemoveSelf);
    e += MakeHandler(&after, &Listener::OnValue);
    e.Invoke(1);
    EXPECT_EQ(log, (std::vector<int>{401}));
    EXPECT_EQ(e.Count(), 1);
}

}  // namespace
