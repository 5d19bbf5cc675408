#include "engine/assets/ComponentRegistry.h"
#include "engine/nav/NavComponents.h"

namespace engine {

// Each engine module adds its registration call here as it lands.
void RegisterEngineComponents() {
    RegisterNavComponents();
}

}  // namespace engine
