/*
 * Ties template names to the navigation component classes and hooks their step into the frame.
 */
#include "engine/nav/NavComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/App.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

void RegisterNavComponents() {
    // Templates refer to these strings, so they must outlive a class rename.
    ComponentRegistry::Register<NavMeshSurface>("NavMeshSurface");
    ComponentRegistry::Register<NavMeshObstacle>("NavMeshObstacle");
    ComponentRegistry::Register<NavMeshAgent>("NavMeshAgent");
    // One handler for the whole stage, not one per surface.
    App::AddStageHandler(FrameStage::Navigation, &NavMeshSurface::StepAll);
}

}  // namespace engine
