#pragma once
// What a looping tween does at the end of each cycle.
namespace tween {

enum class LoopType {
    RESTART,    // jump back to the start value and play forward again
    PING_PONG,  // play backwards to the start, then forwards again (the easing mirrored)
};

}  // namespace tween
