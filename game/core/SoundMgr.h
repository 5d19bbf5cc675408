#pragma once
// Owns the game's music and its sound effects: a looping music source on the child "musicBg"
// and effect sources on the child "soundGo". Launch puts it on its own object. The game sets it
// up at start-up and plays nothing through it.
#include <map>
#include <string>

#include "game/core/SingletonMonoBehavior.h"

namespace engine {
class AudioClip;
}

namespace game {

class SoundMgr : public SingletonMonoBehavior<SoundMgr> {
public:
    // Makes the two child objects; called once by Launch.
    void Init();

    // A clip by name, loaded once; a missing one is remembered as nullptr and reported once.
    const engine::AudioClip* GetClip(const std::string& clipName);
    // The game has no one-shot sounds.
    void PlayAudio(const std::string& /*audioName*/) {}

    engine::GameObject* MusicObject() const { return musicBg; }
    engine::GameObject* SoundObject() const { return soundGo; }

private:
    engine::GameObject* musicBg = nullptr;
    engine::GameObject* soundGo = nullptr;
    std::map<std::string, const engine::AudioClip*> clips;
};

}  // namespace game
