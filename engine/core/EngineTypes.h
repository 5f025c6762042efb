#pragma once
// Registers the engine's own component types (volumes, rendering, UI) for scene files.
namespace engine {

class EngineTypes {
public:
    static void Register();
};

}  // namespace engine
