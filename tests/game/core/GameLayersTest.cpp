// The game's layers: declared by the start-up registration before any template loads, so every
// shipped template's layer is known and a template with a misspelt layer is refused by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Prefabs.h"
#include "engine/assets/Resources.h"
#include "engine/compose/EngineComponents.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/core/GameLayers.h"
#include "game/core/GameStart.h"
#include "tests/support/RuntimeFixture.h"

using engine::LayerMask;

namespace {

class GameLayersTest : public testing_support::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // The root is static and would carry over into the next test, and the tests below point it
        // elsewhere, so it is kept here and put back in TearDown.
        previousRoot = engine::Resources::Root();
        // As the executable starts: the engine's components, then the game's.
        engine::RegisterEngineComponents();
        game::RegisterGameComponents();
    }
    void TearDown() override {
        RuntimeFixture::TearDown();
        engine::Resources::SetRoot(previousRoot);
    }
    std::filesystem::path previousRoot;
};

TEST_F(GameLayersTest, StartUpNamesEveryLayerOfTheTableOnce) {
    for (const game::GameLayer& l : game::GameLayers::All()) {
        SCOPED_TRACE(l.name);
        EXPECT_EQ(LayerMask::NameToLayer(l.name), l.index);
        EXPECT_EQ(LayerMask::LayerToName(l.index), l.name);
        // Each entry is compared with all the others, itself left out by address, so two layers
        // sharing an index or a name fail here even if the lookups above pass.
        for (const game::GameLayer& other : game::GameLayers::All())
            if (&other != &l) {
                EXPECT_NE(other.index, l.index);
                EXPECT_NE(std::string(other.name), l.name);
            }
    }
    // A mask holds one bit per layer rather than the index itself: DeadBody has index 9, so its
    // mask is 1 << 9 = 512.
    EXPECT_EQ(LayerMask::GetMask({"DeadBody"}), 1 << 9);
}

// Zombies never pair among themselves; a shield aura pairs with zombies and nothing else.
TEST_F(GameLayersTest, OnlyZombiesAndAurasMeetAsTriggerPairsOnTheirLayers) {
    using game::GameLayers;
    for (const game::GameLayer& l : GameLayers::All()) {
        SCOPED_TRACE(l.name);
        // True means the pair is ignored. ShieldAura ignores every layer of the table, its own
        // included, except Corpse; Corpse ignores only itself. Both rows must agree on the pair
        // they share, which is not ignored.
        EXPECT_EQ(engine::Physics::GetIgnoreLayerCollision(GameLayers::ShieldAura, l.index),
                  l.index != GameLayers::Corpse);
        EXPECT_EQ(engine::Physics::GetIgnoreLayerCollision(GameLayers::Corpse, l.index),
                  l.index == GameLayers::Corpse);
    }
}

TEST_F(GameLayersTest, TemplatesNameDeclaredLayersOrAreRefused) {
    engine::Resources::SetRoot(tempDir);
    WriteFile(
        "Prefab/Body.json",
        R"({"name": "Body", "layer": "DeadBody", "children": [{"name": "Arm", "layer": "UI"}]})");
    // Only the case of one letter differs from DeadBody, so this also shows that layer names are
    // matched case-sensitively.
    WriteFile("Prefab/Misspelt.json", R"({"name": "Body", "layer": "Deadbody"})");

    const engine::Template* body = engine::Resources::LoadTemplate("Prefab/Body");
    ASSERT_NE(body, nullptr);
    engine::GameObject* go = engine::Prefabs::Instantiate(*body);
    EXPECT_EQ(go->layer, LayerMask::NameToLayer("DeadBody"));

    // Capturing starts after the good template has loaded, so the single entry expected below can
    // only come from the refused one.
    engine::LogCapture log;
    EXPECT_EQ(engine::Resources::LoadTemplate("Prefab/Misspelt"), nullptr);
    // An ASSERT, because the next line reads entry 0 and must not run on an empty list.
    ASSERT_EQ(log.entries().size(), 1u);
    const std::string& message = log.entries()[0].message;
    EXPECT_NE(message.find("Misspelt.json: object Body: unknown layer \"Deadbody\""),
              std::string::npos)
        << message;
    // The message lists what could have been meant.
    EXPECT_NE(message.find("DeadBody (9)"), std::string::npos) << message;
}

TEST_F(GameLayersTest, EveryShippedTemplateLoadsWithTheGameLayers) {
    const std::filesystem::path root = FLOORFALL_SOURCE_DIR "/resources";
    engine::Resources::SetRoot(root);
    engine::LogCapture log;
    int loaded = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        // The walk also yields directories and other kinds of file; whatever ends in .json is
        // taken for a template, so a .json file under resources that is not one fails this test.
        if (entry.path().extension() != ".json") continue;
        // LoadTemplate takes a path relative to the root and without extension: a file
        // Prefab/Body.json below the root becomes "Prefab/Body".
        std::string path =
            std::filesystem::relative(entry.path(), root).replace_extension().string();
        SCOPED_TRACE(path);
        EXPECT_NE(engine::Resources::LoadTemplate(path), nullptr);
        ++loaded;
    }
    // Without this, a resources folder with no .json file in it would pass with nothing checked.
    EXPECT_GT(loaded, 0);
    // A template may load and still log an error, so the log is searched as well; entries of other
    // levels are let through.
    for (const auto& e : log.entries())
        EXPECT_NE(e.level, engine::LogLevel::Error) << e.message;
}

}  // namespace
