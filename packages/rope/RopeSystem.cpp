/*
 * Gathers the hoses handed over by Add and finishes their steps in one batch. Run turns the
 * waiting handles into pointers, relaxes hoses with equal sweep counts in a single call, then
 * draws them. Each hose's _stepPending flag ties the stages together: it admits a hose to the
 * batch and is cleared once the hose has joined a group.
 */
#include "packages/rope/RopeSystem.h"

#include <memory>

#include "engine/core/Runtime.h"
#include "packages/rope/Rope.h"

namespace rope {
namespace {

RopeSystem* g_current = nullptr;
// A level's followers, before the lists grow.
constexpr std::size_t INITIAL_HOSES = 64;

}  // namespace

RopeSystem::RopeSystem() {
    _pending.reserve(INITIAL_HOSES);
    _finishing.reserve(INITIAL_HOSES);
    _runs.reserve(INITIAL_HOSES);
}

RopeSystem::~RopeSystem() {
    if (g_current == this) g_current = nullptr;
}

RopeSystem* RopeSystem::Ensure() {
    if (g_current) return g_current;
    engine::Runtime* runtime = engine::Runtime::Current();
    if (!runtime) return nullptr;
    auto system = std::make_shared<RopeSystem>();
    g_current = system.get();
    runtime->AddPhaseHook(engine::FramePhase::RENDER, [system] { system->Run(); });
    return g_current;
}

void RopeSystem::Add(Rope& hose) { _pending.emplace_back(&hose); }

void RopeSystem::Run() {
    if (_pending.empty()) return;
    // Each hose has its own sweeps count; hoses that share one go side by side.
    _finishing.clear();
    for (const engine::Handle<Rope>& handle : _pending) {
        Rope* hose = handle.Get();
        if (hose && hose->_stepPending) _finishing.push_back(hose);
    }
    _pending.clear();
    // With sweep counts 8, 12, 8 the first pass takes hoses 0 and 2, the second takes hose 1, and
    // index 2 is skipped because its flag is already clear.
    for (std::size_t first = 0; first < _finishing.size(); ++first) {
        const int sweeps = _finishing[first]->_iterations;
        if (!_finishing[first]->_stepPending) continue;
        _runs.clear();
        for (std::size_t i = first; i < _finishing.size(); ++i) {
            Rope* hose = _finishing[i];
            if (!hose->_stepPending || hose->_iterations != sweeps) continue;
            // The run points straight into the hose's own points, so that vector must not be
            // resized before RelaxTogether returns.
            _runs.push_back({hose->_points.data(), hose->_points.size(), hose->SegmentLength(), hose->_endPinned});
            hose->_stepPending = false;
        }
        RelaxTogether(_runs.data(), _runs.size(), sweeps);
    }
    for (Rope* hose : _finishing) hose->Draw();
}

}  // namespace rope
