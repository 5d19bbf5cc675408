// Scene changes through LoadSceneMgr: the state is Loading meanwhile, an asynchronous load
// reports its progress once a frame until it is complete, and the requested state follows.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/core/GameStart.h"
#include "game/core/GameStateMgr.h"
#include "game/core/LoadSceneMgr.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "tests/support/SaveFixture.h"

using namespace game;

namespace {

class SceneLoads : public testing_support::SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        engine::Resources::SetRoot(tempDir);
        WriteFile("Scenes/Battle.json", R"({"name": "Level", "children": [{"name": "Ground"}]})");
    }
    struct Progress {
        std::int64_t frame;
        float value;
        GameState state;
    };
    struct Listener {
        std::vector<Progress> got;
        void OnProgress(const MsgArgs& a) {
            got.push_back(
                {engine::Time::frameCount(), a.Get<float>(0), GameStateMgr::Instance()->curState});
        }
    } listener;
    std::vector<Progress>& progress = listener.got;
    void Listen() {
        Send::RegisterMsg(SendType::LoadingProgress,
                          engine::MakeHandler(&listener, &Listener::OnProgress));
    }
};

TEST_F(SceneLoads, AnAsyncLoadReportsOncePerFrameBelowOneThenSwitches) {
    StartGame();
    Frames(2);  // start-up over: Main
    ASSERT_EQ(GameStateMgr::Instance()->curState, GameState::Main);
    engine::World::Instance().CreateGameObject("Old");
    Listen();
    std::int64_t began = engine::Time::frameCount();

    LoadSceneMgr::Instance()->LoadScene("Scenes/Battle", GameState::Battle);
    GameStateMgr* states = GameStateMgr::Instance();
    int frames = 0;
    while (states->curState != GameState::Battle && frames < 20) {
        EXPECT_EQ(states->curState, GameState::Loading);
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(states->curState, GameState::Battle);
    EXPECT_EQ(states->PreState(), GameState::Loading);
    // One message a frame from the frame the load began, each below 1 and not falling, the
    // state Loading throughout; the switch comes the frame after the last one.
    ASSERT_GE(progress.size(), 2u);
    for (size_t i = 0; i < progress.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(progress[i].frame, began + static_cast<std::int64_t>(i));
        EXPECT_LT(progress[i].value, 1.0f);
        EXPECT_EQ(progress[i].state, GameState::Loading);
        if (i > 0) {
            EXPECT_GE(progress[i].value, progress[i - 1].value);
        }
    }
    EXPECT_EQ(engine::Time::frameCount(), progress.back().frame + 1);
    // The new scene is in, the old one gone, and the game's own objects were kept.
    auto& world = engine::World::Instance();
    EXPECT_NE(world.Find("Level/Ground"), nullptr);
    EXPECT_EQ(world.Find("Old"), nullptr);
    EXPECT_NE(world.Find("Launch"), nullptr);
    EXPECT_NE(world.Find("Pool"), nullptr);
    EXPECT_EQ(ObjectPool::Instance()->GetTrans(), world.Find("Pool")->transform());
}

TEST_F(SceneLoads, ASynchronousLoadSwitchesAtOnceWithoutProgress) {
    Listen();
    LoadSceneMgr::Instance()->LoadScene("Scenes/Battle", GameState::Main, true);
    EXPECT_EQ(GameStateMgr::Instance()->curState, GameState::Main);
    EXPECT_EQ(GameStateMgr::Instance()->PreState(), GameState::Loading);
    EXPECT_NE(engine::World::Instance().Find("Level"), nullptr);
    EXPECT_TRUE(progress.empty());
}

}  // namespace
