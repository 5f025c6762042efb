// The UI atlas and the vertex stream under a real GL context: pictures land apart with room
// for their borders, a full atlas refuses and starts over when cleared, and streamed writes go
// front to back, start again from the front when the end is reached and grow for a frame
// larger than the whole buffer.
#include <vector>

#include "engine/render/StreamBuffer.h"
#include "engine/render/TextureAtlas.h"
#include "render/RenderFixture.h"

namespace {

using engine::TextureAtlas;

class AtlasAndStream : public testing_support::RenderFixture {};

// Texel rectangles of what was placed, padding included, must not overlap.
bool Overlap(const glm::ivec4& a, const glm::ivec4& b) {
    return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
}

TEST_F(AtlasAndStream, PicturesLandApartAndAFullAtlasStartsOverWhenCleared) {
    TextureAtlas atlas(256);
    const std::vector<unsigned char> ink(64 * 64 * 4, 200);
    std::vector<glm::ivec4> placed;
    const glm::ivec2 sizes[] = {{10, 14}, {64, 64}, {1, 1}, {33, 7}, {7, 33}, {40, 20}};
    const std::uint32_t generation = atlas.Generation();
    int added = 0;
    for (int round = 0; round < 20; ++round) {
        for (const glm::ivec2& size : sizes) {
            glm::vec4 uv(0.0f);
            if (!atlas.AddCoverage(size.x, size.y, ink.data(), uv)) continue;
            ++added;
            const glm::vec4 texels = uv * 256.0f;
            EXPECT_NEAR(texels.z - texels.x, size.x, 1e-3f);
            EXPECT_NEAR(texels.w - texels.y, size.y, 1e-3f);
            const glm::ivec4 cell(glm::ivec2(texels.x, texels.y) - TextureAtlas::PADDING,
                                  glm::ivec2(texels.z, texels.w) + TextureAtlas::PADDING);
            EXPECT_TRUE(cell.x >= 0 && cell.y >= 0 && cell.z <= 256 && cell.w <= 256);
            EXPECT_EQ(cell.x % TextureAtlas::CELL, 0) << "cells align, so mipmap texels stay inside them";
            for (const glm::ivec4& other : placed) EXPECT_FALSE(Overlap(cell, other));
            placed.push_back(cell);
        }
    }
    EXPECT_GT(added, 6);
    EXPECT_LT(added, 20 * 6) << "a 256 atlas cannot hold all of these";
    glm::vec4 uv(0.0f);
    EXPECT_FALSE(atlas.AddRgba(64, 64, ink.data(), uv));
    EXPECT_GT(atlas.Used(), 0.5f);
    EXPECT_EQ(atlas.Generation(), generation) << "refusing clears nothing";

    atlas.Clear();
    EXPECT_NE(atlas.Generation(), generation);
    EXPECT_LT(atlas.Used(), 0.05f) << "only the white block is left";
    EXPECT_TRUE(atlas.AddRgba(64, 64, ink.data(), uv));
    const glm::vec4 white = atlas.White() * 256.0f;
    EXPECT_FALSE(white.x >= uv.x * 256.0f && white.x <= uv.z * 256.0f && white.y >= uv.y * 256.0f &&
                 white.y <= uv.w * 256.0f)
        << "the white block is kept apart from what comes after a clear";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Reads `level` of the atlas back through a framebuffer, texels from the top-left row first.
std::vector<unsigned char> ReadLevel(TextureAtlas& atlas, int level) {
    const int side = atlas.Size() >> level;
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, atlas.Texture(), level);
    std::vector<unsigned char> texels(static_cast<std::size_t>(side * side * 4));
    glReadPixels(0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return texels;
}

// A picture half opaque red, half clear: each mipmap level of its cell holds the mean of the
// level above, its edge repeats into the border, and what was packed before stays as it was.
TEST_F(AtlasAndStream, EachPictureBringsItsOwnMipmaps) {
    TextureAtlas atlas(256);
    const std::vector<unsigned char> solid(24 * 24, 255);
    glm::vec4 first(0.0f), second(0.0f);
    ASSERT_TRUE(atlas.AddCoverage(24, 24, solid.data(), first));
    std::vector<unsigned char> picture(24 * 16 * 4, 0);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 12; ++x) {
            unsigned char* texel = &picture[static_cast<std::size_t>((y * 24 + x) * 4)];
            texel[0] = 255;
            texel[3] = 255;
        }
    }
    ASSERT_TRUE(atlas.AddRgba(24, 16, picture.data(), second));
    const glm::ivec2 origin(second.x * 256.0f, second.y * 256.0f);
    const glm::ivec2 solidCentre((first.x + first.z) * 128.0f, (first.y + first.w) * 128.0f);
    for (int level = 0; level <= TextureAtlas::MAX_LEVEL; ++level) {
        const int side = 256 >> level;
        const std::vector<unsigned char> texels = ReadLevel(atlas, level);
        auto at = [&](glm::ivec2 texel) { return &texels[static_cast<std::size_t>((texel.y * side + texel.x) * 4)]; };
        const glm::ivec2 o = origin >> level;
        const int reach = TextureAtlas::PADDING >> level;
        SCOPED_TRACE(level);
        EXPECT_EQ(at(o)[0], 255) << "the opaque half's corner";
        EXPECT_EQ(at(o)[3], 255);
        EXPECT_EQ(at(o + glm::ivec2((23 >> level), 0))[3], 0) << "the clear half's corner";
        if (reach > 0) {
            EXPECT_EQ(at(o - glm::ivec2(reach, 0))[3], 255) << "the opaque edge repeats outwards";
        }
        EXPECT_EQ(at(solidCentre >> level)[3], 255) << "the glyph packed first is untouched";
        EXPECT_EQ(at(solidCentre >> level)[0], 255) << "and white";
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(AtlasAndStream, StreamedWritesGoFrontToBackAndWrapOrGrowAtTheEnd) {
    engine::StreamBuffer stream;
    stream.Initialize(1000);
    const std::vector<unsigned char> bytes(4000, 7);
    struct Case {
        std::size_t bytes, stride, first;
        int respecified;
    };
    // Offsets are in strides, rounded up past the previous write.
    const Case cases[] = {
        {300, 30, 0, 0}, {100, 32, 10, 0}, {500, 20, 21, 0}, {300, 10, 0, 1}, {0, 10, 30, 1}, {3000, 30, 0, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stream.Write(bytes.data(), c.bytes, c.stride), c.first) << c.bytes << " bytes";
        EXPECT_EQ(stream.Respecified(), c.respecified) << c.bytes << " bytes";
    }
    EXPECT_EQ(stream.Capacity(), 4000u) << "grown by doubling to hold the large frame";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
