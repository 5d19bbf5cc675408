/*
 * Fixes the text's key in Awake, shows its words and repeats that on each LangChange message until
 * OnDestroy unregisters.
 */
#include "game/ui/LangProxy.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Settings.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSettings.h"
#include "game/core/Send.h"
#include "game/core/Util.h"

namespace game {

void LangProxy::Awake() {
    txt = GetComponent<engine::Text>();
    // Read before SetText replaces the content: later the text holds translated words, which would
    // no longer serve as a key.
    langKey = !key.empty() ? key : (txt ? txt->text() : std::string());
    Util::SetText(txt, langKey);
    Send::RegisterMsg(SendType::LangChange, engine::MakeHandler(this, &LangProxy::OnLangChange));
    registered_ = true;
}

void LangProxy::OnDestroy() {
    // registered_ is false if Awake never ran, and HasInstance keeps teardown from reaching for a
    // bus that is gone.
    if (registered_ && Send::HasInstance())
        Send::UnregisterMsg(SendType::LangChange,
                            engine::MakeHandler(this, &LangProxy::OnLangChange));
    registered_ = false;
}

void LangProxy::OnLangChange(const MsgArgs&) {
    Util::SetText(txt, langKey);
}

void LangProxy::Load(const engine::Settings& s) {
    engine::ui_settings::CheckKeys(s, {"key"});
    key = s.String("key");
}

void LangProxy::Save(nlohmann::json& out) const {
    out["key"] = key;
}

}  // namespace game
