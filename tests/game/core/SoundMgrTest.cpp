// The sound manager: its two sources, the music switch, the music change with its fades, the
// volume settings, spare effect sources and the clip cache.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/assets/AudioClip.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/Send.h"
#include "game/core/SoundMgr.h"
#include "tests/support/RuntimeFixture.h"

using namespace game;

namespace {

// A WAV header for `seconds` of 8 kHz 8-bit mono sound; the length is all the engine reads.
std::string Wav(int seconds) {
    // Lowest byte first, as WAV wants it: 8000 is 0x1F40 and becomes 40 1F 00 00. The braces build
    // the string from exactly four characters, so zero bytes stay in it; a C string would stop at
    // the first one.
    auto u32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                           static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
    };
    auto u16 = [](std::uint16_t v) {
        return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    };
    // One channel of one byte per sample makes a second 8000 bytes, so ten seconds claim 80000.
    const std::uint32_t rate = 8000, bytes = rate * static_cast<std::uint32_t>(seconds);
    // The 36 is what follows the RIFF size field besides the samples: 4 for WAVE, 8 + 16 for the
    // format chunk and 8 for the data chunk's head. The second rate is the bytes per second, equal
    // to the first because a sample frame is one byte. No sample bytes are written after the
    // header.
    return "RIFF" + u32(36 + bytes) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(rate) +
           u32(rate) + u16(1) + u16(8) + "data" + u32(bytes);
}

class Sound : public testing_support::RuntimeFixture {
protected:
    // The base set-up comes first, then the resource root, so that the clip name "bgm" leads to
    // Sound/bgm.wav in this test's own directory. Both clips exist before the manager is
    // initialised.
    void SetUp() override {
        RuntimeFixture::SetUp();
        engine::Resources::SetRoot(tempDir);
        WriteFile("Sound/bgm.wav", Wav(10));
        WriteFile("Sound/battle.wav", Wav(4));
        sound = SoundMgr::Instance();
        sound->Init();
    }
    // Borrowed from the singleton and fetched anew for each test; the fixture does not delete it.
    SoundMgr* sound = nullptr;
};

TEST_F(Sound, InitMakesALoopingMusicSourceAndAnEffectSource) {
    engine::Transform* t = sound->transform();
    ASSERT_NE(t->Find("musicBg"), nullptr);
    ASSERT_NE(t->Find("soundGo"), nullptr);
    engine::AudioSource* music = sound->MusicSource();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->gameObject(), t->Find("musicBg")->gameObject());
    EXPECT_TRUE(music->loop);
    ASSERT_NE(sound->SoundSource(), nullptr);
    EXPECT_EQ(sound->SoundSource()->gameObject(), sound->SoundObject());
    // No music has been asked for yet, so there is no clip and the length is 0 rather than an
    // error.
    EXPECT_EQ(sound->GetMusicLength(), 0.0f);
}

TEST_F(Sound, TheMusicSwitchMutesAndUnmutes) {
    // The message says whether music is on, so the mute flag is its opposite.
    Send::SendMsg(SendType::MusicStateChange, false);
    EXPECT_TRUE(sound->MusicSource()->mute);
    Send::SendMsg(SendType::MusicStateChange, true);
    EXPECT_FALSE(sound->MusicSource()->mute);
    engine::LogCapture log;
    // A message without an argument and one with an int are both refused: 1 is not taken as true.
    // Each logs once and leaves the mute flag as it was.
    Send::SendMsg(SendType::MusicStateChange);
    Send::SendMsg(SendType::MusicStateChange, 1);
    EXPECT_EQ(log.Count("MusicStateChange: expected a bool"), 2);
    EXPECT_FALSE(sound->MusicSource()->mute);
}

TEST_F(Sound, ChangingTheMusicFadesOutSwitchesAndFadesIn) {
    engine::AudioSource* music = sound->MusicSource();
    sound->PlayBgMusic("bgm");
    // At 60 frames a second, 60 frames go to the fade-out and about 60 to a two-second fade-in,
    // which is then halfway, at 0.5.
    Frames(121);  // a second of fading out (from the full volume a new source has), one in
    ASSERT_TRUE(music->isPlaying());
    // A frame of this fade moves the volume by 1/120, so the tolerance leaves room for about three
    // frames.
    EXPECT_NEAR(music->volume(), 0.5f, 0.03f);
    EXPECT_FLOAT_EQ(sound->GetMusicLength(), 10.0f);
    Frames(90);
    EXPECT_FLOAT_EQ(music->volume(), 1.0f);

    sound->PlayBgMusic("battle");
    // Half of the one-second fade-out. The clip changes only when that fade is over, so the next
    // 31 frames take it past the switch, to the four-second clip.
    Frames(31);
    EXPECT_NEAR(music->volume(), 0.5f, 0.03f);
    EXPECT_FLOAT_EQ(sound->GetMusicLength(), 10.0f);  // still the old clip, fading
    Frames(31);
    EXPECT_FLOAT_EQ(sound->GetMusicLength(), 4.0f);
    EXPECT_TRUE(music->isPlaying());
    Frames(120);
    EXPECT_FLOAT_EQ(music->volume(), 1.0f);
}

TEST_F(Sound, AMissingClipIsReportedOnceAndTheMusicPlaysOn) {
    sound->PlayBgMusic("bgm");
    Frames(200);
    engine::LogCapture log;
    // Asked for twice but reported once: the failure is remembered. The check on the entry count
    // shows that nothing else was logged either.
    sound->PlayBgMusic("none");
    sound->PlayBgMusic("none");
    // As long as a whole fade-out, so a volume still at 1 shows that a missing clip starts no
    // fade.
    Frames(60);
    EXPECT_EQ(log.Count("Failed Load_Music from Sound/none"), 1);
    EXPECT_EQ(log.entries().size(), 1u);
    EXPECT_TRUE(sound->MusicSource()->isPlaying());
    EXPECT_FLOAT_EQ(sound->MusicSource()->volume(), 1.0f);
    EXPECT_FLOAT_EQ(sound->GetMusicLength(), 10.0f);
    EXPECT_EQ(sound->GetClip("bgm"), sound->GetClip("bgm"));
}

TEST_F(Sound, VolumesAreSetOrClosed) {
    struct Case {
        float vol;
        bool close;
        float want;
    };
    // The close flag wins over the volume: 0.3 with close gives 0. The last case follows a closed
    // one, so it also shows that closing does not stick.
    for (const Case& c :
         {Case{0.3f, false, 0.3f}, Case{0.3f, true, 0.0f}, Case{1.0f, false, 1.0f}}) {
        sound->SetMusicVol(c.vol, c.close);
        sound->SetSoundVo(c.vol, c.close);
        EXPECT_FLOAT_EQ(sound->MusicSource()->volume(), c.want);
        EXPECT_FLOAT_EQ(sound->SoundSource()->volume(), c.want);
    }
}

TEST_F(Sound, ASpareEffectSourceIsReusedUntilItPlays) {
    engine::AudioSource* a = sound->GetAudioSource();
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, sound->SoundSource());
    EXPECT_EQ(a->gameObject(), sound->SoundObject());
    EXPECT_FALSE(a->playOnAwake);
    // Handing a source out does not reserve it. Until it plays, the next call returns the same
    // one, so a caller must start it before asking for another.
    EXPECT_EQ(sound->GetAudioSource(), a);
    a->SetClip(sound->GetClip("battle"));
    a->Play();
    engine::AudioSource* b = sound->GetAudioSource();
    EXPECT_NE(b, a);
    // 250 frames are about 4.17 seconds. Afterwards both a and b are idle, and the earlier one is
    // returned.
    Frames(250);  // the four-second clip has ended
    EXPECT_EQ(sound->GetAudioSource(), a);
}

}  // namespace
