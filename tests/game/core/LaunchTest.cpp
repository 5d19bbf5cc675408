// Start-up as the engine drives it: what Launch sets up when it is made, the order in which the
// start-up routine brings things up, when the tick begins, and the focus and quit messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "game/core/CoDelegator.h"
#include "game/core/GameStart.h"
#include "game/core/GameStateMgr.h"
#include "game/core/Launch.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/core/SoundMgr.h"
#include "game/core/TimeMgr.h"
#include "game/refdata/RefUnits.h"
#include "game/screens/LoadingWindow.h"
#include "game/ui/WindowMgr.h"
#include "tests/support/SaveFixture.h"

using namespace game;

namespace {

using Strings = std::vector<std::string>;

// The SDK bundle starts beside the game, on its own, and logs its own lines as it goes.
bool FromSdkBundle(std::string_view m) {
    for (std::string_view prefix : {"SDKBundle", "LocalAdNetwork", "LocalAnalytics", "【"})
        if (m.substr(0, prefix.size()) == prefix) return true;
    return false;
}

// Writes what happens into one list: the log's messages (but the tables' own lines) and the bus
// messages Launch sends, with a look at the state of things when OpenGame arrives.
class Recorder {
public:
    Recorder() {
        previous_ = engine::Log::SetSink([this](engine::LogLevel, std::string_view m) {
            if (m.substr(0, 10) != "LoadTable:" && !FromSdkBundle(m)) calls.emplace_back(m);
        });
        for (SendType t : {SendType::OpenGame, SendType::LeaveGame, SendType::ShutDown})
            Send::RegisterMsg(t, engine::MakeHandler(this, &Recorder::OnMsg));
        Send::RegisterMsg(SendType::OpenGame, engine::MakeHandler(this, &Recorder::Look));
    }
    ~Recorder() { engine::Log::SetSink(previous_); }

    void OnMsg(const MsgArgs&) { calls.push_back("msg"); }
    void Look(const MsgArgs&) {
        Launch* launch = Launch::HasInstance() ? Launch::Instance() : nullptr;
        bool pool = ObjectPool::HasInstance() && ObjectPool::Instance()->GetTrans();
        bool sound = SoundMgr::HasInstance() && SoundMgr::Instance()->MusicSource();
        calls.push_back(std::string("state ") +
                        (GameStateMgr::Instance()->curState == GameState::Main ? "Main" : "-") +
                        (RefUnits::cacheMap().empty() ? "" : " tables") +
                        (TimeMgr::HasInstance() ? " clock" : "") + (pool ? " pool" : "") +
                        (sound ? " sound" : "") + (launch && launch->IsInit() ? " init" : ""));
    }
    // Names the bus messages by the order they were sent in.
    Strings calls;

private:
    engine::Log::Sink previous_;
};

// Start-up touches the saved values: the store lives in the test's folder.
class Startup : public testing_support::SaveFixture {
protected:
    void SetUp() override {
        SaveFixture::SetUp();
        RegisterGameComponents();  // as the executable does: the start scene's templates need them
        engine::Resources::SetRoot(FLOORFALL_SOURCE_DIR "/resources");  // the shipped tables
    }
};

TEST_F(Startup, CreationSetsUpTheLaunchObjectAndTheFirstFrameRunsStartUpInOrder) {
    Recorder rec;
    Launch* launch = StartGame();
    engine::GameObject* go = launch->gameObject();
    EXPECT_EQ(go->name, "Launch");
    EXPECT_EQ(CoDelegator::Instance()->gameObject(), go);
    EXPECT_EQ(SoundMgr::Instance()->gameObject(), go);
    EXPECT_EQ(rec.calls, (Strings{" Launch Awake Begin......"}));
    EXPECT_FALSE(launch->IsInit());
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::Screen::NeverSleep);

    // The first frame loads the tables and runs the table manager's routine, which the start-up
    // routine waits for: nothing is initialised yet.
    Frames(1);
    EXPECT_EQ(rec.calls, (Strings{" Launch Awake Begin......", "RefDataMgr Init Start!!!",
                                  "RefDataMgr Init End!!!"}));
    EXPECT_FALSE(launch->IsInit());
    EXPECT_FALSE(ObjectPool::HasInstance());
    // The loading window is the first thing on screen.
    ASSERT_NE(LoadingWindow::Instance(), nullptr);
    EXPECT_TRUE(LoadingWindow::Instance()->hasOpen);
    EXPECT_EQ(WindowMgr::Instance()->openList(), (Strings{"LoadingWindow"}));
    EXPECT_EQ(GameStateMgr::Instance()->curState, GameState::None);

    // The next one runs the managers: the state is Main, the tables are in and the pool and
    // sound are up before OpenGame goes out; init is declared over only after it.
    Frames(1);
    EXPECT_EQ(rec.calls, (Strings{" Launch Awake Begin......", "RefDataMgr Init Start!!!",
                                  "RefDataMgr Init End!!!", "msg",
                                  "state Main tables clock pool sound", "init over"}));
    EXPECT_TRUE(launch->IsInit());
    EXPECT_EQ(GameStateMgr::Instance()->PreState(), GameState::None);
    engine::Transform* pool = ObjectPool::Instance()->GetTrans();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->gameObject()->name, "Pool");
    EXPECT_NE(go->transform()->Find("musicBg"), nullptr);
    EXPECT_NE(go->transform()->Find("soundGo"), nullptr);

    // The tick runs from now on: the clock counts a second of play once more than a second has
    // passed. Start-up is never repeated.
    Frames(60);
    EXPECT_EQ(TimeMgr::Instance()->GameTotalTime(), 0.0);
    Frames(2);
    EXPECT_EQ(TimeMgr::Instance()->GameTotalTime(), 1.0);
    EXPECT_EQ(rec.calls.size(), 6u);
}

// The whole start-up order and the tick order of the seven managers, step by step: no frame
// before start-up ticks anything, and every frame after it ticks the seven once, in this order.
TEST_F(Startup, InitLogicBringsEveryManagerUpInOrderAndTheFrameTicksTheSevenInOrder) {
    static Strings* seen = nullptr;
    Strings steps;
    seen = &steps;
    Launch::stepObserver = [](const char* phase, const char* step) {
        seen->push_back(std::string(phase) + " " + step);
    };
    struct Unwatch {
        ~Unwatch() { Launch::stepObserver = nullptr; }
    } unwatch;
    Launch* launch = StartGame();
    Frames(1);  // the tables and their routine
    EXPECT_TRUE(steps.empty());
    Frames(1);
    ASSERT_TRUE(launch->IsInit());
    const Strings init = {"init SoundMgr",   "init TimeMgr",
                          "init ObjectPool", "init CurrencyMgr",
                          "init GameMgr",    "init RateMgr",
                          "init CorpseMgr",  "init UpgradeMgr",
                          "init RewardMgr",  "init GroundMgr",
                          "init PlayerMgr",  "init CameraMgr",
                          "init SceneMgr",   "init FloorUnlockUI",
                          "init TaskMgr",    "init GameStateMgr.SwitchState(Main)",
                          "init OpenGame"};
    const Strings tick = {"tick TimeMgr",    "tick GameMgr", "tick SceneMgr", "tick RewardMgr",
                          "tick UpgradeMgr", "tick TaskMgr", "tick CorpseMgr"};
    EXPECT_EQ(steps, init);
    steps.clear();
    Frames(2);
    Strings twice = tick;
    twice.insert(twice.end(), tick.begin(), tick.end());
    EXPECT_EQ(steps, twice);
}

TEST_F(Startup, FocusLossBeforeStartUpSendsLeaveGameThenShutDown) {
    Launch* launch = StartGame();
    Recorder rec;
    engine::App::Focus(false);
    EXPECT_EQ(rec.calls, (Strings{"msg", "msg"}));
    EXPECT_FALSE(launch->IsInit());
    EXPECT_EQ(GameStateMgr::Instance()->curState, GameState::None);
    Frames(2);
    EXPECT_TRUE(launch->IsInit());
}

TEST_F(Startup, FocusAndQuitSendTheirMessagesInOrder) {
    StartGame();
    Frames(2);
    std::vector<SendType> sent;
    struct Probe {
        std::vector<SendType>* out;
        SendType type;
        void On(const MsgArgs&) { out->push_back(type); }
    } open{&sent, SendType::OpenGame}, leave{&sent, SendType::LeaveGame},
        shut{&sent, SendType::ShutDown};
    for (Probe* p : {&open, &leave, &shut})
        Send::RegisterMsg(p->type, engine::MakeHandler(p, &Probe::On));

    engine::App::Focus(false);
    engine::App::Focus(true);
    EXPECT_EQ(sent,
              (std::vector<SendType>{SendType::LeaveGame, SendType::ShutDown, SendType::OpenGame}));
    sent.clear();
    // Quitting loses the focus first, then quits: ShutDown always follows a LeaveGame.
    engine::App::Quit();
    EXPECT_EQ(sent, (std::vector<SendType>{SendType::LeaveGame, SendType::ShutDown,
                                           SendType::LeaveGame, SendType::ShutDown}));
}

TEST_F(Startup, ASecondLaunchDestroysItselfAndStartUpRunsOnce) {
    engine::LogCapture log;
    auto& world = engine::World::Instance();
    Launch* first = StartGame();
    engine::GameObject* other = world.CreateGameObject("Other");
    other->AddComponent<Launch>();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "has instance destory Launch"));
    Frames(2);
    EXPECT_EQ(world.Find("Other"), nullptr);
    EXPECT_EQ(Launch::Instance(), first);
    EXPECT_EQ(log.Count(" Launch Awake Begin......"), 1);
    EXPECT_EQ(log.Count("init over"), 1);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "The Same State, Please Check Code"));
}

}  // namespace
