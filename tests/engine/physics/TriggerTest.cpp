// Trigger enter and leave: once per start and end of an overlap, on every component of both
// objects, and a leave for every way a collider can go (disabled, deactivated, destroyed),
// including from inside another trigger callback.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/RuntimeFixture.h"

using namespace engine;

namespace {

std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Writes "Receiver enter Other" for every trigger callback; optionally runs a reaction.
class Recorder : public Component {
public:
    std::function<void(Collider*)> onEnter;
    std::function<void(Collider*)> onExit;
    void OnTriggerEnter(Collider* other) override {
        Log().push_back(gameObject()->name + " enter " + other->gameObject()->name);
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider* other) override {
        Log().push_back(gameObject()->name + " exit " + other->gameObject()->name);
        if (onExit) onExit(other);
    }
};

class Triggers : public testing_support::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        Log().clear();
    }
    template <class T = SphereCollider>
    T* Make(const char* name, Vector3 position, bool trigger) {
        GameObject* go = World::Instance().CreateGameObject(name);
        go->transform()->SetPosition(position);
        auto* c = go->AddComponent<T>();
        c->isTrigger = trigger;
        go->AddComponent<Recorder>();
        return c;
    }
    static std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(Log());
        return out;
    }
    using Lines = std::vector<std::string>;
};

TEST_F(Triggers, EnterOnceWhileOverlappingThenLeave) {
    auto* aura = Make("Aura", {0, 0, 0}, true);
    aura->radius = 2;
    auto* zombie = Make<CapsuleCollider>("Zombie", {10, 0, 0}, false);
    // A second receiver on the zombie hears it too.
    zombie->gameObject()->AddComponent<Recorder>();
    Frames(1);
    EXPECT_TRUE(Take().empty());

    zombie->transform()->SetPosition({2.3f, 0, 0});  // capsule radius 0.5 reaches 1.8
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"Aura enter Zombie", "Zombie enter Aura", "Zombie enter Aura"}));
    Frames(5);
    EXPECT_TRUE(Take().empty()) << "staying inside says nothing";
    EXPECT_EQ(Physics::triggerPairCount(), 1);

    zombie->transform()->SetPosition({2.6f, 0, 0});
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"Aura exit Zombie", "Zombie exit Aura", "Zombie exit Aura"}));
    EXPECT_EQ(Physics::triggerPairCount(), 0);
}

TEST_F(Triggers, PlainCollidersNeverPairAndTriggersPairOnce) {
    Make("A", {0, 0, 0}, false);
    Make("B", {0.5f, 0, 0}, false);
    Frames(1);
    EXPECT_TRUE(Take().empty()) << "two plain colliders are not a trigger pair";

    Make<BoxCollider>("T1", {0, 0, 0.5f}, true);
    Make("T2", {0, 0.5f, 0}, true);
    Frames(1);
    Lines got = Take();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (Lines{"A enter T1", "A enter T2", "B enter T1", "B enter T2", "T1 enter A",
                          "T1 enter B", "T1 enter T2", "T2 enter A", "T2 enter B", "T2 enter T1"}));
    EXPECT_EQ(Physics::triggerPairCount(), 5);

    // Two colliders on one object are not a pair.
    GameObject* go = World::Instance().CreateGameObject("Self");
    go->transform()->SetPosition({50, 0, 0});
    go->AddComponent<SphereCollider>()->isTrigger = true;
    go->AddComponent<BoxCollider>();
    go->AddComponent<Recorder>();
    Frames(1);
    EXPECT_TRUE(Take().empty());
}

// Every way out delivers the leave to both sides, at once, and leaves no pair behind; coming
// back enters again.
TEST_F(Triggers, EveryWayOutDeliversTheLeave) {
    struct Case {
        const char* name;
        std::function<void(Collider*)> leave;
        std::function<void(Collider*)> back;  // nullptr: gone for good
        bool atOnce;                          // delivered inside the call, not at the Physics stage
    };
    const Case cases[] = {
        {"disable", [](Collider* c) { c->SetEnabled(false); },
         [](Collider* c) { c->SetEnabled(true); }, true},
        {"deactivate", [](Collider* c) { c->gameObject()->SetActive(false); },
         [](Collider* c) { c->gameObject()->SetActive(true); }, true},
        {"deactivate parent",
         [](Collider* c) { c->transform()->parent()->gameObject()->SetActive(false); },
         [](Collider* c) { c->transform()->parent()->gameObject()->SetActive(true); }, true},
        {"stop being a trigger", [](Collider* c) { c->isTrigger = false; },
         [](Collider* c) { c->isTrigger = true; }, false},
        {"destroy", [](Collider* c) { World::Instance().Destroy(c->gameObject()); }, nullptr,
         false},
        {"destroy the collider", [](Collider* c) { World::Instance().Destroy(c); }, nullptr, false},
        {"destroy now", [](Collider* c) { World::Instance().DestroyImmediate(c->gameObject()); },
         nullptr, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ResetRuntime();
        Log().clear();
        GameObject* holder = World::Instance().CreateGameObject("Holder");
        auto* aura = Make("Aura", {0, 0, 0}, true);
        aura->radius = 3;
        aura->transform()->SetParent(holder->transform());
        Make<BoxCollider>("Zombie", {1, 0, 0}, false);
        Frames(1);
        ASSERT_EQ(Take(), (Lines{"Aura enter Zombie", "Zombie enter Aura"}));

        k.leave(aura);
        if (!k.atOnce) {
            EXPECT_TRUE(Take().empty());
            Frames(1);
        }
        EXPECT_EQ(Take(), (Lines{"Aura exit Zombie", "Zombie exit Aura"}));
        EXPECT_EQ(Physics::triggerPairCount(), 0);
        Frames(2);
        EXPECT_TRUE(Take().empty()) << "no second leave, no stale pair";
        if (!k.back) continue;
        k.back(aura);
        Frames(1);
        EXPECT_EQ(Take(), (Lines{"Aura enter Zombie", "Zombie enter Aura"}));
    }
}

TEST_F(Triggers, CallbacksThatRemoveCollidersLeaveNothingStale) {
    // The aura's enter switches off a second zombie and destroys a third at once; the leaves of
    // both still arrive, each exactly once, and nothing touches freed objects.
    auto* aura = Make("Aura", {0, 0, 0}, true);
    aura->radius = 3;
    auto* a = Make("A", {0.5f, 0, 0}, false);
    auto* b = Make("B", {0, 0.5f, 0}, false);
    auto* c = Make("C", {0, 0, 0.5f}, false);
    bool done = false;
    aura->GetComponent<Recorder>()->onEnter = [&](Collider* other) {
        if (done || other != a) return;
        done = true;
        b->SetEnabled(false);
        World::Instance().DestroyImmediate(c->gameObject());
    };
    Frames(1);
    Lines got = Take();
    auto count = [&](const std::string& line) { return std::count(got.begin(), got.end(), line); };
    EXPECT_EQ(count("Aura enter A"), 1);
    EXPECT_EQ(count("A enter Aura"), 1);
    // B and C had been found in this step; whether or not their enter had gone out, nothing
    // is left open: every enter has its leave.
    EXPECT_EQ(count("Aura enter B"), count("Aura exit B"));
    EXPECT_EQ(count("Aura enter C"), count("Aura exit C"));
    EXPECT_EQ(count("B enter Aura"), count("B exit Aura"));
    EXPECT_EQ(Physics::triggerPairCount(), 1);
    Frames(2);
    EXPECT_TRUE(Take().empty());

    // A leave callback that destroys the trigger itself.
    a->GetComponent<Recorder>()->onExit = [&](Collider* other) {
        World::Instance().DestroyImmediate(other->gameObject());
    };
    a->transform()->SetPosition({20, 0, 0});
    Frames(1);
    EXPECT_EQ(Take(), (Lines{"Aura exit A", "A exit Aura"}));
    EXPECT_EQ(Physics::colliderCount(), 1) << "only A is left: B is disabled, C and Aura gone";

    // An enter whose receiver destroys its own object at once: what of that enter had not gone
    // out is dropped (no one is told about a freed collider), and the leave comes to whoever
    // heard it.
    Take();
    a->GetComponent<Recorder>()->onExit = nullptr;
    auto* late = Make("Late", {20, 0, 0.5f}, true);
    late->GetComponent<Recorder>()->onEnter = [late](Collider*) {
        World::Instance().DestroyImmediate(late->gameObject());
    };
    Frames(1);
    got = Take();
    EXPECT_EQ(count("Late enter A"), 1);
    EXPECT_EQ(count("Late exit A"), 1);
    EXPECT_LE(count("A enter Late"), 1);
    EXPECT_EQ(count("A exit Late"), count("A enter Late"));
    EXPECT_EQ(Physics::triggerPairCount(), 0);
}

// An enter whose receiver switches off one side of its own pair, every way there is: the enter
// stops there, and the leave goes to exactly those who heard the enter, so neither side is left
// believing in the overlap nor hears a leave it had no enter for.
TEST_F(Triggers, EnterThatSwitchesOffItsPairEndsBalanced) {
    // Written with F for the side whose enter is told first (the lower physics handle, which
    // depends on reuse) and S for the other; F's receiver does the switching off.
    struct Case {
        const char* name;
        bool self;  // F switches off its own collider rather than S's
        void (*off)(Collider*);
        Lines events;
        bool frees = false;  // the switched-off object is gone after the frame
    };
    const Case cases[] = {
        {"disable other",
         false,
         [](Collider* c) { c->SetEnabled(false); },
         {"F enter S", "F exit S"}},
        {"deactivate other",
         false,
         [](Collider* c) { c->gameObject()->SetActive(false); },
         {"F enter S", "F exit S"}},
        {"destroy other now",
         false,
         [](Collider* c) { World::Instance().DestroyImmediate(c->gameObject()); },
         {"F enter S", "F exit S"},
         true},
        {"disable self",
         true,
         [](Collider* c) { c->SetEnabled(false); },
         {"F enter S", "F exit S"}},
        {"deactivate self",
         true,
         [](Collider* c) { c->gameObject()->SetActive(false); },
         {"F enter S", "F exit S"}},
        // Destroy waits for the end of the frame: the enter completes and the leave follows then.
        {"destroy other later",
         false,
         [](Collider* c) { World::Instance().Destroy(c->gameObject()); },
         {"F enter S", "S enter F", "S exit F", "F exit S"},
         true},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        Collider* sides[] = {Make("Aura", {0, 0, 0}, true), Make("Zombie", {0.5f, 0, 0}, false)};
        Collider* off = nullptr;
        Collider* kept = nullptr;
        for (int i = 0; i < 2; ++i)
            sides[i]->GetComponent<Recorder>()->onEnter = [&, i](Collider*) {
                if (off) return;
                off = sides[tc.self ? i : 1 - i];
                kept = sides[tc.self ? 1 - i : i];
                tc.off(off);
            };
        Frames(1);
        Lines got = Take();
        ASSERT_FALSE(got.empty());
        const bool auraFirst = got.front().rfind("Aura", 0) == 0;
        Lines want;
        for (std::string line : tc.events) {
            for (char& ch : line)
                if (ch == 'F' || ch == 'S') ch = (ch == 'F') == auraFirst ? 'A' : 'Z';
            std::string named;
            for (char ch : line)
                named += ch == 'A'   ? std::string("Aura")
                         : ch == 'Z' ? std::string("Zombie")
                                     : std::string(1, ch);
            want.push_back(named);
        }
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
        EXPECT_EQ(Physics::triggerPairCount(), 0);
        Frames(2);
        EXPECT_TRUE(Take().empty());
        World::Instance().DestroyImmediate(kept->gameObject());
        if (!tc.frees) World::Instance().DestroyImmediate(off->gameObject());
        Frames(1);
        Take();
    }
}

// A crowd that keeps changing (moves, colliders switched off and on, objects destroyed and
// made, some of it from inside trigger callbacks) against a brute-force count: after every frame
// the pairs every side has been told of and not yet told the end of are exactly the trigger pairs
// overlapping as placed by that frame's step, each told once. Handles are reused as colliders
// come and go, so a pair left behind by one that went away would show here.
TEST_F(Triggers, ChurningCrowdMatchesEveryOverlap) {
    struct Open {
        std::set<std::pair<int, int>> pairs;  // (hearer, other) by object id
        std::map<const Collider*, int> ids;   // read after deactivation too
        int faults = 0;
    };
    static Open open;
    open = {};
    class Hearer : public Component {
    public:
        int id = 0;
        std::function<void(const Collider*, const Collider*)> react;
        static int Id(const Collider* c) { return open.ids.at(c); }
        void OnTriggerEnter(Collider* other) override {
            if (!open.pairs.insert({id, Id(other)}).second) ++open.faults;
            if (react) react(GetComponent<SphereCollider>(), other);
        }
        void OnTriggerExit(Collider* other) override {
            if (open.pairs.erase({id, Id(other)}) != 1) ++open.faults;
        }
    };
    std::uint32_t seed = 99;
    auto rnd = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    std::vector<SphereCollider*> all;
    std::map<const Collider*, Hearer*> hearers;
    int nextId = 0;
    auto make = [&] {
        GameObject* go = World::Instance().CreateGameObject("c");
        go->transform()->SetPosition(
            {static_cast<float>(rnd(20000)) * 0.001f, 0, static_cast<float>(rnd(20000)) * 0.001f});
        auto* c = go->AddComponent<SphereCollider>();
        // Off the grid of positions, so that no two spheres just touch (a tie the exact test may
        // call either way).
        c->radius = rnd(4) == 0 ? 2.5003f : 0.4003f;
        c->isTrigger = rnd(3) == 0;
        auto* h = go->AddComponent<Hearer>();
        h->id = nextId++;
        open.ids[c] = h->id;
        hearers[c] = h;
        all.push_back(c);
    };
    for (int i = 0; i < 150; ++i)
        make();
    // Some enters switch off a collider at once: often a side of their own pair, else any.
    auto reactions = [&] {
        for (SphereCollider* c : all)
            hearers[c]->react = rnd(10) != 0 ? decltype(Hearer::react)()
                                             : [&](const Collider* self, const Collider* other) {
                                                   SphereCollider* victim =
                                                       all[rnd(static_cast<int>(all.size()))];
                                                   if (rnd(2) == 0)
                                                       for (SphereCollider* c : all)
                                                           if (c == other || c == self) {
                                                               victim = c;
                                                               if (rnd(2) == 0) break;
                                                           }
                                                   if (rnd(2) == 0)
                                                       victim->SetEnabled(false);
                                                   else
                                                       victim->gameObject()->SetActive(false);
                                               };
    };
    for (int frame = 0; frame < 60; ++frame) {
        SCOPED_TRACE(frame);
        reactions();
        for (int i = 0; i < 40; ++i) {
            SphereCollider* c = all[rnd(static_cast<int>(all.size()))];
            switch (rnd(5)) {
                case 0:
                    c->SetEnabled(!c->enabled());
                    break;
                case 1:
                    c->gameObject()->SetActive(true);
                    break;
                case 2:
                    if (all.size() > 100) {
                        std::erase(all, c);
                        World::Instance().DestroyImmediate(c->gameObject());
                        open.ids.erase(c);
                        hearers.erase(c);
                        make();
                    }
                    break;
                default:
                    c->transform()->SetPosition(
                        c->transform()->position() +
                        Vector3(static_cast<float>(rnd(2001) - 1000) * 0.001f, 0,
                                static_cast<float>(rnd(2001) - 1000) * 0.001f));
            }
        }
        Frames(1);
        std::set<std::pair<int, int>> expected;
        for (SphereCollider* a : all)
            for (SphereCollider* b : all) {
                bool in = a != b && a->enabled() && b->enabled() &&
                          a->gameObject()->activeInHierarchy() &&
                          b->gameObject()->activeInHierarchy() && (a->isTrigger || b->isTrigger) &&
                          Shape::Overlap(a->worldShape(), b->worldShape());
                if (in) expected.insert({Hearer::Id(a), Hearer::Id(b)});
            }
        ASSERT_EQ(open.faults, 0) << "an enter told twice or a leave without its enter";
        std::vector<std::pair<int, int>> extra, missing;
        std::set_difference(open.pairs.begin(), open.pairs.end(), expected.begin(), expected.end(),
                            std::back_inserter(extra));
        std::set_difference(expected.begin(), expected.end(), open.pairs.begin(), open.pairs.end(),
                            std::back_inserter(missing));
        ASSERT_EQ(extra.size() + missing.size(), 0u)
            << extra.size() << " told and not overlapping, " << missing.size()
            << " overlapping and not told, e.g. "
            << (extra.empty() ? missing.front().first : extra.front().first) << "-"
            << (extra.empty() ? missing.front().second : extra.front().second);
        ASSERT_EQ(Physics::triggerPairCount(), static_cast<int>(expected.size() / 2));
    }
}

}  // namespace
