#pragma once
// The text table and the current language. Every displayed text is the key its caller passes:
// the table is loaded, but lookups give the key back unchanged.
#include <optional>
#include <string>
#include <string_view>

#include "game/core/FormatArg.h"
#include "game/refdata/RefBase.h"
#include "game/refdata/RefMap.h"
#include "game/refdata/SystemLanguage.h"

namespace game {

class RefLanguage : public RefBase {
public:
    static constexpr std::string_view kClassName = "RefLanguage";

    std::string Key;
    std::string CN;

    std::string GetFirstKeyName() const override { return "Key"; }
    void LoadByLine(const RefRow& _value, int _line) override;
    std::string_view ClassName() const override { return kClassName; }

    static RefMap<std::string, RefLanguage>& cacheMap();

    static SystemLanguage CurLang();
    // Stores the language and tells the language-dependent labels.
    static void SetCurLang(SystemLanguage value);

    static std::string GetValue(const std::string& _key) { return _key; }
    // `_key` formatted with the arguments ({0}, {1}, {2}); nothing for an empty key.
    static std::optional<std::string> GetValueParam(const std::string& _key, const FormatArg& a0);
    static std::optional<std::string> GetValueParam(const std::string& _key, const FormatArg& a0,
                                                    const FormatArg& a1);
    static std::optional<std::string> GetValueParam(const std::string& _key, const FormatArg& a0,
                                                    const FormatArg& a1, const FormatArg& a2);

private:
    static SystemLanguage& curLang();
    static void SendLangChange();
};

}  // namespace game
