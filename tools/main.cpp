// jetline-level: checks and formats the game's data files. See jetline-level with no arguments.
#include <iostream>
#include <string>
#include <vector>

#include "tools/LevelTool.h"

int main(int argc, char** argv) {
    return jetline::LevelTool::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
