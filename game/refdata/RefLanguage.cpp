/*
 * Holds the text records and the current language, and builds parameterised texts from the key
 * itself. The language lives in one function-local static that the public getter and setter share.
 * Changing it stores the value first and then broadcasts LangChange, so a listener that asks for
 * CurLang sees the new one.
 */
#include "game/refdata/RefLanguage.h"

#include "engine/core/Reset.h"
#include "game/core/Send.h"
#include "game/core/UtilityText.h"

namespace game {

void RefLanguage::LoadByLine(const RefRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Key = GetString("Key");
    CN = GetString("CN");
}

RefMap<std::string, RefLanguage>& RefLanguage::cacheMap() {
    static RefMap<std::string, RefLanguage> map;
    static engine::ResetHook hook([] { map.Clear(); });
    return map;
}

// Handing out a reference lets the setter write the same static that the getter reads; the hook's
// callback puts it back to English.
SystemLanguage& RefLanguage::curLang() {
    static SystemLanguage lang = SystemLanguage::English;
    static engine::ResetHook hook([] { lang = SystemLanguage::English; });
    return lang;
}

SystemLanguage RefLanguage::CurLang() {
    return curLang();
}

// The message goes out even when the value equals the stored one.
void RefLanguage::SetCurLang(SystemLanguage value) {
    curLang() = value;
    SendLangChange();
}

void RefLanguage::SendLangChange() {
    Send::SendMsg(SendType::LangChange);
}

// The key doubles as the format text: "Floor {0}" with 3 gives "Floor 3". No table record is
// consulted, so a key absent from the table still formats.
std::optional<std::string> RefLanguage::GetValueParam(const std::string& _key,
                                                      const FormatArg& a0) {
    if (_key.empty()) return std::nullopt;
    return Utility::Text::Format(_key, a0);
}

std::optional<std::string> RefLanguage::GetValueParam(const std::string& _key, const FormatArg& a0,
                                                      const FormatArg& a1) {
    if (_key.empty()) return std::nullopt;
    return Utility::Text::Format(_key, a0, a1);
}

std::optional<std::string> RefLanguage::GetValueParam(const std::string& _key, const FormatArg& a0,
                                                      const FormatArg& a1, const FormatArg& a2) {
    if (_key.empty()) return std::nullopt;
    return Utility::Text::Format(_key, a0, a1, a2);
}

}  // namespace game
