#pragma once
// Owns the game's music and its sound effects: a looping music source on the child "musicBg"
// and effect sources on the child "soundGo". Launch puts it on its own object. The game sets it
// up at start-up and plays nothing through it.
#include <map>
#include <string>
#include <vector>

#include "game/core/MsgArgs.h"
#include "game/core/SingletonMonoBehavior.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

class SoundMgr : public SingletonMonoBehavior<SoundMgr> {
public:
    // Makes the two child objects with their sources and listens for the music switch; called
    // once by Launch.
    void Init();
    void InitMsg();
    // _objs[0]: whether music is on; off mutes the music source.
    void OnMusicStateChange(const MsgArgs& _objs);

    // Fades the current music out over 1 s, switches to the clip, and fades it in over 2 s. A
    // name without a clip leaves the current music playing.
    void PlayBgMusic(const std::string& _name);
    // Seconds of the music source's clip; 0 without one.
    float GetMusicLength() const;
    void SetMusicVol(float vol, bool close);
    void SetSoundVo(float vol, bool close);
    // A clip by name, loaded once; a missing one is remembered as nullptr and reported once.
    const engine::AudioClip* GetClip(const std::string& clipName);
    // An effect source that is not playing, made on "soundGo" when all are busy; nullptr
    // before Init.
    engine::AudioSource* GetAudioSource();
    // The game has no one-shot sounds.
    void PlayAudio(const std::string& /*audioName*/) {}

    engine::AudioSource* MusicSource() const { return bgSource; }
    engine::AudioSource* SoundSource() const { return soundSource; }
    engine::GameObject* SoundObject() const { return soundGo; }

private:
    engine::AudioSource* bgSource = nullptr;
    std::map<std::string, const engine::AudioClip*> clips;
    engine::GameObject* soundGo = nullptr;
    engine::AudioSource* soundSource = nullptr;
    std::vector<engine::AudioSource*> sourcesList;
};

}  // namespace game
