// The object pool: naming, parking under "Pool", reuse of the same object, templates shared by
// bare name, timed recycling, the sprite cache, and objects destroyed behind the pool's back.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/graphics/Material.h"
#include "game/core/ObjectPool.h"
#include "game/core/TimerUpdate.h"
#include "tests/support/RuntimeFixture.h"

using namespace game;
using engine::Vector3;

namespace {

// Fixture that gives each test a resource root in tempDir holding two templates, and a freshly
// initialised pool. Tests compare raw pointers to tell a reused object from a new one, and read
// ParkedCount to see what the pool holds.
class Pool : public testing_support::RuntimeFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because the lines below use tempDir.
        RuntimeFixture::SetUp();
        engine::Resources::SetRoot(tempDir);
        // The same bare name in two folders, told apart by their child.
        WriteFile("Prefab/FX/ef_Hit.json",
                  R"({"name": "ef_Hit", "transform": {"position": [0, 5, 0]},
                      "children": [{"name": "Spark"}]})");
        WriteFile("Prefab/Person/ef_Hit.json",
                  R"({"name": "ef_Hit", "children": [{"name": "Man"}]})");
        pool = ObjectPool::Instance();
        pool->Init();
    }
    ObjectPool* pool = nullptr;
    engine::World& world = engine::World::Instance();
};

TEST_F(Pool, AnObjectIsNamedParkedAndHandedOutAgain) {
    engine::GameObject* o = pool->Get("FX", "ef_Hit");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->name, "ef_Hit(Clone)");
    EXPECT_TRUE(o->activeSelf());
    // With no parent passed, an object in use also sits under the pool's own transform, so the
    // parent alone does not tell whether it is parked; activeSelf does.
    EXPECT_EQ(o->transform()->parent(), pool->GetTrans());
    EXPECT_EQ(pool->GetTrans()->gameObject()->name, "Pool");
    EXPECT_EQ(o->transform()->localPosition(), Vector3(0, 5, 0));  // the template's placement

    engine::GameObject* holder = world.CreateGameObject("Holder");
    o->transform()->SetParent(holder->transform());
    pool->Recycle(o);
    // A second entry for the same object would let two later calls to Get hand it to two users at
    // once.
    pool->Recycle(o);  // twice parks it once
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(o->transform()->parent(), pool->GetTrans());
    // Parked objects are counted under the object's own name, "(Clone)" included, not under the
    // template's name.
    EXPECT_EQ(pool->ParkedCount("ef_Hit(Clone)"), 1);

    // This overload replaces the template's placement of (0, 5, 0) and the pool's parent with the
    // caller's values, on a reused object too.
    engine::GameObject* again = pool->Get("FX", "ef_Hit", Vector3(1, 2, 3),
                                          engine::Quaternion::identity(), holder->transform());
    EXPECT_EQ(again, o);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(again->transform()->parent(), holder->transform());
    EXPECT_EQ(again->transform()->position(), Vector3(1, 2, 3));
    EXPECT_EQ(pool->ParkedCount("ef_Hit(Clone)"), 0);
    EXPECT_NE(pool->Get("FX", "ef_Hit"), o);  // nothing parked: a new one
}

TEST_F(Pool, TemplatesAreSharedByBareNameAcrossFolders) {
    engine::GameObject* fx = pool->Get("FX", "ef_Hit");
    // Nothing has been recycled, so this is a second copy rather than a reused object. It still
    // carries Spark, because the first load of ef_Hit, from FX, settled the template for that
    // name.
    engine::GameObject* person = pool->Get("Person", "ef_Hit");
    EXPECT_NE(fx, person);
    EXPECT_NE(person->transform()->Find("Spark"), nullptr);
    EXPECT_EQ(person->transform()->Find("Man"), nullptr);
}

TEST_F(Pool, AMissingTemplateGivesNullptrEveryTime) {
    engine::LogCapture log;
    EXPECT_EQ(pool->Get("FX", "ef_None"), nullptr);
    EXPECT_EQ(pool->Get("", "ef_None"), nullptr);
    EXPECT_EQ(log.Count("Failed Load_UIPrefab from Prefab/FX/ef_None"), 1);
    // An empty folder adds no path segment: the name follows Prefab/ directly.
    EXPECT_EQ(log.Count("Failed Load_UIPrefab from Prefab/ef_None"), 1);
    // Nothing was cached for the name: once the template is there, it is found.
    WriteFile("Prefab/ef_None.json", R"({"name": "ef_None"})");
    EXPECT_NE(pool->Get("", "ef_None"), nullptr);
}

TEST_F(Pool, ARenamedObjectIsParkedUnderItsNewName) {
    engine::GameObject* o = pool->Get("FX", "ef_Hit");
    o->name = "Renamed";
    pool->Recycle(o);
    EXPECT_EQ(pool->ParkedCount("Renamed"), 1);
    // Parking reads the name at the moment of recycling, so a Get for ef_Hit no longer finds this
    // object and makes another.
    EXPECT_NE(pool->Get("FX", "ef_Hit"), o);
}

TEST_F(Pool, TimedRecyclingParksAfterTheTime) {
    engine::GameObject* now = pool->Get("FX", "ef_Hit");
    engine::GameObject* later = pool->Get("FX", "ef_Hit");
    // A time of 0 parks within the call itself, with no frame needed.
    EXPECT_EQ(pool->Recycle(now, 0), now);
    EXPECT_FALSE(now->activeSelf());
    EXPECT_EQ(pool->Recycle(later, 2), later);
    // Two seconds are about 120 frames at 60 a second: 119 fall just short, and three more pass
    // the mark with room for float rounding.
    Frames(119);
    EXPECT_TRUE(later->activeSelf());
    Frames(3);
    EXPECT_FALSE(later->activeSelf());
    EXPECT_EQ(pool->ParkedCount("ef_Hit(Clone)"), 2);
    // A timer that has fired must also leave the driver's list.
    EXPECT_EQ(TimerUpdate::Count(), 0);
}

TEST_F(Pool, ATimedRecycleDoesNotParkTheObjectOnceHandedOutAgain) {
    engine::GameObject* o = pool->Get("FX", "ef_Hit");
    pool->Recycle(o, 1.0f);
    pool->Recycle(o);  // parked early by someone else
    // Getting the same pointer back matters here: the one-second recycle from its earlier use was
    // aimed at this very object.
    EXPECT_EQ(pool->Get("FX", "ef_Hit"), o);
    // 90 frames are 1.5 s, well past the moment the first recycle was due.
    Frames(90);
    EXPECT_TRUE(o->activeSelf()) << "its new user still has it";
    // Timed again in its new use: that recycle stands.
    pool->Recycle(o, 1.0f);
    Frames(62);
    EXPECT_FALSE(o->activeSelf());
}

TEST_F(Pool, ADestroyedObjectIsForgottenAndItsTimedRecycleDropped) {
    engine::GameObject* parked = pool->Get("FX", "ef_Hit");
    engine::GameObject* pending = pool->Get("FX", "ef_Hit");
    pool->Recycle(parked);
    pool->Recycle(pending, 1.0f);
    world.Destroy(parked);
    world.Destroy(pending);
    // Destruction completes later in the frame, so the old pointer can still be compared, but Get
    // must already pass over the object.
    EXPECT_NE(pool->Get("FX", "ef_Hit"), parked);  // dying this frame: not handed out
    Frames(1);
    EXPECT_EQ(pool->ParkedCount("ef_Hit(Clone)"), 0);
    // The recycle pending on the second object goes with it instead of staying in the timer list
    // until its second is up.
    EXPECT_EQ(TimerUpdate::Count(), 0);
    Frames(90);  // the sanitizer build would catch a recycle of the freed object

    // One parked while inactive, never woken, and destroyed: the pool hears of it all the same.
    engine::GameObject* sleeper = world.CreateGameObject("Sleeper");
    sleeper->SetActive(false);
    // The pool did not create this object, yet it parks it under its plain name, without
    // "(Clone)".
    pool->Recycle(sleeper);
    EXPECT_EQ(pool->ParkedCount("Sleeper"), 1);
    world.Destroy(sleeper);
    Frames(1);
    EXPECT_EQ(pool->ParkedCount("Sleeper"), 0);
}

TEST_F(Pool, SpritesAreLookedForOncePerName) {
    engine::LogCapture log;
    EXPECT_EQ(ObjectPool::GetSprite("UI", "coin_02"), nullptr);
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
                                 'I',  'H', 'D', 'R', 0,    0,    0,    8,    0, 0, 0, 8};
    // The length is passed explicitly because the data contains zero bytes, and a plain C string
    // would end at the first one.
    WriteFile("Atlas/UI/coin_02.png", std::string(reinterpret_cast<const char*>(png), sizeof png));
    EXPECT_EQ(ObjectPool::GetSprite("UI", "coin_02"), nullptr);  // the miss is remembered
    // One log line for two calls shows that the second did not try the load again.
    EXPECT_EQ(log.Count("Load_UISprite: sprite = Atlas/UI/coin_02, failed!"), 1);
    WriteFile("Atlas/提升/up_1.png", std::string(reinterpret_cast<const char*>(png), sizeof png));
    const engine::Sprite* s = ObjectPool::GetSprite("提升", "up_1");
    EXPECT_NE(s, nullptr);
    // The same pointer comes back, so callers share one sprite; the folder and file also show that
    // non-ASCII paths load.
    EXPECT_EQ(ObjectPool::GetSprite("提升", "up_1"), s);
}

TEST_F(Pool, MaterialsAreLoadedOncePerNameAndAMissOnce) {
    WriteFile("Material/buildChange.mat",
              R"({"name": "buildChange", "shader": "Dissolve",
                  "floats": {"_DissolveMaskOffset": 0.5}})");
    engine::Material* m = ObjectPool::GetMaterial("buildChange");
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->GetFloat("_DissolveMaskOffset"), 0.5f);
    // Callers share one material, so a value set through one pointer is seen by the others.
    EXPECT_EQ(ObjectPool::GetMaterial("buildChange"), m);
    engine::LogCapture log;
    EXPECT_EQ(ObjectPool::GetMaterial("none"), nullptr);
    WriteFile("Material/none.mat", R"({"name": "none", "shader": "Plain"})");
    // Unlike a missing template, a missing material stays missing after its file appears, because
    // the failed lookup is remembered by name.
    EXPECT_EQ(ObjectPool::GetMaterial("none"), nullptr);
    EXPECT_EQ(log.Count("GetMaterial: material = Material/none, failed!"), 1);
}

}  // namespace
