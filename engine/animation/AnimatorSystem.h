#pragma once
// Carries out step 7 of the frame: evaluates every active animator, then gives each
// animator's object its root-motion callbacks. One per Runtime, made when the first animator
// is enabled and installed as the Runtime's ANIMATION hook; the hook owns it, so it goes
// with its Runtime. Animators join on OnEnable and leave on OnDisable. One beyond the main
// camera's far distance sleeps off the walk (but for those marked to animate always), so far
// animators cost a frame nothing; it takes the time it slept when it wakes.
#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/SleepQueue.h"

namespace engine {

class Animator;

class AnimatorSystem final : private SleepQueue::Owner {
public:
    AnimatorSystem();
    ~AnimatorSystem() override;
    AnimatorSystem(const AnimatorSystem&) = delete;
    AnimatorSystem& operator=(const AnimatorSystem&) = delete;

    // The system of the running engine, made and installed when missing; nullptr with no
    // running engine.
    static AnimatorSystem* Ensure();
    // The system of the running engine if one was made.
    static AnimatorSystem* Current();

    void Add(Animator& animator);
    void Remove(Animator& animator);
    // Its "animate always" mark changed: it leaves the sleepers or joins them.
    void Refresh(Animator& animator);
    std::size_t Count() const;
    std::size_t SleepingCount() const { return _sleeping; }

    // Engine use: one ANIMATION phase.
    void Run();

private:
    struct Entry {
        Handle<Animator> animator;
        std::uint64_t order;  // creation order: the walk's order
    };
    void Compact();
    void Insert(Animator& animator);
    void Sleep(Component& component) override;
    void Wake(Component& component) override;
    // The game time up to which a sleeper has slept, now: to the end of the last frame not
    // evaluated for it (this one, once this frame's animators ran).
    double SleptUntil() const;

    std::vector<Entry> _animators;
    std::vector<Animator*> _evaluated;  // this frame's, for the callback half
    int _walkDepth = 0;
    bool _removed = false;
    SleepQueue _sleepers{*this};
    std::size_t _sleeping = 0;
    long long _ranInFrame = -1;
};

}  // namespace engine
