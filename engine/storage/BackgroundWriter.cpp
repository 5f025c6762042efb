#include "engine/storage/BackgroundWriter.h"

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

// A file's slot: what it is and how it is written never change once it is open; `pending` is
// the main thread's side (under the lock), `writing` the worker's while it writes.
class BackgroundWriter::File {
public:
    File(const std::string& path, WriteFunction write) : destination(path), write(std::move(write)) {
        pending.reserve(BUFFER_ROOM);
        writing.reserve(BUFFER_ROOM);
    }

    AtomicFile::Destination destination;
    const WriteFunction write;
    std::string pending;
    std::string writing;
    std::string error;
    bool hasPending = false;
};

namespace {

BackgroundWriter::Mode DefaultMode() {
    if (!BackgroundWriter::HAS_THREADS) return BackgroundWriter::Mode::AT_ONCE;
    return &EngineContext::Current() == &EngineContext::Process() ? BackgroundWriter::Mode::AT_ONCE
                                                                  : BackgroundWriter::Mode::WORKER;
}

}  // namespace

BackgroundWriter::BackgroundWriter() : BackgroundWriter(DefaultMode()) {}

BackgroundWriter::BackgroundWriter(Mode mode) : _mode(HAS_THREADS ? mode : Mode::AT_ONCE) {
    if (_mode != Mode::WORKER) return;
    _worker = std::thread([this] { Work(); });
    // A failure is heard in the frame the worker saw it, as a write in the frame would be.
    if (Runtime* runtime = Runtime::Current(); runtime && &runtime->Context() == &EngineContext::Current()) {
        _runtime = runtime;
        _hook = runtime->AddPhaseHook(FramePhase::END_OF_FRAME, [this] { ReportFailures(); });
    }
}

BackgroundWriter::~BackgroundWriter() {
    if (_mode == Mode::WORKER) {
        Flush();
        {
            const std::lock_guard lock(_mutex);
            _stopping = true;
        }
        _wake.notify_one();
        _worker.join();
    }
    ReportFailures();
    // A runtime that is going has dropped its hooks already.
    if (_runtime && Runtime::Current() == _runtime) _runtime->RemovePhaseHook(_hook);
}

BackgroundWriter& BackgroundWriter::Get() { return EngineContext::Current().Service<BackgroundWriter>(); }

void BackgroundWriter::FlushCurrent() {
    if (BackgroundWriter* writer = EngineContext::Current().FindService<BackgroundWriter>()) writer->Flush();
}

BackgroundWriter::File& BackgroundWriter::Open(const std::string& path, WriteFunction write) {
    const std::lock_guard lock(_mutex);
    for (const auto& file : _files) {
        if (file->destination.path == path) return *file;
    }
    _files.push_back(std::make_unique<File>(path, std::move(write)));
    return *_files.back();
}

void BackgroundWriter::Submit(File& file, std::string_view bytes) {
    if (_mode == Mode::AT_ONCE) {
        file.error.clear();
        if (!file.write(file.destination, bytes, file.error)) Log::Error(file.error);
        return;
    }
    ReportFailures();
    {
        const std::lock_guard lock(_mutex);
        file.pending.assign(bytes.data(), bytes.size());
        if (!file.hasPending) {
            file.hasPending = true;
            ++_waiting;
        }
    }
    _wake.notify_one();
}

void BackgroundWriter::Flush() {
    if (_mode == Mode::WORKER) {
        std::unique_lock lock(_mutex);
        _done.wait(lock, [this] { return _waiting == 0 && !_writing; });
    }
    ReportFailures();
}

bool BackgroundWriter::IsIdle() {
    const std::lock_guard lock(_mutex);
    return _waiting == 0 && !_writing;
}

void BackgroundWriter::ReportFailures() {
    if (!_hasFailures.load(std::memory_order_acquire)) return;
    {
        const std::lock_guard lock(_mutex);
        _reporting.swap(_failures);
        _hasFailures.store(false, std::memory_order_relaxed);
    }
    for (const std::string& line : _reporting) Log::Error(line);
    _reporting.clear();
}

void BackgroundWriter::Work() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _waiting > 0 || _stopping; });
        if (_waiting == 0) return;  // stopping, and nothing is left to write
        File* file = nullptr;
        for (std::size_t i = 0; i < _files.size() && !file; ++i) {
            const std::size_t at = (_next + i) % _files.size();
            if (_files[at]->hasPending) {
                file = _files[at].get();
                _next = at + 1;
            }
        }
        // The slot's newest bytes become the ones written; a save arriving meanwhile waits in
        // the slot and is written next, so it lands after these.
        file->pending.swap(file->writing);
        file->hasPending = false;
        --_waiting;
        _writing = true;
        lock.unlock();
        file->error.clear();
        const bool written = file->write(file->destination, file->writing, file->error);
        lock.lock();
        _writing = false;
        if (!written) {
            _failures.push_back(std::move(file->error));
            _hasFailures.store(true, std::memory_order_release);
        }
        _done.notify_all();
    }
}

}  // namespace engine
