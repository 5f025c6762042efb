// jetline: the game. See jetline --help, and README.md for the two commands.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "engine/core/LeakCheck.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = jetline::CommandLine::Parse(args, error);
    if (!options) {
        engine::Log::Error(error);
        return jetline::GameApp::EXIT_BAD_INPUT;
    }
    // Handled before Run, so asking for help sets up no engine and opens no file.
    if (options->help) {
        std::fputs(jetline::CommandLine::Usage(), stdout);
        return jetline::GameApp::EXIT_OK;
    }
    const int code = jetline::GameApp::Run(*options);
    // Run's host, runtime and window are its locals, so they have been destroyed before the check
    // looks for leaks.
    engine::RunLeakCheckNow();
    return code;
}
