/*
 * Looks up display texts by using the text itself as the key: the key comes back whether or not
 * the table has a row for it, and the formatting call fills numbered placeholders in it. Setting
 * the language notifies registered callbacks, and a runtime reset returns it to English.
 */
#include "game/refdata/RefLanguage.h"

#include <gtest/gtest.h>

#include "engine/core/Reset.h"
#include "game/core/Send.h"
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

TEST(RefLanguage, GetValueParamFormatsTheKey) {
    EXPECT_EQ(RefLanguage::GetValueParam("等级 {0}/{1} {0}", 3, 10), "等级 3/10 3");
    // The p0 format multiplies by 100 and keeps no decimals, so 0.25 becomes 25%.
    EXPECT_EQ(RefLanguage::GetValueParam("概率 +{0:p0}", 0.25f), "概率 +25%");
    EXPECT_EQ(RefLanguage::GetValueParam("{2}{1}{0}", "a", "b", "c"), "cba");
    // An empty key gives no value at all here, while GetValue returns an empty text for it.
    EXPECT_FALSE(RefLanguage::GetValueParam("", "a").has_value());
}

TEST(RefLanguage, SettingTheLanguageTellsTheLabels) {
    engine::ResetRuntime();
    EXPECT_EQ(RefLanguage::CurLang(), SystemLanguage::English);
    int told = 0;
    int owner = 0;
    // The callback holds told by reference, so it must not be called once this test has returned.
    Send::RegisterMsg(SendType::LangChange, BroadcastCallBack(engine::HandlerId::Tagged(&owner, 1),
                                                              [&told](const MsgArgs& args) {
                                                                  EXPECT_TRUE(args.empty());
                                                                  ++told;
                                                              }));
    RefLanguage::SetCurLang(SystemLanguage::ChineseSimplified);
    EXPECT_EQ(RefLanguage::CurLang(), SystemLanguage::ChineseSimplified);
    EXPECT_EQ(told, 1);
    engine::ResetRuntime();
    EXPECT_EQ(RefLanguage::CurLang(), SystemLanguage::English);
}

}  // namespace
}  // namespace game
