#pragma once
// The main-thread dispatcher: posted work runs in step 5 of the frame, once per frame.
// Work posted while a dispatch runs waits for the next one, so a task that yields resumes
// exactly once per dispatch. Post is thread-safe (the one lock in the program): a worker
// thread hands its result over by value. The dispatcher also owns every task coroutine frame
// that has not finished; at shutdown it destroys those still waiting.
#include <functional>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "engine/core/Coroutine.h"

namespace engine {

class Dispatcher {
public:
    Dispatcher();
    ~Dispatcher();
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    // The running engine's dispatcher, or nullptr outside a Runtime.
    static Dispatcher* Current();

    // Thread-safe.
    void Post(std::function<void()> work);
    void PostResume(std::coroutine_handle<> handle);

    // Main thread, step 5: runs what was posted before this call began.
    void RunPending();
    std::size_t PendingCount();

    // Task frames register while they run, so shutdown can end those left waiting.
    void TrackFrame(std::coroutine_handle<> frame);
    void UntrackFrame(std::coroutine_handle<> frame);
    std::size_t LiveFrameCount() const { return _frames.size(); }

    // Destroys every unfinished task frame and drops pending work. Idempotent.
    void Shutdown();

private:
    struct Item {
        std::function<void()> work;
        std::coroutine_handle<> resume;
    };
    std::mutex _mutex;
    std::vector<Item> _queue;
    std::vector<Item> _running;
    std::unordered_set<void*> _frames;
    bool _shutDown = false;
};

}  // namespace engine
