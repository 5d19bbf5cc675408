// The message bus: order, duplicates, removal by identity, changes during a send, nested sends,
// and components that die while registered.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/core/Send.h"
#include "tests/support/RuntimeFixture.h"

using namespace game;

namespace {

// The handlers of all the tests write to this one list, which lives until the program ends, so the
// fixture empties it before each test. Its address also serves as an identity for the lambda
// handlers further down.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// A plain object, not a component, with one handler method for each kind of behaviour under test.
// Most of them call On first, so the log shows that a handler was reached before it changed the
// bus, sent again or threw.
struct Party {
    std::string id;
    Party* other = nullptr;
    void On(const MsgArgs& a) {
        // The entry is the id alone for an empty list, and the id with the first argument
        // otherwise: "A" for no arguments, "A:1" for 1.
        Log().push_back(id + (a.empty() ? "" : ":" + std::to_string(a.Get<int>(0))));
    }
    void LeaveSelf(const MsgArgs& a) {
        On(a);
        // A newly built handler is enough to remove the registered one, since the two are matched
        // by object and method.
        Send::UnregisterMsg(SendType::OpenGame, engine::MakeHandler(this, &Party::LeaveSelf));
    }
    void RemoveOther(const MsgArgs& a) {
        On(a);
        // Takes out the registration of the other party's On, so other must be set before this
        // handler runs.
        Send::UnregisterMsg(SendType::OpenGame, engine::MakeHandler(other, &Party::On));
    }
    void AddOther(const MsgArgs& a) {
        On(a);
        Send::RegisterMsg(SendType::OpenGame, engine::MakeHandler(other, &Party::On));
    }
    void Nest(const MsgArgs& a) {
        On(a);
        // This send runs inside the one that called the handler, so the LeaveGame handlers finish
        // before Nest returns.
        Send::SendMsg(SendType::LeaveGame, 7);
    }
    void Also(const MsgArgs&) { Log().push_back(id + ".Also"); }
    void Throw(const MsgArgs& a) {
        On(a);
        throw std::runtime_error("handler failed");
    }
};

// A component, unlike Party, has a life managed by the world, which is what the two tests about
// destroyed receivers need.
struct Listener : engine::Component {
    int calls = 0;
    engine::GameObject* victim = nullptr;
    void OnMsg(const MsgArgs&) { ++calls; }
    void KillVictim(const MsgArgs&) {
        ++calls;
        engine::World::Instance().DestroyImmediate(victim);
    }
};

class Bus : public testing_support::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        Log().clear();
    }
    using Strings = std::vector<std::string>;
};

TEST_F(Bus, HandlersRunInRegistrationOrderOnceEach) {
    Party a{"A"}, b{"B"}, c{"C"};
    // A is registered twice, first and last. It must keep its first place and run once, so the
    // result is A, B, C and neither A, B, C, A nor B, C, A.
    for (Party* p : {&a, &b, &c, &a})
        Send::RegisterMsg(SendType::OpenGame, engine::MakeHandler(p, &Party::On));
    Send::SendMsg(SendType::OpenGame, 1);
    EXPECT_EQ(Log(), (Strings{"A:1", "B:1", "C:1"}));
    Send::UnregisterMsg(SendType::OpenGame, engine::MakeHandler(&a, &Party::On));
    Send::UnregisterMsg(SendType::OpenGame, engine::MakeHandler(&a, &Party::On));  // no-op
    Send::UnregisterMsg(SendType::OpenGame, engine::MakeHandler(&b, &Party::On));
    Send::UnregisterMsg(SendType::OpenGame, engine::MakeHandler(&c, &Party::On));
    Log().clear();
    Send::SendMsg(SendType::OpenGame);
    Send::SendMsg(SendType::ShutDown);  // nobody ever registered
    EXPECT_TRUE(Log().empty());
}

// In the first send V still runs although R has just removed it, and N does not run although A has
// just added it. That leaves R, A, N for the second send. There A adds N once more, which changes
// nothing because a duplicate is kept once.
TEST_F(Bus, ChangesDuringASendTakeEffectFromTheNextSend) {
    Party self{"S"}, remover{"R"}, victim{"V"}, adder{"A"}, added{"N"};
    remover.other = &victim;
    adder.other = &added;
    Send::RegisterMsg(SendType::OpenGame, engine::MakeHandler(&self, &Party::LeaveSelf));
    Send::RegisterMsg(SendType::OpenGame, engine::MakeHandler(&remover, &Party::RemoveOther));
    Send::RegisterMsg(SendType::OpenGame, engine::MakeHandler(&victim, &Party::On));
    Send::RegisterMsg(SendType::OpenGame, engine::MakeHandler(&adder, &Party::AddOther));
    Send::SendMsg(SendType::OpenGame);
    EXPECT_EQ(Log(), (Strings{"S", "R", "V", "A"}));
    Log().clear();
    Send::SendMsg(SendType::OpenGame);
    EXPECT_EQ(Log(), (Strings{"R", "A", "N"}));
}

TEST_F(Bus, NestedSendsAreDeliveredDepthFirst) {
    Party outer{"O"}, after{"P"}, inner{"I"};
    Send::RegisterMsg(SendType::OpenGame, engine::MakeHandler(&outer, &Party::Nest));
    Send::RegisterMsg(SendType::OpenGame, engine::MakeHandler(&after, &Party::On));
    Send::RegisterMsg(SendType::LeaveGame, engine::MakeHandler(&inner, &Party::On));
    Send::SendMsg(SendType::OpenGame, 2);
    // The inner send's 7 is delivered between the two outer handlers, and P still gets the outer
    // argument 2 afterwards.
    EXPECT_EQ(Log(), (Strings{"O:2", "I:7", "P:2"}));
}

TEST_F(Bus, ADestroyedComponentIsNoLongerCalled) {
    auto* l = engine::World::Instance().CreateGameObject("l")->AddComponent<Listener>();
    Send::RegisterMsg(SendType::CorpseCountChange, engine::MakeHandler(l, &Listener::OnMsg));
    Send::SendMsg(SendType::CorpseCountChange);
    EXPECT_EQ(l->calls, 1);
    engine::World::Instance().Destroy(l->gameObject());
    // Destroy is carried out with the frame, so one must run before the component is really gone.
    // From here on l must not be read, which is why the test checks no call count after the last
    // send.
    Frames(1);
    Send::SendMsg(SendType::CorpseCountChange);  // would touch freed memory under the sanitizer
    SUCCEED();
}

TEST_F(Bus, RemovalMatchesObjectAndMethodTogether) {
    Party a{"A"}, b{"B"};
    Send::RegisterMsg(SendType::Upgrade, engine::MakeHandler(&a, &Party::On));
    Send::RegisterMsg(SendType::Upgrade, engine::MakeHandler(&a, &Party::Also));
    Send::RegisterMsg(SendType::Upgrade, engine::MakeHandler(&b, &Party::On));
    // A lambda is removed by the identity it was given, not by the lambda value.
    auto tagged = [](int n) {
        // The identity is made of the list's address and the number 1, while n only changes what
        // is logged. Handlers made with different n are therefore equal to the bus.
        return BroadcastCallBack(engine::HandlerId::Tagged(&Log(), 1),
                                 [n](const MsgArgs&) { Log().push_back("L" + std::to_string(n)); });
    };
    Send::RegisterMsg(SendType::Upgrade, tagged(1));
    // The first registration wins: the later lambda is dropped rather than put in its place, so
    // the log shows L1 and not L2.
    Send::RegisterMsg(SendType::Upgrade, tagged(2));  // same identity: kept once
    Send::UnregisterMsg(SendType::Upgrade, engine::MakeHandler(&a, &Party::On));
    Send::UnregisterMsg(SendType::LeaveGame, engine::MakeHandler(&b, &Party::On));  // other id
    Send::SendMsg(SendType::Upgrade);
    EXPECT_EQ(Log(), (Strings{"A.Also", "B", "L1"}));
    Log().clear();
    // The handler with n = 3 was not registered itself, yet it removes the one with n = 1, because
    // their identities are equal.
    Send::UnregisterMsg(SendType::Upgrade, tagged(3));
    Send::SendMsg(SendType::Upgrade);
    EXPECT_EQ(Log(), (Strings{"A.Also", "B"}));
}

TEST_F(Bus, AThrowingHandlerEndsTheSendAndTheBusStillWorks) {
    Party a{"A"}, b{"B"}, c{"C"};
    Send::RegisterMsg(SendType::OpenGame, engine::MakeHandler(&a, &Party::On));
    Send::RegisterMsg(SendType::OpenGame, engine::MakeHandler(&b, &Party::Throw));
    Send::RegisterMsg(SendType::OpenGame, engine::MakeHandler(&c, &Party::On));
    // The exception passes through SendMsg to the sender, and handlers after the throwing one are
    // not run: C is missing from the log.
    EXPECT_THROW(Send::SendMsg(SendType::OpenGame), std::runtime_error);
    EXPECT_EQ(Log(), (Strings{"A", "B"}));
    // With the throwing handler removed, the next send must reach both others in their old order,
    // which shows that the broken-off send left the registrations usable.
    Send::UnregisterMsg(SendType::OpenGame, engine::MakeHandler(&b, &Party::Throw));
    Log().clear();
    Send::SendMsg(SendType::OpenGame);
    EXPECT_EQ(Log(), (Strings{"A", "C"}));
}

// A handler that is merely unregistered during a send still gets that send, but a destroyed
// component must not, since its memory is already gone. Both rules have to hold together when the
// way a send walks its list is changed.
TEST_F(Bus, AComponentDestroyedAtOnceDuringASendIsSkippedByTheRestOfIt) {
    auto& world = engine::World::Instance();
    auto* killer = world.CreateGameObject("killer")->AddComponent<Listener>();
    auto* victim = world.CreateGameObject("victim")->AddComponent<Listener>();
    killer->victim = victim->gameObject();
    Send::RegisterMsg(SendType::BuildLayerDeath,
                      engine::MakeHandler(killer, &Listener::KillVictim));
    Send::RegisterMsg(SendType::BuildLayerDeath, engine::MakeHandler(victim, &Listener::OnMsg));
    // The victim is freed by the first handler; the list walked was taken before that.
    Send::SendMsg(SendType::BuildLayerDeath);
    // The check reads the killer's count alone, because the victim can no longer be read.
    EXPECT_EQ(killer->calls, 1);
    // A component made afterwards is called as usual, even if it lands at the same address.
    auto* next = world.CreateGameObject("next")->AddComponent<Listener>();
    Send::RegisterMsg(SendType::BuildLayerDeath, engine::MakeHandler(next, &Listener::OnMsg));
    // The killer is still registered and will run again, so its pointer to the freed object is
    // cleared before the next send.
    killer->victim = nullptr;
    Send::SendMsg(SendType::BuildLayerDeath);
    EXPECT_EQ(next->calls, 1);
    // The killer and the new component remain; the destroyed victim's registration no longer
    // counts.
    EXPECT_EQ(Send::Instance()->HandlerCount(SendType::BuildLayerDeath), 2);
}

TEST_F(Bus, AnArgumentListIsPassedOnAsItIs) {
    std::vector<float> got;
    Send::RegisterMsg(
        SendType::LoadingProgress,
        BroadcastCallBack(engine::HandlerId::Tagged(&got, 0), [&got](const MsgArgs& a) {
            got.push_back(a.Get<float>(0));
            got.push_back(static_cast<float>(a.size()));
        }));
    MsgArgs args(0.25f);  // a non-const list, forwarded, must not be wrapped in another
    Send::SendMsg(SendType::LoadingProgress, args);
    // In C++ a constructor template that takes any argument can match a non-const list better than
    // the copy constructor does. The copy would then hold a list inside a list, and reading a
    // float from it would not give 0.25.
    MsgArgs copy(args);
    Send::SendMsg(SendType::LoadingProgress, copy);
    EXPECT_EQ(got, (std::vector<float>{0.25f, 1, 0.25f, 1}));
}

// Spot checks on the numbering: a message inserted ahead of one of these without a fixed value
// would shift the later numbers and fail here. The number 39, one past CorpseUnlock, has no name
// and gives an empty text, so a message added there means changing the last check.
TEST(SendTypeTest, NumbersAndNamesAreFixed) {
    EXPECT_EQ(static_cast<int>(SendType::TimeUpdate), 1);
    EXPECT_EQ(static_cast<int>(SendType::ShutDown), 20);
    EXPECT_EQ(static_cast<int>(SendType::CorpseUnlock), 38);
    EXPECT_EQ(SendTypeName(SendType::RewardDataStateChange), "RewardDataStateChange");
    EXPECT_EQ(SendTypeName(static_cast<SendType>(39)), "");
}

}  // namespace
