#pragma once
// The running screen's "slide to steer" hint: it shows until the player first steers, then
// fades out and stays hidden for the rest of the level. On the hint's own object (its panel),
// owned by it; the next load of the game scene shows it again.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Graphic.h"

namespace jetline {

class SteerHint final : public engine::Component {
    JETLINE_COMPONENT("SteerHint")
public:
    static constexpr float DEFAULT_FADE_SECONDS = 0.5f;

    bool IsFading() const { return _fading; }

    // Fields: "_fadeSeconds" (0 or less: gone at once).
    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void Update() override;

private:
    struct Faded {
        engine::Ref<engine::Graphic> graphic;
        float alpha;  // as the scene sets it
    };
    void SetShare(float share);

    float _fadeSeconds = DEFAULT_FADE_SECONDS;
    std::vector<Faded> _graphics;
    bool _fading = false;
    float _elapsed = 0.0f;
};

}  // namespace jetline
