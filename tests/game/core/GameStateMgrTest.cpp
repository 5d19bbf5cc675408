// Switching the game state: the same state twice and a value outside the enumeration are
// reported, and the switch is recorded either way.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/core/GameStateMgr.h"
#include "tests/support/RuntimeFixture.h"

using namespace game;

namespace {

// One table of switches is played in order on the single state manager, and after each switch the
// current state, the previous state and the log are compared with the row.
class GameStates : public testing_support::RuntimeFixture {};

TEST_F(GameStates, SwitchesAreRecordedAndOddOnesReported) {
    struct Case {
        GameState to;
        GameState cur, pre;
        const char* error;  // nullptr: none
    };
    // The order matters: each row's previous state is the current state of the row before. The
    // undefined value 9 is stored despite its error, so the last row expects 9 as the previous
    // state.
    const Case cases[] = {
        {GameState::Main, GameState::Main, GameState::None, nullptr},
        {GameState::Main, GameState::Main, GameState::Main, "The Same State, Please Check Code"},
        {GameState::Loading, GameState::Loading, GameState::Main, nullptr},
        {static_cast<GameState>(9), static_cast<GameState>(9), GameState::Loading, "Undefined:9"},
        {GameState::GameOver, GameState::GameOver, static_cast<GameState>(9), nullptr},
    };
    GameStateMgr* mgr = GameStateMgr::Instance();
    EXPECT_EQ(mgr->curState, GameState::None);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.to));
        // A new capture for each row, so an error from an earlier switch is not counted again.
        engine::LogCapture log;
        mgr->SwitchState(c.to);
        EXPECT_EQ(mgr->curState, c.cur);
        EXPECT_EQ(mgr->PreState(), c.pre);
        if (c.error) {
            ASSERT_EQ(log.entries().size(), 1u);
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
        } else {
            EXPECT_TRUE(log.entries().empty());
        }
    }
}

}  // namespace
