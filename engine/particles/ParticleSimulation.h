#pragma once
// Steps every enabled ParticleSystem once per frame, at the start of step 10 (the Runtime's
// RENDER hook, before the window draws), by the scaled frame time. One per Runtime, made
// when the first system is enabled; the hook owns it, so it goes with its Runtime. Systems
// join on OnEnable and leave on OnDisable.
#include <cstddef>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

class ParticleSystem;

class ParticleSimulation {
public:
    ParticleSimulation();
    ~ParticleSimulation();
    ParticleSimulation(const ParticleSimulation&) = delete;
    ParticleSimulation& operator=(const ParticleSimulation&) = delete;

    // The simulation of the running engine, made and installed when missing; nullptr with
    // no running engine.
    static ParticleSimulation* Ensure();
    static ParticleSimulation* Current();

    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);
    std::size_t Count() const { return _systems.size(); }

    // Engine use: one frame's step.
    void Run();

private:
    std::vector<Handle<ParticleSystem>> _systems;
};

}  // namespace engine
