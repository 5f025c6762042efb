#pragma once
// A running tween, as its starter holds it: a small value (pool slot plus generation) whose
// setters chain, and which reads as inactive once the tween has ended, been killed or lost
// its target. Holding one keeps nothing alive; copies all name the same tween.
#include <cstdint>
#include <functional>

#include "packages/tween/Ease.h"
#include "packages/tween/LoopType.h"

namespace tween {

struct TweenRecord;

class Tween {
public:
    Tween() = default;
    Tween(std::uint32_t index, std::uint32_t generation) : _index(index), _generation(generation) {}

    // Settings take effect at once, also on a tween that already plays; on an ended tween
    // they do nothing.
    Tween& SetEase(Ease ease);
    // Plays `loops` cycles in all (1: once, -1: forever); a forever tween never completes.
    Tween& SetLoops(int loops, LoopType type = LoopType::RESTART);
    // Waits this long (in the tween's time) before it starts; transform tweens take their
    // start value when the wait is over.
    Tween& SetDelay(float seconds);
    // Runs once, after the last cycle, when the tween ends at its end value. Not when it is
    // killed, nor when its target is destroyed first. The callback outlives nothing but the
    // target: let it reach other objects through handles, which read as dead once freed.
    Tween& OnComplete(std::function<void()> callback);
    // Real time instead of game time: it keeps playing at time scale 0 (pause screens).
    Tween& SetUnscaledTime(bool unscaled = true);
    // The shape of the PUNCH easing (see PunchShape).
    Tween& SetPunch(int vibrato, float elasticity);

    bool IsActive() const;
    // Ends the tween where it is; with complete, jumps to its end value and runs OnComplete.
    void Kill(bool complete = false);

private:
    TweenRecord* Record() const;

    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;  // 0: no tween
};

}  // namespace tween
