#pragma once
// The benchmarks that play the game read its scene list and templates from the assets folder
// found beside the program or above it, as the game does, so they run from the build tree. A
// copy run anywhere else finds none: each such benchmark is then skipped with one line that
// says so, instead of playing on into a game scene that never loaded.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <system_error>

#include "engine/scene/FileSceneSource.h"
#include "engine/storage/Resources.h"

namespace bench_support {

inline bool GameAssetsFound(benchmark::State& state) {
    const auto list = std::filesystem::path(engine::Resources::Root()) / engine::FileSceneSource::LIST_FILE;
    std::error_code error;
    if (std::filesystem::is_regular_file(list, error)) return true;
    state.SkipWithError("No assets folder with scenes.json beside the benchmark or above it: run it from the build tree.");
    return false;
}

}  // namespace bench_support
