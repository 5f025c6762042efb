#pragma once
// A list of handlers without arguments, raised together (an announcement such as "level
// loaded"). Handlers added or removed while it is raised take effect from the next raise.
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Errors.h"

namespace engine {

class Event {
public:
    int Add(std::function<void()> handler) {
        _handlers.push_back({++_lastToken, std::move(handler)});
        return _lastToken;
    }
    void Remove(int token) {
        for (auto it = _handlers.begin(); it != _handlers.end(); ++it) {
            if (it->first == token) {
                _handlers.erase(it);
                return;
            }
        }
    }
    void Invoke() {
        auto snapshot = _handlers;
        for (auto& [token, handler] : snapshot) Guard::Invoke("event handler", handler);
    }
    std::size_t Count() const { return _handlers.size(); }

private:
    std::vector<std::pair<int, std::function<void()>>> _handlers;
    int _lastToken = 0;
};

}  // namespace engine
