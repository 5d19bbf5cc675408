/*
 * Turns a short name into a resource path, asks the engine for it and logs an error with the full
 * path when nothing comes back. The template loaders share TemplateOrError and differ only in
 * prefix and log text; table text, sprites and clips take the same steps with their own engine
 * call. Nothing is kept here, so a repeated name goes to the engine again.
 */
#include "game/core/LocalAssetMgr.h"

#include <optional>

#include "engine/assets/Resources.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/UtilityText.h"

namespace game {
namespace {

const engine::Template* TemplateOrError(const std::string& path, const char* failure) {
    const engine::Template* t = engine::Resources::LoadTemplate(path);
    if (!t) engine::Log::Error(failure + path);
    return t;
}

}  // namespace

void LocalAssetMgr::Load_RefData(const std::string& name,
                                 const std::function<void(const std::string*)>& callback) {
    std::string path = basic_refdata + name;
    std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) engine::Log::Error("Failed Load_RefData from " + path);
    // Points at this function's local text, so a callback that needs the table later must copy it.
    // An empty table still arrives as non-null.
    if (callback) callback(text ? &*text : nullptr);
}

const engine::Template* LocalAssetMgr::Load_UI(const std::string& name) {
    // "LoadingWindow" gives "ui/Win_LoadingWindow". The parentheses make a string first, as two
    // char pointers cannot be added.
    return TemplateOrError(basic_ui + ("Win_" + name), "Failed UIPrb_Local from ");
}

// The name may hold folders: ObjectPool passes its path and prefab name joined by "/".
const engine::Template* LocalAssetMgr::Load_Prefab(const std::string& name) {
    return TemplateOrError("Prefab/" + name, "Failed Load_UIPrefab from ");
}

const engine::Template* LocalAssetMgr::Load_UIPrefab(const std::string& name) {
    return TemplateOrError(basic_ui + ("Prefab/" + name), "Failed Load_UIPrefab from ");
}

const engine::Sprite* LocalAssetMgr::Load_UISprite(const std::string& pack,
                                                   const std::string& name) {
    std::string path = Utility::Text::Format("Atlas/{0}/{1}", pack, name);
    const engine::Sprite* sprite = engine::Resources::LoadSprite(path);
    if (!sprite) engine::Log::Error("Load_UISprite: sprite = " + path + ", failed!");
    return sprite;
}

const engine::AudioClip* LocalAssetMgr::Load_Music(const std::string& name) {
    std::string path = basic_music + name;
    const engine::AudioClip* clip = engine::Resources::LoadAudioClip(path);
    if (!clip) engine::Log::Error("Failed Load_Music from " + path);
    return clip;
}

const engine::Template* LocalAssetMgr::Load_Avatar(const std::string& name) {
    return TemplateOrError("Atlas/Avatar/" + name, "Failed Load_UIPrefab from ");
}

const engine::Template* LocalAssetMgr::Load_Anim(const std::string& name) {
    return TemplateOrError("Atlas/Anim/" + name, "Failed Load_Anim from ");
}

void LocalAssetMgr::Load_Scene(const std::string& name) {
    // Logged on every call, before the load, so it does not signal a failure.
    engine::Log::Warning("Load_Scene : " + name);
    engine::SceneManager::LoadScene(name);
}

}  // namespace game
