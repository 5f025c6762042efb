#pragma once
// The pulse a runner's model gives when a gate acts or a follower joins: from its rest scale
// towards the bonus (or malus) factor and back, with the tween package's punch. Shared by the
// character and its followers so both pulse alike. Stateless; the tween belongs to the model.
namespace engine {
class GameObject;
}

namespace jetline {

class ModelBounce {
public:
    // Cancels the model's running tweens first, so a new pulse restarts cleanly from (1, 1, 1).
    static void Play(engine::GameObject& model, bool malus);
};

}  // namespace jetline
