#pragma once
// Random identifiers in the usual 8-4-4-4-12 form, for users and sessions. They come from the
// system's entropy, never from the game's random stream, so making one changes no game outcome.
#include <string>

namespace engine {

// A version 4 GUID in lower case, "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".
std::string NewGuid();

}  // namespace engine
