#pragma once
// Registers the animation module's components (Animator, ParticleSystem) by their template names.
namespace engine {
void RegisterAnimComponents();
}
