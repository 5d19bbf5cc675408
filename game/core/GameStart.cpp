#include "game/core/GameStart.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/World.h"
#include "game/core/CoDelegator.h"
#include "game/core/Launch.h"
#include "game/core/SoundMgr.h"
#include "game/core/TimeMgr.h"
#include "game/core/TimerUpdate.h"
#include "game/economy/GameMgr.h"
#include "game/economy/RateMgr.h"
#include "game/persistence/LocalDataBufferDriver.h"

namespace game {

void RegisterGameComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<Launch>("Launch");
    ComponentRegistry::Register<CoDelegator>("CoDelegator");
    ComponentRegistry::Register<SoundMgr>("SoundMgr");
    ComponentRegistry::Register<TimerUpdate>("TimerUpdate");
    ComponentRegistry::Register<TimeMgr>("TimeMgr");
    ComponentRegistry::Register<LocalDataBufferDriver>("LocalDataBufferDriver");
    ComponentRegistry::Register<GameMgr>("GameMgr");
    ComponentRegistry::Register<RateMgr>("RateMgr");
    // Each later subsystem adds its scene components here.
}

Launch* StartGame() {
    engine::GameObject* go = engine::World::Instance().CreateGameObject("Launch");
    return go->AddComponent<Launch>();
}

}  // namespace game
