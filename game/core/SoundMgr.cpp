/*
 * Plays music through one looping source, and hands out effect sources that are reused once they
 * fall silent. Init comes first, because it makes the objects the other methods work on; until
 * then the setters and PlayBgMusic change no source and the music length is 0. Clips go through a
 * cache by name, which PlayBgMusic uses too.
 */
#include "game/core/SoundMgr.h"

#include <any>

#include "engine/anim/Ease.h"
#include "engine/anim/Sequence.h"
#include "engine/anim/TweenManager.h"
#include "engine/assets/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/LocalAssetMgr.h"
#include "game/core/Send.h"

namespace game {

void SoundMgr::Init() {
    auto& world = engine::World::Instance();
    engine::GameObject* musicBg = world.CreateGameObject("musicBg", transform());
    bgSource = musicBg->GetComponent<engine::AudioSource>();
    if (!bgSource) bgSource = musicBg->AddComponent<engine::AudioSource>();
    bgSource->loop = true;
    soundGo = world.CreateGameObject("soundGo", transform());
    soundSource = soundGo->AddComponent<engine::AudioSource>();
    InitMsg();
}

void SoundMgr::InitMsg() {
    Send::RegisterMsg(SendType::MusicStateChange,
                      engine::MakeHandler(this, &SoundMgr::OnMusicStateChange));
}

void SoundMgr::OnMusicStateChange(const MsgArgs& _objs) {
    // Nothing sends this yet; a message without its flag must not take the game down.
    if (_objs.empty() || _objs[0].type() != typeid(bool)) {
        // The emptiness test has to come first, since the type test reads element 0.
        engine::Log::Error("MusicStateChange: expected a bool saying whether music is on");
        return;
    }
    // Mute is set apart from the volume, so switching music back on needs no saved level.
    if (bgSource) bgSource->mute = !_objs.Get<bool>(0);
}

void SoundMgr::PlayBgMusic(const std::string& _name) {
    const engine::AudioClip* clip = GetClip(_name);
    if (!clip || !bgSource) return;
    engine::AudioSource* source = bgSource;
    // The tweens outlive this call, so the lambdas capture the source and clip pointers by value
    // and no local by reference.
    auto getter = [source] { return source->volume(); };
    auto setter = [source](float v) { source->SetVolume(v); };
    engine::Sequence::Create()
        .Append(engine::TweenManager::To(getter, setter, 0.0f, 1.0f, source)
                    .SetEase(engine::Ease::Linear))
        .AppendCallback([source, clip] {
            // Runs between the two fades, when the volume has reached 0, so the change of clip is
            // not heard as a cut.
            source->SetClip(clip);
            source->Play();
        })
        .Append(engine::TweenManager::To(getter, setter, 1.0f, 2.0f, source)
                    .SetEase(engine::Ease::Linear))
        .SetTarget(source);
}

float SoundMgr::GetMusicLength() const {
    return bgSource && bgSource->clip() ? bgSource->clip()->length() : 0.0f;
}

void SoundMgr::SetMusicVol(float vol, bool close) {
    if (bgSource) bgSource->SetVolume(close ? 0.0f : vol);
}

void SoundMgr::SetSoundVo(float vol, bool close) {
    if (soundSource) soundSource->SetVolume(close ? 0.0f : vol);
}

const engine::AudioClip* SoundMgr::GetClip(const std::string& clipName) {
    auto it = clips.find(clipName);
    if (it == clips.end())
        it = clips.emplace(clipName, LocalAssetMgr::Instance()->Load_Music(clipName)).first;
    // May be nullptr: a failed load is stored like a clip, so the same name is not loaded again.
    return it->second;
}

engine::AudioSource* SoundMgr::GetAudioSource() {
    if (!soundGo) return nullptr;  // before Init there is nowhere to put one
    // A source counts as free until it plays, so two calls without a Play between them return the
    // same one.
    for (engine::AudioSource* s : sourcesList)
        if (!s->isPlaying()) return s;
    engine::AudioSource* made = soundGo->AddComponent<engine::AudioSource>();
    made->playOnAwake = false;
    sourcesList.push_back(made);
    return made;
}

}  // namespace game
