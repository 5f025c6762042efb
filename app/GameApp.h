#pragma once
// Start-up and main loop of the jetline executable: sets up logging, the engine, the
// platform backend and the first scene from the command line, then runs frames until the
// frame limit, a quit or SIGINT/SIGTERM. Returns the process exit code: 0 done, 1 the run
// failed (no usable scene list or start scene, a screenshot that could not be written), 2 a
// bad command line (a wrong argument, an unreadable input file, a scene not in the list).
#include "app/CommandLine.h"

namespace jetline {

class GameApp {
public:
    static constexpr int EXIT_OK = 0;
    static constexpr int EXIT_RUN_FAILED = 1;
    static constexpr int EXIT_BAD_INPUT = 2;
    static constexpr float DEFAULT_HEADLESS_STEP = 1.0f / 60.0f;

    // The desktop program, on the desktop host: runs to the end and returns the exit code.
    static int Run(const CommandLine& options);
};

}  // namespace jetline
