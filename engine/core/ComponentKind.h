#pragma once
// The kinds of component the engine's systems walk, each in a live list of its own kept by
// the Runtime. A component names its kind once (Component::LiveKind); most have none.
namespace engine {

enum class ComponentKind { RENDERER, CANVAS, COLLIDER, ANIMATOR, PARTICLE_SYSTEM, CAMERA, LIGHT, COUNT };

// The kind of a component no system walks.
constexpr ComponentKind NO_LIVE_LIST = ComponentKind::COUNT;

}  // namespace engine
