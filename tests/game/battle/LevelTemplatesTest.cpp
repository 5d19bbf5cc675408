// The battle templates as the game finds them: the script that makes them gives the committed
// files back unchanged, and each level holds the parts the battle looks up, placed so that a
// zombie can walk from the spawn line to every place it is sent.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Prefabs.h"
#include "engine/assets/Resources.h"
#include "engine/core/LayerMask.h"
#include "engine/core/World.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/PrimitiveShape.h"
#include "engine/graphics/Renderer.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/render/AnimatorPose.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameStart.h"
#include "game/zombies/BoomCorpse.h"
#include "game/zombies/CoinCorpse.h"
#include "game/zombies/HighHpCorpse.h"
#include "game/zombies/LaughCorpse.h"
#include "game/zombies/MageCorpse.h"
#include "game/zombies/ShieldCorpse.h"
#include "game/zombies/ShieldCorpseCollider.h"
#include "game/zombies/SpeedCorpse.h"
#include "tests/support/RuntimeFixture.h"

namespace fs = std::filesystem;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// The build has to define this macro as the path of the source tree. The building table, the
// script and the resource root are all located from it, so the tests read the committed files and
// not copies made at build time.
const fs::path kSource = FLOORFALL_SOURCE_DIR;

// Binary mode keeps line endings as they are on disk, which the byte for byte comparison of made
// and committed files relies on. A file that can't be opened reads as an empty string, so the
// caller checks that the committed file exists first.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Floors per level, from the shipped building table.
std::map<int, int> FloorsPerLevel() {
    // A table that can't be opened leaves this map empty, which the caller notices by asking for
    // four levels.
    std::map<int, int> floors;
    std::ifstream in(kSource / "resources/refdata/building.txt");
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        // Blank lines and remarks are dropped before the header is looked for, so remarks may
        // stand above the column names without being taken for them.
        if (line.empty() || line[0] == '#') continue;
        if (header) {
            header = false;
            continue;
        }
        std::istringstream row(line);
        // Only the first two columns matter here: each row is one floor, so three rows with level
        // 2 give floors[2] == 3. A row whose numbers don't parse leaves level at 0 and adds a key
        // 0, which upsets the caller's count of levels.
        int index = 0, level = 0;
        row >> index >> level;
        ++floors[level];
    }
    return floors;
}

// Points the shared resource root at the shipped resources for the length of one test, on top of
// what the runtime fixture sets up. The game's components are registered before a test makes its
// first template, and teardown undoes the root before the base class takes the runtime down.
class LevelTemplates : public testing_support::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        game::RegisterGameComponents();
        // Has to be read before SetRoot replaces it. The root outlives the fixture object, so
        // without the restore in TearDown later tests in the same process would go on loading from
        // the shipped resources.
        previousRoot = engine::Resources::Root();
        engine::Resources::SetRoot(kSource / "resources");
    }
    void TearDown() override {
        engine::Resources::SetRoot(previousRoot);
        RuntimeFixture::TearDown();
    }

    // Loads and instantiates one template. A missing one is recorded as a failure that doesn't
    // stop the test, since a function that returns a value can't use ASSERT, and null comes back.
    // Callers therefore assert on the result before they use it.
    engine::GameObject* Make(const std::string& path) {
        const engine::Template* t = engine::Resources::LoadTemplate(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? engine::Prefabs::Instantiate(*t) : nullptr;
    }

    fs::path previousRoot;
};

// Runs the script into a temporary folder and compares each file it made with the committed file
// at the same relative path. The committed tree is only read, so a failing run leaves it as it
// was.
TEST_F(LevelTemplates, TheScriptGivesTheCommittedFilesBack) {
    const fs::path out = tempDir / "made";
    // The quotes keep each path one argument even if it holds a space. The test needs python3 on
    // the search path of the shell that std::system starts.
    const std::string command = "python3 \"" + (kSource / "scripts/make_levels.py").string() +
                                "\" \"" + out.string() + "\"";
    // Stops here if the script fails, because walking an output folder that was never created
    // would throw and hide the real cause.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // Counted because the loop goes from made files to committed ones and so can't see a template
    // the script has stopped making. The total is 4 + 1 + 10 + 1 + 1 + 1 + 1 + 1 + 8 = 28, and it
    // has to change along with the script's list.
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(out)) {
        if (!e.is_regular_file()) continue;
        ++files;
        // The output folder mirrors the resources folder, so made/Prefab/DeadBody.x would be
        // compared with resources/Prefab/DeadBody.x.
        const fs::path rel = fs::relative(e.path(), out);
        const fs::path committed = kSource / "resources" / rel;
        ASSERT_TRUE(fs::exists(committed)) << rel << " is made but not committed";
        // Compared inside EXPECT_TRUE so that a difference prints the short message below and not
        // the whole text of both files.
        EXPECT_TRUE(ReadAll(e.path()) == ReadAll(committed))
            << rel << " differs from what scripts/make_levels.py makes: run it and commit";
    }
    // The four levels, the scene, ten zombies, the defender, the body, the bullet, the shield
    // aura, the mortar shell and eight effects.
    EXPECT_EQ(files, 28);
}

// Find with a report: a missing path is recorded by name and null is returned without ending the
// test. Callers that go on to use the result assert on it, while optional parts are looked up with
// plain Find.
Transform* Child(Transform* root, const std::string& path) {
    Transform* t = root->Find(path);
    EXPECT_NE(t, nullptr) << "missing " << path;
    return t;
}

// A null animator counts as not having the state, so the check fails instead of crashing. Only
// layer 0 is asked.
bool HasState(const engine::Animator* a, const char* name) {
    return a && a->HasState(0, engine::Animator::StringToHash(name));
}

// How far a ground point lies outside a convex footprint (negative inside).
float OutsideBy(const std::vector<Vector3>& footprint, Vector2 p) {
    // The result is the largest signed distance to the line of any edge, so the start value must
    // lie below every real one. Beyond a corner this is less than the true distance: a point 3 and
    // 4 units past the two sides of a box gives 4, not 5. A minimum clearance that passes here
    // therefore holds for the true distance too.
    float best = -1e9f;
    const size_t n = footprint.size();
    float sign = 0;  // the winding, from the first corner that gives one
    for (size_t i = 0; i < n && sign == 0; ++i) {
        Vector3 a = footprint[i], b = footprint[(i + 1) % n], c = footprint[(i + 2) % n];
        // Cross product of two successive edges on the ground plane. Corners (0,0), (2,0), (2,2)
        // give 2 * 2 - 0 * 0 = 4, hence sign 1. Three corners in a line give 0, and the loop moves
        // on to the next triple.
        float cross = (b.x - a.x) * (c.z - b.z) - (b.z - a.z) * (c.x - b.x);
        sign = cross > 0 ? 1.0f : cross < 0 ? -1.0f : 0.0f;
    }
    for (size_t i = 0; i < n; ++i) {
        Vector3 a = footprint[i], b = footprint[(i + 1) % n];
        // The y of a Vector2 holds the world z. For the edge from (0,0) to (2,0) with sign 1 the
        // normal comes out as (0,-1), so the point (1,-3) lies 3 outside that edge and (1,1) lies
        // at -1, inside it.
        Vector2 e{b.x - a.x, b.z - a.z};
        float len = std::sqrt(e.x * e.x + e.y * e.y);
        // outward normal for a counter-clockwise (sign > 0) outline
        Vector2 out{e.y / len * sign, -e.x / len * sign};
        // A corner given twice makes an edge of length 0 and a NaN distance. std::fmax returns its
        // other argument then, so such an edge has no say in the result.
        best = std::fmax(best, (p.x - a.x) * out.x + (p.y - a.z) * out.y);
    }
    return best;
}

// Adds up the legs, beginning with the one from the start to the first corner; if the path lists
// the start itself, that leg adds 0. From (0,0) through (3,4) to (3,10) gives 5 + 6 = 11. No
// corners give 0.
float PathLength(const std::vector<Vector2>& corners, Vector2 from) {
    float len = 0;
    for (Vector2 c : corners) {
        len += (c - from).magnitude();
        from = c;
    }
    return len;
}

// The building table decides what is expected: each level in it must have a template with as many
// floors as the table has rows. Parts that are dereferenced later are asserted, the others only
// expected, so one run can report several missing parts.
TEST_F(LevelTemplates, EachLevelHoldsTheBattlesParts) {
    const std::map<int, int> floors = FloorsPerLevel();
    ASSERT_EQ(floors.size(), 4u);
    // Carried from one level to the next. This works because std::map hands out its keys in
    // ascending order, so each building is measured against the level just below it and level 1
    // against 0.
    float lastHeight = 0;
    for (const auto& [level, count] : floors) {
        SCOPED_TRACE("Level" + std::to_string(level));
        engine::GameObject* go = Make("Prefab/Level/Level" + std::to_string(level));
        ASSERT_NE(go, nullptr);
        Transform* root = go->transform();
        auto* surface = go->GetComponent<engine::NavMeshSurface>();
        ASSERT_NE(surface, nullptr);
        // Instantiating a level must not build its mesh by itself; whoever wants paths calls
        // BuildNavMesh, as the next test does.
        EXPECT_FALSE(surface->buildOnEnable);

        Transform* building = Child(root, "Building");
        ASSERT_NE(building, nullptr);
        EXPECT_NE(building->gameObject()->GetComponent<engine::NavMeshObstacle>(), nullptr);
        const std::string model = "Building_0" + std::to_string(level);
        // Looked up with plain Find and guarded, so a missing model ends in a null animator, which
        // the assertion below reports under the model's name.
        auto* anim = building->Find(model)
                         ? building->Find(model)->gameObject()->GetComponent<engine::Animator>()
                         : nullptr;
        ASSERT_NE(anim, nullptr) << model;
        EXPECT_TRUE(HasState(anim, "buildBeActtack"));
        EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).shortNameHash,
                  engine::Animator::StringToHash("buildNormal"));
        // Standing, the tower is drawn as built (a posed idle would move it under its skin);
        // struck, it trembles.
        EXPECT_EQ(engine::AnimatorPose::Classify("buildNormal"), engine::PoseKind::None);
        EXPECT_EQ(engine::AnimatorPose::Classify("buildBeActtack"), engine::PoseKind::Struck);

        Transform* crack = Child(building, "Crack");
        ASSERT_NE(crack, nullptr);
        auto* renderer = crack->gameObject()->GetComponent<engine::Renderer>();
        ASSERT_NE(renderer, nullptr);
        // Both conditions must hold for the same material: a name that starts with buildChange
        // (rfind from position 0 only matches there) and the dissolve property. Empty material
        // slots are passed over.
        bool dissolving = false;
        for (const engine::Material* m : renderer->sharedMaterials())
            dissolving = dissolving || (m && m->name().rfind("buildChange", 0) == 0 &&
                                        m->HasProperty("_DissolveMaskOffset"));
        EXPECT_TRUE(dissolving);
        EXPECT_NE(crack->gameObject()->GetComponent<engine::PrimitiveShape>(), nullptr);

        // Floors bottom first at one fixed height, every child a window with its places.
        Transform* layers = Child(building, "Layers");
        ASSERT_NE(layers, nullptr);
        ASSERT_EQ(layers->childCount(), count);
        // The second floor's height serves as the step, since the first floor must sit at 0. With
        // a step of 3 the third floor has to be at 6. A building with a single floor would give 0
        // and fail the next check.
        const float floorHeight =
            layers->childCount() > 1 ? layers->GetChild(1)->localPosition().y : 0;
        EXPECT_GT(floorHeight, 2.0f);
        int doors = 0;
        for (int f = 0; f < count; ++f) {
            Transform* floor = layers->GetChild(f);
            SCOPED_TRACE(floor->gameObject()->name);
            EXPECT_NEAR(floor->localPosition().y, floorHeight * static_cast<float>(f), 1e-4f);
            ASSERT_GT(floor->childCount(), 0);
            for (int w = 0; w < floor->childCount(); ++w) {
                Transform* win = floor->GetChild(w);
                Transform* places = Child(win, "CorpsePos");
                EXPECT_NE(Child(win, "PeoplePos"), nullptr);
                // A missing CorpsePos has been reported by Child already; the guard only prevents
                // the null from being used.
                if (places) {
                    EXPECT_GT(places->childCount(), 0);
                }
                // Defenders look out of the window towards the road.
                EXPECT_LT(win->forward().z, -0.99f);
                // Counted over all floors, so the check after the loop also catches a second door
                // higher up.
                if (win->gameObject()->name == "Door") ++doors;
            }
            // The bottom floor needs no gate. Gate names count from 1 while f counts from 0, so f
            // = 1 asks for floor02Gate.
            if (f >= 1) {
                const std::string gate = model + "/floor0" + std::to_string(f + 1) + "Gate";
                EXPECT_NE(building->Find(gate), nullptr) << gate;
            }
        }
        EXPECT_EQ(doors, 1);
        EXPECT_NE(layers->GetChild(0)->Find("Door"), nullptr) << "the door is on floor 1";

        Transform* escape = Child(building, "Escape");
        ASSERT_NE(escape, nullptr);
        EXPECT_GT(escape->childCount(), 0);
        for (int i = 0; i < escape->childCount(); ++i) {
            EXPECT_NE(escape->GetChild(i)->Find("walkWay/CorpsePos"), nullptr);
            EXPECT_NE(escape->GetChild(i)->Find("walkWay/PeoplePos"), nullptr);
        }
        EXPECT_NE(building->Find("Mortar/ShotPos"), nullptr);
        Transform* top = Child(building, "TopPeoplePos");
        ASSERT_NE(top, nullptr);
        EXPECT_GT(top->childCount(), 0);
        // Roof places stand on the roof.
        for (int i = 0; i < top->childCount(); ++i)
            EXPECT_GE(top->GetChild(i)->localPosition().y, floorHeight * static_cast<float>(count));

        auto* bar = Child(root, "buildingHP/Canvas/bg/Image (1)");
        auto* fill = bar ? bar->gameObject()->GetComponent<engine::Image>() : nullptr;
        // Also protects the canvas lookup further down, which uses its Find result unchecked: a
        // bar found below buildingHP/Canvas proves that this path exists.
        ASSERT_NE(fill, nullptr);
        EXPECT_EQ(fill->type, engine::Image::Type::Filled);
        EXPECT_EQ(fill->fillMethod, engine::Image::FillMethod::Horizontal);
        auto* label = Child(root, "buildingHP/Canvas/Floor");
        EXPECT_NE(label ? label->gameObject()->GetComponent<engine::Text>() : nullptr, nullptr);
        auto* canvas =
            root->Find("buildingHP/Canvas")->gameObject()->GetComponent<engine::Canvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->renderMode(), engine::RenderMode::WorldSpace);

        Transform* fences = Child(root, "Fence/Parts");
        ASSERT_NE(fences, nullptr);
        EXPECT_GT(fences->childCount(), 0);
        // A fence that blocked the way would cut the door off once the ground is built.
        std::vector<engine::NavMeshObstacle*> obstacles;
        fences->gameObject()->GetComponentsInChildren(obstacles, true);
        EXPECT_TRUE(obstacles.empty());

        // Taller buildings as the levels go up.
        float height = floorHeight * static_cast<float>(count);
        EXPECT_GT(height, lastHeight);
        lastHeight = height;
    }
}

TEST_F(LevelTemplates, ZombiesCanReachTheDoorAndEveryWallPlaceFromTheSpawnLine) {
    // At 3 units a second the 8 to 15 seconds asked for below mean a path of 24 to 45 units. The
    // radius picks the mesh layer, and the clearances below leave room for it.
    constexpr float kAgentRadius = 0.4f, kSpeed = 3;
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE("Level" + std::to_string(level));
        engine::GameObject* go = Make("Prefab/Level/Level" + std::to_string(level));
        ASSERT_NE(go, nullptr);
        Transform* root = go->transform();
        auto* surface = go->GetComponent<engine::NavMeshSurface>();
        ASSERT_NE(surface, nullptr);
        // Must come before PrepareLayer and the path queries, because the template doesn't build
        // its mesh when enabled. The layer prepared for this radius is then passed to each query.
        surface->BuildNavMesh();
        engine::NavMesh& mesh = surface->navMesh();
        const int layer = mesh.PrepareLayer(kAgentRadius);
        ASSERT_TRUE(mesh.LayerUsable(layer));

        std::vector<Vector3> footprint;
        root->Find("Building")
            ->gameObject()
            ->GetComponent<engine::NavMeshObstacle>()
            ->WorldFootprint(footprint);
        ASSERT_GE(footprint.size(), 3u);
        auto ground = [&](const char* path) {
            Transform* t = root->Find(path);
            EXPECT_NE(t, nullptr) << path;
            return t ? surface->ToLocal(t->position()) : Vector2{};
        };

        Transform* enter = root->Find("Pos/EnterPos");
        ASSERT_NE(enter, nullptr);
        EXPECT_FLOAT_EQ(enter->position().y, 0);
        const Vector2 door = surface->ToLocal(enter->position());
        // The door has to stay at index 0: the path loop times only target 0 and names target k as
        // wall place k - 1.
        std::vector<Vector2> targets = {door};
        // The agent's radius of 0.4 plus 0.2 to spare, so a zombie standing on the spot doesn't
        // touch the wall.
        EXPECT_GE(OutsideBy(footprint, door), 0.6f);

        Transform* attack = root->Find("Pos/AttackPos");
        ASSERT_NE(attack, nullptr);
        EXPECT_GE(attack->childCount(), 8);
        EXPECT_LE(attack->childCount(), 12);
        for (int i = 0; i < attack->childCount(); ++i) {
            Vector2 p = surface->ToLocal(attack->GetChild(i)->position());
            EXPECT_FLOAT_EQ(attack->GetChild(i)->position().y, 0);
            EXPECT_GE(OutsideBy(footprint, p), 0.6f) << "wall place " << i;
            // Holds the door and the places accepted so far, so in the end every pair has been
            // compared once. Two agents of radius 0.4 side by side need 0.8, which the distance of
            // 1 leaves room for.
            for (Vector2 q : targets)
                EXPECT_GE((p - q).magnitude(), 1.0f) << "wall place " << i << " crowds another";
            targets.push_back(p);
        }
        Transform* out = root->Find("Pos/OutPeoplePos");
        ASSERT_NE(out, nullptr);
        EXPECT_GT(out->childCount(), 0);
        for (int i = 0; i < out->childCount(); ++i)
            EXPECT_GT(OutsideBy(footprint, surface->ToLocal(out->GetChild(i)->position())), 1.0f);

        // From both ends and the middle of the spawn line, every target is walkable, and the
        // run to the door takes a zombie at its usual speed some 8 to 15 seconds.
        const Vector2 a = ground("Pos/CreatePos"), b = ground("Pos/CreatePos2");
        for (Vector2 start : {a, b, (a + b) * 0.5f}) {
            // A start that isn't free would make the path results below say nothing about the
            // targets, so the test stops here.
            ASSERT_TRUE(mesh.IsFree(layer, start));
            for (size_t k = 0; k < targets.size(); ++k) {
                std::vector<Vector2> corners;
                EXPECT_EQ(mesh.FindPath(layer, start, targets[k], corners),
                          engine::NavMeshPathStatus::PathComplete)
                    << (k == 0 ? "the door" : "wall place " + std::to_string(k - 1));
                if (k == 0) {
                    // Measured along the corners and not straight across, so detours count: a path
                    // of 30 units takes 10 seconds.
                    float seconds = PathLength(corners, start) / kSpeed;
                    EXPECT_GE(seconds, 8.0f);
                    EXPECT_LE(seconds, 15.0f);
                }
            }
        }
    }
}

TEST_F(LevelTemplates, TheBattleSceneHasItsCameraViewpointsAndGround) {
    engine::GameObject* battle = Make("Prefab/Scene/Battle");
    ASSERT_NE(battle, nullptr);
    Transform* root = battle->transform();
    Transform* cam = Child(root, "CameraMgr/Main Camera");
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->gameObject()->tag, "MainCamera");
    EXPECT_NE(cam->gameObject()->GetComponent<engine::Camera>(), nullptr);
    Transform* pos = Child(root, "CameraMgr/Pos");
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(pos->childCount(), 4);
    // Every viewpoint looks down at the building from the road's side.
    for (int i = 0; i < pos->childCount(); ++i) {
        // The building lies towards +z as seen from the road, the opposite of the windows'
        // forward. A y below -0.3 tilts the view at least about 17 degrees down.
        Vector3 f = pos->GetChild(i)->forward();
        EXPECT_GT(f.z, 0.5f);
        EXPECT_LT(f.y, -0.3f);
    }
    EXPECT_NE(root->Find("SceneMgr"), nullptr);
    Transform* confetti = Child(root, "ef_Confetti");
    ASSERT_NE(confetti, nullptr);
    auto* ps = confetti->gameObject()->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_FALSE(ps->playOnAwake);

    // The ground carries a level sliding 175 to either side.
    Transform* ground = Child(root, "GroundMgr");
    ASSERT_NE(ground, nullptr);
    // Starts the wrong way round so the first piece replaces both ends. Ground without children
    // keeps these values and fails the width checks.
    float minX = 1e9f, maxX = -1e9f;
    for (int i = 0; i < ground->childCount(); ++i) {
        Transform* t = ground->GetChild(i);
        auto* s = t->gameObject()->GetComponent<engine::PrimitiveShape>();
        ASSERT_NE(s, nullptr);
        // The left edge is the position plus the shape's own centre less half its width: a piece
        // 400 wide centred on 0 reaches from -200 to 200, enough for the 195 asked for on either
        // side.
        minX = std::fmin(minX, t->position().x + s->center.x - s->size.x / 2);
        maxX = std::fmax(maxX, t->position().x + s->center.x + s->size.x / 2);
    }
    EXPECT_LE(minX, -175.0f - 20);
    EXPECT_GE(maxX, 175.0f + 20);
    // Bullets that miss strike the ground, which they know by its tag.
    std::vector<engine::Collider*> colliders;
    ground->gameObject()->GetComponentsInChildren(colliders);
    bool floor = false;
    for (engine::Collider* c : colliders)
        floor = floor || c->gameObject()->CompareTag("Floor");
    EXPECT_TRUE(floor);
}

TEST_F(LevelTemplates, TheDeadBodyLiesWhereAMageLooksForIt) {
    engine::GameObject* body = Make("Prefab/DeadBody");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->layer, engine::LayerMask::NameToLayer("DeadBody"));
    EXPECT_NE(body->GetComponent<engine::Collider>(), nullptr);
    for (const char* fx : {"Prefab/FX/ef_resurrection", "Prefab/FX/ef_FloorBurst"}) {
        engine::GameObject* go = Make(fx);
        ASSERT_NE(go, nullptr) << fx;
        EXPECT_NE(go->GetComponent<engine::ParticleSystem>(), nullptr) << fx;
    }
}

// Each special zombie's template carries its own actor from the start (the level only adds the
// common one where none is), and the effects its actor looks up by path are where it looks.
TEST_F(LevelTemplates, EachSpecialZombieCarriesItsActorAndItsEffects) {
    using Check = bool (*)(engine::GameObject*);
    // One row per zombie. The component type is fixed at compile time, so each row brings its own
    // check; the lambdas capture nothing and so convert to plain function pointers.
    struct Case {
        const char* prefab;
        Check isActor;
        const char* effect;  // looked up below the zombie, or none
    };
    // The effect paths are the actors' own constants, so if an actor's path changes without its
    // template this test fails.
    const Case cases[] = {
        {"ZombieSpeed",
         [](engine::GameObject* g) { return !!g->GetComponent<game::SpeedCorpse>(); }, nullptr},
        {"ZombieHighHp",
         [](engine::GameObject* g) { return !!g->GetComponent<game::HighHpCorpse>(); }, nullptr},
        {"ZombieShield",
         [](engine::GameObject* g) { return !!g->GetComponent<game::ShieldCorpse>(); }, nullptr},
        {"ZombieMage", [](engine::GameObject* g) { return !!g->GetComponent<game::MageCorpse>(); },
         game::MageCorpse::ChargePath},
        {"ZombieLaugh",
         [](engine::GameObject* g) { return !!g->GetComponent<game::LaughCorpse>(); },
         game::LaughCorpse::LoudPath},
        {"ZombieCoin", [](engine::GameObject* g) { return !!g->GetComponent<game::CoinCorpse>(); },
         nullptr},
        {"ZombieBoom", [](engine::GameObject* g) { return !!g->GetComponent<game::BoomCorpse>(); },
         nullptr},
    };
    for (const Case& c : cases) {
        engine::GameObject* go = Make(std::string("Prefab/Person/") + c.prefab);
        ASSERT_NE(go, nullptr) << c.prefab;
        EXPECT_TRUE(c.isActor(go)) << c.prefab;
        if (!c.effect) continue;
        Transform* fx = go->transform()->Find(c.effect);
        ASSERT_NE(fx, nullptr) << c.prefab << ": " << c.effect;
        auto* ps = fx->gameObject()->GetComponent<engine::ParticleSystem>();
        ASSERT_NE(ps, nullptr) << c.effect;
        EXPECT_FALSE(ps->isPlaying()) << c.effect << " waits for the cast";
    }
    engine::GameObject* common = Make("Prefab/Person/ZombieCommon1");
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->GetComponent<game::CommonCorpse>(), nullptr);

    // The aura: a trigger on the layer that meets zombies only, its glow hidden until it runs.
    engine::GameObject* aura = Make("Prefab/ShieldCorpseCollider");
    ASSERT_NE(aura, nullptr);
    EXPECT_EQ(aura->layer, engine::LayerMask::NameToLayer("ShieldAura"));
    ASSERT_NE(aura->GetComponent<engine::Collider>(), nullptr);
    EXPECT_TRUE(aura->GetComponent<engine::Collider>()->isTrigger);
    EXPECT_NE(aura->GetComponent<game::ShieldCorpseCollider>(), nullptr);
    Transform* glow = aura->transform()->Find("ef_ShieldGreen");
    ASSERT_NE(glow, nullptr);
    EXPECT_FALSE(glow->gameObject()->activeSelf());
    for (const char* fx : {"Prefab/FX/ef_resurrectionBall", "Prefab/FX/ef_CoinBlast",
                           "Prefab/FX/ef_dynamiteBurst"}) {
        engine::GameObject* go = Make(fx);
        ASSERT_NE(go, nullptr) << fx;
        EXPECT_NE(go->GetComponent<engine::ParticleSystem>(), nullptr) << fx;
    }
}

// Compares registered names, so a component can be checked without including its header. Only the
// object itself is searched, not its children, and t must not be null.
bool Carries(Transform* t, const char* type) {
    for (const auto& c : t->gameObject()->components())
        if (engine::ComponentRegistry::NameOf(*c) == type) return true;
    return false;
}

// What the weapons look up in their templates, and the effects they take from the pool.
TEST_F(LevelTemplates, TheWeaponsFindTheirParts) {
    engine::GameObject* shell = Make("Prefab/MortalShell");
    ASSERT_NE(shell, nullptr);
    Transform* trail = Child(shell->transform(), "Tail/ef_mortarShellTail");
    ASSERT_NE(trail, nullptr);
    auto* smoke = trail->gameObject()->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(smoke, nullptr);
    EXPECT_TRUE(smoke->loop);
    for (const char* fx : {"Prefab/FX/ef_explosionMortar", "Prefab/FX/ef_fenceExplosion",
                           "Prefab/FX/ef_Bullet_Impact"}) {
        engine::GameObject* go = Make(fx);
        ASSERT_NE(go, nullptr) << fx;
        EXPECT_NE(go->GetComponent<engine::ParticleSystem>(), nullptr) << fx;
    }

    engine::GameObject* people = Make("Prefab/Person/people");
    ASSERT_NE(people, nullptr);
    Transform* minigun = Child(people->transform(), "BipodDown/Minigun");
    ASSERT_NE(minigun, nullptr);
    EXPECT_TRUE(Carries(minigun, "MiniGun"));

    // Every fence part says how it looks broken, and carries what it shows then.
    for (int level = 1; level <= 4; ++level) {
        SCOPED_TRACE("Level" + std::to_string(level));
        engine::GameObject* go = Make("Prefab/Level/Level" + std::to_string(level));
        ASSERT_NE(go, nullptr);
        Transform* parts = Child(go->transform(), "Fence/Parts");
        ASSERT_NE(parts, nullptr);
        // Starts afresh for each level: one burning part is enough, but every level needs one.
        bool burns = false;
        for (int i = 0; i < parts->childCount(); ++i) {
            Transform* part = parts->GetChild(i);
            EXPECT_TRUE(Carries(part, "Fence")) << part->gameObject()->name;
            EXPECT_NE(part->gameObject()->GetComponent<engine::Renderer>(), nullptr);
            EXPECT_NE(Child(part, "ef_FireSmall"), nullptr);
            EXPECT_NE(Child(part, "fence_1Shadow"), nullptr);
            Transform* pieces = Child(part, "Damages");
            ASSERT_NE(pieces, nullptr);
            EXPECT_GT(pieces->childCount(), 0);
            // The fence's setting is read from what the component saves, since this test doesn't
            // know its class. A missing useFire counts as false, and value() needs a JSON object,
            // so Save has to have written one.
            nlohmann::json saved;
            for (const auto& c : part->gameObject()->components())
                if (engine::ComponentRegistry::NameOf(*c) == "Fence") c->Save(saved);
            burns = burns || saved.value("useFire", false);
        }
        EXPECT_TRUE(burns) << "some broken fence burns";
    }
}

}  // namespace
