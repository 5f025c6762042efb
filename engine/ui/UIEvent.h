#pragma once
// The listener list behind a button's click and an event trigger's entries. Owned by the
// component that raises it; listeners are code (lambdas), so they are never saved to files.
// Each listener runs through Guard: one that throws is logged and the rest still run.
// Listeners added or removed by a listener take effect from the next raise, and the list may
// even be moved while it is raised (an entry added to an event trigger).
#include <cstddef>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Errors.h"

namespace engine {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns a token for RemoveListener.
    int AddListener(Listener listener) {
        _listeners.push_back({++_lastToken, std::move(listener)});
        return _lastToken;
    }
    void RemoveListener(int token) {
        std::erase_if(_listeners, [token](const auto& entry) { return entry.first == token; });
    }
    void RemoveAllListeners() { _listeners.clear(); }
    std::size_t ListenerCount() const { return _listeners.size(); }

    // `where` names the callback in the error line ("Button.OnClick").
    void Invoke(std::string_view where, Args... args) const {
        if (_listeners.empty()) return;
        // A copy, so a listener may change this list, or the owner's storage, as it runs.
        const auto snapshot = _listeners;
        for (const auto& entry : snapshot) Guard::Invoke(where, [&] { entry.second(args...); });
    }

private:
    std::vector<std::pair<int, Listener>> _listeners;
    int _lastToken = 0;
};

}  // namespace engine
