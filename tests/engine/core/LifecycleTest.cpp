// The order in which the world calls a component's callbacks, activation through the hierarchy,
// and destruction deferred to the end of the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "tests/support/RuntimeFixture.h"

using namespace engine;

namespace {

// Records lifecycle callbacks as strings in one static list and compares whole sequences, so a
// missing, extra or misplaced call fails a test. Recorder components append their id and the
// callback's name while the tests create, switch, wake and destroy objects and step frames. The
// list is cleared before the step under test, so that an expectation holds just that step's calls.
// Since AddComponent can run Awake and OnEnable before the caller sets an id, those entries often
// carry the default "r".
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// The id is read when a callback runs, so renaming a recorder changes its later entries and leaves
// the earlier ones as they were.
class Recorder : public Component {
public:
    std::string id = "r";
    void Awake() override { Calls().push_back(id + ".Awake"); }
    void OnEnable() override { Calls().push_back(id + ".OnEnable"); }
    void Start() override { Calls().push_back(id + ".Start"); }
    void Update() override { Calls().push_back(id + ".Update"); }
    void OnDisable() override { Calls().push_back(id + ".OnDisable"); }
    void OnDestroy() override { Calls().push_back(id + ".OnDestroy"); }
    void OnApplicationQuit() override { Calls().push_back(id + ".Quit"); }
};

// A component that makes another one during its Update.
class Spawner : public Component {
public:
    Recorder* made = nullptr;
    void Update() override {
        // The pointer doubles as a guard: one recorder is made, in the first Update, and later
        // frames leave it alone.
        if (made) return;
        GameObject* go = World::Instance().CreateGameObject("spawned");
        made = go->AddComponent<Recorder>();
        made->id = "s";  // set after Awake and OnEnable, which already ran as "r"
    }
};

class Lifecycle : public testing_support::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // The list outlives a test, so entries left by an earlier one would otherwise stand at the
        // head of the first comparison.
        Calls().clear();
    }
    // Gives the object and its recorder the same id. On an active object the "r.Awake" and
    // "r.OnEnable" entries are already in the list on return, so callers clear it when they want
    // only later calls.
    static Recorder* Make(const std::string& id, Transform* parent = nullptr) {
        GameObject* go = World::Instance().CreateGameObject(id, parent);
        auto* r = go->AddComponent<Recorder>();
        r->id = id;
        return r;
    }
};

using Strings = std::vector<std::string>;

TEST_F(Lifecycle, CallbacksComeInEngineOrderAcrossFrames) {
    GameObject* go = World::Instance().CreateGameObject("a");
    auto* r = go->AddComponent<Recorder>();  // Awake and OnEnable run inside AddComponent
    EXPECT_EQ(Calls(), (Strings{"r.Awake", "r.OnEnable"}));
    Calls().clear();
    r->id = "a";
    // Two frames give one Start, just before the first Update, and then an Update in each.
    Frames(2);
    EXPECT_EQ(Calls(), (Strings{"a.Start", "a.Update", "a.Update"}));
    Calls().clear();
    World::Instance().Destroy(go);
    EXPECT_TRUE(Calls().empty()) << "destruction waits for the end of the frame";
    // The object still updates in the frame that destroys it; OnDisable and OnDestroy follow once
    // the updates are done.
    Frames(1);
    EXPECT_EQ(Calls(), (Strings{"a.Update", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(Lifecycle, ComponentsMadeDuringUpdateStartNextFrame) {
    auto* spawner = World::Instance().CreateGameObject("spawner")->AddComponent<Spawner>();
    Frames(1);
    ASSERT_NE(spawner->made, nullptr);
    // This drops what the spawning frame logged. Had the recorder already started in that frame,
    // "s.Start" would be missing from the next one and the comparison below would fail.
    Calls().clear();
    Frames(1);
    EXPECT_EQ(Calls(), (Strings{"s.Start", "s.Update"}));
}

TEST_F(Lifecycle, UpdatesRunInCreationOrder) {
    // The names are out of alphabetical order on purpose, so that sorting by name could not pass
    // for creation order.
    Make("b");
    Make("a");
    Make("c");
    // The first frame takes the Start calls out of the way, which leaves only updates to compare.
    Frames(1);
    Calls().clear();
    Frames(1);
    EXPECT_EQ(Calls(), (Strings{"b.Update", "a.Update", "c.Update"}));
}

TEST_F(Lifecycle, InactiveObjectsWaitForAwakeAndChildrenFollowTheirParent) {
    Recorder* parent = Make("p");
    Recorder* child = Make("c", parent->transform());
    GameObject* hidden = World::Instance().CreateGameObject("h");
    // Switched off before the component is added, so AddComponent runs neither Awake nor OnEnable
    // on it.
    hidden->SetActive(false);
    auto* late = hidden->AddComponent<Recorder>();
    late->id = "h";
    // Awake ran inside AddComponent, before Make gave the recorders their ids.
    EXPECT_EQ(Calls(), (Strings{"r.Awake", "r.OnEnable", "r.Awake", "r.OnEnable"}));
    Calls().clear();

    // The child loses its activity in the hierarchy but keeps its own flag, which is why it comes
    // back with the parent below. The parent is told first.
    parent->gameObject()->SetActive(false);
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    EXPECT_TRUE(child->gameObject()->activeSelf());
    EXPECT_EQ(Calls(), (Strings{"p.OnDisable", "c.OnDisable"}));
    Calls().clear();

    // Switching a child off and on while its parent is inactive calls nothing.
    child->gameObject()->SetActive(false);
    child->gameObject()->SetActive(true);
    EXPECT_TRUE(Calls().empty());

    // The parent and child have been awake before, so they get OnEnable alone; the hidden object
    // is switched on for the first time and gets Awake as well.
    parent->gameObject()->SetActive(true);
    hidden->SetActive(true);
    EXPECT_EQ(Calls(), (Strings{"p.OnEnable", "c.OnEnable", "h.Awake", "h.OnEnable"}));
}

// A tree built asleep wakes only when told, as one step, parent first, and only as far as its
// activity and its new parent's allow.
TEST_F(Lifecycle, AnAsleepTreeWakesWholeWhenTold) {
    World& world = World::Instance();
    auto addRecorder = [](GameObject* go, const char* id) {
        auto* r = go->AddComponent<Recorder>();
        r->id = id;
    };
    // The flag is the object's own activity once woken. Here "root" and "kid" ask to be active and
    // "off" does not, so "off" stays silent when the rest of the tree wakes.
    GameObject* root = world.CreateAsleep("root", true);
    addRecorder(root, "root");
    GameObject* kid = world.CreateAsleep("kid", true, root->transform());
    addRecorder(kid, "kid");
    GameObject* off = world.CreateAsleep("off", false, root->transform());
    addRecorder(off, "off");
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(root->activeInHierarchy());

    Recorder* hiddenParent = Make("hp");
    hiddenParent->gameObject()->SetActive(false);
    Calls().clear();
    // Under an inactive parent the tree stays asleep until the parent is switched on.
    EXPECT_EQ(world.Wake(root, hiddenParent->transform()), root);
    // Wake has attached the tree to the given parent even though no callback could run yet.
    EXPECT_EQ(root->parentObject(), hiddenParent->gameObject());
    EXPECT_TRUE(Calls().empty());
    // Switching the parent on finishes the wake: each object gets Awake and OnEnable together
    // before the next one down has its turn.
    hiddenParent->gameObject()->SetActive(true);
    EXPECT_EQ(Calls(),
              (Strings{"hp.OnEnable", "root.Awake", "root.OnEnable", "kid.Awake", "kid.OnEnable"}));
    EXPECT_FALSE(off->activeInHierarchy());

    // An asleep tree woken with no parent of its own is a root, awake at once.
    Calls().clear();
    GameObject* alone = world.CreateAsleep("alone", true);
    addRecorder(alone, "alone");
    EXPECT_TRUE(Calls().empty());
    world.Wake(alone);
    EXPECT_EQ(Calls(), (Strings{"alone.Awake", "alone.OnEnable"}));
}

TEST_F(Lifecycle, DisabledComponentsAwakeButDoNotUpdate) {
    GameObject* go = World::Instance().CreateGameObject("go");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    // Disabled while the object is still inactive, so the component has not been enabled even once
    // when the object is switched on.
    r->SetEnabled(false);
    go->SetActive(true);
    Frames(1);
    EXPECT_EQ(Calls(), (Strings{"r.Awake"}));
    Calls().clear();
    // Enabling calls OnEnable at once; Start, held back until now, comes with the next frame,
    // before Update.
    r->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Calls(), (Strings{"r.OnEnable", "r.Start", "r.Update"}));
}

TEST_F(Lifecycle, DestroyedObjectsStayReadableUntilTheFrameEnds) {
    Recorder* parent = Make("p");
    Recorder* child = Make("c", parent->transform());
    Frames(1);
    int before = World::Instance().objectCount();
    World::Instance().Destroy(parent->gameObject());
    // The mark is set by the Destroy call itself, while the memory and the object count stay as
    // they are until the frame's end.
    EXPECT_TRUE(parent->gameObject()->destroyed());
    EXPECT_EQ(child->gameObject()->name, "c");  // still a valid pointer
    EXPECT_EQ(World::Instance().objectCount(), before);
    Calls().clear();
    Frames(1);
    // Two objects go although only the parent was named: the child is destroyed with it, and its
    // callbacks come before the parent's.
    EXPECT_EQ(World::Instance().objectCount(), before - 2);
    // The parent's own update still ran in that frame; destruction came after.
    EXPECT_EQ(Calls(), (Strings{"p.Update", "c.Update", "c.OnDisable", "c.OnDestroy", "p.OnDisable",
                                "p.OnDestroy"}));
}

TEST_F(Lifecycle, AnObjectDestroyedBeforeItsFirstFrameNeverStarts) {
    Recorder* r = Make("r");
    // Destroyed before any frame, the recorder gets neither Start nor Update, unlike one already
    // started, which still updates in its last frame. Having been awake and enabled, it is still
    // told of OnDisable and OnDestroy.
    World::Instance().Destroy(r->gameObject());
    Frames(1);
    EXPECT_EQ(Calls(), (Strings{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsItsObject) {
    Recorder* r = Make("r");
    GameObject* go = r->gameObject();
    // Given a component instead of an object, Destroy removes that component alone; the object and
    // its transform remain.
    World::Instance().Destroy(r);
    Frames(1);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_NE(go->transform(), nullptr);
    EXPECT_EQ(World::Instance().FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(Lifecycle, DelayedDestroyCountsGameTime) {
    Recorder* r = Make("r");
    World::Instance().Destroy(r->gameObject(), 0.5f);
    Frames(20);  // 1/3 s
    EXPECT_NE(World::Instance().FindObjectOfType<Recorder>(), nullptr);
    // Forty frames in all make 2/3 s, past the 0.5 s delay; the first twenty stopped short of it.
    Frames(20);
    EXPECT_EQ(World::Instance().FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(Lifecycle, FindsObjectsByTypeNameAndPath) {
    Recorder* root = Make("UIRoot");
    Recorder* canvas = Make("Canvas", root->transform());
    // Both objects hold a recorder; the one created first is returned.
    EXPECT_EQ(World::Instance().FindObjectOfType<Recorder>(), root);
    EXPECT_EQ(World::Instance().Find("Canvas"), canvas->gameObject());
    EXPECT_EQ(World::Instance().Find("UIRoot/Canvas"), canvas->gameObject());
    EXPECT_EQ(World::Instance().Find("UIRoot/Missing"), nullptr);
    canvas->gameObject()->SetActive(false);
    EXPECT_EQ(World::Instance().Find("Canvas"), nullptr) << "find sees active objects only";
    std::vector<Recorder*> all;
    // Passing true takes in inactive objects, so the canvas just switched off is counted with the
    // root.
    World::Instance().FindObjectsOfType(all, true);
    EXPECT_EQ(all.size(), 2u);
}

TEST_F(Lifecycle, QuitReachesLiveComponentsAndResetDestroysEverything) {
    Make("a");
    Recorder* off = Make("b");
    off->gameObject()->SetActive(false);
    // Clears the creation calls and the OnDisable that switching "b" off has caused.
    Calls().clear();
    App::Quit();
    EXPECT_EQ(Calls(), (Strings{"a.Quit"}));
    Calls().clear();
    ResetRuntime();
    EXPECT_EQ(World::Instance().objectCount(), 0);
    // "b" was already disabled, so the reset gives it no second OnDisable, but it had been awake
    // and so still gets OnDestroy.
    EXPECT_EQ(Calls(), (Strings{"a.OnDisable", "a.OnDestroy", "b.OnDestroy"}));
}

}  // namespace
