#pragma once
// How the window backend opens its window: the size in window units (portrait phone shape by
// default), the title and whether presenting waits for the display. Plain values, filled from
// the command line by the app.
#include <string>

namespace engine {

struct WindowOptions {
    int width = 540;
    int height = 960;
    std::string title = "Jetline";
    // Adaptive vsync where the driver has it, else plain vsync; off presents at once.
    bool vsync = true;
};

}  // namespace engine
