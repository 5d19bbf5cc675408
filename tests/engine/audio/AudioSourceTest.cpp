// Sound sources: clips by path, playing to the clip's end or looping, on real time.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AudioClip.h"
#include "engine/assets/Prefabs.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateError.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/RuntimeFixture.h"

using namespace engine;

namespace {

// A mono 8-bit PCM file of `seconds` at 1000 samples a second.
std::string Wav(float seconds) {
    // One byte holds one sample, so n is both the sample count and the size of the data: 0.5 s
    // gives 500.
    const auto n = static_cast<std::uint32_t>(seconds * 1000);
    std::string w;
    // RIFF numbers are little-endian, so the low byte goes first whatever the host's byte order:
    // 1000 (0x3E8) becomes E8 03 00 00.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            w.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](std::uint16_t v) {
        w.push_back(static_cast<char>(v & 0xFF));
        w.push_back(static_cast<char>(v >> 8));
    };
    w += "RIFF";
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk, 8
    // of the data header, then the samples. A 0.5 s clip gives 536.
    u32(36 + n);
    w += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(1000);
    // Bytes per second must agree with the fields around it: 1000 samples x 1 channel x 1 byte.
    u32(1000);
    u16(1);
    u16(8);
    w += "data";
    u32(n);
    // 8-bit PCM is unsigned, so 0x80 is the midpoint and the clip is silent.
    w.append(n, '\x80');
    return w;
}

class Sounds : public testing_support::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // The root is static state, kept here so that TearDown can put it back for later tests.
        oldRoot = Resources::Root();
        Resources::SetRoot(tempDir);
        WriteFile("Sound/click.wav", Wav(0.5f));
    }
    void TearDown() override {
        Resources::SetRoot(oldRoot);
        RuntimeFixture::TearDown();
    }
    AudioSource* Make() {
        GameObject* go = World::Instance().CreateGameObject("source");
        auto* s = go->AddComponent<AudioSource>();
        // The clip's path leaves out the extension of the file SetUp wrote.
        EXPECT_TRUE(s->SetClip("Sound/click"));
        return s;
    }
    std::filesystem::path oldRoot;
};

TEST_F(Sounds, AClipPlaysToItsEndOnRealTimeUnlessItLoops) {
    AudioSource* once = Make();
    AudioSource* looped = Make();
    looped->loop = true;
    ASSERT_NEAR(once->clip()->length(), 0.5f, 1e-6f);
    once->Play();
    looped->Play();
    Time::SetTimeScale(0);  // a paused battle does not silence the sound
    Frames(4, 0.1f);
    EXPECT_TRUE(once->isPlaying());
    EXPECT_NEAR(once->time(), 0.4f, 1e-4f);
    // Six frames make 0.6 s, past the clip's 0.5 s, so the source stops and its time goes back to
    // zero.
    Frames(2, 0.1f);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_EQ(once->time(), 0.0f);
    // Eleven frames in all make 1.1 s; two full rounds of 0.5 s leave 0.1 s into the third.
    Frames(5, 0.1f);
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_NEAR(looped->time(), 0.1f, 1e-3f);
}

TEST_F(Sounds, VolumeMuteStopAndMissingClips) {
    AudioSource* s = Make();
    s->SetVolume(3);
    EXPECT_EQ(s->volume(), 1.0f);
    s->SetVolume(-1);
    EXPECT_EQ(s->volume(), 0.0f);
    s->Play();
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    // A failed SetClip also drops the clip that was set before, so the next Play has nothing left
    // to start.
    EXPECT_FALSE(s->SetClip("Sound/none"));
    EXPECT_EQ(s->clip(), nullptr);
    s->Play();  // nothing to play
    EXPECT_FALSE(s->isPlaying());
    EXPECT_THROW(Template::Parse(R"({"name": "x", "components": [{"type": "AudioSource",
                                     "clip": "Sound/none"}]})",
                                 "x.json"),
                 TemplateError);
}

TEST_F(Sounds, ATemplateSourcePlaysOnAwakeAndDeactivationStopsIt) {
    auto tpl = Template::Parse(R"({"name": "music", "components": [{"type": "AudioSource",
        "clip": "Sound/click", "loop": true, "volume": 0.25}]})",
                               "music.json");
    AudioSource* s = Prefabs::Instantiate(*tpl)->GetComponent<AudioSource>();
    // No Play call came before this: instantiating the active template started the source.
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->volume(), 0.25f);
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    // The source is inactive by now, so the copy is checked for its settings, not for playing.
    AudioSource* copy = Prefabs::Instantiate(s->gameObject())->GetComponent<AudioSource>();
    EXPECT_EQ(copy->clip(), s->clip());
    EXPECT_TRUE(copy->loop);
}

}  // namespace
