#pragma once
// Makes the navigation components known to templates and puts the agents' step into the
// navigation stage of the frame. Called once at start-up (through RegisterEngineComponents).
namespace engine {

void RegisterNavComponents();

}  // namespace engine
