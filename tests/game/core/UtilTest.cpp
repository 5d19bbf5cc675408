// Finding a window's parts by child path, adding a missing component, and the tip shuffle.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/World.h"
#include "game/core/Util.h"
#include "tests/support/RuntimeFixture.h"

using namespace game;

namespace {

struct Marker : engine::Component {};
struct Other : engine::Component {};

class UtilTest : public testing_support::RuntimeFixture {};

TEST_F(UtilTest, ChildControlsByPathAndMissingComponents) {
    auto& world = engine::World::Instance();
    engine::GameObject* root = world.CreateGameObject("Win");
    engine::GameObject* bg = world.CreateGameObject(
        "BG", world.CreateGameObject("Root", root->transform())->transform());
    auto* marker = bg->AddComponent<Marker>();
    EXPECT_EQ(Util::GetChildControl<Marker>(root, "Root/BG"), marker);
    EXPECT_EQ(Util::GetChildControl<Other>(root, "Root/BG"), nullptr) << "no such component";
    EXPECT_EQ(Util::GetChildControl<Marker>(root, "Root/Nope"), nullptr) << "no such path";
    EXPECT_EQ(Util::GetChildControl<Marker>(static_cast<engine::GameObject*>(nullptr), "Root"),
              nullptr);
    EXPECT_EQ(Util::AddMissingComponent<Marker>(bg), marker);
    Other* added = Util::AddMissingComponent<Other>(marker);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->gameObject(), bg);
    EXPECT_EQ(Util::AddMissingComponent<Other>(static_cast<engine::Component*>(nullptr)), nullptr);
}

TEST_F(UtilTest, OutOrderKeepsEveryElementAndMovesSome) {
    engine::Random::InitState(3);
    std::vector<int> v(20);
    for (int i = 0; i < 20; ++i)
        v[i] = i;
    Util::OutOrder(v);
    std::vector<int> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(sorted[i], i);
    EXPECT_FALSE(std::is_sorted(v.begin(), v.end()));
}

}  // namespace
