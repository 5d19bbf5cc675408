#pragma once
// The component on which the game starts its routines that wait across frames, so that code
// that is not a component (the plain managers) can run them too. Launch puts it on its own
// object, which is kept across scene loads; one made on demand keeps its object too, so a
// routine started here is never cut short by a scene change.
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "game/core/SingletonMonoBehavior.h"

namespace game {

class CoDelegator : public SingletonMonoBehavior<CoDelegator> {
public:
    // Starts the routine on the instance (its first step runs at once) and returns its handle.
    static engine::RoutineHandle Coroutine(std::unique_ptr<engine::Routine> routine);

    // Stop a routine started here, given the routine, its handle or its name.
    static void StopCoroutineEx(const engine::Routine* routine);
    static void StopCoroutineEx(engine::RoutineHandle routine);
    static void StopCoroutineEx(const std::string& _routine);

    void Awake() override;
};

}  // namespace game
