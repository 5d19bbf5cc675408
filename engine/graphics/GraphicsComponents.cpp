/*
 * Binds four component types to the names ComponentRegistry knows them by; templates refer to
 * these strings, so changing one affects the templates that use it.
 */
#include "engine/graphics/GraphicsComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/PrimitiveShape.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/TextMesh.h"

namespace engine {

void RegisterGraphicsComponents() {
    ComponentRegistry::Register<Renderer>("Renderer");
    ComponentRegistry::Register<PrimitiveShape>("PrimitiveShape");
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<TextMesh>("TextMesh");
}

}  // namespace engine
