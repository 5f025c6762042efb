#pragma once
// Turns a level index into a level scene and loads it into the game scene, then announces
// the load one second later (OnLevelLoaded). Past the last level, indexes pick an earlier
// level again: the same pick for the same index, never below MinimumReplayableLevel when the
// build has more levels than that. A development build may load the debug level instead.
// A plain component of the game scene; it loads one level in its lifetime.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/scene/SceneManager.h"

namespace jetline {

class LevelManager final : public engine::Component {
    JETLINE_COMPONENT("LevelManager")
public:
    static constexpr const char* NO_LEVELS_ERROR =
        "No level scene in the build's scene list (assets/scenes.json): add scenes named Level_01, Level_02, ...";

    engine::Event OnLevelLoaded;

    void LoadLevel(std::int32_t level);
    std::string GetLevelName(std::int32_t level);
    void SceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);

private:
    engine::Routine OnLevelLoadedAsync();
    // The seed the shared generator takes after a pick: the local clock, or under a run seed
    // a value derived from it and the index.
    static std::uint32_t ClockSeed(std::int32_t level);
    static std::uint32_t LocalClockSeed();

    int _sceneLoadedToken = 0;
};

}  // namespace jetline
