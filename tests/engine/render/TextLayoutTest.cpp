// Label layout with the game's font: line breaks at spaces to fit the width, alignment of lines
// and of the block, explicit new lines, and UTF-8 decoding.
#include "engine/render/Font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using engine::Alignment;
using engine::Rect;
using engine::TextBlock;

struct LineSpan {
    float left = 1e9f, right = -1e9f, baseline = 0;
};

// Left edge, right edge (pen after the last glyph) and baseline of each line.
std::vector<LineSpan> Lines(const TextBlock& b, float size) {
    engine::FontFace* face = engine::FontFace::Get(false);
    std::map<float, LineSpan> byBaseline;
    for (const engine::PlacedGlyph& g : b.glyphs) {
        LineSpan& l = byBaseline[g.baseline];
        l.baseline = g.baseline;
        l.left = std::min(l.left, g.x);
        l.right = std::max(l.right, g.x + face->Advance(g.codepoint, size));
    }
    std::vector<LineSpan> out;
    for (const auto& [baseline, l] : byBaseline)
        out.push_back(l);
    return out;
}

TEST(TextLayout, TheFontShipsWithTheGame) {
    ASSERT_NE(engine::FontFace::Get(false), nullptr);
    ASSERT_NE(engine::FontFace::Get(true), nullptr);
    EXPECT_GT(engine::FontFace::Get(false)->Measure("Level 15", 20.0f), 60.0f);
    EXPECT_GT(engine::FontFace::Get(true)->Measure("WWW", 20.0f),
              engine::FontFace::Get(false)->Measure("WWW", 20.0f));
}

TEST(TextLayout, LongTextBreaksAtSpacesToFitTheWidth) {
    const Rect r{10, 20, 150, 300};
    const TextBlock b = engine::LayOutText("Break the bottles before the time runs out", 20.0f,
                                           false, r, Alignment::UpperLeft);
    const auto lines = Lines(b, 20.0f);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(b.lines, static_cast<int>(lines.size()));
    for (const LineSpan& l : lines) {
        EXPECT_NEAR(l.left, 10.0f, 2.0f);
        EXPECT_LE(l.right, 160.5f);
    }
    // Upper alignment: the first line's ascent starts at the rectangle's top.
    EXPECT_NEAR(lines.front().baseline, 20.0f + engine::FontFace::Get(false)->Ascent(20.0f), 0.01f);
    // Nothing is lost: every letter is placed (spaces at the breaks are dropped).
    size_t letters = 0;
    for (const engine::PlacedGlyph& g : b.glyphs)
        letters += g.codepoint != ' ';
    EXPECT_EQ(letters, std::string("Breakthebottlesbeforethetimerunsout").size());
}

TEST(TextLayout, AlignmentPlacesLinesAndTheBlock) {
    const Rect r{0, 0, 400, 200};
    struct Case {
        Alignment alignment;
        float left, right; // where the line should sit: -1 for "don't care"
        bool bottom;
    };
    const float width = engine::FontFace::Get(false)->Measure("00:42", 30.0f);
    const Case cases[] = {
        {Alignment::UpperLeft, 0, width, false},
        {Alignment::MiddleCenter, 200 - width / 2, 200 + width / 2, false},
        {Alignment::LowerRight, 400 - width, 400, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::AlignmentName(c.alignment));
        const auto lines = Lines(engine::LayOutText("00:42", 30.0f, false, r, c.alignment), 30.0f);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NEAR(lines[0].left, c.left, 1.0f);
        EXPECT_NEAR(lines[0].right, c.right, 1.0f);
        if (c.bottom) {
            const float descent = -engine::FontFace::Get(false)->Descent(30.0f);
            const float gap = engine::FontFace::Get(false)->LineHeight(30.0f) -
                              engine::FontFace::Get(false)->Ascent(30.0f) - descent;
            EXPECT_NEAR(lines[0].baseline + descent + gap, 200.0f, 0.5f);
        }
    }
}

TEST(TextLayout, NewLinesStartNewLinesAndOverflowStillShows) {
    const Rect r{0, 0, 500, 10}; // far too low for three lines
    const TextBlock b =
        engine::LayOutText("one\ntwo\r\nthree", 20.0f, false, r, Alignment::UpperCenter);
    EXPECT_EQ(b.lines, 3);
    EXPECT_EQ(b.glyphs.size(), 11u);
    EXPECT_NEAR(b.height, 3 * engine::FontFace::Get(false)->LineHeight(20.0f), 0.01f);
}

TEST(TextLayout, DecodesUtf8AndReplacesBrokenBytes) {
    EXPECT_EQ(engine::DecodeUtf8("A\xC3\xA9\xE2\x82\xAC"),
              (std::vector<uint32_t>{'A', 0xE9, 0x20AC}));
    EXPECT_EQ(engine::DecodeUtf8("x\xFFy"), (std::vector<uint32_t>{'x', 0xFFFD, 'y'}));
    EXPECT_EQ(engine::DecodeUtf8("\xC3"), (std::vector<uint32_t>{0xFFFD}));
    EXPECT_EQ(engine::DecodeUtf8("\xC3("), (std::vector<uint32_t>{0xFFFD, '('}));
}

} // namespace
