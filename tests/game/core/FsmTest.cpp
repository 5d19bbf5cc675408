// The state machine framework: start, change, events, shut-down, and every misuse it reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/Fsm.h"

using namespace game;

namespace {

// Two small states run in a real machine and write each hook call into their owner's log, so a
// whole life cycle is checked as one list of strings. The event test instead collects the numbers
// its handlers receive, and the misuse test compares exception messages. Each machine gets a
// freshly built set of states, since it takes them over.
struct Owner {
    std::vector<std::string> log;
};

// The machine finds its states by type, so each letter must give a distinct type. The letter also
// prefixes the log entries, as in "A.enter".
template <char N>
struct Named : FsmState<Owner> {
    void OnInit(Ifsm<Owner>* f) override { f->Owner()->log.push_back(std::string(1, N) + ".init"); }
    void OnEnter(Ifsm<Owner>* f) override {
        f->Owner()->log.push_back(std::string(1, N) + ".enter");
    }
    void OnUpdate(Ifsm<Owner>* f) override {
        f->Owner()->log.push_back(std::string(1, N) + ".update");
    }
    // The exclamation mark separates a leave caused by shut-down from one caused by a change of
    // state.
    void OnLeave(Ifsm<Owner>* f, bool shut) override {
        f->Owner()->log.push_back(std::string(1, N) + (shut ? ".leave!" : ".leave"));
    }
    void OnDestroy(Ifsm<Owner>* f) override {
        f->Owner()->log.push_back(std::string(1, N) + ".destroy");
    }
};
using A = Named<'A'>;
using B = Named<'B'>;
struct NotAState {};

std::vector<std::unique_ptr<FsmState<Owner>>> States() {
    std::vector<std::unique_ptr<FsmState<Owner>>> s;
    s.push_back(std::make_unique<A>());
    s.push_back(std::make_unique<B>());
    return s;
}

// Returns the message of the exception thrown by f. An exception of another type passes through
// and fails the test. The text for no exception is not empty, because an empty message is a valid
// result: subscribing an empty handler gives one.
std::string ThrownBy(const std::function<void()>& f) {
    try {
        f();
    } catch (const TuskitException& e) {
        return e.what();
    }
    return "<nothing thrown>";
}

using Strings = std::vector<std::string>;

TEST(FsmTest, RunsStatesThroughTheirHooks) {
    Owner o;
    Fsm<Owner> fsm("walk", &o, States());
    EXPECT_EQ(fsm.FsmStateCount(), 2);
    EXPECT_FALSE(fsm.IsRunning());
    fsm.Start<A>();
    // Set by hand to a value other than zero, so that the zero read after the change proves the
    // reset.
    fsm.CurrentstateTime = 3;
    fsm.Update();
    fsm.ChangeState<B>();
    EXPECT_EQ(fsm.CurrentstateTime, 0);
    fsm.ChangeState<B>();  // leaves and re-enters
    EXPECT_EQ(fsm.CurrentStateName(), FullTypeName(typeid(B)));
    fsm.ShutDown();
    // Both states are initialised before either is entered. Shut-down leaves the current state B
    // first and only then destroys both, in the order they were given.
    EXPECT_EQ(o.log, (Strings{"A.init", "B.init", "A.enter", "A.update", "A.leave", "B.enter",
                              "B.leave", "B.enter", "B.leave!", "A.destroy", "B.destroy"}));
    EXPECT_TRUE(fsm.IsDestroyed());
    EXPECT_TRUE(fsm.IsRunning()) << "shut-down leaves the running flag as it was";
    EXPECT_EQ(fsm.CurrentStateName(), "");
}

TEST(FsmTest, EventsReachTheCurrentStateHandlersInOrder) {
    Owner o;
    Fsm<Owner> fsm("", &o, States());
    fsm.Start<A>();
    std::vector<int> seen;
    struct Sink {
        std::vector<int>* seen;
        void On(Ifsm<Owner>*, const std::any&, const std::any& data) {
            seen->push_back(std::any_cast<int>(data));
        }
        void Twice(Ifsm<Owner>*, const std::any&, const std::any& data) {
            seen->push_back(2 * std::any_cast<int>(data));
        }
    } sink{&seen};
    // Both handlers sit on event 7, so firing 5 records 5 and then 10. With On removed, firing 1
    // reaches only Twice and records 2.
    auto* a = fsm.GetState<A>();
    a->SubscribeEvent(7, engine::MakeHandler(&sink, &Sink::On));
    a->SubscribeEvent(7, engine::MakeHandler(&sink, &Sink::Twice));
    fsm.FireEvent(nullptr, 7, 5);
    a->UnSubscribeEvent(7, engine::MakeHandler(&sink, &Sink::On));
    a->UnSubscribeEvent(99, engine::MakeHandler(&sink, &Sink::On));  // nobody there: no change
    fsm.FireEvent(nullptr, 7, 1);
    EXPECT_EQ(seen, (std::vector<int>{5, 10, 2}));
    EXPECT_EQ(ThrownBy([&] { a->SubscribeEvent(1, FsmEventHandler<Owner>()); }), "");
}

TEST(FsmTest, MisuseThrowsWithTheMachinesName) {
    Owner o;
    EXPECT_EQ(ThrownBy([&] { Fsm<Owner>("x", nullptr, States()); }), "FSM owner is invalid");
    EXPECT_EQ(ThrownBy([&] { Fsm<Owner>("x", &o, {}); }), "FSM states is invalid");
    std::string dup = ThrownBy([&] {
        std::vector<std::unique_ptr<FsmState<Owner>>> s;
        s.push_back(std::make_unique<A>());
        // A second state of the same type is refused, even though it is a separate object.
        s.push_back(std::make_unique<A>());
        Fsm<Owner>("walk", &o, std::move(s));
    });
    EXPECT_NE(dup.find("FSM:'(anonymous namespace)::Owner.walk' state:'"), std::string::npos)
        << dup;
    EXPECT_NE(dup.find("' is already exist!"), std::string::npos) << dup;

    // The calls up to Start<A> need a machine that has not started. The failed starts among them
    // must leave it able to start afterwards.
    Fsm<Owner> fsm("walk", &o, States());
    EXPECT_EQ(ThrownBy([&] { fsm.ChangeState<B>(); }), "Current state is invalid (null)");
    EXPECT_EQ(ThrownBy([&] { fsm.FireEvent(nullptr, 1); }), "Current state is invalid (null)");
    EXPECT_EQ(ThrownBy([&] { fsm.Start(Fsm<Owner>::StateType{}); }),
              "State type is invalid (null)");
    std::string invalid = ThrownBy([&] { fsm.Start(Fsm<Owner>::StateType::Of<NotAState>()); });
    EXPECT_NE(invalid.find("The state type '"), std::string::npos);
    EXPECT_NE(invalid.find("NotAState' is invalid!"), std::string::npos) << invalid;
    fsm.Start<A>();
    EXPECT_EQ(ThrownBy([&] { fsm.Start<B>(); }), "FSM is running ,can not start again");
    EXPECT_EQ(ThrownBy([&] { fsm.ChangeState(Fsm<Owner>::StateType{}); }),
              "The state to change is invalid (null)");
    // A proper state type, but not one this machine was given: the lookup throws and does not
    // return null.
    std::string missing = ThrownBy([&] { fsm.GetState<Named<'C'>>(); });
    EXPECT_NE(missing.find("' is not exist!"), std::string::npos) << missing;
    EXPECT_EQ(fsm.CurrentStateName(), FullTypeName(typeid(A))) << "a failed call changes nothing";
}

}  // namespace
