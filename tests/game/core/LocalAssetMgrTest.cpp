// The resource loaders: each reads its kind from its folder and, when the resource is missing or
// of another kind, logs its own message and gives nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/LocalAssetMgr.h"
#include "tests/support/RuntimeFixture.h"

using namespace game;

namespace {

// The smallest file the engine takes for a PNG: signature and header chunk, 4 x 2 pixels.
std::string Png() {
    const unsigned char bytes[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
                                   'I',  'H', 'D', 'R', 0,    0,    0,    4,    0, 0, 0, 2};
    // The length is passed explicitly because the array holds zero bytes: a string built from the
    // pointer alone would stop at the first of them and the file would be cut short.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// The resource root is the temporary folder, so a loader finds what the test itself has written
// with WriteFile, and a test that writes nothing gets the missing case.
class Assets : public testing_support::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        engine::Resources::SetRoot(tempDir);
        mgr = LocalAssetMgr::Instance();
    }
    LocalAssetMgr* mgr = nullptr;
};

// The quoted paths also pin how each loader builds its path: Load_UI("MainWindow") looks for
// ui/Win_MainWindow, while Load_UIPrefab("Mask") looks for ui/Prefab/Mask. Three loaders share the
// words "Failed Load_UIPrefab", so there the path alone tells which one failed.
TEST_F(Assets, EachLoaderReportsAMissingResourceInItsOwnWords) {
    // A picture where a template is asked for is missing too.
    WriteFile("Prefab/Picture.png", Png());
    struct Case {
        // The loaders return pointers to different types; reducing each result to a bool lets one
        // table hold them all.
        std::function<bool()> load;  // true when something came back
        const char* message;
    };
    const Case cases[] = {
        {[&] { return mgr->Load_UI("MainWindow") != nullptr; },
         "Failed UIPrb_Local from ui/Win_MainWindow"},
        {[&] { return mgr->Load_Prefab("FX/ef_Hit") != nullptr; },
         "Failed Load_UIPrefab from Prefab/FX/ef_Hit"},
        {[&] { return mgr->Load_Prefab("Picture") != nullptr; },
         "Failed Load_UIPrefab from Prefab/Picture"},
        {[&] { return mgr->Load_UIPrefab("Mask") != nullptr; },
         "Failed Load_UIPrefab from ui/Prefab/Mask"},
        {[&] { return mgr->Load_UISprite("UI", "coin_02") != nullptr; },
         "Load_UISprite: sprite = Atlas/UI/coin_02, failed!"},
        {[&] { return mgr->Load_Music("bgm") != nullptr; }, "Failed Load_Music from Sound/bgm"},
        {[&] { return mgr->Load_Avatar("a1") != nullptr; },
         "Failed Load_UIPrefab from Atlas/Avatar/a1"},
        {[&] { return mgr->Load_Anim("run") != nullptr; }, "Failed Load_Anim from Atlas/Anim/run"},
        {[&] { return mgr->Load_Prefab("../escape") != nullptr; },
         "Failed Load_UIPrefab from Prefab/../escape"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A fresh capture for each case, so the count of one below covers this load alone and not
        // the errors of earlier cases.
        engine::LogCapture log;
        EXPECT_FALSE(c.load());
        // This has to stop the test on failure, since the next two lines read entry 0.
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Error);
        EXPECT_EQ(log.entries()[0].message, c.message);
    }
}

TEST_F(Assets, PresentResourcesComeBackWithoutAWord) {
    WriteFile("ui/Win_MainWindow.json", R"({"name": "MainWindow"})");
    WriteFile("ui/Prefab/Mask.json", R"({"name": "Mask"})");
    WriteFile("Prefab/FX/ef_Hit.json", R"({"name": "ef_Hit"})");
    WriteFile("Atlas/UI/coin_02.png", Png());
    WriteFile("Atlas/Avatar/a1.json", R"({"name": "a1"})");
    WriteFile("Atlas/Anim/run.json", R"({"name": "run"})");
    // Four characters are enough for Load_Music to return something, so this test shows that the
    // file is found, not that its sound can be decoded.
    WriteFile("Sound/bgm.wav", "RIFF");
    // One capture spans all the loads, so a line logged by any of them fails the check at the end.
    engine::LogCapture log;
    EXPECT_NE(mgr->Load_UI("MainWindow"), nullptr);
    EXPECT_NE(mgr->Load_UIPrefab("Mask"), nullptr);
    EXPECT_NE(mgr->Load_Prefab("FX/ef_Hit"), nullptr);
    const engine::Sprite* sprite = mgr->Load_UISprite("UI", "coin_02");
    ASSERT_NE(sprite, nullptr);
    // The 4 is the width Png() writes into its header, which shows that the sprite's size is read
    // from the file.
    EXPECT_EQ(sprite->width(), 4);
    EXPECT_NE(mgr->Load_Avatar("a1"), nullptr);
    EXPECT_NE(mgr->Load_Anim("run"), nullptr);
    EXPECT_NE(mgr->Load_Music("bgm"), nullptr);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(Assets, TableTextsReachTheCallbackBeforeTheLoaderReturns) {
    WriteFile("refdata/RefUnits.txt", "id\tname\n1\tK\n");
    // The start value tells a callback that was not run from one that was run with a null text.
    std::string got = "(not called)";
    // The text is copied inside the callback, so the check does not depend on how long the pointer
    // stays valid.
    mgr->Load_RefData("RefUnits", [&](const std::string* text) { got = text ? *text : "(none)"; });
    EXPECT_EQ(got, "id\tname\n1\tK\n");

    engine::LogCapture log;
    mgr->Load_RefData("RefMissing",
                      [&](const std::string* text) { got = text ? *text : "(none)"; });
    // A missing table still runs the callback, with nullptr. Had it been skipped, got would still
    // hold the RefUnits text from above.
    EXPECT_EQ(got, "(none)");
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Failed Load_RefData from refdata/RefMissing"));
}

TEST_F(Assets, LoadSceneWarnsThenReplacesTheScene) {
    WriteFile("Scenes/Next.json", R"({"name": "Level"})");
    engine::World::Instance().CreateGameObject("Old");
    engine::LogCapture log;
    // No frame is run after this call: the new scene must be in and the old object gone by the
    // time it returns. The warning appears on a load that succeeds, so it is no sign of failure.
    mgr->Load_Scene("Scenes/Next");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Load_Scene : Scenes/Next"));
    EXPECT_NE(engine::World::Instance().Find("Level"), nullptr);
    EXPECT_EQ(engine::World::Instance().Find("Old"), nullptr);
}

}  // namespace
