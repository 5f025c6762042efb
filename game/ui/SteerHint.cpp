/*
 * Waits for the first sideways drag in a running level, then fades the hint's graphics and
 * switches its object off. Start records each graphic's alpha, Update runs the wait and then the
 * fade, and SetShare scales the recorded alphas. Once _fading is set, nothing here clears it.
 */
#include "game/ui/SteerHint.h"

#include <algorithm>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/flow/Dependencies.h"
#include "game/flow/GameManager.h"
#include "game/gameplay/InputManager.h"

namespace jetline {

void SteerHint::VisitFields(engine::FieldVisitor& v) { v.Field("_fadeSeconds", _fadeSeconds); }

void SteerHint::Start() {
    std::vector<engine::Graphic*> graphics;
    GetGameObject().GetComponentsInChildren(graphics, true);
    _graphics.clear();
    for (engine::Graphic* graphic : graphics) _graphics.push_back({graphic, graphic->Color().a});
}

void SteerHint::Update() {
    if (!_fading) {
        const GameManager* game = Dependencies::GameManager();
        const InputManager* input = Dependencies::InputManager();
        const bool playing = game && (game->IsGame() || game->IsFinal());
        // The input manager reports a sideways drag only while the level is played.
        if (!playing || !input || !input->IsDragging() || input->CurrentDisplacementX() == 0.0f) return;
        _fading = true;
    }
    _elapsed += engine::Time::DeltaTime();
    // With a fade of 0.5 seconds, 0.1 elapsed leaves a share of 0.8; a duration of 0 or less skips
    // the division and ends the fade at once.
    const float share = _fadeSeconds > 0.0f ? 1.0f - _elapsed / _fadeSeconds : 0.0f;
    if (share > 0.0f) {
        SetShare(share);
        return;
    }
    SetShare(0.0f);
    GetGameObject().SetActive(false);
}

void SteerHint::SetShare(float share) {
    for (Faded& faded : _graphics) {
        engine::Graphic* graphic = faded.graphic.Get();
        if (!graphic) continue;
        glm::vec4 color = graphic->Color();
        // Scaled from the recorded alpha, not the current one, or the fade would compound frame by
        // frame.
        color.a = faded.alpha * std::clamp(share, 0.0f, 1.0f);
        graphic->SetColor(color);
    }
}

}  // namespace jetline
