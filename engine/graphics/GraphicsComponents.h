#pragma once
// Registers the drawable components (Renderer, PrimitiveShape, Camera) by their template names.
namespace engine {
void RegisterGraphicsComponents();
}
