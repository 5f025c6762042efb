#pragma once
// A coin pickup on the track: the runner or a follower running into it collects its coins,
// with a burst and a light tap, and it goes. It keeps no state: once taken its object is on
// its way out, and the engine tells a dying volume of no further touches.
// Made with the level scene; destroyed when taken or unloaded.
#include "engine/core/Component.h"

namespace jetline {

class Money final : public engine::Component {
    JETLINE_COMPONENT("Money")

protected:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace jetline
