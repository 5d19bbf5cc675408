// Colliders from templates: their settings, copies of live objects, and bad values refused with
// the file and the place named.
#include <gtest/gtest.h>

#include "engine/assets/Prefabs.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/RuntimeFixture.h"

using namespace engine;

namespace {

// Writes small prefab files, loads them through Resources and looks at the colliders that result.
// One test follows good settings from file to template to live object to copy, and the other feeds
// in one bad setting at a time and reads the log. Both end on the physics collider count, which
// shows what was actually registered.
class ColliderTemplates : public testing_support::RuntimeFixture {
protected:
    // The base set-up runs first; the resource root then points at tempDir, so prefab names
    // resolve to the files a test writes.
    void SetUp() override {
        RuntimeFixture::SetUp();
        Resources::SetRoot(tempDir);
    }
};

TEST_F(ColliderTemplates, SettingsAreReadAndSurviveACopy) {
    WriteFile("Prefab/Zombie.json", R"({
      "name": "Zombie", "tag": "Corpse", "layer": 8,
      "components": [
        {"type": "CapsuleCollider", "center": [0, 1, 0], "radius": 0.4, "height": 1.8,
         "direction": 1, "isTrigger": true},
        {"type": "SphereCollider", "radius": 2.5},
        {"type": "BoxCollider", "center": [0, 0, 1], "size": [1, 2, 3]}
      ]})");
    // The name is given without its .json ending, relative to the root.
    const Template* tpl = Resources::LoadTemplate("Prefab/Zombie");
    ASSERT_NE(tpl, nullptr);
    GameObject* go = Prefabs::Instantiate(*tpl);
    // One set of expectations serves the original and its copy. A failed ASSERT leaves only this
    // lambda, before the null pointer is used, and the test itself goes on.
    auto check = [](GameObject* o) {
        auto* cap = o->GetComponent<CapsuleCollider>();
        ASSERT_NE(cap, nullptr);
        EXPECT_EQ(cap->center, Vector3(0, 1, 0));
        EXPECT_FLOAT_EQ(cap->radius, 0.4f);
        EXPECT_FLOAT_EQ(cap->height, 1.8f);
        EXPECT_EQ(cap->direction, 1);
        EXPECT_TRUE(cap->isTrigger);
        auto* sphere = o->GetComponent<SphereCollider>();
        ASSERT_NE(sphere, nullptr);
        EXPECT_FLOAT_EQ(sphere->radius, 2.5f);
        // The file gives the sphere neither isTrigger nor center, so these two lines check the
        // defaults.
        EXPECT_FALSE(sphere->isTrigger);
        EXPECT_EQ(sphere->center, Vector3::zero());
        auto* box = o->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->size, Vector3(1, 2, 3));
        EXPECT_EQ(box->center, Vector3(0, 0, 1));
    };
    check(go);
    EXPECT_EQ(Physics::colliderCount(), 3);
    // The prefab's layer is a number while the query takes a mask, so layer 8 becomes 1 << 8 =
    // 256.
    EXPECT_TRUE(Physics::CheckSphere({0, 1.85f, 0}, 0.01f, 1 << 8)) << "capsule top at 1.9";

    // This overload takes the live object instead of the template, so the settings must survive
    // without the file being read again.
    GameObject* copy = Prefabs::Instantiate(go);
    check(copy);
    // Three colliders of the original plus three of the copy, since both objects are alive.
    EXPECT_EQ(Physics::colliderCount(), 6);
}

TEST_F(ColliderTemplates, BadSettingsAreRefusedWithThePlace) {
    // A component's JSON and the piece of the message it must cause. The pieces name the setting
    // in quotes, and some stop before the sentence ends.
    struct Case {
        const char* component;
        const char* mentions;
    };
    const Case cases[] = {
        {R"({"type": "SphereCollider", "radius": -1})", "\"radius\": must not be negative"},
        {R"({"type": "SphereCollider", "radius": "big"})", "\"radius\": expected a number"},
        {R"({"type": "CapsuleCollider", "height": -2})", "\"height\": must not be negative"},
        {R"({"type": "CapsuleCollider", "direction": 3})", "\"direction\": must be 0 (x)"},
        {R"({"type": "CapsuleCollider", "direction": 1.5})", "\"direction\": expected a whole"},
        {R"({"type": "BoxCollider", "size": [1, -1, 1]})", "\"size\": must not be negative"},
        {R"({"type": "BoxCollider", "size": [1, 1]})", "\"size\": expected [x, y, z]"},
        {R"({"type": "BoxCollider", "center": 3})", "\"center\": expected an array"},
        {R"({"type": "BoxCollider", "isTrigger": 1})", "\"isTrigger\": expected true or false"},
    };
    for (const Case& c : cases) {
        // All cases fail on the same lines, so the trace adds the component text to tell them
        // apart.
        SCOPED_TRACE(c.component);
        WriteFile("Prefab/Bad.json",
                  std::string(R"({"name": "A", "components": [)") + c.component + "]}");
        Resources::SetRoot(tempDir);
        // A new capture per case, so the single expected entry belongs to this load alone.
        LogCapture log;
        EXPECT_EQ(Resources::LoadTemplate("Prefab/Bad"), nullptr);
        // The size must be settled before entries()[0] is read below.
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_NE(log.entries()[0].message.find("Bad.json"), std::string::npos);
        EXPECT_NE(log.entries()[0].message.find(c.mentions), std::string::npos)
            << log.entries()[0].message;
    }
    // After all nine refusals no collider is registered, so a rejected template leaves nothing
    // behind in physics.
    EXPECT_EQ(Physics::colliderCount(), 0);
}

}  // namespace
