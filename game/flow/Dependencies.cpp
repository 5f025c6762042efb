/*
 * Resolves the game scene's shared objects through the one live Dependencies instance and fills in
 * what the scene left out. VisitFields ties each reference to its field name; SingletonAwake
 * replaces missing settings with default ones and then picks the frame rate. The static accessors
 * look the instance up anew at each call, so a result follows the current scene and should not be
 * kept beyond it.
 */
#include "game/flow/Dependencies.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/feedback/HapticManager.h"
#include "game/feedback/ParticleManager.h"
#include "game/flow/DataPersistenceManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/gameplay/InputManager.h"
#include "game/gameplay/Player.h"

namespace jetline {

// Defined here, where the classes that the header only forward-declares for its engine::Ref
// members are complete.
Dependencies::Dependencies() = default;
Dependencies::~Dependencies() = default;

jetline::GameManager* Dependencies::GameManager() {
    return Instance() ? Instance()->_gameManager.Get() : nullptr;
}
jetline::InputManager* Dependencies::InputManager() {
    return Instance() ? Instance()->_inputManager.Get() : nullptr;
}
jetline::DataPersistenceManager* Dependencies::DataPersistenceManager() {
    return Instance() ? Instance()->_dataPersistentManager.Get() : nullptr;
}
jetline::LevelManager* Dependencies::LevelManager() {
    return Instance() ? Instance()->_levelManager.Get() : nullptr;
}
jetline::ParticleManager* Dependencies::ParticleManager() {
    return Instance() ? Instance()->_particleManager.Get() : nullptr;
}
jetline::Player* Dependencies::Player() {
    return Instance() ? Instance()->_player.Get() : nullptr;
}

// These strings are the names under which scene files set the references, so they must stay even
// if a member is renamed.
void Dependencies::VisitFields(engine::FieldVisitor& v) {
    v.Field("_gameManager", _gameManager);
    v.Field("_inputManager", _inputManager);
    v.Field("_dataPersistentManager", _dataPersistentManager);
    v.Field("_levelManager", _levelManager);
    v.Field("_particleManager", _particleManager);
    v.Field("_hapticManager", _hapticManager);
    v.Field("_player", _player);
    v.Field("_gameSettings", _gameSettings);
    v.Field("_debugSettings", _debugSettings);
    v.Field("_levelSettings", _levelSettings);
    v.Field("_sceneSettings", _sceneSettings);
    v.Field("_colorSettings", _colorSettings);
}

void Dependencies::SingletonAwake() {
    // A scene without its settings is a broken scene file; run with defaults rather than stop.
    if (!_gameSettings || !_debugSettings || !_levelSettings || !_sceneSettings || !_colorSettings) {
        engine::Log::Error("Dependencies is missing a settings asset in the game scene; using defaults for it.");
    }
    // Each asset is replaced on its own, so one gap leaves the other four as set.
    // GameManager::Start and DataPersistenceManager::Start rely on this: they use their settings
    // without a null test.
    if (!_gameSettings) _gameSettings = std::make_shared<jetline::GameSettings>();
    if (!_debugSettings) _debugSettings = std::make_shared<jetline::DebugSettings>();
    if (!_levelSettings) _levelSettings = std::make_shared<jetline::LevelSettings>();
    if (!_sceneSettings) _sceneSettings = std::make_shared<jetline::SceneSettings>();
    if (!_colorSettings) _colorSettings = std::make_shared<jetline::ColorSettings>();
    // Must follow the defaults above, as both branches dereference a settings pointer.
    if (engine::Application::IsDevelopmentBuild()) {
        engine::Application::SetTargetFrameRate(_debugSettings->CustomFrameRate);
    } else {
        engine::Application::SetTargetFrameRate(_gameSettings->TargetFrameRate);
    }
}

}  // namespace jetline
