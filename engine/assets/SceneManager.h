#pragma once
// Scenes are templates: loading one destroys every root object not kept across loads
// (World::DontDestroyOnLoad) and builds the scene's template in their place. An asynchronous
// load runs across frames in the frame's SceneLoads stage, just after Input.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// A scene load that runs across frames: progress goes 0 → 1, then isDone.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }

private:
    friend class SceneManager;
    std::string path;
    int step = 0;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

class SceneManager {
public:
    // Replaces every root not kept by an instance of the scene template; false (and a logged
    // error, the old scene left standing) when the template cannot be loaded.
    static bool LoadScene(std::string_view path);
    // The caller keeps the operation as long as it likes; the manager lets go once it is done.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view path);
    // The SceneLoads stage of the frame: advances every load in progress by one step.
    static void StepSceneLoads();
};

}  // namespace engine
