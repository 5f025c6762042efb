/*
 * Plays pooled tween records frame by frame and ends them on request. Run walks the active list
 * and hands live records to Advance, which takes the start value once the delay is over and writes
 * the eased value through Apply, or passes to Finish for the end value and the callback. Slots are
 * reused, so an index counts only together with the generation that Find checks. Release merely
 * marks a record as ended; Compact, held back while any walk is under way, drops its entry and
 * returns the slot to the free list.
 */
#include "packages/tween/TweenSystem.h"

#include <algorithm>
#include <memory>

#include "engine/core/Errors.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace tween {
namespace {

TweenSystem* g_current = nullptr;
// Process-wide, so a Tween kept from an earlier Runtime never matches a record of this one.
std::uint32_t g_nextGeneration = 1;

// Room for a busy level (every obstacle, NPC and follower pulsing at once) before growing.
constexpr std::size_t INITIAL_RECORDS = 256;

}  // namespace

TweenSystem::TweenSystem() {
    _records.resize(INITIAL_RECORDS);
    _free.reserve(INITIAL_RECORDS);
    // Filled from the top down, so pop_back hands out slot 0 first and slot 255 last.
    for (std::uint32_t i = INITIAL_RECORDS; i > 0; --i) _free.push_back(i - 1);
    _endedInWalk.reserve(INITIAL_RECORDS);
    _active.reserve(INITIAL_RECORDS);
}

TweenSystem::~TweenSystem() {
    // A system that is no longer the current one must leave the pointer to its successor alone.
    if (g_current == this) g_current = nullptr;
}

TweenSystem* TweenSystem::Current() { return g_current; }

TweenSystem* TweenSystem::Ensure() {
    if (g_current) return g_current;
    engine::Runtime* runtime = engine::Runtime::Current();
    if (!runtime) return nullptr;
    auto system = std::make_shared<TweenSystem>();
    g_current = system.get();
    // The copy of the shared_ptr in the hook keeps the system alive after this function returns;
    // g_current is a bare pointer and owns nothing.
    runtime->AddPhaseHook(engine::FramePhase::TWEENS, [system] { system->Run(); });
    return g_current;
}

TweenRecord& TweenSystem::Acquire(std::uint32_t& index) {
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
        // Release and Compact clear only the generation, the target and the two functions; the
        // last tween's times, loops and easing go here.
        _records[index] = TweenRecord{};
    } else {
        index = static_cast<std::uint32_t>(_records.size());
        _records.emplace_back();
        // Both lists keep room for every slot, so ending a tween needs no allocation. The 257th
        // record, for example, makes them reserve 514.
        if (_free.capacity() < _records.size()) _free.reserve(2 * _records.size());
        if (_endedInWalk.capacity() < _records.size()) _endedInWalk.reserve(2 * _records.size());
    }
    // 0 marks an ended record, so a counter that wrapped round skips it.
    if (g_nextGeneration == 0) g_nextGeneration = 1;
    const std::uint32_t generation = g_nextGeneration++;
    _records[index].generation = generation;
    _active.push_back({index, generation});
    return _records[index];
}

TweenRecord* TweenSystem::Find(std::uint32_t index, std::uint32_t generation) {
    // Generation 0 is refused before the lookup, because released slots hold 0 and would otherwise
    // match.
    if (generation == 0 || index >= _records.size()) return nullptr;
    TweenRecord& record = _records[index];
    return record.generation == generation ? &record : nullptr;
}

// A null target alone proves nothing, since a setter tween without an owner has one too; hasTarget
// tells the two apart.
bool TweenSystem::TargetGone(const TweenRecord& record) const { return record.hasTarget && !record.target; }

void TweenSystem::TakeStart(TweenRecord& record) {
    record.started = true;
    // A setter tween got its start value when it was made, and it may have no target to read from.
    if (record.property == TweenProperty::SETTER) return;
    engine::Transform& t = record.target->GetTransform();
    switch (record.property) {
        case TweenProperty::LOCAL_SCALE: record.from = t.LocalScale(); break;
        case TweenProperty::POSITION: record.from = t.Position(); break;
        case TweenProperty::LOCAL_POSITION: record.from = t.LocalPosition(); break;
        case TweenProperty::SETTER: break;
    }
}

void TweenSystem::Apply(TweenRecord& record, const glm::vec3& value) {
    switch (record.property) {
        case TweenProperty::LOCAL_SCALE: record.target->GetTransform().SetLocalScale(value); return;
        case TweenProperty::POSITION: record.target->GetTransform().SetPosition(value); return;
        case TweenProperty::LOCAL_POSITION: record.target->GetTransform().SetLocalPosition(value); return;
        case TweenProperty::SETTER:
            // The setter may start or end tweens; the value is a copy, the record stays put.
            if (record.setter) engine::Guard::Invoke("tween setter", [&record, value] { record.setter(value); });
            return;
    }
}

namespace {

// The value of a cycle at its own progress; a ping-pong loop plays every second cycle back.
glm::vec3 ValueAt(const TweenRecord& r, int cycle, float progress) {
    // Cycles count from 0, so the odd ones play back: cycle 1 at progress 0.25 asks the easing for
    // 0.75. Flipping before easing makes the way back retrace the same curve.
    const bool backwards = r.loopType == LoopType::PING_PONG && (cycle % 2) == 1;
    const float eased = Easing::Evaluate(r.ease, backwards ? 1.0f - progress : progress, r.punch);
    return r.from + (r.to - r.from) * eased;
}

// The zero-based cycle a tween ends on: 3 loops give 2, while 0 or 1 loops give 0. An endless
// tween also gives 0, so completing one lands at the end of a forward cycle.
int LastCycle(const TweenRecord& r) { return r.loops < 0 ? 0 : std::max(r.loops, 1) - 1; }

}  // namespace

void TweenSystem::Advance(std::uint32_t index, float dt) {
    TweenRecord& r = _records[index];
    // Must come first, as everything below may touch the target's transform.
    if (TargetGone(r)) return Release(index);
    if (r.delayLeft > 0.0f) {
        r.delayLeft -= dt;
        if (r.delayLeft > 0.0f) return;
        // Time beyond the delay counts towards the first cycle: with 0.01 s left and a step of
        // 0.03 s, play begins 0.02 s in.
        dt = -r.delayLeft;
        r.delayLeft = 0.0f;
    }
    if (!r.started) TakeStart(r);

    bool finished = false;
    glm::vec3 value;
    // Kept apart because a duration of 0 would never leave the loop below when looping for ever,
    // and would divide by zero after it.
    if (r.duration <= 0.0f) {
        finished = true;
    } else {
        r.time += dt;
        const int last = LastCycle(r);
        // One long step may cross several cycles. With a duration of 0.5 and 3 loops, a time of
        // 1.2 becomes 0.2 in cycle 2; a time of 1.7 stops at 0.7 in cycle 2, the last, and so
        // counts as finished.
        while (r.time >= r.duration && (r.loops < 0 || r.cyclesDone < last)) {
            r.time -= r.duration;
            ++r.cyclesDone;
            if (r.loops < 0) r.cyclesDone &= 1;  // forever: only the direction counts
        }
        finished = r.loops >= 0 && r.time >= r.duration;
    }
    if (finished) return Finish(index, true);
    value = ValueAt(r, r.cyclesDone, r.time / r.duration);
    Apply(r, value);
}

void TweenSystem::Finish(std::uint32_t index, bool withCallback) {
    TweenRecord& r = _records[index];
    // Kill may complete a tween that has not begun to play, and ValueAt needs the start value even
    // at the end.
    if (!r.started) TakeStart(r);
    const glm::vec3 end = ValueAt(r, LastCycle(r), 1.0f);
    // A setter run by Apply may kill this very tween, which sets its generation to 0. The slot
    // cannot be taken again meanwhile, because callers hold a walk open.
    const std::uint32_t generation = r.generation;
    Apply(r, end);
    if (r.generation != generation) return;  // the setter ended it
    std::function<void()> callback = withCallback ? std::move(r.onComplete) : nullptr;
    Release(index);
    // Released first: the callback may start a new tween on the same object, or kill tweens.
    if (callback) engine::Guard::Invoke("tween completion", callback);
}

void TweenSystem::Release(std::uint32_t index) {
    TweenRecord& r = _records[index];
    // A second release would put the slot on the free list twice, and two tweens would then share
    // one record.
    if (r.generation == 0) return;
    r.generation = 0;
    r.target.Reset();
    _endedInWalk.push_back(index);
    if (_walkDepth == 0) Compact();
}

void TweenSystem::Kill(std::uint32_t index, std::uint32_t generation, bool complete) {
    TweenRecord* record = Find(index, generation);
    if (!record) return;
    // Counts as a walk, so Compact cannot clear the record or its functions while Finish runs game
    // code.
    ++_walkDepth;
    if (complete && !TargetGone(*record)) {
        Finish(index, true);
    } else {
        Release(index);
    }
    if (--_walkDepth == 0) Compact();
}

int TweenSystem::KillTarget(const engine::GameObject& object, bool complete) {
    const engine::Handle<engine::GameObject> handle(&object);
    int killed = 0;
    // Indexed and guarded: a completion callback may start new tweens (not this call's business).
    ++_walkDepth;
    const std::size_t n = _active.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Copied, because a tween started by a callback may make _active reallocate.
        const Entry e = _active[i];
        TweenRecord* record = Find(e.index, e.generation);
        // An entry may be dead by now, ended by the callback of an earlier one; it is not counted.
        if (!record || !record->hasTarget || !(record->target == handle)) continue;
        Kill(e.index, e.generation, complete);
        ++killed;
    }
    if (--_walkDepth == 0) Compact();
    return killed;
}

int TweenSystem::KillAll() {
    int killed = 0;
    // Release runs no setter or callback, so the list cannot grow under the loop; the raised depth
    // stops Compact from shrinking it.
    ++_walkDepth;
    for (const Entry e : _active) {
        if (Find(e.index, e.generation)) {
            Release(e.index);
            ++killed;
        }
    }
    if (--_walkDepth == 0) Compact();
    return killed;
}

int TweenSystem::CountTarget(const engine::GameObject& object) const {
    const engine::Handle<engine::GameObject> handle(&object);
    int count = 0;
    for (const Entry e : _active) {
        const TweenRecord& r = _records[e.index];
        // During a walk the list still holds ended tweens, so the generations are compared here as
        // well.
        if (r.generation == e.generation && r.hasTarget && r.target == handle) ++count;
    }
    return count;
}

int TweenSystem::ActiveCount() const {
    int count = 0;
    for (const Entry e : _active) count += _records[e.index].generation == e.generation ? 1 : 0;
    return count;
}

void TweenSystem::Compact() {
    // remove_if keeps the order of the survivors, so tweens go on playing in the order they were
    // started.
    _active.erase(std::remove_if(_active.begin(), _active.end(),
                                 [this](const Entry& e) { return _records[e.index].generation != e.generation; }),
                  _active.end());
    for (const std::uint32_t index : _endedInWalk) {
        TweenRecord& r = _records[index];
        r.setter = nullptr;
        r.onComplete = nullptr;
        _free.push_back(index);
    }
    _endedInWalk.clear();
}

void TweenSystem::Run() {
    const float scaled = engine::Time::DeltaTime();
    const float unscaled = engine::Time::UnscaledDeltaTime();
    // While the depth is raised nothing is erased from _active, so i stays in step with the
    // entries.
    ++_walkDepth;
    // Tweens started by a callback during this walk begin in the next frame.
    const std::size_t n = _active.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Entry e = _active[i];
        TweenRecord* record = Find(e.index, e.generation);
        if (!record) continue;
        Advance(e.index, record->unscaledTime ? unscaled : scaled);
    }
    if (--_walkDepth == 0) Compact();
}

}  // namespace tween
