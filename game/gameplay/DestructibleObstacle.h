#pragma once
// A burning block on the track that holds a freed-to-be character. The jets touching it wear
// its hit points down while the runner runs; at half a point or less it is destroyed: its
// volume goes off, its fire goes out, block and number shrink away and its character is set
// down to dance. It catches fire as the runner comes near. Touched by the runner's body while
// standing it ends the level (won in the final stretch, lost before it); a follower touching
// it dies.
// Lives on the obstacle's logic object, next to its trigger volume; that object is destroyed
// at the end of the frame of destruction, so the block and the number it shrinks sit beside
// it (not under it) and outlive it. Made and destroyed with the level scene.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/flow/ColorSettings.h"

namespace jetline {

class Npc;

class DestructibleObstacle final : public engine::Component {
    JETLINE_COMPONENT("DestructibleObstacle")
public:
    // The runner and its four follower slots each carry one jet.
    static constexpr std::size_t JETS_EXPECTED = 8;

    // Authoring: the starting hit points and whether they pick the colour; shows them at once.
    void Init(float hp, bool useColorList);

    float Hp() const { return _hp; }
    float CurrentHp() const { return _currentHp; }
    bool UseColorList() const { return _useColorList; }
    bool IsDestroied() const { return _isDestroied; }
    bool IsOnFire() const { return _isOnFire; }
    // Identity codes of the jet volumes touching it now, each once.
    const std::vector<std::int32_t>& HittedBy() const { return _hittedBy; }
    Npc* HeldNpc() const { return _npc.Get(); }

    // Fields: "_hp", "_useColorList", "_colorSettings", "_hpText", "_renderer", "_collider", "_npc".
    void VisitFields(engine::FieldVisitor& v) override;
    // Far from the view it waits: it catches fire as the runner comes within the fire offsets
    // (tens of units, well in view), and only jets touching it, which reach no farther, wear it.
    bool SleepsOutOfView() const override { return true; }

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void RefreshHpText(bool current);
    void RefreshColor();
    void DestoyObstacle();
    void UpdateDamage();
    void UpdateFire();
    glm::vec3 FirePosition() const;
    const ColorSettings* Colors() const;

    float _hp = 0.0f;
    bool _useColorList = false;
    engine::AssetRef<ColorSettings> _colorSettings;
    engine::Ref<engine::Text> _hpText;
    engine::Ref<engine::MeshRenderer> _renderer;
    engine::Ref<engine::Collider> _collider;
    engine::Ref<Npc> _npc;
    std::vector<std::int32_t> _hittedBy;
    bool _isDestroied = false;
    float _currentHp = 0.0f;
    bool _isOnFire = false;
};

}  // namespace jetline
