#pragma once
// Lets the UI see through the engine's cameras and lay itself out on the device's screen: world-
// space canvases are hit through Camera::ScreenPointToRay, a control's centre is found with
// WorldToScreenPoint, a canvas without a camera uses Camera::main(), and the UI's screen size is
// Screen's. The executable connects them at start-up; the UI's own tests keep their stand-ins.
namespace engine {
void ConnectUiToCameras();
}
