#pragma once
// Registers the sound components (AudioSource) by their template names.
namespace engine {
void RegisterAudioComponents();
}
