// The sound manager's objects and its clip cache.
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/SoundMgr.h"
#include "tests/support/RuntimeFixture.h"

using namespace game;

namespace {

class Sound : public testing_support::RuntimeFixture {};

TEST_F(Sound, InitMakesTheMusicAndEffectObjectsAndClipsAreLoadedOnce) {
    engine::Resources::SetRoot(tempDir);
    WriteFile("Sound/bgm.wav", "RIFF");
    SoundMgr* sound = SoundMgr::Instance();
    sound->Init();
    engine::Transform* t = sound->transform();
    ASSERT_NE(t->Find("musicBg"), nullptr);
    ASSERT_NE(t->Find("soundGo"), nullptr);
    EXPECT_EQ(sound->MusicObject(), t->Find("musicBg")->gameObject());
    EXPECT_EQ(sound->SoundObject(), t->Find("soundGo")->gameObject());

    engine::LogCapture log;
    EXPECT_NE(sound->GetClip("bgm"), nullptr);
    EXPECT_EQ(sound->GetClip("missing"), nullptr);
    EXPECT_EQ(sound->GetClip("missing"), nullptr);
    EXPECT_EQ(log.Count("Failed Load_Music from Sound/missing"), 1);
    EXPECT_EQ(log.entries().size(), 1u);
}

}  // namespace
