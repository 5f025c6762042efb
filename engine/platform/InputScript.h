#pragma once
// A scripted run: pointer and app events by frame, as read from an input file
//   [{"frame": 30, "type": "down", "x": 200, "y": 400}, {"frame": 90, "type": "pause"}, ...]
// Types: "down", "move", "up" (with x, y in pixels, origin top-left as the screen reports
// them) and "pause", "resume", "quit". Parsing reports the first problem in one line.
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
    // nullopt with `error` set (one line naming the file and the entry) when malformed.
    static std::optional<InputScript> Parse(std::string_view text, std::string_view sourceName, std::string& error);
    static std::optional<InputScript> LoadFile(const std::string& path, std::string& error);

    void Add(InputEvent event);
    // Events for a frame (1-based, the frame being run), in file order.
    template <class Fn>
    void ForFrame(long long frame, Fn&& fn) const {
        for (const auto& e : _events) {
            if (e.frame == frame) fn(e);
        }
    }
    const std::vector<InputEvent>& Events() const { return _events; }

private:
    std::vector<InputEvent> _events;
};

}  // namespace engine
