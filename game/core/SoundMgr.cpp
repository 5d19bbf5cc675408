#include "game/core/SoundMgr.h"

#include "engine/core/World.h"
#include "game/core/LocalAssetMgr.h"

namespace game {

void SoundMgr::Init() {
    auto& world = engine::World::Instance();
    musicBg = world.CreateGameObject("musicBg", transform());
    soundGo = world.CreateGameObject("soundGo", transform());
}

const engine::AudioClip* SoundMgr::GetClip(const std::string& clipName) {
    auto it = clips.find(clipName);
    if (it == clips.end())
        it = clips.emplace(clipName, LocalAssetMgr::Instance()->Load_Music(clipName)).first;
    return it->second;
}

}  // namespace game
