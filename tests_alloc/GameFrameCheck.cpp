// The whole game, started as the executable starts it and run headless, allocates nothing per
// frame once it has settled.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/compose/EngineComponents.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reset.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/battle/BaseBuilding.h"
#include "game/battle/BuildLayer.h"
#include "game/battle/Bullet.h"
#include "game/battle/DeadBody.h"
#include "game/battle/LevelScene.h"
#include "game/battle/Mortar.h"
#include "game/battle/MortarShell.h"
#include "game/battle/OutPeoplePos.h"
#include "game/battle/SceneMgr.h"
#include "game/battle/TargetPos.h"
#include "game/battle/Window.h"
#include "game/battle/WindowPos.h"
#include "game/core/GameStart.h"
#include "game/core/Launch.h"
#include "game/core/ObjectPool.h"
#include "game/core/TimeMgr.h"
#include "game/core/Util.h"
#include "game/economy/GameMgr.h"
#include "game/persistence/LocalBindDoubleValue.h"
#include "game/screens/MainWindow.h"
#include "game/screens/UpgradeWindow.h"
#include "game/screens/ZombieWindow.h"
#include "game/ui/WindowMgr.h"
#include "game/zombies/CommonCorpse.h"
#include "game/zombies/CorpseData.h"
#include "game/zombies/CorpseMgr.h"
#include "game/zombies/CorpseStats.h"
#include "tests_alloc/AllocCounter.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

void Frames(int n) {
    for (int i = 0; i < n; ++i)
        engine::App::Frame(kStep);
}

alloc_check::Counts CountFrames(int n) {
    alloc_check::Begin();
    Frames(n);
    return alloc_check::End();
}

// No defenders, and a floor far from falling: the road and the building alone. The battle with
// the defenders shooting is checked on its own; a window's or a floor's fall is an event of its
// own.
void QuietBuilding(game::LevelScene* level) {
    for (game::Window* w : level->Building->AllWindowList())
        w->PeoplePos()->PeopleDeath();
    for (game::OutPeoplePos* p : level->OutPeopleList())
        p->KillPeople();
    for (game::OutPeoplePos* p : level->TopPeopleList())
        p->KillPeople();
    game::BuildLayer* floor = level->Building->CurBuildLayer();
    floor->Life->SetValue(floor->Life->Value() * 100.0f);
}

// Waves of a hundred zombies, each drawing the same ones; the warm-up waves go in, the last is
// left on the road with every zombie out of the ground and looked around once more.
void SendWaves(game::LevelScene* level, int warmUps) {
    auto wave = [level] {
        engine::Random::InitState(7);
        for (int i = 0; i < 100; ++i)
            ASSERT_TRUE(level->CreateCorpse());
    };
    for (int i = 0; i < warmUps; ++i) {
        wave();
        Frames(40 * 60);
    }
    wave();
    Frames(7 * 60);
}

class GameFrames : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        saveDir = std::filesystem::temp_directory_path() /
                  ("floorfall-alloc-check-" + std::to_string(rd()));
        engine::ResetRuntime();
        engine::Resources::SetRoot(FLOORFALL_SOURCE_DIR "/resources");
        engine::PlayerPrefs::SetSaveDirectory(saveDir);
        engine::Random::InitState(20261223);
        engine::RegisterEngineComponents();
        game::RegisterGameComponents();
        engine::ConnectUiToCameras();
        launch = game::StartGame();
    }
    void TearDown() override {
        engine::App::Quit();
        engine::PlayerPrefs::Close();
        engine::ResetRuntime();
        engine::PlayerPrefs::SetSaveDirectory({});
        std::error_code ec;
        std::filesystem::remove_all(saveDir, ec);
    }

    std::filesystem::path saveDir;
    game::Launch* launch = nullptr;
};

// Between saves: nothing at all, SQLite included.
TEST_F(GameFrames, SettledFramesAllocateNothing) {
    Frames(120);
    ASSERT_TRUE(launch->IsInit());
    alloc_check::Counts c = CountFrames(600);
    EXPECT_EQ(c.news, 0);
    EXPECT_EQ(c.sqlite, 0);
}

// Across the 30 s autosave, once the first one has written every key the run has: our code
// allocates nothing. SQLite does, inside its commit: the system's build has no lookaside
// memory, so it takes a few small blocks for every row it writes and frees them as the
// statement ends. That is bounded by the rows that changed, not by the frames.
TEST_F(GameFrames, AutosaveAllocatesNothingOfOurs) {
    constexpr int kSave = 30 * 60;  // frames between autosaves
    Frames(60);
    ASSERT_TRUE(launch->IsInit());
    // A purse whose saved text is too long to sit inside a string of its own.
    game::GameMgr::Instance()->Coin->SetValue(123456789.123456);
    Frames(kSave);
    const std::string before = engine::PlayerPrefs::GetString(game::TimeMgr::GameTimeKey);
    alloc_check::Counts c = CountFrames(kSave);
    EXPECT_NE(engine::PlayerPrefs::GetString(game::TimeMgr::GameTimeKey), before)
        << "the window holds no autosave";
    EXPECT_EQ(c.news, 0);
    // The play time and the upload time change between two saves: two rows, four blocks each.
    EXPECT_LE(c.sqlite, 2 * 4);
}

// A battle in full swing: a hundred zombies running on the road, standing at the walls and
// going into the building, the floors worn down every second, the main screen counting. Sending a
// zombie is the player's act, not a frame's; the frames in between allocate nothing. Three waves
// give the pool, the collision grid's columns and the crowd the room a horde of this size needs;
// the fourth is counted.
TEST_F(GameFrames, ABattleInFullSwingAllocatesNothingPerFrame) {
    Frames(60);
    ASSERT_TRUE(launch->IsInit());
    game::LevelScene* level = game::SceneMgr::Instance()->CurLevel;
    ASSERT_NE(level, nullptr);
    QuietBuilding(level);
    // The frames after a wave draw from the same generator too (the income label's place once a
    // second, the zombies' looking round), and those draws fall a little differently against
    // each wave, so the crowds at the walls are alike but not the same: one wave more than two
    // sees the columns to the room the counted one needs.
    SendWaves(level, 3);
    alloc_check::Counts c = CountFrames(600);
    EXPECT_EQ(c.news, 0);
    EXPECT_GT(level->Building->GetCorpseCount(), 0) << "zombies went into the building meanwhile";
    EXPECT_FALSE(level->AllCorpseList().empty()) << "and others are still on the road";
    EXPECT_TRUE(game::MainWindow::Instance()->hasOpen) << "the main screen counted the coins";
}

// The battle as it is played: the defenders left in, shooting all the time, bullets hitting
// zombies and the ground, zombies falling, each leaving a body two seconds later that goes back
// to the pool after its two minutes, and a steady player sending a zombie every third of a
// second, in the counted frames too. The warm-up plays more than three lifetimes of a body, so
// every pool (zombies, bodies, hit effects, bullets), the timer list and the collision grid have
// reached the most this battle ever needs. A floor's fall is an event of its own (the mortar
// coming out, the defenders moving up a floor), so the floor is made to hold.
TEST_F(GameFrames, ABattleWithTheDefendersShootingAllocatesNothingPerFrame) {
    Frames(60);
    ASSERT_TRUE(launch->IsInit());
    game::LevelScene* level = game::SceneMgr::Instance()->CurLevel;
    ASSERT_NE(level, nullptr);
    game::BuildLayer* floor = level->Building->CurBuildLayer();
    floor->Life->SetValue(floor->Life->Value() * 1000.0f);
    int sent = 0;
    auto play = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            if (i % 20 == 0 && level->CreateCorpse()) ++sent;
            engine::App::Frame(kStep);
        }
    };
    play(400 * 60);

    const game::CorpseStats& stats = game::CorpseStats::Instance();
    const int killed = stats.Killed;
    const int sentBefore = sent;
    const std::vector<game::DeadBody*> bodiesBefore = level->DeadBodyList();
    std::vector<game::Bullet*> bullets;
    long news = 0;
    int inFlight = 0;
    // Ten seconds, looked at once a second between the counted stretches.
    for (int second = 0; second < 10; ++second) {
        alloc_check::Begin();
        play(60);
        news += alloc_check::End().news;
        engine::World::Instance().FindObjectsOfType(bullets);
        for (const game::Bullet* b : bullets)
            inFlight += b->HasShot() ? 1 : 0;
    }
    EXPECT_EQ(news, 0);
    EXPECT_EQ(level->Building->CurBuildLayer(), floor) << "the floor held";
    EXPECT_GT(inFlight, 0) << "the defenders shot";
    EXPECT_GT(stats.Killed, killed) << "bullets hit zombies and killed some";
    // Zombies were sent, and with nothing allocated they came out of the pool.
    EXPECT_GT(sent, sentBefore);
    const auto& bodies = level->DeadBodyList();
    auto lies = [](const std::vector<game::DeadBody*>& list, const game::DeadBody* b) {
        return std::find(list.begin(), list.end(), b) != list.end();
    };
    const auto laid = std::count_if(bodies.begin(), bodies.end(), [&](const game::DeadBody* b) {
        return !lies(bodiesBefore, b);
    });
    const auto gone = std::count_if(bodiesBefore.begin(), bodiesBefore.end(),
                                    [&](const game::DeadBody* b) { return !lies(bodies, b); });
    EXPECT_GT(laid, 0) << "the dead left bodies";
    EXPECT_GT(gone, 0) << "bodies went back to the pool";
}

// The same battle with shield bearers among the zombies sent to the door: their auras hand out
// and take back defence as the crowd walks through them, every frame, without allocating.
TEST_F(GameFrames, ShieldAurasInTheCrowdAllocateNothingPerFrame) {
    Frames(60);
    ASSERT_TRUE(launch->IsInit());
    game::LevelScene* level = game::SceneMgr::Instance()->CurLevel;
    ASSERT_NE(level, nullptr);
    QuietBuilding(level);
    // At its full spawn weight a quarter of the zombies sent to the door bear a shield.
    game::CorpseData* shield =
        game::CorpseMgr::Instance()->GetCorpseData(game::EnumCorpseType::Shield);
    ASSERT_NE(shield, nullptr);
    shield->IsUnlock.SetValue(true);
    shield->LevelUp(12);
    SendWaves(level, 2);
    int shielded = 0;
    for (game::CommonCorpse* c : level->AllCorpseList())
        shielded += c->Defense() > 0 ? 1 : 0;
    EXPECT_GT(shielded, 0) << "zombies walk in auras";
    alloc_check::Counts c = CountFrames(600);
    EXPECT_EQ(c.news, 0);
}

// The shop and the zombie dialog open over a battle: their rows hear the balance tick ten times
// a second and rebuild no texts while no price or level changes.
TEST_F(GameFrames, OpenUpgradeDialogsAllocateNothingPerFrame) {
    Frames(60);
    ASSERT_TRUE(launch->IsInit());
    game::LevelScene* level = game::SceneMgr::Instance()->CurLevel;
    ASSERT_NE(level, nullptr);
    QuietBuilding(level);
    for (int i = 0; i < 20; ++i)
        level->EnterPos()->CorpseArrive(nullptr);
    Frames(10 * 60);  // the income's floating labels come and go back to the pool once
    for (const char* name : {"UpgradeWindow", "SpecialZombieWindow"}) {
        game::WindowMgr::Instance()->OpenWindow(name);
        Frames(60);
    }
    ASSERT_TRUE(game::UpgradeWindow::Instance()->hasOpen);
    ASSERT_TRUE(game::SpecialZombieWindow::Instance()->hasOpen);
    const double before = game::GameMgr::Instance()->Coin->Value();
    alloc_check::Counts c = CountFrames(600);
    EXPECT_GT(game::GameMgr::Instance()->Coin->Value(), before) << "the balance ticked";
    EXPECT_EQ(c.news, 0);
}

// A mortar shell's flight: once a shell has flown and burst, the next one's frames in the air
// allocate nothing (firing and bursting are events of their own).
TEST_F(GameFrames, AMortarShellInFlightAllocatesNothingPerFrame) {
    Frames(60);
    ASSERT_TRUE(launch->IsInit());
    game::LevelScene* level = game::SceneMgr::Instance()->CurLevel;
    ASSERT_NE(level, nullptr);
    for (game::Window* w : level->Building->AllWindowList())
        w->PeoplePos()->PeopleDeath();
    for (game::OutPeoplePos* p : level->OutPeopleList())
        p->KillPeople();
    for (game::OutPeoplePos* p : level->TopPeopleList())
        p->KillPeople();
    // The first floor falls: the mortar comes out.
    game::BuildLayer* first = level->Building->CurBuildLayer();
    first->DoDamage(first->Life->Value() + 1.0f);
    level->EnterPos()->CorpseArrive(nullptr);
    Frames(6 * 60);
    game::Mortar* mortar = level->Mortar();
    ASSERT_NE(mortar, nullptr);
    ASSERT_TRUE(level->MortarObject()->activeSelf());
    game::BuildLayer* floor = level->Building->CurBuildLayer();
    floor->Life->SetValue(floor->Life->Value() * 100.0f);

    // One zombie on the road, settled: out of the ground and done looking around.
    ASSERT_TRUE(level->CreateCorpse());
    game::CommonCorpse* zombie = level->AllCorpseList().back();
    Frames(8 * 60);
    mortar->StopAttack(true);  // the shells here are fired by hand
    auto fire = [&]() -> game::MortarShell* {
        engine::GameObject* go = game::ObjectPool::Instance()->Get("", "MortalShell", true);
        if (!go) return nullptr;
        auto* s = game::Util::AddMissingComponent<game::MortarShell>(go);
        s->Init();
        go->transform()->SetPosition(mortar->ShotPos()->position());
        s->Shot(zombie, 0.0f);
        return s;
    };
    game::MortarShell* warmUp = fire();
    ASSERT_NE(warmUp, nullptr);
    // Its flight, its burst and the trail's time after it.
    Frames(static_cast<int>(warmUp->FlyTime() * 60) + 6 * 60);
    ASSERT_FALSE(warmUp->HasShot());
    game::MortarShell* shell = fire();
    ASSERT_NE(shell, nullptr);
    const int inAir = static_cast<int>(shell->FlyTime() * 60) - 3;
    ASSERT_GT(inAir, 30);
    Frames(1);
    alloc_check::Counts c = CountFrames(inAir);
    EXPECT_TRUE(shell->HasShot());
    EXPECT_EQ(c.news, 0);
}

}  // namespace
