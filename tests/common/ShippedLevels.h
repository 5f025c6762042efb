#pragma once
// The level scenes the build ships, counted from the scene list as the game counts them, so
// that no test breaks when a designer adds a level.
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace testing_support {

inline int ShippedLevelCount() {
    std::ifstream in(JETLINE_SOURCE_DIR "/assets/scenes.json");
    std::stringstream text;
    text << in.rdbuf();
    const auto list = nlohmann::json::parse(text.str(), nullptr, false);
    if (list.is_discarded() || !list.contains("scenes")) return 0;
    int count = 0;
    const std::regex level("/Level_[0-9]{2}\\.scene$");
    for (const auto& path : list["scenes"]) {
        if (path.is_string() && std::regex_search(path.get<std::string>(), level)) ++count;
    }
    return count;
}

inline std::string ShippedLevelName(int index) {
    const std::string number = std::to_string(index + 1);
    return "Level_" + std::string(number.size() < 2 ? 1 : 0, '0') + number;
}

}  // namespace testing_support
