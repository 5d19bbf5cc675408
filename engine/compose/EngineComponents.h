#pragma once
// The one place that knows every engine module: it registers each module's components with the
// component registry and connects the modules that work together without knowing each other
// (the UI sees through the graphics module's cameras; the local ad network's screens are drawn by
// engine/ads with UI objects). Called once at start-up, before any
// template is loaded; the game registers its own components after it (game/core/GameStart.cpp).
namespace engine {

void RegisterEngineComponents();

// World-space canvases are hit through Camera::ScreenPointToRay, a control's centre is found
// with Camera::WorldToScreenPoint, and a canvas without a camera uses Camera::main(). A disabled
// camera sees nothing. RegisterEngineComponents does this; a test that put its own stand-in in
// calls it to put the engine's cameras back.
void ConnectUiToCameras();

}  // namespace engine
