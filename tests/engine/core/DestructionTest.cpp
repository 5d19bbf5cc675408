// Destruction that mixes the deferred and the immediate forms, scene loads in between, objects
// made while others are torn down, and ids that outlive their objects. Run under the sanitizers,
// a stale queue entry shows as a use after free.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/App.h"
#include "engine/core/Assert.h"
#include "engine/core/Handler.h"
#include "engine/core/World.h"
#include "tests/support/RuntimeFixture.h"

using namespace engine;

namespace {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class Mortal : public Component {
public:
    std::string id = "m";
    void OnDestroy() override { Calls().push_back(id + ".OnDestroy"); }
};

// Makes a child under its own object while that object is being destroyed.
class ChildMaker : public Component {
public:
    void OnDisable() override {
        GameObject* child = World::Instance().CreateGameObject("late", transform());
        child->AddComponent<Mortal>()->id = "late";
    }
};

// Watches every destruction and notes whether the object was marked destroyed when it was told.
struct Watcher {
    std::vector<std::string> told, unmarked;
    void On(Component* c) {
        const std::string& name = c->gameObject()->name;
        if (told.empty() || told.back() != name) told.push_back(name);
        if (!c->gameObject()->destroyed()) unmarked.push_back(name);
    }
};

class Destruction : public testing_support::RuntimeFixture {
protected:
    static Mortal* Make(const std::string& id, Transform* parent = nullptr) {
        GameObject* go = World::Instance().CreateGameObject(id, parent);
        auto* m = go->AddComponent<Mortal>();
        m->id = id;
        return m;
    }
    void SetUp() override {
        RuntimeFixture::SetUp();
        Calls().clear();
    }
};

using Strings = std::vector<std::string>;

// Every way of asking for a deferred destruction, then an immediate one of the same object (or
// of its component) before the frame ends: each OnDestroy runs once, the flush finds nothing
// left to do, and nothing reads freed memory.
TEST_F(Destruction, ImmediateAfterDeferredLeavesNothingForTheFlush) {
    struct Case {
        const char* name;
        void (*deferred)(Mortal*);
        void (*immediate)(Mortal*);
        Strings atFlush;
        int left;
    };
    const Case cases[] = {
        {"component, then its object",
         [](Mortal* m) { World::Instance().Destroy(m); },
         [](Mortal* m) { World::Instance().DestroyImmediate(m->gameObject()); },
         {},
         1},
        {"component, then itself",
         [](Mortal* m) { World::Instance().Destroy(m); },
         [](Mortal* m) { World::Instance().DestroyImmediate(m); },
         {},
         2},
        {"object, then itself",
         [](Mortal* m) { World::Instance().Destroy(m->gameObject()); },
         [](Mortal* m) { World::Instance().DestroyImmediate(m->gameObject()); },
         {},
         1},
        {"object, then its component",
         [](Mortal* m) { World::Instance().Destroy(m->gameObject()); },
         [](Mortal* m) { World::Instance().DestroyImmediate(m); },
         {},
         1},
        {"object later, then itself",
         [](Mortal* m) { World::Instance().Destroy(m->gameObject(), 0.5f); },
         [](Mortal* m) { World::Instance().DestroyImmediate(m->gameObject()); },
         {},
         1},
        {"parent, then the child",
         [](Mortal* m) { World::Instance().Destroy(m->gameObject()->parentObject()); },
         [](Mortal* m) { World::Instance().DestroyImmediate(m->gameObject()); },
         {"parent.OnDestroy"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetRuntime();
        Calls().clear();
        Mortal* parent = Make("parent");
        Mortal* m = Make("m", parent->transform());
        c.deferred(m);
        c.immediate(m);
        EXPECT_EQ(Calls(), Strings{"m.OnDestroy"});
        Calls().clear();
        Frames(60);  // past the delayed destruction's time as well
        EXPECT_EQ(Calls(), c.atFlush);
        EXPECT_EQ(World::Instance().objectCount(), c.left);
    }
}

// The old id of a destroyed object finds nothing, even once its slot serves a new object, and a
// delayed destruction queued for the old one does not take the new one.
TEST_F(Destruction, AnOldIdNeverFindsTheObjectThatTookItsSlot) {
    World& w = World::Instance();
    GameObject* first = w.CreateGameObject("first");
    ObjectId old = first->id();
    EXPECT_EQ(w.Resolve(old), first);
    w.Destroy(first, 0.2f);
    w.DestroyImmediate(first);
    EXPECT_EQ(w.Resolve(old), nullptr);
    GameObject* second = w.CreateGameObject("second");
    EXPECT_EQ(second->id().index, old.index) << "the freed slot is taken again";
    EXPECT_EQ(w.Resolve(old), nullptr);
    EXPECT_EQ(w.Resolve(second->id()), second);
    Frames(30);
    EXPECT_EQ(w.Resolve(second->id()), second);
    EXPECT_FALSE(second->destroyed());
    ObjectId kept = second->id();
    ResetRuntime();
    EXPECT_EQ(w.Resolve(kept), nullptr) << "a reset forgets every id";
}

// A scene load destroys the old scene at once; what was queued for the end of the frame in it is
// gone from the queues too.
TEST_F(Destruction, SceneLoadAfterDeferredDestruction) {
    Resources::SetRoot(tempDir);
    WriteFile("Scenes/Next.json", R"({"name": "Next"})");
    Mortal* comp = Make("comp");
    Mortal* whole = Make("whole");
    Mortal* later = Make("later");
    World::Instance().Destroy(comp);
    World::Instance().Destroy(whole->gameObject());
    World::Instance().Destroy(later->gameObject(), 0.1f);
    ASSERT_TRUE(SceneManager::LoadScene("Scenes/Next"));
    EXPECT_EQ(Calls(), (Strings{"comp.OnDestroy", "whole.OnDestroy", "later.OnDestroy"}));
    Calls().clear();
    Frames(30);
    EXPECT_EQ(Calls(), Strings{});
    EXPECT_EQ(World::Instance().objectCount(), 1);
    EXPECT_NE(World::Instance().Find("Next"), nullptr);
}

// Children made by a dying object's callbacks die with it, marked destroyed like it, so hooks
// that forget destroyed objects (the event system's) forget them too.
TEST_F(Destruction, ChildrenAddedDuringADestructionAreMarkedAndDestroyed) {
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "immediate" : "deferred");
        ResetRuntime();
        Calls().clear();
        Watcher watcher;
        auto handler = MakeHandler(&watcher, &Watcher::On);
        World::Instance().componentDestroyed.Add(handler);
        GameObject* go = World::Instance().CreateGameObject("parent");
        go->AddComponent<ChildMaker>();
        if (immediate)
            World::Instance().DestroyImmediate(go);
        else
            World::Instance().Destroy(go);
        Frames(1);
        World::Instance().componentDestroyed.Remove(handler);
        // Made under an object already switched off, the late child never woke: no OnDestroy,
        // but the world still tells of it, marked, before the parent's transform goes.
        EXPECT_EQ(watcher.told, (Strings{"parent", "late", "parent"}));
        EXPECT_EQ(watcher.unmarked, Strings{});
        EXPECT_EQ(World::Instance().objectCount(), 0);
    }
}

// Destroying a family frees every member exactly once, whichever order the queue holds them in.
TEST_F(Destruction, AFamilyQueuedMemberByMemberGoesOnce) {
    Mortal* root = Make("root");
    std::vector<GameObject*> members;
    for (int i = 0; i < 50; ++i) {
        Transform* parent =
            members.empty() || i % 3 == 0 ? root->transform() : members[i / 2]->transform();
        members.push_back(Make("k", parent)->gameObject());
    }
    for (size_t i = 0; i < members.size(); i += 2)
        World::Instance().Destroy(members[i]);
    World::Instance().Destroy(root->gameObject());
    Frames(1);
    EXPECT_EQ(Calls().size(), 51u);
    EXPECT_EQ(World::Instance().objectCount(), 0);
}

// Calls that break the world's invariants, caught where assertions are on. Without them the
// immediate destruction from a callback is put off to the end of the frame.
class ImmediateFromOnDestroy : public Component {
public:
    GameObject* other = nullptr;
    void OnDestroy() override { World::Instance().DestroyImmediate(other); }
};

class FrameFromUpdate : public Component {
public:
    void Update() override { App::Frame(0.01f); }
};

using DestructionDeathTest = Destruction;

TEST_F(DestructionDeathTest, MisuseIsCaughtWhereAssertionsAreOn) {
    // The child's OnDestroy asks for its parent at once: the parent would be freed under the
    // child's own destruction.
    auto destroyFromCallback = [] {
        GameObject* parent = World::Instance().CreateGameObject("parent");
        GameObject* child = World::Instance().CreateGameObject("child", parent->transform());
        child->AddComponent<ImmediateFromOnDestroy>()->other = parent;
        World::Instance().DestroyImmediate(child);
        return parent;
    };
    if (!kAssertionsOn) {
        GameObject* parent = destroyFromCallback();
        EXPECT_TRUE(parent->destroyed()) << "marked now, destroyed at the end of the frame";
        EXPECT_EQ(World::Instance().objectCount(), 1);
        Frames(1);
        EXPECT_EQ(World::Instance().objectCount(), 0);
        GTEST_SKIP() << "assertions are compiled out of this build";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(destroyFromCallback(), "DestroyImmediate from inside a destruction callback");
    EXPECT_DEATH(
        {
            World::Instance().CreateGameObject("looper")->AddComponent<FrameFromUpdate>();
            Frames(2);
        },
        "re-entered");
}

}  // namespace
