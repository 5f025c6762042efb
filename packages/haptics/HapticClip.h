#pragma once
// A haptic clip: an amplitude envelope over time, parsed from raw clip data. Made by
// HapticClip::Parse and held by whoever loaded it (the clip player keeps its own copy).
// Clip data is JSON: {"amplitude": [[time, amplitude], ...]} with times in seconds rising from
// 0 and amplitudes in 0..1; the clip lasts until its last point, and is linear in between.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace haptics {

class HapticClip {
public:
    // nullopt with `error` saying what is wrong when the data is not a clip.
    static std::optional<HapticClip> Parse(std::string_view bytes, std::string& error);

    float Duration() const { return _points.empty() ? 0.0f : _points.back().first; }
    // The envelope at time t (clamped into the clip).
    float AmplitudeAt(float t) const;
    const std::vector<std::pair<float, float>>& Points() const { return _points; }

private:
    std::vector<std::pair<float, float>> _points;
};

}  // namespace haptics
