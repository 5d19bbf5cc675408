#pragma once
// A sound source on an object: a clip, volume and mute, looping. Headless there is no speaker;
// the source keeps the play position so the game and tests see what would be heard. Sound runs
// on real time: it does not stop when the game's time scale is 0.
//
//   {"type": "AudioSource", "clip": "Sound/bg", "volume": 0.8, "loop": true, "playOnAwake": false}
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
public:
    bool mute = false;
    bool loop = false;
    bool playOnAwake = true;

    const AudioClip* clip() const { return clip_; }
    // Changing the clip stops what was playing.
    void SetClip(const AudioClip* clip);
    // Loads the clip by path ("Sound/bg"); false, and no clip, when there is none.
    bool SetClip(std::string_view path);
    float volume() const { return volume_; }
    // Kept within [0, 1].
    void SetVolume(float v);

    // From the start; without a clip nothing plays.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const { return playing_; }
    // Seconds into the clip.
    float time() const { return time_; }

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void Load(const Settings& s) override;
    void Save(nlohmann::json& out) const override;

private:
    const AudioClip* clip_ = nullptr;
    std::string clipPath_;
    float volume_ = 1;
    float time_ = 0;
    bool playing_ = false;
    bool paused_ = false;
};

}  // namespace engine
