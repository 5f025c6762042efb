#pragma once
// Runs every tween of the running engine in its TWEENS phase (step 8 of the frame) and owns
// their pooled records. One per Runtime, made on the first tween and installed as the
// Runtime's TWEENS hook; the hook owns it, so it goes with its Runtime.
#include <cstdint>
#include <deque>
#include <vector>

#include "packages/tween/TweenRecord.h"

namespace tween {

class TweenSystem {
public:
    TweenSystem();
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The system of the running engine, made and installed when missing; nullptr with no
    // running engine.
    static TweenSystem* Ensure();
    // The system of the running engine if one was made.
    static TweenSystem* Current();

    // A fresh record for a new tween, with its place in the pool; its generation is never
    // reused.
    TweenRecord& Acquire(std::uint32_t& index);
    TweenRecord* Find(std::uint32_t index, std::uint32_t generation);

    // Ends the tween: without its callback, or at its end value with its callback (complete).
    void Kill(std::uint32_t index, std::uint32_t generation, bool complete);
    // Ends every tween that moves or belongs to the object; returns how many.
    int KillTarget(const engine::GameObject& object, bool complete);
    int KillAll();
    int CountTarget(const engine::GameObject& object) const;
    int ActiveCount() const;

    // Engine use: one TWEENS phase.
    void Run();

private:
    struct Entry {
        std::uint32_t index;
        std::uint32_t generation;
    };

    void Advance(std::uint32_t index, float dt);
    void Finish(std::uint32_t index, bool withCallback);
    void Apply(TweenRecord& record, const glm::vec3& value);
    void TakeStart(TweenRecord& record);
    bool TargetGone(const TweenRecord& record) const;
    void Release(std::uint32_t index);
    void Compact();

    // A deque, so records stay put while a setter or callback starts new tweens.
    std::deque<TweenRecord> _records;
    std::vector<std::uint32_t> _free;
    // Ended while game code ran: its setter may be the very function running, so the record
    // is cleared and reused only once the walk is over.
    std::vector<std::uint32_t> _endedInWalk;
    std::vector<Entry> _active;  // in start order
    int _walkDepth = 0;  // walks (and calls into game code) under way; tidying waits for the last
};

}  // namespace tween
