/*
 * Gives a text component the language table's words for a key, or logs which object could not be
 * set.
 */
#include "game/core/Util.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/core/UtilityText.h"
#include "game/refdata/RefLanguage.h"

namespace game {

void Util::SetText(engine::Text* text, const std::string& key) {
    if (!text || key.empty()) {
        // The text may be null here, so its object is checked before the name is read.
        const std::string who = text && text->gameObject() ? text->gameObject()->name : "null";
        engine::Log::Error(Utility::Text::Format("Can not set text: {0} string: {1}", who, key));
        return;
    }
    text->SetText(RefLanguage::GetValue(key));
}

}  // namespace game
