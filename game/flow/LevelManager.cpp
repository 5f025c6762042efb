#include "game/flow/LevelManager.h"

#include <chrono>
#include <ctime>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/flow/Dependencies.h"
#include "game/flow/SceneUtils.h"

namespace jetline {

std::uint32_t LevelManager::ClockSeed(std::int32_t level) {
    // A reproducible run's clock is its seed: the draws after a pick follow from the seed
    // and the picked index, so a replay frees the same characters.
    if (const auto seed = engine::Random::RunSeed()) {
        engine::RandomGenerator mix(*seed ^ (static_cast<std::uint32_t>(level) * 0x9E3779B9u));
        return mix.NextUInt();
    }
    return LocalClockSeed();
}

std::uint32_t LevelManager::LocalClockSeed() {
    // Local wall-clock time in ticks of 100 nanoseconds; its low 32 bits seed the generator.
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const long long ticks = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100 +
                            static_cast<long long>(local.tm_gmtoff) * 10'000'000LL;
    return static_cast<std::uint32_t>(ticks & 0xFFFFFFFFLL);
}

std::string LevelManager::GetLevelName(std::int32_t level) {
    SceneSettings* sceneSettings = Dependencies::SceneSettings();
    if (engine::Application::IsDevelopmentBuild() && sceneSettings->UseDebugLevel) return sceneSettings->DebugLevelName;
    const std::int32_t total = SceneUtils::GetTotalLevelCount();
    if (level >= total) {
        const std::int32_t minimum = Dependencies::LevelSettings()->ReplayableFrom();
        const std::int32_t low = minimum < total ? minimum : 0;
        engine::Random::InitState(static_cast<std::uint32_t>(level));
        const std::int32_t index = level;
        level = engine::Random::Range(low, total);
        engine::Random::InitState(ClockSeed(index));
    }
    return SceneUtils::GetLevelName(level + 1);
}

void LevelManager::LoadLevel(std::int32_t level) {
    const bool debugLevel = engine::Application::IsDevelopmentBuild() && Dependencies::SceneSettings()->UseDebugLevel;
    if (!debugLevel && SceneUtils::GetTotalLevelCount() == 0) {
        // Nothing to draw from: say so once and leave the game scene as it is.
        engine::Log::Error(NO_LEVELS_ERROR);
        return;
    }
    const std::string name = GetLevelName(level);
    _sceneLoadedToken = engine::SceneManager::AddSceneLoadedHandler(
        *this, [this](engine::Scene& scene, engine::LoadSceneMode mode) { SceneLoaded(scene, mode); });
    // A name missing from the scene list is refused with one error line by the scene manager.
    if (!engine::SceneManager::LoadScene(name, engine::LoadSceneMode::ADDITIVE)) {
        engine::SceneManager::RemoveSceneLoadedHandler(_sceneLoadedToken);
        _sceneLoadedToken = 0;
    }
}

void LevelManager::SceneLoaded(engine::Scene&, engine::LoadSceneMode) {
    engine::SceneManager::RemoveSceneLoadedHandler(_sceneLoadedToken);
    _sceneLoadedToken = 0;
    StartRoutine(OnLevelLoadedAsync());
}

engine::Routine LevelManager::OnLevelLoadedAsync() {
    co_await engine::WaitSeconds(1.0);
    OnLevelLoaded.Invoke();
}

}  // namespace jetline
