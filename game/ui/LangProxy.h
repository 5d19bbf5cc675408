#pragma once
// A UI text whose words come from the text table by key, set again whenever the language
// changes. With no key set in the template the text's own content is the key.
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Component.h"
#include "game/core/MsgArgs.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class LangProxy : public engine::Component {
public:
    std::string key;
    std::string langKey;
    engine::Text* txt = nullptr;

    void Awake() override;
    void OnDestroy() override;
    // Settings: "key".
    void Load(const engine::Settings& s) override;
    void Save(nlohmann::json& out) const override;

private:
    void OnLangChange(const MsgArgs& objs);
    bool registered_ = false;
};

}  // namespace game
