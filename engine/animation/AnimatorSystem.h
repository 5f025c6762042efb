#pragma once
// Carries out step 7 of the frame: evaluates every active animator, then gives each
// animator's object its root-motion callbacks. One per Runtime, made when the first animator
// is enabled and installed as the Runtime's ANIMATION hook; the hook owns it, so it goes
// with its Runtime. Animators join on OnEnable and leave on OnDisable.
#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

class Animator;

class AnimatorSystem {
public:
    AnimatorSystem();
    ~AnimatorSystem();
    AnimatorSystem(const AnimatorSystem&) = delete;
    AnimatorSystem& operator=(const AnimatorSystem&) = delete;

    // The system of the running engine, made and installed when missing; nullptr with no
    // running engine.
    static AnimatorSystem* Ensure();
    // The system of the running engine if one was made.
    static AnimatorSystem* Current();

    void Add(Animator& animator);
    void Remove(Animator& animator);
    std::size_t Count() const;

    // Engine use: one ANIMATION phase.
    void Run();

private:
    struct Entry {
        Handle<Animator> animator;
        std::uint64_t order;  // creation order: the walk's order
    };
    void Compact();

    std::vector<Entry> _animators;
    std::vector<Animator*> _evaluated;  // this frame's, for the callback half
    int _walkDepth = 0;
    bool _removed = false;
};

}  // namespace engine
