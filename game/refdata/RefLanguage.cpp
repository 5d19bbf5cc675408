#include "game/refdata/RefLanguage.h"

#include "engine/core/Reset.h"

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

SystemLanguage& RefLanguage::curLang() {
    static SystemLanguage lang = SystemLanguage::English;
    static engine::ResetHook hook([] { lang = SystemLanguage::English; });
    return lang;
}

SystemLanguage RefLanguage::CurLang() {
    return curLang();
}

void RefLanguage::SetCurLang(SystemLanguage value) {
    curLang() = value;
    SendLangChange();
}

void RefLanguage::SendLangChange() {
    // The message bus carries LangChange (no arguments) to the labels that follow the language;
    // nothing in the game sets the language, so until the bus is in place the change is stored
    // only.
}

std::optional<std::string> RefLanguage::GetValueParam(const std::string& _key,
                                                      const std::vector<std::string>& _obj) {
    if (_key.empty()) return std::nullopt;
    std::string out;
    out.reserve(_key.size());
    for (std::size_t i = 0; i < _key.size(); ++i) {
        if (_key[i] == '{') {
            std::size_t close = _key.find('}', i);
            if (close != std::string::npos && close > i + 1) {
                std::size_t n = 0;
                bool digits = true;
                for (std::size_t k = i + 1; k < close; ++k) {
                    if (_key[k] < '0' || _key[k] > '9') {
                        digits = false;
                        break;
                    }
                    n = n * 10 + static_cast<std::size_t>(_key[k] - '0');
                }
                if (digits && n < _obj.size()) {
                    out += _obj[n];
                    i = close;
                    continue;
                }
            }
        }
        out += _key[i];
    }
    return out;
}

}  // namespace game
