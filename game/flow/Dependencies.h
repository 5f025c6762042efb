#pragma once
// The game scene's service locator: one component whose fields, set in the scene, reference
// the managers, the running character and the settings assets. Static accessors hand them
// to any code without searching. Lives and dies with the game scene; on creation it sets the
// engine's target frame rate.
// Accessors of classes still to come are declared here and defined when they land.
#include "engine/core/Asset.h"
#include "engine/core/ObjectRef.h"
#include "game/flow/ColorSettings.h"
#include "game/flow/DebugSettings.h"
#include "game/flow/GameSettings.h"
#include "game/flow/LevelSettings.h"
#include "game/flow/SceneSettings.h"
#include "kit/Core/SceneSingletonComponent.h"

namespace jetline {

class GameManager;
class InputManager;
class DataPersistenceManager;
class LevelManager;
class ParticleManager;
class HapticManager;
class SoundManager;
class Player;

class Dependencies final : public OrvikGameKit::Core::SceneSingletonComponent<Dependencies> {
    JETLINE_COMPONENT("Dependencies")
public:
    // Every accessor reads nullptr outside a game scene (a level or a template opened on its
    // own, a test of one component), so callers test the one object they need.
    static jetline::GameManager* GameManager();
    static jetline::InputManager* InputManager();
    static jetline::DataPersistenceManager* DataPersistenceManager();
    static jetline::LevelManager* LevelManager();
    static jetline::ParticleManager* ParticleManager();
    static jetline::HapticManager* HapticManager();
    static jetline::SoundManager* SoundManager();
    static jetline::Player* Player();
    static jetline::GameSettings* GameSettings() { return Instance() ? Instance()->_gameSettings.Get() : nullptr; }
    static jetline::DebugSettings* DebugSettings() { return Instance() ? Instance()->_debugSettings.Get() : nullptr; }
    static jetline::LevelSettings* LevelSettings() { return Instance() ? Instance()->_levelSettings.Get() : nullptr; }
    static jetline::SceneSettings* SceneSettings() { return Instance() ? Instance()->_sceneSettings.Get() : nullptr; }
    static jetline::ColorSettings* ColorSettings() { return Instance() ? Instance()->_colorSettings.Get() : nullptr; }

    jetline::GameSettings* GameSettingsInstance() const { return _gameSettings.Get(); }
    jetline::DebugSettings* DebugSettingsInstance() const { return _debugSettings.Get(); }

    Dependencies();
    ~Dependencies() override;
    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void SingletonAwake() override;

private:
    engine::Ref<jetline::GameManager> _gameManager;
    engine::Ref<jetline::InputManager> _inputManager;
    engine::Ref<jetline::DataPersistenceManager> _dataPersistentManager;
    engine::Ref<jetline::LevelManager> _levelManager;
    engine::Ref<jetline::ParticleManager> _particleManager;
    // Read from scene files that set it, and written back; never handed out, because the
    // scene's copy is removed at every reload while the first instance lives on.
    engine::Ref<jetline::HapticManager> _hapticManager;
    engine::Ref<jetline::Player> _player;
    engine::AssetRef<jetline::GameSettings> _gameSettings;
    engine::AssetRef<jetline::DebugSettings> _debugSettings;
    engine::AssetRef<jetline::LevelSettings> _levelSettings;
    engine::AssetRef<jetline::SceneSettings> _sceneSettings;
    engine::AssetRef<jetline::ColorSettings> _colorSettings;
};

}  // namespace jetline
