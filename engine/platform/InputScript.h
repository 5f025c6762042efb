#pragma once
// A scripted run: pointer and app events by frame, as read from an input file, either a plain
// list
//   [{"frame": 30, "type": "down", "x": 200, "y": 400}, {"frame": 90, "type": "pause"}, ...]
// or a whole run that replays as it was played:
//   {"seed": 7, "screen": [540, 960], "fixed_dt": 0.016666668, "frame_dt": [...], "events": [...]}
// (every member but "events" optional; "frame_dt" holds each frame's time step of a run played
// in a window, frame 1 first). Types: "down", "move", "up" (with x, y in pixels, origin
// top-left as the screen reports them) and "pause", "resume", "quit". Parsing reports the
// first problem in one line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct InputEvent {
    enum class Type { DOWN, MOVE, UP, PAUSE, RESUME, QUIT };
    long long frame = 0;
    Type type = Type::DOWN;
    float x = 0.0f;
    float y = 0.0f;
};

class InputScript {
public:
    struct Screen {
        int width = 0;
        int height = 0;
    };

    // nullopt with `error` set (one line naming the file and the entry) when malformed.
    static std::optional<InputScript> Parse(std::string_view text, std::string_view sourceName, std::string& error);
    static std::optional<InputScript> LoadFile(const std::string& path, std::string& error);
    static const char* TypeName(InputEvent::Type type);

    // Keeps the events sorted by frame, file order within a frame.
    void Add(InputEvent event);
    // Events for a frame (1-based, the frame being run), in file order.
    template <class Fn>
    void ForFrame(long long frame, Fn&& fn) const {
        for (auto at = FirstOfFrame(frame); at != _events.end() && at->frame == frame; ++at) fn(*at);
    }
    const std::vector<InputEvent>& Events() const { return _events; }

    // What the object form says about the run; unset in a plain list.
    std::optional<std::uint32_t> seed;
    std::optional<Screen> screen;
    std::optional<float> fixedDt;
    std::vector<float> frameSteps;

private:
    std::vector<InputEvent>::const_iterator FirstOfFrame(long long frame) const;

    std::vector<InputEvent> _events;
};

}  // namespace engine
