// Keys as the game reads them: held while down, and down or up for exactly the frame after the
// platform reported them, whatever happened between two frames; a reset lets go of all.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "tests/support/RuntimeFixture.h"

using engine::Input;
using engine::KeyCode;

namespace {

// What an Update sees of the Escape key, frame by frame: 'd' down, 'u' up, 'h' held, '.' none.
class EscapeWatcher : public engine::Component {
public:
    std::vector<std::string> seen;
    void Update() override {
        std::string s;
        if (Input::GetKeyDown(KeyCode::Escape)) s += 'd';
        if (Input::GetKeyUp(KeyCode::Escape)) s += 'u';
        if (Input::GetKey(KeyCode::Escape)) s += 'h';
        seen.push_back(s.empty() ? "." : s);
    }
};

class InputTest : public testing_support::RuntimeFixture {
protected:
    EscapeWatcher* Watch() {
        return engine::World::Instance().CreateGameObject("Watcher")->AddComponent<EscapeWatcher>();
    }
};

TEST_F(InputTest, PressesAndReleasesReachTheNextFrameOnce) {
    struct Case {
        const char* name;
        std::vector<std::vector<char>> between;  // before each frame: 'p' press, 'r' release
        std::vector<std::string> seen;
    };
    const Case cases[] = {
        {"held for two frames", {{'p'}, {}, {'r'}, {}}, {"dh", "h", "u", "."}},
        {"tapped between two frames", {{'p', 'r'}, {}}, {"du", "."}},
        {"a repeat while held is no new press", {{'p'}, {'p'}, {'r'}}, {"dh", "h", "u"}},
        {"a release with nothing held is nothing", {{'r'}, {}}, {".", "."}},
        {"let go and pressed again at once", {{'p'}, {'r', 'p'}, {}}, {"dh", "duh", "h"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::ResetRuntime();
        EscapeWatcher* w = Watch();
        for (const auto& events : c.between) {
            for (char e : events)
                e == 'p' ? Input::PressKey(KeyCode::Escape) : Input::ReleaseKey(KeyCode::Escape);
            Frames(1);
        }
        EXPECT_EQ(w->seen, c.seen);
    }
}

TEST_F(InputTest, KeysAreApartAndALostKeyboardOrAResetLetsGo) {
    Input::PressKey(KeyCode::A);
    Input::PressKey(KeyCode::F5);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_FALSE(Input::GetKey(KeyCode::B));
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    Input::ReleaseAll();
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::F5));
    EXPECT_FALSE(Input::GetKey(KeyCode::A));

    Input::PressKey(KeyCode::Space);
    engine::ResetRuntime();
    Frames(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_EQ(Input::KeyName(KeyCode::Escape), "Escape");
    EXPECT_EQ(Input::KeyName(KeyCode::F12), "F12");
    EXPECT_EQ(Input::KeyName(KeyCode::Alpha9), "Alpha9");
}

}  // namespace
