// A busy level's animation and tween load: 200 running animators (half with a root-motion
// callback of their own, as the player and followers have) and 500 looping tweens, per
// frame, with the heap allocations such a frame makes (reported as a counter; it should be 0).
#include <benchmark/benchmark.h>

#include "bench/common/SteadyFrames.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "packages/tween/Tweens.h"

namespace {

// Steers along z only, the way the runner's own step does.
class Steer : public engine::Component {
    JETLINE_COMPONENT("Steer")
protected:
    void OnAnimatorMove() override {
        // Needs an Animator on the same object, which the benchmark adds before it adds Steer.
        const glm::vec3 step = GetComponent<engine::Animator>()->DeltaPosition();
        GetTransform().Translate({0.0f, 0.0f, step.z});
    }
};

// States, parameters and transitions refer to each other by name, so a renamed state must change
// in all of them. Idle and Run change places with the Run flag; Dance_1 can start from ANY state
// but only on its trigger, which the benchmark does not fire.
engine::AnimatorController RunnerMachine() {
    engine::AnimatorController c;
    c.defaultState = "Idle";
    c.parameters = {{"Run", "BOOL", false}, {"Dance_1", "TRIGGER", false}};
    c.states = {{"Idle", 1.0f, true, 1.0f, {0.0f, 0.0f, 0.0f}},
                {"Run", 0.8f, true, 1.0f, {0.0f, 0.0f, 6.0f}},
                {"Dance_1", 2.0f, false, 1.0f, {0.0f, 0.0f, 0.0f}}};
    c.transitions = {{"Idle", "Run", {{"Run", "IF"}}, false, 1.0f},
                     {"Run", "Idle", {{"Run", "IF_NOT"}}, false, 1.0f},
                     {"ANY", "Dance_1", {{"Dance_1", "IF"}}, false, 1.0f}};
    return c;
}

void BM_Animators200Tweens500(benchmark::State& state) {
    engine::Runtime runtime;
    // A fixed step gives each frame the same game time, whatever the machine's speed.
    engine::Time::SetFixedStep(1.0f / 60.0f);
    auto& scene = runtime.Scenes().CreateScene("Bench");
    for (int i = 0; i < 200; ++i) {
        auto* runner = engine::GameObject::Create("Runner", &scene);
        // Ten columns, with z one further for each runner: number 23 stands at x 3, z 23.
        runner->GetTransform().SetPosition({static_cast<float>(i % 10), 0.0f, static_cast<float>(i)});
        auto* animator = runner->AddComponent<engine::Animator>();
        animator->SetController(RunnerMachine());
        // Meets the condition from Idle to Run, the one state here whose motion is not zero.
        animator->SetBool("Run", true);
        if (i % 2 == 0) runner->AddComponent<Steer>();
    }
    float sink = 0.0f;
    for (int i = 0; i < 500; ++i) {
        auto* box = engine::GameObject::Create("Box", &scene);
        auto& t = box->GetTransform();
        // Four kinds of tween in turn, 125 of each. They loop without end, so the load does not
        // shrink as frames pass, and their durations differ, so the loops do not all turn on the
        // same frame.
        switch (i % 4) {
            case 0:
                tween::Tweens::ScaleTo(t, glm::vec3(1.5f), 0.7f).SetLoops(-1, tween::LoopType::PING_PONG);
                break;
            case 1:
                tween::Tweens::PunchScale(t, glm::vec3(0.3f), 0.5f).SetLoops(-1);
                break;
            case 2:
                tween::Tweens::MoveTo(t, {0.0f, 2.0f, static_cast<float>(i)}, 1.3f).SetLoops(-1, tween::LoopType::PING_PONG);
                break;
            default:
                tween::Tweens::To([&sink](float v) { sink += v; }, 0.0f, 1.0f, 0.9f, box)
                    .SetEase(tween::Ease::IN_OUT_SINE)
                    .SetLoops(-1, tween::LoopType::PING_PONG);
                break;
        }
    }
    bench_support::RunSteadyFrames(state, runtime);
    state.counters["active_tweens"] = tween::Tweens::ActiveCount();
    // Uses the sum the To tweens build up, so the compiler cannot drop their additions.
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_Animators200Tweens500)->Unit(benchmark::kMicrosecond);

}  // namespace
