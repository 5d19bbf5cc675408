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
    if (!GetComponent<CoDelegator>()) gameObject()->AddComponent<CoDelegator>();
    if (!GetComponent<SoundMgr>()) gameObject()->AddComponent<SoundMgr>();
    engine::World::Instance().DontDestroyOnLoad(gameObject());
    engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
}

void Launch::Start() {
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

void Launch::InitLogic() {
    SoundMgr::Instance()->Init();
    TimeMgr::Instance()->Init();
    ObjectPool::Instance()->Init();
    CurrencyMgr::Instance()->Init();
    GameMgr::Instance()->Init();
    RateMgr::Instance()->Init();
    CorpseMgr::Instance()->Init();
    UpgradeMgr::Instance()->Init();
    RewardMgr::Instance()->Init();
    GroundMgr::Instance()->Init();
    PlayerMgr::Instance()->Init();
    CameraMgr::Instance()->Init();
    SceneMgr::Instance()->Init();
    FloorUnlockUI::Create();
    TaskMgr::Instance()->Init();
    GameStateMgr::Instance()->SwitchState(GameState::Main);
    Send::SendMsg(SendType::OpenGame);
    isInit = true;
    engine::Log::Info("init over");
}

void Launch::Update() {
    if (!isInit) return;
    TimeMgr::Instance()->Tick();
    GameMgr::Instance()->Tick();
    SceneMgr::Instance()->Tick();
    RewardMgr::Instance()->Tick();
    UpgradeMgr::Instance()->Tick();
    TaskMgr::Instance()->Tick();
    CorpseMgr::Instance()->Tick();
}

void Launch::OnApplicationFocus(bool focus) {
    if (focus) {
        Send::SendMsg(SendType::OpenGame);
    } else {
        Send::SendMsg(SendType::LeaveGame);
        Send::SendMsg(SendType::ShutDown);
    }
}

void Launch::OnApplicationQuit() {
    Send::SendMsg(SendType::LeaveGame);
    Send::SendMsg(SendType::ShutDown);
}

}  // namespace game
