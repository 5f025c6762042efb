/*
 * Turns JSON text into an amplitude envelope and samples it by time. Parse checks every point
 * before it hands out a clip, and AmplitudeAt leans on those checks: strictly rising times keep
 * its division away from zero.
 */
#include "packages/haptics/HapticClip.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace haptics {

std::optional<HapticClip> HapticClip::Parse(std::string_view bytes, std::string& error) {
    // The false argument turns exceptions off, so broken syntax comes back as a discarded value
    // and shares the error path below.
    const auto document = nlohmann::json::parse(bytes, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    const auto it = document.find("amplitude");
    if (it == document.end() || !it->is_array() || it->empty()) {
        error = "it needs an \"amplitude\" list of [time, amplitude] points";
        return std::nullopt;
    }
    HapticClip clip;
    // Starts below any allowed time so that a first point at 0 passes the rising check.
    float last = -1.0f;
    for (std::size_t i = 0; i < it->size(); ++i) {
        const auto& point = (*it)[i];
        if (!point.is_array() || point.size() != 2 || !point[0].is_number() || !point[1].is_number()) {
            error = fmt::format("point {} is not [time, amplitude]", i);
            return std::nullopt;
        }
        const float time = point[0].get<float>();
        const float amplitude = point[1].get<float>();
        if (!std::isfinite(time) || time < 0.0f || time <= last) {
            error = fmt::format("point {} has time {}; times start at 0 or later and rise", i, time);
            return std::nullopt;
        }
        if (!std::isfinite(amplitude) || amplitude < 0.0f || amplitude > 1.0f) {
            error = fmt::format("point {} has amplitude {}; amplitudes lie in 0..1", i, amplitude);
            return std::nullopt;
        }
        last = time;
        clip._points.emplace_back(time, amplitude);
    }
    // Only a lone point at 0 ends up here. HapticClipPlayer::Update wraps a looping clip with fmod
    // by the duration, which needs it above 0.
    if (clip.Duration() <= 0.0f) {
        error = "it lasts no time; give a last point after 0 s";
        return std::nullopt;
    }
    return clip;
}

float HapticClip::AmplitudeAt(float t) const {
    if (_points.empty()) return 0.0f;
    if (t <= _points.front().first) return _points.front().second;
    for (std::size_t i = 1; i < _points.size(); ++i) {
        const auto& [t1, a1] = _points[i];
        if (t <= t1) {
            const auto& [t0, a0] = _points[i - 1];
            // With points [0, 0.2] and [2, 0.6], t = 0.5 gives 0.2 + 0.4 * 0.5 / 2 = 0.3.
            return a0 + (a1 - a0) * (t - t0) / (t1 - t0);
        }
    }
    return _points.back().second;
}

}  // namespace haptics
