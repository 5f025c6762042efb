#pragma once
// Writes the player's files on a thread of its own, so a save costs the frame a copy of its
// bytes, not the disk's flush and rename. Each file has one slot: a newer save of a file takes
// the place of one still waiting, and one worker writes the slots in turn, so the newest bytes
// always land last and an older save never lands after a newer one.
// Nothing is lost: Flush waits for every write; a read of any file through AtomicFile waits
// first (so the game never reads a save that is still on its way), and so do the game's quit
// and the engine's teardown (the writer is a service of its context). Failed writes are
// reported on the main thread, one line each, at the end of the frame they were seen in (or
// at the next save, flush or read).
// Without threads (the browser build) and in the process's own context (tools and plain tests:
// no frame to keep short, and never torn down) every write happens at once in the caller.
// One per engine context (Get()); its files belong to it. Main thread only, but for the worker.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/storage/AtomicFile.h"

namespace engine {

class Runtime;

class BackgroundWriter {
public:
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    static constexpr bool HAS_THREADS = false;
#else
    static constexpr bool HAS_THREADS = true;
#endif
    // Room each file's buffers keep from the start: a save of the game is far smaller.
    static constexpr std::size_t BUFFER_ROOM = 256;

    enum class Mode { AT_ONCE, WORKER };

    // Replaces the file with `bytes`, on the worker; false with `errorLine` set to the whole
    // line to log. It must not reach the engine: it runs beside the frame.
    using WriteFunction = std::function<bool(AtomicFile::Destination& destination, std::string_view bytes,
                                             std::string& errorLine)>;
    class File;

    // A worker where threads exist and the current context is not the process's own.
    BackgroundWriter();
    explicit BackgroundWriter(Mode mode);
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // The current context's writer, made on first use.
    static BackgroundWriter& Get();
    // Waits for the current context's writes, if it has a writer; reports what failed.
    static void FlushCurrent();

    // The slot of `path`, made on first use with `write`; a later open of the same path shares
    // the slot and its first function. Lives as long as the writer.
    File& Open(const std::string& path, WriteFunction write);
    // Hands the bytes over: copied into the slot's kept buffer, so nothing is allocated while
    // they fit. At once, the write happens here.
    void Submit(File& file, std::string_view bytes);
    // Returns once every write handed over so far is done; reports what failed.
    void Flush();
    // Logs the failures the worker has seen since the last report.
    void ReportFailures();

    Mode GetMode() const { return _mode; }
    bool IsIdle();

private:
    void Work();

    Mode _mode;
    std::vector<std::unique_ptr<File>> _files;
    std::mutex _mutex;
    std::condition_variable _wake;  // the worker: a save waits, or the writer stops
    std::condition_variable _done;  // flushes: a write finished
    std::size_t _waiting = 0;       // slots with bytes not yet taken
    std::size_t _next = 0;          // where the worker looks first, so no slot waits forever
    bool _writing = false;
    bool _stopping = false;
    std::vector<std::string> _failures;  // lines the main thread has yet to log
    std::vector<std::string> _reporting;
    std::atomic<bool> _hasFailures{false};
    Runtime* _runtime = nullptr;  // whose frame end reports failures
    int _hook = 0;
    std::thread _worker;
};

}  // namespace engine
