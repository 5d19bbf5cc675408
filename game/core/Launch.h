#pragma once
// The first component of the game: it sets up the object that carries the routine runner and
// the sound manager, runs the start-up routine that brings every manager up in a fixed order,
// and from then on ticks the central managers once a frame, in a fixed order. It turns the
// application's focus and quit events into the OpenGame / LeaveGame / ShutDown messages.
#include <memory>

#include "engine/core/Routine.h"
#include "game/core/SingletonMonoBehavior.h"

namespace game {

class Launch : public SingletonMonoBehavior<Launch> {
public:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationQuit() override;

    // The start-up routine: the tables, then InitLogic.
    std::unique_ptr<engine::Routine> InitClient();
    // Brings the managers up, in an order that later ones rely on.
    void InitLogic();

    // Whether InitLogic has finished; the tick does nothing before.
    bool IsInit() const { return isInit; }

    // Told of each start-up step ("init") and each manager ticked ("tick") just before it runs,
    // by name; for tests that hold the two orders. None by default.
    static inline void (*stepObserver)(const char* phase, const char* step) = nullptr;

private:
    bool isInit = false;
};

}  // namespace game
