// Pictures on images and world canvases as scene data: the new fields load and save back to
// the same bytes, and a sprite file that is missing or cannot be decoded costs one line naming
// the file and the object, never the load: the image keeps a sprite without pixels and draws flat.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/SceneFixture.h"
#include "common/TempPath.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/scene/SceneFile.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Resources.h"
#include "engine/storage/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace {

namespace fs = std::filesystem;
const std::string ASSETS = JETLINE_SOURCE_DIR "/assets";

class SpriteFieldTest : public testing_support::SceneFixture {
protected:
    SpriteFieldTest() { engine::EngineTypes::Register(); }

    bool Load(const std::string& text, std::string& error) {
        return engine::SceneFile::Load(nlohmann::ordered_json::parse(text), "sign.scene", MainScene(), error);
    }
};

// A gate's sign as a template would lay it out: 200x100 canvas units at 0.01, a banner and an
// icon from the shipped art.
constexpr const char* SIGN = R"({
  "objects": [
    {
      "name": "Sign",
      "position": [0, 2, -0.1],
      "scale": [0.01, 0.01, 0.01],
      "components": [
        {
          "type": "Canvas",
          "fields": {
            "renderMode": "WORLD_SPACE"
          }
        },
        {
          "type": "RectTransform",
          "fields": {
            "sizeDelta": [200, 100]
          }
        }
      ],
      "children": [
        {
          "name": "Icon",
          "components": [
            {
              "type": "RectTransform",
              "fields": {
                "sizeDelta": [80, 80]
              }
            },
            {
              "type": "Image",
              "fields": {
                "color": [0.2, 0.6, 1, 1],
                "sprite": "sprites/People"
              }
            }
          ]
        }
      ]
    }
  ]
}
)";

TEST_F(SpriteFieldTest, AWorldCanvasWithASpriteSavesBackToTheSameBytes) {
    std::string error;
    ASSERT_TRUE(Load(SIGN, error)) << error;
    auto* canvas = engine::GameObject::Find("Sign")->GetComponent<engine::Canvas>();
    EXPECT_EQ(canvas->GetRenderMode(), engine::RenderMode::WORLD_SPACE);
    engine::Sprite* sprite = engine::GameObject::Find("Icon")->GetComponent<engine::Image>()->GetSprite();
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->IsUsable()) << sprite->Problem();
    EXPECT_EQ(sprite->Width(), 128);
    EXPECT_EQ(engine::SceneFile::SaveText(MainScene()), SIGN);
    EXPECT_TRUE(log.Errors().empty());
}

struct BrokenSprite {
    const char* name;
    const char* bytes;  // nullptr: no file at all
    const char* problem;
};

TEST_F(SpriteFieldTest, ABadSpriteFileCostsOneLineAndTheImageDrawsFlat) {
    const fs::path dir = testing_support::ProcessTempPath("sprites");
    fs::remove_all(dir);
    fs::create_directories(dir / "sprites");
    const std::string png = *engine::AtomicFile::Read(ASSETS + "/sprites/People.png");
    const BrokenSprite cases[] = {
        {"Missing", nullptr, "file not found"},
        {"Garbage", "this is not a picture", "not a PNG image"},
        {"Empty", "", "not a PNG image"},
        {"Truncated", nullptr, "the PNG cannot be decoded"},
        {"EmptyFirstImageData", nullptr, "the PNG cannot be decoded (its first image data chunk is empty)"},
        {"OversizedChunk", nullptr, "the PNG cannot be decoded (a chunk runs past the end of the file)"},
    };
    for (const auto& c : cases) {
        if (c.bytes) std::ofstream(dir / "sprites" / (std::string(c.name) + ".png"), std::ios::binary) << c.bytes;
    }
    std::ofstream(dir / "sprites" / "Truncated.png", std::ios::binary) << png.substr(0, png.size() / 2);
    // An image-data chunk with nothing in it (length 0, its checksum) before the real ones.
    const std::size_t firstData = png.find("IDAT") - 4;
    const std::string emptyData("\0\0\0\0IDAT\x35\xAF\x06\x1E", 12);
    std::ofstream(dir / "sprites" / "EmptyFirstImageData.png", std::ios::binary)
        << png.substr(0, firstData) + emptyData + png.substr(firstData);
    // The first image-data chunk claims 1.5 GB in a file of a few hundred bytes: the decoder
    // would reserve that much before finding the data missing.
    std::string oversized = png;
    oversized.replace(firstData, 4, std::string("\x60\0\0\0", 4));
    std::ofstream(dir / "sprites" / "OversizedChunk.png", std::ios::binary) << oversized;
    engine::Resources::SetRoot(dir.string());

    for (const auto& c : cases) {
        log.Clear();
        const std::string ref = std::string("sprites/") + c.name;
        // Two images on one broken file: still one line, from the first.
        const std::string text = R"({"objects": [{"name": "Door", "components": [{"type": "Image", "fields": {"sprite": ")" +
                                 ref + R"("}}]}, {"name": "Door2", "components": [{"type": "Image", "fields": {"sprite": ")" +
                                 ref + R"("}}]}]})";
        std::string error;
        ASSERT_TRUE(Load(text, error)) << c.name << ": " << error;
        ASSERT_EQ(log.Errors().size(), 1u) << c.name;
        const std::string expected = std::string("Image on 'Door': sprite file sprites/") + c.name + ".png: " + c.problem;
        EXPECT_NE(log.Errors()[0].find(expected), std::string::npos) << log.Errors()[0];
        auto* image = engine::GameObject::Find("Door")->GetComponent<engine::Image>();
        ASSERT_NE(image->GetSprite(), nullptr) << "the reference stays, so the file saves unchanged";
        EXPECT_FALSE(image->GetSprite()->IsUsable());
        EXPECT_NE(engine::SceneFile::SaveText(MainScene()).find("\"sprite\": \"" + ref + "\""), std::string::npos);
        for (const char* name : {"Door", "Door2"}) engine::GameObject::Destroy(engine::GameObject::Find(name));
        Frames(1);
    }
    fs::remove_all(dir);
}

}  // namespace
