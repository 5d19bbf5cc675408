// Finding a window's parts by child path, adding a missing component, and the tip shuffle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/PointerEventData.h"
#include "game/core/Util.h"
#include "tests/support/RuntimeFixture.h"

using namespace game;

namespace {

// Two empty types, so that a lookup can find the object and still miss the component: BG carries
// Marker but not Other.
struct Marker : engine::Component {};
struct Other : engine::Component {};

class UtilTest : public testing_support::RuntimeFixture {};

TEST_F(UtilTest, ChildControlsByPathAndMissingComponents) {
    auto& world = engine::World::Instance();
    engine::GameObject* root = world.CreateGameObject("Win");
    // The inner call runs first and makes Root under Win, then BG goes under Root. Paths start
    // below the object passed in, hence "Root/BG" without "Win".
    engine::GameObject* bg = world.CreateGameObject(
        "BG", world.CreateGameObject("Root", root->transform())->transform());
    auto* marker = bg->AddComponent<Marker>();
    EXPECT_EQ(Util::GetChildControl<Marker>(root, "Root/BG"), marker);
    EXPECT_EQ(Util::GetChildControl<Other>(root, "Root/BG"), nullptr) << "no such component";
    EXPECT_EQ(Util::GetChildControl<Marker>(root, "Root/Nope"), nullptr) << "no such path";
    EXPECT_EQ(Util::GetChildControl<Marker>(static_cast<engine::GameObject*>(nullptr), "Root"),
              nullptr);
    // A component that is already there is returned as it is, not added again.
    EXPECT_EQ(Util::AddMissingComponent<Marker>(bg), marker);
    // Given a component instead of an object, the call works on the object that carries it, here
    // BG.
    Other* added = Util::AddMissingComponent<Other>(marker);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->gameObject(), bg);
    // The function takes objects as well as components, so the cast says which kind of null is
    // meant.
    EXPECT_EQ(Util::AddMissingComponent<Other>(static_cast<engine::Component*>(nullptr)), nullptr);
}

TEST_F(UtilTest, AddListenerMakesOneEntryPerKindAndKeepsTheCallbacksInOrder) {
    auto* trigger = engine::World::Instance()
                        .CreateGameObject("btnCreate")
                        ->AddComponent<engine::EventTrigger>();
    std::vector<std::string> heard;
    // The three probes write their names into one shared list, which records the order across
    // them. The handlers are made from the probes' addresses, so the probes must outlive the
    // events sent below.
    struct Probe {
        std::vector<std::string>* heard;
        const char* name;
        void On(const engine::PointerEventData&) { heard->push_back(name); }
    } down1{&heard, "down1"}, down2{&heard, "down2"}, up{&heard, "up"};
    using engine::EventTriggerType;
    Util::AddListener(trigger, EventTriggerType::PointerDown,
                      engine::MakeHandler(&down1, &Probe::On));
    Util::AddListener(trigger, EventTriggerType::PointerUp, engine::MakeHandler(&up, &Probe::On));
    Util::AddListener(trigger, EventTriggerType::PointerDown,
                      engine::MakeHandler(&down2, &Probe::On));
    // Three listeners but two entries: the second PointerDown callback joins the entry the first
    // one made, and entries stand in the order their kinds were first added.
    ASSERT_EQ(trigger->triggers.size(), 2u);
    EXPECT_EQ(trigger->triggers[0].eventID, EventTriggerType::PointerDown);
    EXPECT_EQ(trigger->triggers[1].eventID, EventTriggerType::PointerUp);

    engine::PointerEventData data;
    trigger->OnPointerEvent(EventTriggerType::PointerDown, data);
    trigger->OnPointerEvent(EventTriggerType::PointerUp, data);
    EXPECT_EQ(heard, (std::vector<std::string>{"down1", "down2", "up"}));
    // No listener was added for clicks, so the trigger does not claim them.
    EXPECT_FALSE(trigger->HandlesPointer(EventTriggerType::PointerClick));

    // No trigger: nothing to add to, and nothing breaks.
    Util::AddListener(nullptr, EventTriggerType::PointerDown, engine::MakeHandler(&up, &Probe::On));
}

TEST_F(UtilTest, OutOrderKeepsEveryElementAndMovesSome) {
    // The fixed seed makes the shuffle the same on each run. Without it the last check, that the
    // list is no longer sorted, could fail by chance.
    engine::Random::InitState(3);
    std::vector<int> v(20);
    for (int i = 0; i < 20; ++i)
        v[i] = i;
    Util::OutOrder(v);
    std::vector<int> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    // The values are 0 to 19, so after sorting each must equal its index; a lost or doubled
    // element would break the match.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(sorted[i], i);
    EXPECT_FALSE(std::is_sorted(v.begin(), v.end()));
}

}  // namespace
