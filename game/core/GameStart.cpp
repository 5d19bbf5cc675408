#include "game/core/GameStart.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/battle/BaseBuilding.h"
#include "game/battle/BuildLayer.h"
#include "game/battle/DeadBody.h"
#include "game/battle/LevelScene.h"
#include "game/battle/SceneMgr.h"
#include "game/core/CoDelegator.h"
#include "game/core/GameLayers.h"
#include "game/core/Launch.h"
#include "game/core/SoundMgr.h"
#include "game/core/TimeMgr.h"
#include "game/core/TimerUpdate.h"
#include "game/economy/GameMgr.h"
#include "game/economy/RateMgr.h"
#include "game/persistence/LocalDataBufferDriver.h"
#include "game/screens/LoadingWindow.h"
#include "game/ui/LoadingIndicator.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/WindowInfo.h"
#include "game/zombies/CommonCorpse.h"

namespace game {

void RegisterGameComponents() {
    // Templates are checked against the layer names as they load: name them before any loads.
    GameLayers::Declare();
    using engine::ComponentRegistry;
    ComponentRegistry::Register<Launch>("Launch");
    ComponentRegistry::Register<CoDelegator>("CoDelegator");
    ComponentRegistry::Register<SoundMgr>("SoundMgr");
    ComponentRegistry::Register<TimerUpdate>("TimerUpdate");
    ComponentRegistry::Register<TimeMgr>("TimeMgr");
    ComponentRegistry::Register<LocalDataBufferDriver>("LocalDataBufferDriver");
    ComponentRegistry::Register<GameMgr>("GameMgr");
    ComponentRegistry::Register<RateMgr>("RateMgr");
    ComponentRegistry::Register<UIRootTwoD>("UIRootTwoD");
    ComponentRegistry::Register<WindowInfo>("WindowInfo");
    ComponentRegistry::Register<LoadingIndicator>("LoadingIndicator");
    ComponentRegistry::Register<LoadingWindow>("LoadingWindow");
    ComponentRegistry::Register<SceneMgr>("SceneMgr");
    ComponentRegistry::Register<LevelScene>("LevelScene");
    ComponentRegistry::Register<BaseBuilding>("BaseBuilding");
    ComponentRegistry::Register<BuildLayer>("BuildLayer");
    ComponentRegistry::Register<CommonCorpse>("CommonCorpse");
    ComponentRegistry::Register<DeadBody>("DeadBody");
    // Each later subsystem adds its scene components here.
}

Launch* StartGame() {
    engine::GameObject* go = engine::World::Instance().CreateGameObject("Launch");
    auto* launch = go->AddComponent<Launch>();
    // The UI root with its four canvases; every window is placed under one of them.
    if (const engine::Template* root = engine::Resources::LoadTemplate("ui/UIRoot"))
        engine::World::Instance().Instantiate(*root);
    else
        engine::Log::Error("Failed to load the UI root ui/UIRoot: windows will have no canvas");
    return launch;
}

}  // namespace game
