#include "engine/assets/SceneManager.h"

#include <vector>

#include "engine/assets/Prefabs.h"
#include "engine/assets/Resources.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {
namespace {

std::vector<std::shared_ptr<AsyncOperation>>& Loads() {
    static std::vector<std::shared_ptr<AsyncOperation>> loads;
    static ResetHook hook([] { loads.clear(); });
    return loads;
}

}  // namespace

bool SceneManager::LoadScene(std::string_view path) {
    const Template* scene = Resources::LoadTemplate(path);
    if (!scene) {
        Log::Error("Scene '" + std::string(path) + "' could not be loaded");
        return false;
    }
    World& world = World::Instance();
    // By id: one root's OnDestroy may take another root with it.
    std::vector<ObjectId> old;
    old.reserve(world.roots().size());
    for (Transform* r : world.roots())
        if (!world.IsKeptOnLoad(r->gameObject())) old.push_back(r->gameObject()->id());
    for (ObjectId id : old)
        world.DestroyImmediate(world.Resolve(id));
    Prefabs::Instantiate(*scene);
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view path) {
    auto op = std::make_shared<AsyncOperation>();
    op->path = std::string(path);
    Loads().push_back(op);
    // The stage is code wiring, kept across resets; adding it again keeps one.
    App::AddStageHandler(FrameStage::SceneLoads, &SceneManager::StepSceneLoads);
    return op;
}

// A load runs in three frames: read and parse, swap the scene, report done.
void SceneManager::StepSceneLoads() {
    auto& loads = Loads();
    if (loads.empty()) return;
    for (size_t i = 0; i < loads.size(); ++i) {
        // A copy: a scene's Awake may start another load, which grows the list.
        std::shared_ptr<AsyncOperation> op = loads[i];
        if (op->done_) continue;
        switch (op->step++) {
            case 0:
                op->progress_ = 0.5f;
                if (!Resources::LoadTemplate(op->path)) {
                    Log::Error("Scene '" + op->path + "' could not be loaded");
                    op->failed_ = op->done_ = true;
                    op->progress_ = 1;
                }
                break;
            case 1:
                LoadScene(op->path);
                op->progress_ = 0.9f;
                break;
            default:
                op->progress_ = 1;
                op->done_ = true;
                break;
        }
    }
    std::erase_if(loads, [](const auto& op) { return op->done_; });
}

}  // namespace engine
