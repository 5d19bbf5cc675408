#pragma once
// Registers the UI's components with the component registry and its input step with the frame.
namespace engine {

void RegisterUiComponents();

}  // namespace engine
