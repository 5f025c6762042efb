// A steady frame of the engine: 1,000 active components doing trivial work, plus the
// heap allocations such a frame makes (reported as a counter; it should be 0).
#include <benchmark/benchmark.h>

#include "bench/common/SteadyFrames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneManager.h"

namespace {

class Drifter : public engine::Component {
    JETLINE_COMPONENT("Drifter")
public:
    float sum = 0.0f;

protected:
    void Update() override { sum += engine::Time::DeltaTime(); }
    void LateUpdate() override { sum *= 0.5f; }
};

void BM_SteadyFrame1000Components(benchmark::State& state) {
    engine::Runtime runtime;
    engine::Time::SetFixedStep(1.0f / 60.0f);
    auto& scene = runtime.Scenes().CreateScene("Bench");
    for (int i = 0; i < 1000; ++i) {
        auto* object = engine::GameObject::Create("Drifter", &scene);
        object->GetTransform().SetPosition({0.0f, 0.0f, static_cast<float>(i) * 3.0f});
        object->AddComponent<Drifter>();
        if (i % 10 == 0) object->AddComponent<engine::BoxCollider>();  // a track's worth of volumes
    }
    bench_support::RunSteadyFrames(state, runtime);
}
BENCHMARK(BM_SteadyFrame1000Components)->Unit(benchmark::kMicrosecond);

}  // namespace
