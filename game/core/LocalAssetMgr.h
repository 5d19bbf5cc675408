#pragma once
// Loads the game's resources by name, each kind from its fixed folder, and says in the log which
// one was missing. A missing resource, or one of the wrong kind, gives nullptr; the caller
// decides what to do without it.
#include <functional>
#include <string>

#include "game/core/Singleton.h"

namespace engine {
class Template;
class Sprite;
class AudioClip;
}  // namespace engine

namespace game {

class LocalAssetMgr : public Singleton<LocalAssetMgr> {
public:
    static constexpr const char* basic_ui = "ui/";
    static constexpr const char* basic_refdata = "refdata/";
    static constexpr const char* basic_music = "Sound/";

    // The table text, or nullptr when it is missing; the callback is called before this
    // returns, in either case.
    void Load_RefData(const std::string& name,
                      const std::function<void(const std::string*)>& callback);
    const engine::Template* Load_UI(const std::string& name);
    const engine::Template* Load_Prefab(const std::string& name);
    const engine::Template* Load_UIPrefab(const std::string& name);
    const engine::Sprite* Load_UISprite(const std::string& pack, const std::string& name);
    const engine::AudioClip* Load_Music(const std::string& name);
    const engine::Template* Load_Avatar(const std::string& name);
    const engine::Template* Load_Anim(const std::string& name);
    void Load_Scene(const std::string& name);
};

}  // namespace game
