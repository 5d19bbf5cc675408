#include "game/persistence/LocalDataBufferDriver.h"

#include "engine/core/Time.h"
#include "game/core/Send.h"
#include "game/persistence/LocalDataBuffer.h"

namespace game {

void LocalDataBufferDriver::Init() {
    Send::RegisterMsg(SendType::ShutDown,
                      engine::MakeHandler(this, &LocalDataBufferDriver::OnQuit));
}

void LocalDataBufferDriver::OnQuit(const MsgArgs& /*objs*/) {
    LocalDataBuffer::SaveAll();
}

void LocalDataBufferDriver::Awake() {
    SingletonMonoBehavior<LocalDataBufferDriver>::Awake();
    if (Instance() != this) return;  // a second driver, already on its way out
    // The cache outlives any scene: losing the driver would silently stop every save.
    if (gameObject()->transform()->parent() == nullptr)
        engine::World::Instance().DontDestroyOnLoad(gameObject());
}

void LocalDataBufferDriver::Update() {
    // Real frame time, not game time: a screen that stops the battle (time scale 0) must not
    // stop the saves.
    timer_ += engine::Time::unscaledDeltaTime();
    if (timer_ > autoSaveTime) {
        timer_ = 0.f;
        LocalDataBuffer::SaveAll();
    }
}

void LocalDataBufferDriver::OnApplicationPause(bool paused) {
    if (paused) LocalDataBuffer::SaveAll();
}

void LocalDataBufferDriver::OnApplicationFocus(bool focused) {
    if (!focused) LocalDataBuffer::SaveAll();
}

void LocalDataBufferDriver::OnApplicationQuit() {
    LocalDataBuffer::SaveAll();
}

void LocalDataBufferDriver::OnDestroy() {
    SingletonMonoBehavior<LocalDataBufferDriver>::OnDestroy();
    LocalDataBuffer::SaveAll();
}

}  // namespace game
