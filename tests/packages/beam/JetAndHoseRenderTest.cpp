// A jet and a hanging hose over a floor, rendered under the offscreen driver and read back as
// a player would see them: the jet's colour along its length and nothing past its tip, the
// hose a dark line sagging between its ends.
#include "packages/beam/Beam.h"
#include "packages/rope/Rope.h"
#include "render/RenderFixture.h"

namespace {

using engine::PrimitiveType;
using testing_support::Bytes;

constexpr glm::vec4 WATER{0.2f, 0.55f, 1.0f, 1.0f};
constexpr glm::vec4 HOSE{0.15f, 0.15f, 0.15f, 1.0f};
constexpr glm::vec4 FLOOR{0.45f, 0.8f, 0.35f, 1.0f};

class JetAndHose : public testing_support::RenderFixture {
protected:
    // Gives the pixel position of a world point in the captured frame. The camera must have been
    // made first, as the pointer is null until the test sets it.
    glm::vec3 Screen(const glm::vec3& world) const { return camera->WorldToScreenPoint(world, WIDTH, HEIGHT); }
    // Compares channels with margins instead of an exact colour, because lighting shades the
    // surface. Unshaded, WATER is about (51, 140, 255), which clears all three conditions.
    static bool IsWater(const glm::ivec3& c) { return c.b > 150 && c.b > c.r + 60 && c.b > c.g + 20; }
    // HOSE is about 38 in each channel before lighting, well under the limit of 90.
    static bool IsHose(const glm::ivec3& c) { return c.r < 90 && c.g < 90 && c.b < 90; }

    engine::Camera* camera = nullptr;
};

TEST_F(JetAndHose, ShowTheJetUpToItsTipAndTheHoseSaggingBetweenItsEnds) {
    camera = MakeCamera({0.5f, 4.0f, -6.0f}, {0.5f, 0.5f, 3.0f});
    MakeLight({0.3f, -1.0f, 0.6f}, 0.6f, glm::vec3(0.45f));
    MakeShape(PrimitiveType::PLANE, glm::vec3(0.0f), FLOOR);

    engine::GameObject* nozzle = Make("Nozzle");
    nozzle->GetTransform().SetPosition({-0.6f, 0.6f, -1.0f});
    auto* jet = nozzle->AddComponent<beam::Beam>();
    jet->SetColor(WATER);
    jet->SetWidth(0.3f);
    jet->SetMaxLength(5.0f);
    // The jet starts at z = -1 and runs along z, so a length of 4 puts its tip at z = 3.
    jet->SetLength(4.0f);

    engine::GameObject* end = Make("TubeEnd");
    end->GetTransform().SetPosition({1.8f, 1.6f, -1.0f});
    engine::GameObject* start = Make("HoseStart");
    start->GetTransform().SetPosition({-0.2f, 1.6f, -1.0f});
    auto* hose = start->AddComponent<rope::Rope>();
    hose->SetColor(HOSE);
    hose->SetWidth(0.1f);
    hose->SetTarget(&end->GetTransform());
    // Gives the simulated hose time to fall from its starting shape into its sag before the
    // picture is taken.
    Seconds(3.0f);

    const auto frame = Capture();
    for (float along : {0.5f, 2.0f, 3.5f}) {
        EXPECT_TRUE(IsWater(frame.At(Screen({-0.6f, 0.6f, -1.0f + along}))))
            << along << " units along the jet";
    }
    // This point is 0.6 past the tip but still within the reach of 5, so it also shows that the
    // length, not the reach, ends the drawing.
    const glm::ivec3 past = frame.At(Screen({-0.6f, 0.6f, -1.0f + 4.6f}));
    EXPECT_FALSE(IsWater(past)) << "nothing drawn past the tip";

    // Both ends hang at height 1.6, so the middle point of the chain is taken as the lowest.
    const glm::vec3 middle = hose->Points()[hose->Points().size() / 2];
    EXPECT_TRUE(IsHose(frame.At(Screen(middle)))) << "the hose's lowest point";
    // Screen y grows upwards here, so the lower point has the smaller value. The 10 pixels ask for
    // a visible sag.
    EXPECT_LT(Screen(middle).y, Screen(end->GetTransform().Position()).y - 10) << "it sags on screen too";
    const glm::ivec3 belowSag = frame.At(Screen(middle - glm::vec3(0, 0.3f, 0)));
    EXPECT_FALSE(IsHose(belowSag)) << "and hangs no lower than the simulation says";
}

}  // namespace
