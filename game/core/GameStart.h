#pragma once
// How the executable starts the game: the game's components are made known to the template
// registry, and the start scene is built the way the engine would build it, with the Launch
// object first.
namespace game {

class Launch;

// Once, after the engine's own components, before the first template loads; it also names the
// game's layers.
void RegisterGameComponents();
// Builds the start scene and returns its Launch; the game runs from the next frame.
Launch* StartGame();

}  // namespace game
