// Ten followers' worth of jets and hoses, headless: each frame ten 12-segment hoses step and
// redraw while their ends move, and ten jets change length as if opening and closing. Reports
// the frame time and the heap allocations per frame (a counter; it should be 0).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/common/SteadyFrames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneManager.h"
#include "packages/beam/Beam.h"
#include "packages/rope/Rope.h"

namespace {

constexpr int FOLLOWERS = 10;

// What the game does to them every frame: the runners sway, the jets breathe.
class Sway : public engine::Component {
    JETLINE_COMPONENT("Sway")
public:
    std::vector<engine::Transform*> ends;
    std::vector<beam::Beam*> jets;

protected:
    void Update() override {
        const float t = static_cast<float>(engine::Time::GameTime());
        for (std::size_t i = 0; i < ends.size(); ++i) {
            ends[i]->SetPosition({static_cast<float>(i) * 2.0f + std::sin(t * 2.0f + i) * 0.5f, 1.0f,
                                  std::cos(t * 1.5f + i) * 0.5f - 1.5f});
        }
        for (std::size_t i = 0; i < jets.size(); ++i) jets[i]->SetLength(4.0f + std::sin(t * 3.0f + i) * 3.0f);
    }
};

void BM_TenJetsAndTenHoses(benchmark::State& state) {
    engine::Runtime runtime;
    engine::Time::SetFixedStep(1.0f / 60.0f);
    auto& scene = runtime.Scenes().CreateScene("Bench");
    auto* driver = engine::GameObject::Create("Driver", &scene)->AddComponent<Sway>();
    for (int i = 0; i < FOLLOWERS; ++i) {
        auto* follower = engine::GameObject::Create("Bot", &scene);
        follower->GetTransform().SetPosition({i * 2.0f, 1.0f, 0.0f});
        auto* jet = follower->AddComponent<beam::Beam>();
        jet->SetMaxLength(7.0f);
        auto* water = engine::GameObject::Create("Water", &scene);
        water->GetTransform().SetParent(&follower->GetTransform(), false);
        jet->SetVolume(water->AddComponent<engine::BoxCollider>());
        driver->jets.push_back(jet);

        auto* end = engine::GameObject::Create("TubeStart", &scene);
        auto* hose = follower->AddComponent<rope::Rope>();
        hose->SetTarget(&end->GetTransform());
        driver->ends.push_back(&end->GetTransform());
    }
    bench_support::RunSteadyFrames(state, runtime);
}
BENCHMARK(BM_TenJetsAndTenHoses)->Unit(benchmark::kMicrosecond);

}  // namespace
