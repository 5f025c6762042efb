// A sprite on an image, as a player sees it in both kinds of canvas: a 32x32 picture, opaque
// white on its left half and its top quarter, clear elsewhere, tinted red. Red shows where the
// picture is opaque and the scene where it is clear (so neither axis may be flipped); a sprite file that cannot be decoded draws the image
// flat, all red.
#include <filesystem>
#include <fstream>
#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "engine/particles/ParticleSystem.h"
#include "engine/storage/Resources.h"
#include "engine/storage/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "render/RenderFixture.h"

using testing_support::Bytes;
using testing_support::Near;

namespace {

namespace fs = std::filesystem;
constexpr glm::vec4 RED{0.9f, 0.1f, 0.1f, 1.0f};

struct ModeCase {
    const char* name;
    engine::RenderMode mode;
};

class SpriteFiles : public testing_support::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        const fs::path sprites = fs::path(TempPath("assets")) / "sprites";
        fs::create_directories(sprites);
        std::vector<unsigned char> pixels(32 * 32 * 4, 0);
        for (int y = 0; y < 32; ++y) {  // rows from the top, as PNG stores them
            for (int x = 0; x < 32; ++x) {
                if (x >= 16 && y >= 8) continue;
                for (int c = 0; c < 4; ++c) pixels[(y * 32 + x) * 4 + c] = 255;
            }
        }
        ASSERT_TRUE(stbi_write_png((sprites / "Half.png").string().c_str(), 32, 32, 4, pixels.data(), 32 * 4));
        std::ofstream(sprites / "Broken.png", std::ios::binary) << "\x89PNG but nothing after";
        engine::Resources::SetRoot(TempPath("assets"));
    }
};

class SpriteRendering : public SpriteFiles, public ::testing::WithParamInterface<ModeCase> {};

}  // namespace

TEST_P(SpriteRendering, TheTintShowsWhereTheSpriteIsOpaqueAndTheSceneWhereItIsClear) {
    const bool world = GetParam().mode == engine::RenderMode::WORLD_SPACE;
    engine::Camera* camera = MakeCamera({0, 0, -5}, {0, 0, 0});
    MakeShape(engine::PrimitiveType::BOX, {0, 0, 3}, {0.2f, 0.7f, 0.2f, 1}, {12, 12, 0.5f});
    engine::GameObject* holder = Make("Sign");
    auto* canvas = holder->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(GetParam().mode);
    engine::GameObject* icon = Make("Icon", holder);
    auto* rect = icon->AddComponent<engine::RectTransform>();
    glm::vec3 left, right, rightTop;
    if (world) {
        // 2 x 1 m at the origin, the icon filling it.
        holder->GetTransform().SetLocalScale(glm::vec3(0.01f));
        holder->AddComponent<engine::RectTransform>()->SetSizeDelta({200, 100});
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        left = camera->WorldToScreenPoint({-0.5f, 0, 0}, WIDTH, HEIGHT);
        right = camera->WorldToScreenPoint({0.5f, -0.2f, 0}, WIDTH, HEIGHT);
        rightTop = camera->WorldToScreenPoint({0.5f, 0.42f, 0}, WIDTH, HEIGHT);
    } else {
        // 680 reference pixels square in the middle: 68 screen pixels.
        rect->SetSizeDelta({680, 680});
        left = {54 - 17, 96, 0};
        right = {54 + 17, 80, 0};
        rightTop = {54 + 17, 126, 0};
    }
    auto* image = icon->AddComponent<engine::Image>();
    image->SetColor(RED);
    image->SetSprite(engine::Resources::LoadSprite("Half"));
    ASSERT_TRUE(image->GetSprite()->IsUsable()) << image->GetSprite()->Problem();

    icon->SetActive(false);
    const auto scene = Capture();
    icon->SetActive(true);
    auto frame = Capture();
    EXPECT_TRUE(Near(frame.At(left), Bytes(RED))) << "opaque half";
    EXPECT_TRUE(Near(frame.At(right), scene.At(right))) << "clear quarter";
    EXPECT_TRUE(Near(frame.At(rightTop), Bytes(RED))) << "opaque top";
    EXPECT_FALSE(Near(scene.At(right), Bytes(RED), 40));

    image->SetSprite(engine::Resources::LoadSprite("Broken"));
    EXPECT_EQ(log.Count("Image on 'Icon': sprite file sprites/Broken.png"), 1);
    frame = Capture();
    EXPECT_TRUE(Near(frame.At(left), Bytes(RED)));
    EXPECT_TRUE(Near(frame.At(right), Bytes(RED))) << "a broken sprite draws the image flat";
}

INSTANTIATE_TEST_SUITE_P(Canvases, SpriteRendering,
                         ::testing::Values(ModeCase{"Screen", engine::RenderMode::SCREEN_SPACE_OVERLAY},
                                           ModeCase{"World", engine::RenderMode::WORLD_SPACE}),
                         [](const auto& info) { return std::string(info.param.name); });

// A world sign showing the sprite over a faint backdrop, with a blue spark behind it on the line
// of sight to its opaque half and another to its clear quarter: the opaque texels write depth and
// hide the first, the clear ones and the backdrop write none, so the second (drawn after the
// sign) shows.
TEST_F(SpriteFiles, ASparkBehindAWorldSpriteIsHiddenOnlyByItsOpaqueTexels) {
    const glm::vec3 eye{0, 0, -5};
    engine::Camera* camera = MakeCamera(eye, {0, 0, 0});
    MakeShape(engine::PrimitiveType::BOX, {0, 0, 3}, {0.2f, 0.7f, 0.2f, 1}, {12, 12, 0.5f});
    engine::GameObject* holder = Make("Sign");
    holder->AddComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::WORLD_SPACE);
    holder->GetTransform().SetLocalScale(glm::vec3(0.01f));
    holder->AddComponent<engine::RectTransform>()->SetSizeDelta({200, 100});
    holder->AddComponent<engine::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.05f});
    engine::GameObject* icon = Make("Icon", holder);
    auto* rect = icon->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    auto* image = icon->AddComponent<engine::Image>();
    image->SetColor(RED);
    image->SetSprite(engine::Resources::LoadSprite("Half"));
    ASSERT_TRUE(image->GetSprite()->IsUsable()) << image->GetSprite()->Problem();

    const glm::vec3 opaque{-0.5f, 0, 0}, clear{0.5f, -0.2f, 0};
    for (const glm::vec3& onSign : {opaque, clear}) {
        const glm::vec4 blue{0.1f, 0.2f, 1.0f, 1.0f};
        MakeStillParticle(eye + (onSign - eye) * 1.2f, 0.4f, blue, blue);  // a metre behind the sign
    }
    Frames(1);
    const auto frame = Capture();
    const glm::ivec3 atOpaque = frame.At(camera->WorldToScreenPoint(opaque, WIDTH, HEIGHT));
    EXPECT_TRUE(Near(atOpaque, Bytes(RED), 16)) << "the spark shows through the opaque half";
    const glm::ivec3 atClear = frame.At(camera->WorldToScreenPoint(clear, WIDTH, HEIGHT));
    EXPECT_GT(atClear.b, 200) << "the clear quarter hides the spark behind it";
}
