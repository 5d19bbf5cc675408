#pragma once
// Lets the UI see through the engine's cameras: world-space canvases are hit through
// Camera::ScreenPointToRay, a control's centre is found with WorldToScreenPoint, and a canvas
// without a camera uses Camera::main(). The executable connects them at start-up; the UI's own
// tests keep their stand-ins.
namespace engine {
void ConnectUiToCameras();
}
