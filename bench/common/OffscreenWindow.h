#pragma once
// The window backend under SDL's offscreen driver, for benchmarks that draw: no display, no
// vsync, so a frame costs what the renderer costs. Skips the benchmark, with the reason, when
// no GL context can be made.
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/platform/WindowPlatform.h"

namespace bench_support {

inline std::unique_ptr<engine::WindowPlatform> OffscreenWindow(benchmark::State& state, int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::WindowOptions options;
    options.width = width;
    options.height = height;
    options.vsync = false;
    std::string error;
    auto window = engine::WindowPlatform::Create(options, error);
    if (!window) state.SkipWithError(error.c_str());
    return window;
}

}  // namespace bench_support
