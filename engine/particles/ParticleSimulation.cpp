#include "engine/particles/ParticleSimulation.h"

#include <algorithm>
#include <memory>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {
ParticleSimulation* g_current = nullptr;
// A game scene's pools and a level's fires, before the list grows.
constexpr std::size_t INITIAL_SYSTEMS = 128;
}  // namespace

ParticleSimulation::ParticleSimulation() { _systems.reserve(INITIAL_SYSTEMS); }

ParticleSimulation::~ParticleSimulation() {
    if (g_current == this) g_current = nullptr;
}

ParticleSimulation* ParticleSimulation::Current() { return g_current; }

ParticleSimulation* ParticleSimulation::Ensure() {
    if (g_current) return g_current;
    Runtime* runtime = Runtime::Current();
    if (!runtime) return nullptr;
    auto simulation = std::make_shared<ParticleSimulation>();
    g_current = simulation.get();
    runtime->AddPhaseHook(FramePhase::RENDER, [simulation] { simulation->Run(); });
    return g_current;
}

void ParticleSimulation::Add(ParticleSystem& system) {
    const Handle<ParticleSystem> handle(&system);
    if (std::find(_systems.begin(), _systems.end(), handle) == _systems.end()) _systems.push_back(handle);
}

void ParticleSimulation::Remove(ParticleSystem& system) {
    const Handle<ParticleSystem> handle(&system);
    _systems.erase(std::remove(_systems.begin(), _systems.end(), handle), _systems.end());
}

void ParticleSimulation::Run() {
    const float deltaTime = Time::DeltaTime();
    // Simulating calls no game code, so nothing joins or leaves during the walk; a system
    // freed without OnDisable (a torn-down scene) reads as a dead handle and is dropped.
    bool dead = false;
    // The camera looked up once: nothing here moves it.
    const Camera::FarReach far = Camera::MainFarReach();
    for (const Handle<ParticleSystem>& handle : _systems) {
        ParticleSystem* system = handle.Get();
        if (!system || system->IsDestroyed()) {
            dead = true;
            continue;
        }
        if (!system->IsActiveAndEnabled()) continue;
        // Out of the camera's reach nothing is seen; the system catches up when back in range.
        if (far.Excludes(system->GetTransform().Position())) {
            system->AddUnseenTime(deltaTime);
            continue;
        }
        const float unseen = system->TakeUnseenTime();
        // Most pooled effects wait unplayed: their step would do nothing but take the unseen time.
        if (system->IsIdle()) continue;
        system->Simulate(deltaTime + unseen);
    }
    if (dead) {
        _systems.erase(std::remove_if(_systems.begin(), _systems.end(),
                                      [](const Handle<ParticleSystem>& h) { return !h.Get() || h->IsDestroyed(); }),
                       _systems.end());
    }
}

}  // namespace engine
