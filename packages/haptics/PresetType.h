#pragma once
// The haptics package's preset patterns, numbered as the package has always numbered them
// (the game passes these numbers through its data, so they never change).
namespace haptics {

enum class PresetType {
    NONE = -1,
    SELECTION = 0,
    SUCCESS = 1,
    WARNING = 2,
    FAILURE = 3,
    LIGHT_IMPACT = 4,
    MEDIUM_IMPACT = 5,
    HEAVY_IMPACT = 6,
    RIGID_IMPACT = 7,
    SOFT_IMPACT = 8,
};

}  // namespace haptics
