// Text through stb_truetype: the shipped font opens, one line lays out left to right, damaged
// UTF-8 shows a replacement mark instead of breaking the line, and bad files fail in one line.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/TempPath.h"
#include "engine/render/Font.h"

namespace {

using engine::Font;

std::unique_ptr<Font> Shipped(int pixels) {
    std::string error;
    auto font = Font::Open(Font::FindBundled(Font::DEFAULT_FONT_FILE), pixels, error);
    EXPECT_TRUE(font) << error;
    return font;
}

struct Line {
    std::vector<unsigned char> coverage;
    int width = -1;
};

Line Rasterised(const Font& font, std::string_view text) {
    Line line;
    font.Rasterise(text, line.coverage, line.width);
    return line;
}

TEST(Font, TheShippedFontLaysOutOneLineThatGrowsWithItsText) {
    auto font = Shipped(32);
    ASSERT_TRUE(font);
    EXPECT_GE(font->LineHeight(), 32) << "ascenders and descenders together exceed the em";
    EXPECT_LT(font->LineHeight(), 48);
    const Line empty = Rasterised(*font, "");
    EXPECT_EQ(empty.width, 0);
    EXPECT_TRUE(empty.coverage.empty());
    const Line one = Rasterised(*font, "7");
    const Line two = Rasterised(*font, "77");
    ASSERT_GT(one.width, 0);
    EXPECT_EQ(one.coverage.size(), static_cast<std::size_t>(one.width * font->LineHeight()));
    EXPECT_NEAR(two.width, 2 * one.width, 2);
    EXPECT_EQ(*std::max_element(one.coverage.begin(), one.coverage.end()), 255) << "a digit's stem is solid ink";
    const Line space = Rasterised(*font, " ");
    EXPECT_GT(space.width, 0);
    EXPECT_EQ(std::count(space.coverage.begin(), space.coverage.end(), 0),
              static_cast<long>(space.coverage.size()));
}

TEST(Font, DamagedUtf8ShowsTheReplacementMark) {
    auto font = Shipped(24);
    ASSERT_TRUE(font);
    const Line mark = Rasterised(*font, "a\xEF\xBF\xBD" "b");
    const char* damaged[] = {"a\xFF" "b", "a\xC3" "b", "a\xC0\xAF" "b", "a\xED\xA0\x80" "b"};
    for (const char* text : damaged) {
        const Line line = Rasterised(*font, text);
        // Each bad byte is one mark; the overlong and surrogate forms are more than one byte.
        EXPECT_GE(line.width, mark.width) << "the line goes on past the bad bytes";
    }
    const Line single = Rasterised(*font, "a\xFF" "b");
    EXPECT_EQ(single.coverage, mark.coverage);
    const Line accented = Rasterised(*font, "\xC3\xA9");  // é
    EXPECT_LT(accented.width, mark.width);
}

// Glyph by glyph (as the UI atlas draws text) a line must come out as the whole line does:
// the same width, and each glyph's ink where Rasterise puts it, to within the subpixel step
// below GRID_PIXELS and half a pixel from there up.
TEST(Font, GlyphByGlyphTheLineMatchesTheWholeLine) {
    for (const int pixels : {14, 20, 33, Font::GRID_PIXELS, 96}) {
        auto font = Shipped(pixels);
        ASSERT_TRUE(font);
        const std::string_view text = "Jetline: AV Wo 1234 fi";
        const Line whole = Rasterised(*font, text);
        std::vector<Font::GlyphPlace> places;
        int width = -1;
        font->Layout(text, places, width);
        ASSERT_EQ(width, whole.width) << pixels;
        ASSERT_EQ(places.size(), text.size());
        const int height = font->LineHeight();
        std::vector<int> pieced(whole.coverage.size(), 0);
        std::vector<unsigned char> glyph;
        for (const Font::GlyphPlace& place : places) {
            EXPECT_TRUE(place.shift >= 0 && place.shift < Font::SUBPIXELS);
            if (pixels >= Font::GRID_PIXELS) {
                EXPECT_EQ(place.shift, 0);
            }
            Font::GlyphBox box{};
            font->RasteriseGlyph(place.glyph, place.shift, glyph, box);
            ASSERT_EQ(glyph.size(), static_cast<std::size_t>(box.width * box.height));
            for (int y = 0; y < box.height; ++y) {
                for (int x = 0; x < box.width; ++x) {
                    const int row = box.top + y, column = place.penX + box.left + x;
                    if (row < 0 || row >= height || column < 0 || column >= width) continue;
                    int& out = pieced[static_cast<std::size_t>(row * width + column)];
                    out = std::max<int>(out, glyph[static_cast<std::size_t>(y * box.width + x)]);
                }
            }
        }
        long ink = 0, difference = 0;
        for (std::size_t i = 0; i < pieced.size(); ++i) {
            ink += whole.coverage[i];
            difference += std::abs(pieced[i] - whole.coverage[i]);
        }
        ASSERT_GT(ink, 0);
        // A quarter-pixel shift moves about an eighth of the ink at worst, half a pixel a quarter.
        EXPECT_LT(static_cast<double>(difference) / static_cast<double>(ink),
                  pixels < Font::GRID_PIXELS ? 0.15 : 0.3)
            << pixels << " px";
    }
}

TEST(Font, FilesThatAreNoFontFailInOneLine) {
    const auto dir = testing_support::ProcessTempPath("fonts");
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "Broken.ttf") << "not a font at all";
    std::ofstream(dir / "Empty.ttf").flush();
    // The shipped font cut short, as an interrupted copy leaves it: its table directory still
    // names tables past the end of what is there.
    std::string whole;
    {
        std::ifstream in(Font::FindBundled(Font::DEFAULT_FONT_FILE), std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(whole.size(), 20000u);
    for (const std::size_t cut : {12, 1000, 20000}) {
        std::ofstream(dir / fmt::format("Cut{}.ttf", cut), std::ios::binary) << whole.substr(0, cut);
    }
    struct Case {
        std::string path;
        int pixels;
    };
    const Case cases[] = {
        {(dir / "Missing.ttf").string(), 16},
        {(dir / "Broken.ttf").string(), 16},
        {(dir / "Empty.ttf").string(), 16},
        {(dir / "Cut12.ttf").string(), 16},
        {(dir / "Cut1000.ttf").string(), 16},
        {(dir / "Cut20000.ttf").string(), 16},
        {"", 16},
        {Font::FindBundled(Font::DEFAULT_FONT_FILE), 0},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(Font::Open(c.path, c.pixels, error), nullptr) << c.path;
        EXPECT_FALSE(error.empty()) << c.path;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
