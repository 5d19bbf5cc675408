/*
 * Puts language-table words on screen: both functions look a key up through RefLanguage, one
 * writing the result into a text component, the other returning it as a capitalised mission title.
 */
#include "game/core/Util.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/core/UtilityText.h"
#include "game/refdata/RefLanguage.h"

namespace game {

void Util::SetText(engine::Text* text, const std::string& key) {
    if (!text || key.empty()) {
        // An empty key can arrive with a valid text, so the log names its object; "null" stands
        // for a missing text or object.
        const std::string who = text && text->gameObject() ? text->gameObject()->name : "null";
        engine::Log::Error(Utility::Text::Format("Can not set text: {0} string: {1}", who, key));
        return;
    }
    text->SetText(RefLanguage::GetValue(key));
}

std::string Util::GetTaskTittle(TaskTarget target) {
    // These literals are lookup keys, not the words shown, so they must stay identical to the
    // table's keys.
    const char* key = target == TaskTarget::ProduceZombies  ? "更多僵尸"
                      : target == TaskTarget::ResearchTimes ? "研究"
                      : target == TaskTarget::UnlockFloor   ? "解锁楼层"
                                                            : nullptr;
    if (!key) return {};
    std::string title = RefLanguage::GetValue(key);
    // Letters of the Latin alphabet only: the bytes of other scripts' characters stay as they are.
    for (char& c : title)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return title;
}

}  // namespace game
