// The framework's gold and diamond store: its messages with their payloads, spending that fails
// without changing anything, and the balances kept across a restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/Send.h"
#include "game/economy/CurrencyMgr.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

// Drives the currency store through a booted game and checks three things together: the balances,
// the log and the messages sent. Recorder turns each message into a line of text, so one
// comparison covers payloads and order. Where a handler is registered relative to Boot decides
// whether start-up messages are recorded.
class CurrencyTest : public testing_support::GameFixture {};

struct Recorder {
    std::vector<std::string> seen;
    void Gold(const MsgArgs& a) {
        seen.push_back("gold " + std::to_string(a.Get<double>(0)) + " " +
                       std::to_string(a.Get<double>(1)));
    }
    void Diamond(const MsgArgs& a) {
        // The difference is read as a double but the balance as an int, which is why the expected
        // text is "4.000000 4".
        seen.push_back("diamond " + std::to_string(a.Get<double>(0)) + " " +
                       std::to_string(a.Get<int>(1)));
    }
    void Tip(const MsgArgs& a) { seen.push_back("tip " + a.Get<std::string>(0)); }
};

TEST_F(CurrencyTest, ChangesAreAnnouncedWithTheDifferenceAndTheNewBalance) {
    Boot();
    // Registered after Boot, so the gold announced at start-up stays out of the record.
    Recorder rec;
    Send::RegisterMsg(SendType::GoldChange, engine::MakeHandler(&rec, &Recorder::Gold));
    Send::RegisterMsg(SendType::DiamondChange, engine::MakeHandler(&rec, &Recorder::Diamond));
    Send::RegisterMsg(SendType::ShowTip, engine::MakeHandler(&rec, &Recorder::Tip));
    CurrencyMgr* c = CurrencyMgr::Instance();
    c->AddGold(12.5);
    EXPECT_TRUE(c->MinusGold(2.5));
    c->AddDiamond(4);

    engine::LogCapture log;
    EXPECT_FALSE(c->MinusGold(10.5));
    EXPECT_FALSE(c->MinusDiamond(5));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Not Enough Gold"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Not Enough Diamond"));
    EXPECT_EQ(c->Gold(), 10.0);
    EXPECT_EQ(c->Diamond(), 4);
    // The two refused spendings add a single line: gold sends a tip, while the diamond refusal
    // shows only in the log.
    EXPECT_EQ(rec.seen,
              (std::vector<std::string>{"gold 12.500000 12.500000", "gold -2.500000 10.000000",
                                        "diamond 4.000000 4", "tip Not Enough Gold"}));

    QuitAndBoot();
    EXPECT_EQ(CurrencyMgr::Instance()->Gold(), 10.0);
    EXPECT_EQ(CurrencyMgr::Instance()->Diamond(), 4);
}

TEST_F(CurrencyTest, StartUpAnnouncesTheSavedGoldAsBothValues) {
    Boot();
    CurrencyMgr::Instance()->SetGold(7);
    engine::App::Quit();
    Restart();
    Recorder rec;
    // Must come before Boot, because the saved gold is announced during start-up and a later
    // handler would miss it.
    Send::RegisterMsg(SendType::GoldChange, engine::MakeHandler(&rec, &Recorder::Gold));
    Boot();
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"gold 7.000000 7.000000"}));
}

}  // namespace
