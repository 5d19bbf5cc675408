#pragma once
// The scene component that decides when the saved-value cache reaches the preference store:
// every 30 s of frames, when the game pauses, loses focus or quits, on the bus's ShutDown, and
// when the driver itself goes away. It comes into being with the first saved value touched.
#include "game/core/MsgArgs.h"
#include "game/core/SingletonMonoBehavior.h"

namespace game {

class LocalDataBufferDriver : public SingletonMonoBehavior<LocalDataBufferDriver> {
public:
    static constexpr float autoSaveTime = 30.f;

    // Registers for ShutDown; registering again changes nothing.
    void Init();
    void OnQuit(const MsgArgs& objs);

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // Seconds gathered toward the next automatic save.
    float timer() const { return timer_; }

private:
    float timer_ = 0.f;
};

}  // namespace game
