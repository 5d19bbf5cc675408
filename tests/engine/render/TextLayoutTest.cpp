// Text laid out from the Chinese and Latin font: where lines break, how lines align and are cut
// off, what broken UTF-8 and colour tags do, and that an unchanged layout is not rebuilt.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <string>

#include "engine/core/Log.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Utf8.h"
#include "tests/support/TempDir.h"

namespace {

using engine::FontAtlas;
using engine::TextLayout;
using engine::TextStyle;

class TextLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        atlas_ = new FontAtlas(1024);
        std::string error;
        if (!atlas_->Load(FontAtlas::kDefaultFont, error)) {
            delete atlas_;
            atlas_ = nullptr;
            error_ = error;
        }
    }
    static void TearDownTestSuite() {
        delete atlas_;
        atlas_ = nullptr;
    }
    void SetUp() override {
        if (!atlas_) GTEST_SKIP() << error_;
    }
    static TextStyle Style(float size = 20) {
        TextStyle s;
        s.fontSize = size;
        return s;
    }
    static FontAtlas* atlas_;
    static std::string error_;
};

FontAtlas* TextLayoutTest::atlas_ = nullptr;
std::string TextLayoutTest::error_;

TEST_F(TextLayoutTest, TheFontCoversChineseAndLatin) {
    for (std::uint32_t cp : {U'A', U'z', U'7', U'僵', U'尸', U'金', U'币', U'，'})
        EXPECT_TRUE(atlas_->HasGlyph(cp)) << static_cast<unsigned>(cp);
}

TEST_F(TextLayoutTest, LatinBreaksAtSpacesAndChineseBetweenAnyTwoCharacters) {
    TextLayout t;
    // Each Chinese glyph is one em (20) wide: five fit in 100 units, ten make two lines.
    t.Update(*atlas_, "僵尸进攻大楼金币翻倍", 101, 200, Style());
    EXPECT_EQ(t.lineCount(), 2);
    EXPECT_EQ(t.quads().size(), 10u);
    EXPECT_LE(t.contentWidth(), 101);

    t.Update(*atlas_, "tap to send zombies", 80, 200, Style());
    EXPECT_GE(t.lineCount(), 3);
    // No word is split: the first glyph of each line starts at the left edge and a line never
    // ends inside a word, so every line is narrower than the rectangle.
    EXPECT_LE(t.contentWidth(), 80);

    // A word wider than the rectangle is broken where it overflows rather than overflowing.
    t.Update(*atlas_, "aaaaaaaaaaaaaaaaaaaa", 50, 200, Style());
    EXPECT_GE(t.lineCount(), 3);
    EXPECT_LE(t.contentWidth(), 50.5f);

    TextStyle overflow = Style();
    overflow.wrap = false;
    t.Update(*atlas_, "tap to send zombies", 80, 200, overflow);
    EXPECT_EQ(t.lineCount(), 1);
    EXPECT_GT(t.contentWidth(), 80);

    t.Update(*atlas_, "一\n二\r\n三", 200, 200, Style());
    EXPECT_EQ(t.lineCount(), 3);
}

TEST_F(TextLayoutTest, NineAlignmentsPlaceTheBlockInTheRectangle) {
    for (int h = 0; h < 3; ++h)
        for (int v = 0; v < 3; ++v) {
            SCOPED_TRACE(testing::Message() << "h " << h << " v " << v);
            TextStyle s = Style();
            s.horizontal = h;
            s.vertical = v;
            TextLayout t;
            t.Update(*atlas_, "金币", 200, 100, s);
            ASSERT_EQ(t.quads().size(), 2u);
            float left = t.quads().front().x0, right = t.quads().back().x1;
            float bottom = 1e9f, top = -1e9f;
            for (const auto& q : t.quads())
                bottom = std::min(bottom, q.y0), top = std::max(top, q.y1);
            float cx = (left + right) / 2, cy = (bottom + top) / 2;
            const float wantX[3] = {20, 100, 180}, wantY[3] = {88, 50, 12};
            EXPECT_NEAR(cx, wantX[h], 6);
            EXPECT_NEAR(cy, wantY[v], 8);
            EXPECT_GE(left, -1);
            EXPECT_LE(right, 201);
        }
}

TEST_F(TextLayoutTest, LinesBelowTheRectangleAreCutUnlessTheTextOverflows) {
    TextLayout t;
    TextStyle s = Style();
    t.Update(*atlas_, "一\n二\n三\n四", 100, 55, s);
    EXPECT_EQ(t.lineCount(), 2);
    EXPECT_EQ(t.quads().size(), 2u);
    // Even a rectangle too low for one line shows the first line.
    t.Update(*atlas_, "一\n二", 100, 5, s);
    EXPECT_EQ(t.lineCount(), 1);
    s.truncate = false;
    t.Update(*atlas_, "一\n二\n三\n四", 100, 55, s);
    EXPECT_EQ(t.lineCount(), 4);
}

TEST_F(TextLayoutTest, BestFitTakesTheLargestSizeThatFits) {
    TextStyle s = Style();
    s.bestFit = true;
    s.minSize = 10;
    s.maxSize = 60;
    TextLayout t;
    t.Update(*atlas_, "金币", 200, 200, s);
    EXPECT_EQ(t.usedFontSize(), 60);
    t.Update(*atlas_, "金币金币金币金币", 100, 30, s);
    EXPECT_LT(t.usedFontSize(), 30);
    EXPECT_GE(t.usedFontSize(), 10);
    EXPECT_LE(t.contentHeight(), 30.5f);
    // Nothing fits: the smallest size, not an empty text.
    t.Update(*atlas_, std::string(200, 'W'), 20, 5, s);
    EXPECT_EQ(t.usedFontSize(), 10);
    EXPECT_FALSE(t.quads().empty());
}

TEST_F(TextLayoutTest, ColourTagsTintTheirPartAndOtherTagsVanish) {
    TextLayout t;
    t.Update(*atlas_, "a<color=#FF0000>b<b>c</b></color>d<size=30>e</size>", 400, 50, Style());
    ASSERT_EQ(t.quads().size(), 5u);
    EXPECT_FALSE(t.quads()[0].tinted);
    EXPECT_TRUE(t.quads()[1].tinted);
    EXPECT_EQ(t.quads()[1].tint, engine::Color::red());
    EXPECT_TRUE(t.quads()[2].tinted);
    EXPECT_FALSE(t.quads()[3].tinted);
    // A tag it does not know, or one left open, is text.
    t.Update(*atlas_, "<x>1 < 2", 400, 50, Style());
    EXPECT_EQ(t.quads().size(), 6u);
    TextStyle plain = Style();
    plain.richText = false;
    t.Update(*atlas_, "<b>", 400, 50, plain);
    EXPECT_EQ(t.quads().size(), 3u);
}

TEST_F(TextLayoutTest, BrokenUtf8ShowsReplacementMarks) {
    const std::string bad[] = {"\xff", "\xe9\x87", "\xc0\xaf", "\xed\xa0\x80", "a\xe9"};
    for (const std::string& s : bad) {
        size_t i = 0;
        bool sawReplacement = false;
        while (i < s.size())
            sawReplacement |= engine::Utf8::Next(s, i) == engine::Utf8::kReplacement;
        EXPECT_TRUE(sawReplacement) << testing::PrintToString(s);
        EXPECT_EQ(i, s.size());
    }
    size_t i = 0;
    EXPECT_EQ(engine::Utf8::Next("僵", i), 0x50F5u);
    EXPECT_EQ(i, 3u);
    i = 0;
    EXPECT_EQ(engine::Utf8::Next("\xf0\x9f\x98\x80", i), 0x1F600u);
    TextLayout t;
    t.Update(*atlas_, "ok\xff\xfe!", 400, 50, Style());
    EXPECT_EQ(t.quads().size(), 5u);
}

TEST_F(TextLayoutTest, AnUnchangedLayoutIsNotRebuilt) {
    TextLayout t;
    TextStyle s = Style();
    EXPECT_TRUE(t.Update(*atlas_, "金币 100", 200, 50, s));
    EXPECT_FALSE(t.Update(*atlas_, "金币 100", 200, 50, s));
    EXPECT_TRUE(t.Update(*atlas_, "金币 101", 200, 50, s));
    EXPECT_TRUE(t.Update(*atlas_, "金币 101", 201, 50, s));
    s.pixelsPerUnit = 2;
    EXPECT_TRUE(t.Update(*atlas_, "金币 101", 201, 50, s));
    EXPECT_FALSE(t.Update(*atlas_, "金币 101", 201, 50, s));
}

TEST(FontAtlas, AFullAtlasStartsOverAndLayoutsFollow) {
    FontAtlas atlas(128);
    std::string error;
    if (!atlas.Load(FontAtlas::kDefaultFont, error)) GTEST_SKIP() << error;
    unsigned first = atlas.generation();
    TextLayout t;
    TextStyle s;
    s.fontSize = 40;
    t.Update(atlas, "僵尸", 400, 100, s);
    // Many large glyphs cannot share 128 × 128 pixels: the atlas starts over at least once.
    t.Update(atlas, "一二三四五六七八九十百千万", 2000, 100, s);
    EXPECT_GT(atlas.generation(), first);
    // The first text's glyphs went with the old atlas; the layout notices and rebuilds.
    EXPECT_TRUE(t.Update(atlas, "僵尸", 400, 100, s));
    EXPECT_EQ(t.quads().size(), 2u);

    FontAtlas missing;
    EXPECT_FALSE(missing.Load("/nonexistent/font.ttf", error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
    EXPECT_TRUE(missing.GetGlyph('A', 20).empty);
}

// A font file that is empty, cut short or something else altogether is refused at load with a
// reason naming the file, before the rasteriser reads past its bytes.
TEST(FontAtlas, DamagedFontFilesAreRefusedWithTheirReason) {
    std::ifstream in(FontAtlas::kDefaultFont, std::ios::binary);
    if (!in) GTEST_SKIP() << "no default font";
    const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "", "the file is empty"},
        {"two bytes", whole.substr(0, 2), "too short"},
        {"half", whole.substr(0, whole.size() / 2), "runs past the end of the file"},
        {"directory only", whole.substr(0, 40), "cut short"},
        {"text", "this is not a font at all, only words", "no TrueType header"},
        {"collection pointing away", std::string("ttcf\0\1\0\0\0\0\0\1\x7f\xff\xff\xff", 16),
         "past the end"},
    };
    testing_support::TempDir dir("damaged-font");
    const std::filesystem::path file = dir / "damaged.ttc";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(file, std::ios::binary) << c.bytes;
        FontAtlas atlas(64);
        std::string error;
        EXPECT_FALSE(atlas.Load(file, error));
        EXPECT_FALSE(atlas.loaded());
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(atlas.GetGlyph('A', 20).empty);
    }
}

TEST(FontAtlas, AGlyphTheFontLacksIsReportedOnce) {
    FontAtlas atlas(256);
    std::string error;
    if (!atlas.Load(FontAtlas::kDefaultFont, error)) GTEST_SKIP() << error;
    engine::LogCapture log;
    atlas.GetGlyph('A', 20);
    atlas.GetGlyph(' ', 20);
    EXPECT_TRUE(log.entries().empty());
    atlas.GetGlyph(0x10FFFD, 20);  // a private-use code point no face covers
    atlas.GetGlyph(0x10FFFC, 20);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Warning);
    EXPECT_NE(log.entries()[0].message.find("no glyph for U+10FFFD"), std::string::npos);
}

}  // namespace
