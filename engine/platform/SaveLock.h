#pragma once
// One copy of the game per save folder, as a phone runs one copy of a game: a lock file beside
// the store, held from start-up to the end of the process. Two copies on one store would each
// overwrite what the other saved and fight over the file's lock every frame.
#include <filesystem>
#include <string>

namespace engine {

class SaveLock {
public:
    enum class Result {
        Held,            // this process holds the folder
        TakenByAnother,  // another process holds it
        Unusable,        // the folder cannot be made, or nothing can be written in it
    };

    static constexpr const char* kFileName = "prefs.lock";

    // Makes the folder when missing and takes its lock without waiting. `detail` says why when
    // the result is not Held. Taking it again in the same process holds it still.
    static Result Acquire(const std::filesystem::path& folder, std::string& detail);
    // Lets go of the lock (the end of the process does too).
    static void Release();
};

}  // namespace engine
