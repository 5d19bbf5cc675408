/*
 * Brings the game up in two stages and then drives it each frame. Awake prepares the object, and
 * Start opens the loading window and hands the start-up routine to CoDelegator. That routine loads
 * the tables, waits, and calls InitLogic, which walks one table of steps and sets isInit; from
 * then on Update walks a second table each frame. Both tables are order-sensitive, so a new
 * manager has to be placed with care in each.
 */
#include "game/core/Launch.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "game/battle/CameraMgr.h"
#include "game/battle/FloorUnlockUI.h"
#include "game/battle/GroundMgr.h"
#include "game/battle/PlayerMgr.h"
#include "game/battle/SceneMgr.h"
#include "game/core/CoDelegator.h"
#include "game/core/GameStateMgr.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/core/SoundMgr.h"
#include "game/core/TimeMgr.h"
#include "game/economy/CurrencyMgr.h"
#include "game/economy/GameMgr.h"
#include "game/economy/RateMgr.h"
#include "game/economy/RewardMgr.h"
#include "game/economy/TaskMgr.h"
#include "game/economy/UpgradeMgr.h"
#include "game/refdata/RefDataMgr.h"
#include "game/screens/LoadingWindow.h"
#include "game/ui/WindowMgr.h"
#include "game/zombies/CorpseMgr.h"

namespace game {

void Launch::Awake() {
    SingletonMonoBehavior<Launch>::Awake();
    if (Instance() != this) return;  // a second Launch, already on its way out
    engine::Log::Info(" Launch Awake Begin......");
    // Added only when absent, so an object already carrying one keeps it. Start needs the
    // CoDelegator to run its routine.
    if (!GetComponent<CoDelegator>()) gameObject()->AddComponent<CoDelegator>();
    if (!GetComponent<SoundMgr>()) gameObject()->AddComponent<SoundMgr>();
    engine::World::Instance().DontDestroyOnLoad(gameObject());
    engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
}

void Launch::Start() {
    // WindowMgr has no entry in kInitSteps: it is used here before any of those steps has run.
    WindowMgr::Instance()->OpenWindow<LoadingWindow>();
    CoDelegator::Coroutine(InitClient());
}

namespace {

// The tables first, all at once; then the table manager's own loading routine, waited for to
// its end; then the managers.
class InitClientRoutine : public engine::Routine {
public:
    explicit InitClientRoutine(Launch* launch) : Routine("InitClient"), launch_(launch) {}

    engine::Yield Step() override {
        // The first call sees 0, loads the tables and waits; the next sees 1 and falls to default,
        // which runs InitLogic and ends the routine.
        switch (step_++) {
            case 0:
                RefDataMgr::Instance()->InitBasic();
                return engine::Yield::Until(CoDelegator::Coroutine(RefDataMgr::Instance()->Init()));
            default:
                launch_->InitLogic();
                return engine::Yield::Done();
        }
    }

private:
    Launch* launch_;  // the routine runs on CoDelegator, which lives on Launch's object
    int step_ = 0;
};

}  // namespace

std::unique_ptr<engine::Routine> Launch::InitClient() {
    return std::make_unique<InitClientRoutine>(this);
}

namespace {

// The managers in the order start-up brings them up, and the seven the frame ticks in the order
// it ticks them: each step one plain call, named for whoever wants to watch the order.
struct Step {
    const char* name;
    // A plain function pointer: the lambdas below capture nothing, so they convert to it and the
    // tables can be constexpr.
    void (*run)();
};

// ObjectPool comes early because its Init makes the parent that pooled objects hang under by
// default. The switch to Main and OpenGame stay last, so both happen after every manager's Init.
constexpr Step kInitSteps[] = {
    {"SoundMgr", [] { SoundMgr::Instance()->Init(); }},
    {"TimeMgr", [] { TimeMgr::Instance()->Init(); }},
    {"ObjectPool", [] { ObjectPool::Instance()->Init(); }},
    {"CurrencyMgr", [] { CurrencyMgr::Instance()->Init(); }},
    {"GameMgr", [] { GameMgr::Instance()->Init(); }},
    {"RateMgr", [] { RateMgr::Instance()->Init(); }},
    {"CorpseMgr", [] { CorpseMgr::Instance()->Init(); }},
    {"UpgradeMgr", [] { UpgradeMgr::Instance()->Init(); }},
    {"RewardMgr", [] { RewardMgr::Instance()->Init(); }},
    {"GroundMgr", [] { GroundMgr::Instance()->Init(); }},
    {"PlayerMgr", [] { PlayerMgr::Instance()->Init(); }},
    {"CameraMgr", [] { CameraMgr::Instance()->Init(); }},
    {"SceneMgr", [] { SceneMgr::Instance()->Init(); }},
    {"FloorUnlockUI", [] { FloorUnlockUI::Create(); }},
    {"TaskMgr", [] { TaskMgr::Instance()->Init(); }},
    {"GameStateMgr.SwitchState(Main)",
     [] { GameStateMgr::Instance()->SwitchState(GameState::Main); }},
    {"OpenGame", [] { Send::SendMsg(SendType::OpenGame); }},
};

// Not the order of kInitSteps: RewardMgr ticks before UpgradeMgr though it is initialised after
// it, and CorpseMgr ticks last.
constexpr Step kTickSteps[] = {
    {"TimeMgr", [] { TimeMgr::Instance()->Tick(); }},
    {"GameMgr", [] { GameMgr::Instance()->Tick(); }},
    {"SceneMgr", [] { SceneMgr::Instance()->Tick(); }},
    {"RewardMgr", [] { RewardMgr::Instance()->Tick(); }},
    {"UpgradeMgr", [] { UpgradeMgr::Instance()->Tick(); }},
    {"TaskMgr", [] { TaskMgr::Instance()->Tick(); }},
    {"CorpseMgr", [] { CorpseMgr::Instance()->Tick(); }},
};

}  // namespace

void Launch::InitLogic() {
    for (const Step& step : kInitSteps) {
        if (stepObserver) stepObserver("init", step.name);
        step.run();
    }
    // Set only after the last step, so IsInit() is still false while the OpenGame step runs.
    isInit = true;
    engine::Log::Info("init over");
}

void Launch::Update() {
    if (!isInit) return;
    for (const Step& step : kTickSteps) {
        if (stepObserver) stepObserver("tick", step.name);
        step.run();
    }
}

// OpenGame is sent at the end of InitLogic and again on each regained focus, so its handlers must
// bear repeats.
void Launch::OnApplicationFocus(bool focus) {
    if (focus) {
        Send::SendMsg(SendType::OpenGame);
    } else {
        Send::SendMsg(SendType::LeaveGame);
        Send::SendMsg(SendType::ShutDown);
    }
}

void Launch::OnApplicationQuit() {
    // Same order as on losing focus. A quit that follows a focus loss sends the pair a second
    // time.
    Send::SendMsg(SendType::LeaveGame);
    Send::SendMsg(SendType::ShutDown);
}

}  // namespace game
