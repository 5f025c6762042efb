// Text through stb_truetype: the shipped font opens, one line lays out left to right, damaged
// UTF-8 shows a replacement mark instead of breaking the line, and bad files fail in one line.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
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

TEST(Font, FilesThatAreNoFontFailInOneLine) {
    const auto dir = testing_support::ProcessTempPath("fonts");
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "Broken.ttf") << "not a font at all";
    struct Case {
        std::string path;
        int pixels;
    };
    const Case cases[] = {
        {(dir / "Missing.ttf").string(), 16},
        {(dir / "Broken.ttf").string(), 16},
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
