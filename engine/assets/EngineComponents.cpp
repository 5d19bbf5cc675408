#include "engine/assets/ComponentRegistry.h"

namespace engine {

// Each engine module adds its registration call here as it lands.
void RegisterEngineComponents() {}

}  // namespace engine
