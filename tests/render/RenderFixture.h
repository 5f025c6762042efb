#pragma once
// The engine as it really runs, with the window backend under SDL's offscreen driver: a
// small portrait window, a fixed step, the log captured, and frames read back through the
// screenshot path as a player would see them (pixels from the bottom-left). A GL context
// that cannot be made fails the test: CI always has the offscreen driver and Mesa.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <unistd.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Only the PNG decoder, private to each test file that reads frames back.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "common/SceneFixture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/WindowPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace testing_support {

// Holds SDL's video open for the whole test program, so the GL driver is loaded once rather
// than per test; its memory stays reachable to the leak checker, as in a real run.
class OffscreenVideo : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Mesa's software rasteriser draws on the calling thread instead of a pool of its own:
        // these frames are tiny, and LeakSanitizer cannot stop a busy pool of GL threads at exit.
        setenv("LP_NUM_THREADS", "0", 0);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_EQ(SDL_GL_LoadLibrary(nullptr), 0) << SDL_GetError();
    }
};
inline ::testing::Environment* const OFFSCREEN_VIDEO = ::testing::AddGlobalTestEnvironment(new OffscreenVideo);

// A decoded frame; At() counts rows from the bottom like the engine's screen space.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    glm::ivec3 At(int x, int yFromBottom) const;
    glm::ivec3 At(const glm::vec3& screenPoint) const { return At(int(screenPoint.x), int(screenPoint.y)); }
};

// 0..1 colour to the 0..255 a PNG holds.
glm::ivec3 Bytes(const glm::vec3& color);

// Whether two colours agree to within `tolerance` per channel (rounding, dithering).
::testing::AssertionResult Near(const glm::ivec3& actual, const glm::ivec3& expected, int tolerance = 3);

class RenderFixture : public SceneFixture {
protected:
    static constexpr int WIDTH = 108;
    static constexpr int HEIGHT = 192;

    void SetUp() override;
    void TearDown() override;

    // Runs one more frame, writes it as a PNG and reads it back.
    Frame Capture();
    std::string TempPath(const std::string& name) const;

    // A camera at `position` looking at `target`, fog off, a plain two-colour sky.
    engine::Camera* MakeCamera(const glm::vec3& position, const glm::vec3& target);
    // A light travelling along `direction`.
    engine::Light* MakeLight(const glm::vec3& direction, float intensity, const glm::vec3& ambient);
    engine::MeshRenderer* MakeShape(engine::PrimitiveType type, const glm::vec3& position, const glm::vec4& color,
                                    const glm::vec3& scale = glm::vec3(1.0f));
    // One particle that stands still at `position` for five seconds from the next frame, `size`
    // across, its colour going from `start` to `end` over that life.
    engine::ParticleSystem* MakeStillParticle(const glm::vec3& position, float size, const glm::vec4& start,
                                              const glm::vec4& end, std::string name = "Spark");

    std::unique_ptr<engine::WindowPlatform> window;

private:
    std::filesystem::path _dir;
};

inline glm::ivec3 Frame::At(int x, int yFromBottom) const {
    const int row = height - 1 - yFromBottom;
    if (x < 0 || x >= width || row < 0 || row >= height) {
        ADD_FAILURE() << "pixel (" << x << ", " << yFromBottom << ") is outside the " << width << "x" << height
                      << " frame";
        return glm::ivec3(-1);
    }
    const std::size_t i = (static_cast<std::size_t>(row) * width + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

inline glm::ivec3 Bytes(const glm::vec3& color) {
    const glm::vec3 c = glm::clamp(color, 0.0f, 1.0f) * 255.0f + 0.5f;
    return glm::ivec3(c);
}

inline ::testing::AssertionResult Near(const glm::ivec3& actual, const glm::ivec3& expected, int tolerance) {
    const glm::ivec3 d = glm::abs(actual - expected);
    if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << ", " << actual.z
                                         << "), expected (" << expected.x << ", " << expected.y << ", " << expected.z
                                         << ") within " << tolerance;
}

inline void RenderFixture::SetUp() {
    // Set before SDL starts its video: the offscreen driver needs no display.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::Application::SetDevelopmentBuild(false);  // tests that want the readout turn it on
    std::string error;
    engine::WindowOptions options;
    options.width = WIDTH;
    options.height = HEIGHT;
    options.vsync = false;
    window = engine::WindowPlatform::Create(options, error);
    ASSERT_NE(window, nullptr) << "The offscreen GL window could not be made: " << error;
    runtime.SetPlatform(window.get());
    // One folder per process and test: test programs of two build trees (or two checkouts)
    // may run at once, and a shared frame.png would hand one test the other's picture.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    _dir = std::filesystem::path(::testing::TempDir()) /
           ("jetline-render-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" + test->name());
    std::filesystem::create_directories(_dir);
}

inline void RenderFixture::TearDown() {
    runtime.SetPlatform(&platform);
    window.reset();
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
}

inline std::string RenderFixture::TempPath(const std::string& name) const { return (_dir / name).string(); }

inline Frame RenderFixture::Capture() {
    const std::string path = TempPath("frame.png");
    window->RequestScreenshot(path);
    Frames(1);
    Frame frame;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &frame.width, &frame.height, &channels, 3);
    if (!data) {
        ADD_FAILURE() << "no readable screenshot at " << path;
        return frame;
    }
    frame.rgb.assign(data, data + static_cast<std::size_t>(frame.width) * frame.height * 3);
    stbi_image_free(data);
    return frame;
}

inline engine::Camera* RenderFixture::MakeCamera(const glm::vec3& position, const glm::vec3& target) {
    engine::GameObject* object = Make("Camera");
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetRotation(glm::quatLookAtLH(glm::normalize(target - position), glm::vec3(0, 1, 0)));
    auto* camera = object->AddComponent<engine::Camera>();
    camera->SetFog(glm::vec3(0.0f), 0.0f, 0.0f);
    camera->SetSkyColors({0.2f, 0.4f, 0.9f}, {0.8f, 0.9f, 1.0f});
    return camera;
}

inline engine::Light* RenderFixture::MakeLight(const glm::vec3& direction, float intensity, const glm::vec3& ambient) {
    engine::GameObject* object = Make("Sun");
    object->GetTransform().SetRotation(glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0, 1, 0)));
    auto* light = object->AddComponent<engine::Light>();
    light->SetColor(glm::vec3(1.0f));
    light->SetIntensity(intensity);
    light->SetAmbientColor(ambient);
    return light;
}

inline engine::MeshRenderer* RenderFixture::MakeShape(engine::PrimitiveType type, const glm::vec3& position,
                                                      const glm::vec4& color, const glm::vec3& scale) {
    engine::GameObject* object = Make(std::string(engine::PRIMITIVE_TYPE_NAMES.Name(type)));
    object->GetTransform().SetPosition(position);
    object->GetTransform().SetLocalScale(scale);
    auto* mesh = object->AddComponent<engine::MeshRenderer>();
    mesh->SetPrimitive(type);
    mesh->SetColor(color);
    return mesh;
}

inline engine::ParticleSystem* RenderFixture::MakeStillParticle(const glm::vec3& position, float size,
                                                                const glm::vec4& start, const glm::vec4& end,
                                                                std::string name) {
    auto* system = Make(std::move(name))->AddComponent<engine::ParticleSystem>();
    system->SetPlayOnAwake(false);
    system->SetEmissionRate(0.0f);
    system->SetDuration(5.0f);
    system->SetStartLifetime(5.0f, 5.0f);
    system->SetStartSpeed(0.0f, 0.0f);
    system->SetStartSize(size, size);
    system->SetShape(engine::ParticleShape::SPHERE, 0.0f);
    system->SetStartColor(start);
    system->SetEndColor(end);
    system->Bursts() = {{0.0f, 1}};
    system->GetTransform().SetPosition(position);
    system->Play();
    return system;
}

}  // namespace testing_support
