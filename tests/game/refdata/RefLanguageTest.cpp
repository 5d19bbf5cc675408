#include "game/refdata/RefLanguage.h"

#include <gtest/gtest.h>

#include "engine/core/Reset.h"
#include "game/refdata/D2TableMgr.h"

namespace game {
namespace {

TEST(RefLanguage, LookupsGiveTheKeyBackWhetherTheTableHasItOrNot) {
    engine::ResetRuntime();
    D2TableMgr::LoadByTable(RefLanguage::cacheMap(),
                            D2TableMgr::LoadTableByText("language", "t\nKey\tCN\n研究\t研究\n"));
    ASSERT_NE(RefLanguage::cacheMap().Find(std::string("研究")), nullptr);
    EXPECT_EQ(RefLanguage::GetValue("研究"), "研究");
    EXPECT_EQ(RefLanguage::GetValue("Floor {0}"), "Floor {0}");
    EXPECT_EQ(RefLanguage::GetValue(""), "");
    engine::ResetRuntime();
}

TEST(RefLanguage, GetValueParamFillsNumberedPlaceholders) {
    EXPECT_EQ(RefLanguage::GetValueParam("等级 {0}/{1} {0}", {"3", "10"}), "等级 3/10 3");
    // A placeholder without an argument stays as written.
    EXPECT_EQ(RefLanguage::GetValueParam("{0} {2} {x}", {"a"}), "a {2} {x}");
    EXPECT_FALSE(RefLanguage::GetValueParam("", {"a"}).has_value());
}

TEST(RefLanguage, CurrentLanguageStartsEnglishAndComesBackAtReset) {
    engine::ResetRuntime();
    EXPECT_EQ(RefLanguage::CurLang(), SystemLanguage::English);
    RefLanguage::SetCurLang(SystemLanguage::ChineseSimplified);
    EXPECT_EQ(RefLanguage::CurLang(), SystemLanguage::ChineseSimplified);
    engine::ResetRuntime();
    EXPECT_EQ(RefLanguage::CurLang(), SystemLanguage::English);
}

}  // namespace
}  // namespace game
