#include "engine/anim/AnimComponents.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioComponents.h"
#include "engine/graphics/GraphicsComponents.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UiComponents.h"

namespace engine {

// Each engine module adds its registration call here as it lands.
void RegisterEngineComponents() {
    RegisterNavComponents();
    RegisterPhysicsComponents();
    RegisterAnimComponents();
    RegisterGraphicsComponents();
    RegisterAudioComponents();
    RegisterUiComponents();
}

}  // namespace engine
