/*
 * Models playback of one clip as a position in seconds that Update moves on while the source is
 * playing. Play, Pause, UnPause and Stop switch between playing, paused and stopped, and playing_
 * and paused_ are never both true. Changing the clip or disabling the component stops it.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets/AudioClip.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Settings.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

namespace engine {

void AudioSource::SetClip(const AudioClip* clip) {
    if (clip != clip_) Stop();
    clip_ = clip;
    clipPath_.clear();
}

bool AudioSource::SetClip(std::string_view path) {
    const AudioClip* c = Resources::LoadAudioClip(path);
    SetClip(c);
    // Set after SetClip, which clears the path; Save writes "clip" only when a path is known.
    if (c) clipPath_ = std::string(path);
    return c != nullptr;
}

void AudioSource::SetVolume(float v) {
    // NaN and infinity leave the volume as it was.
    volume_ = std::isfinite(v) ? Mathf::Clamp01(v) : volume_;
}

void AudioSource::Play() {
    time_ = 0;
    paused_ = false;
    playing_ = clip_ != nullptr && isActiveAndEnabled();
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
}

void AudioSource::Pause() {
    if (playing_) {
        playing_ = false;
        paused_ = true;
    }
}

void AudioSource::UnPause() {
    if (paused_ && clip_ && isActiveAndEnabled()) {
        paused_ = false;
        playing_ = true;
    }
}

void AudioSource::Update() {
    if (!playing_) return;
    time_ += Time::unscaledDeltaTime();
    // playing_ is only set when there is a clip, so clip_ is not null here.
    const float length = clip_->length();
    if (time_ < length) return;
    // The overshoot carries into the next round: 2.1 s into a 2 s clip becomes 0.1. The length
    // test keeps fmod from dividing by zero.
    if (loop && length > 0)
        time_ = std::fmod(time_, length);
    else if (!loop)
        Stop();
}

void AudioSource::OnEnable() {
    // Enabling again starts from 0, since OnDisable dropped the position.
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Load(const Settings& s) {
    if (s.Has("clip")) {
        std::string path = s.String("clip");
        if (!SetClip(path)) s.Fail("clip", "no sound at \"" + path + "\"");
    }
    float v = s.Float("volume", 1);
    if (!(v >= 0 && v <= 1)) s.Fail("volume", "must be within [0, 1]");
    volume_ = v;
    mute = s.Bool("mute", false);
    loop = s.Bool("loop", false);
    playOnAwake = s.Bool("playOnAwake", true);
}

void AudioSource::Save(nlohmann::json& out) const {
    if (!clipPath_.empty()) out["clip"] = clipPath_;
    out["volume"] = volume_;
    out["mute"] = mute;
    out["loop"] = loop;
    out["playOnAwake"] = playOnAwake;
}

}  // namespace engine
