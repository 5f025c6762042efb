/*
 * Collects work under a mutex and runs it in batches: posting appends to _queue, and RunPending
 * swaps that into _running and works through it with the lock released. _frames holds the tracked
 * coroutine frames; it is consulted before each resume and emptied by Shutdown. The lock does not
 * cover it, so only one thread may use it.
 */
#include "engine/core/Dispatcher.h"

#include "engine/core/Errors.h"

namespace engine {
namespace {
Dispatcher* g_current = nullptr;
}

Dispatcher::Dispatcher() {
    if (!g_current) g_current = this;
}

Dispatcher::~Dispatcher() {
    Shutdown();
    if (g_current == this) g_current = nullptr;
}

Dispatcher* Dispatcher::Current() { return g_current; }

void Dispatcher::Post(std::function<void()> work) {
    std::lock_guard lock(_mutex);
    if (_shutDown) return;
    _queue.push_back({std::move(work), {}});
}

void Dispatcher::PostResume(std::coroutine_handle<> handle) {
    std::lock_guard lock(_mutex);
    if (_shutDown) return;
    _queue.push_back({{}, handle});
}

std::size_t Dispatcher::PendingCount() {
    std::lock_guard lock(_mutex);
    return _queue.size();
}

void Dispatcher::RunPending() {
    {
        std::lock_guard lock(_mutex);
        // _running is empty here, so the swap leaves _queue empty. Items may post again without
        // deadlock, as the lock is gone by then.
        _running.swap(_queue);
    }
    for (std::size_t i = 0; i < _running.size(); ++i) {
        Item& item = _running[i];
        if (item.resume) {
            // A frame ended by shutdown or by its owner meanwhile is not resumed.
            if (_frames.count(item.resume.address())) {
                Guard::Invoke("task continuation", [&] { item.resume.resume(); });
            }
        } else if (item.work) {
            Guard::Invoke("posted work", item.work);
        }
    }
    _running.clear();
}

void Dispatcher::TrackFrame(std::coroutine_handle<> frame) { _frames.insert(frame.address()); }

void Dispatcher::UntrackFrame(std::coroutine_handle<> frame) { _frames.erase(frame.address()); }

void Dispatcher::Shutdown() {
    {
        std::lock_guard lock(_mutex);
        _shutDown = true;
        _queue.clear();
    }
    // Destroying a frame may end others (their locals hold tasks); take one at a time.
    while (!_frames.empty()) {
        void* address = *_frames.begin();
        // Erased before destroy, which may itself change _frames and invalidate the iterator.
        _frames.erase(_frames.begin());
        std::coroutine_handle<>::from_address(address).destroy();
    }
}

}  // namespace engine
