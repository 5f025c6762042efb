/*
 * Owns the coroutine frames of suspended routines and destroys each once it finishes or is
 * stopped. Start runs a routine at once and keeps it only if it suspends; ResumeDue later walks
 * the kept entries and resumes those whose wait is over. During that walk Start and the stops
 * leave the size of _entries alone: new routines collect in _started, ended ones stay as null
 * handles, and Compact settles both afterwards.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/Time.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Clear() {
    for (auto* list : {&_entries, &_started}) {
        for (auto& e : *list) {
            if (e.handle) e.handle.destroy();
        }
        list->clear();
    }
}

bool RoutineScheduler::Resume(Entry& entry) {
    auto& promise = entry.handle.promise();
    promise.wait = Routine::promise_type::Wait::NONE;
    // A resumed routine may start another, which nests a Resume, so the outer id is put back
    // afterwards.
    const std::uint64_t outer = _resumingId;
    _resumingId = entry.id;
    entry.handle.resume();
    _resumingId = outer;
    // A routine that threw also counts as done, so it is destroyed below.
    if (promise.error) {
        Guard::Report(fmt::format("{} routine", entry.owner->TypeName()), promise.error);
        promise.error = nullptr;
    }
    if (entry.handle.done() || entry.stopAfterResume) {
        entry.handle.destroy();
        entry.handle = {};
        return false;
    }
    return true;
}

std::uint64_t RoutineScheduler::Start(Component& owner, Routine routine) {
    Entry entry{_nextId++, &owner, routine.Release()};
    if (!entry.handle) return 0;
    if (!Resume(entry)) return 0;
    (_walking ? _started : _entries).push_back(entry);
    return entry.id;
}

void RoutineScheduler::Stop(std::uint64_t id) {
    for (auto* list : {&_entries, &_started}) {
        for (auto& e : *list) {
            if (e.id == id && e.handle) End(e);
        }
    }
    // Erasing during a walk would shift entries under its index and its Entry reference.
    if (!_walking) Compact();
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (auto* list : {&_entries, &_started}) {
        for (auto& e : *list) {
            if (e.owner == &owner && e.handle) End(e);
        }
    }
    if (!_walking) Compact();
}

void RoutineScheduler::End(Entry& entry) {
    if (entry.id == _resumingId) {
        entry.stopAfterResume = true;  // its frame is running: end it once it suspends
        return;
    }
    entry.handle.destroy();
    entry.handle = {};
}

void RoutineScheduler::ResumeDue() {
    _walking = true;
    const long long frame = Time::FrameCount();
    const double now = Time::GameTime();
    // Index walk: resumed routines may start others (they go to _started).
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        Entry& e = _entries[i];
        // Game time still counts while the owner is disabled: with wakeTime 5, enabling it at 8
        // resumes the routine on the next walk.
        if (!e.handle || !e.owner->IsActiveAndEnabled() || e.owner->IsDestroyRequested()) continue;
        const auto& p = e.handle.promise();
        if (p.suspendedFrame >= frame) continue;
        if (p.wait == Routine::promise_type::Wait::SECONDS && now < p.wakeTime) continue;
        Resume(e);
    }
    _walking = false;
    Compact();
}

void RoutineScheduler::Compact() {
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [](const Entry& e) { return !e.handle; }),
                   _entries.end());
    // A routine both started and stopped during the walk has a null handle and is dropped here.
    for (auto& e : _started) {
        if (e.handle) _entries.push_back(e);
    }
    _started.clear();
}

}  // namespace engine
