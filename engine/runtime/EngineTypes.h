#pragma once
// Registers the engine's own component types (volumes, rendering, UI, animation, particles) for
// scene files. It sits above every subsystem it names, so the core's registry stays generic;
// the game registers these along with its own types (GameTypes) before loading any scene.
namespace engine {

class EngineTypes {
public:
    static void Register();
};

}  // namespace engine
