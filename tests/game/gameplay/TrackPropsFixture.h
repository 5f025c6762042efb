#pragma once
// The shipped game scene with the runner taken far past its level's end, where a test lays
// out its own obstacles, characters, coins and stand-in volumes from the shipped templates
// or from a few lines of JSON. Haptics are recorded; the colour table can be swapped for a
// test and is put back after it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Handle.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Instantiator.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Template.h"
#include "engine/storage/Resources.h"
#include "game/feedback/ParticleManager.h"
#include "game/flow/ColorSettings.h"
#include "game/gameplay/DestructibleObstacle.h"
#include "game/gameplay/GameplayFixture.h"
#include "game/gameplay/Money.h"
#include "game/gameplay/Npc.h"
#include "packages/haptics/HapticBackendScope.h"
#include "packages/haptics/RecordingHapticBackend.h"

namespace testing_support {

class TrackPropsFixture : public GameplayFixture {
public:
    // Beyond every shipped level: nothing of the level is near.
    static constexpr float FAR_Z = 200.0f;

protected:
    TrackPropsFixture() { GoFar(); }
    ~TrackPropsFixture() override { Colors().ObstaclesColors = _savedColors; }

    // Reloads the game scene (its level included) and takes the runner far away again.
    void Reload() {
        StartGameScene();
        GoFar();
    }
    void GoFar() {
        PlayerTransform().SetPosition({0, 0, FAR_Z});
        Frames(1);  // the level's characters now far behind are gone
    }

    engine::GameObject* SpawnTemplate(const char* name, const glm::vec3& position) {
        auto source = engine::Template::Load(name);
        EXPECT_NE(source, nullptr) << name;
        if (!source) return nullptr;
        return engine::Instantiator::Instantiate(*source, nullptr, position, glm::quat(1, 0, 0, 0));
    }
    // The shipped obstacle at `position` with `hp` hit points.
    jetline::DestructibleObstacle* SpawnObstacle(const glm::vec3& position, float hp, bool useColorList = true) {
        engine::GameObject* root = SpawnTemplate("DestructibleObstacle", position);
        auto* obstacle = root ? root->GetComponentInChildren<jetline::DestructibleObstacle>() : nullptr;
        if (obstacle) obstacle->Init(hp, useColorList);
        return obstacle;
    }
    // An object built from one JSON object (scene-file form), then copied into the game as
    // Instantiate does, so its references resolve and it wakes like any other.
    engine::GameObject* Build(const nlohmann::ordered_json& object, const glm::vec3& position) {
        auto scratch = std::make_unique<engine::Scene>("Scratch", 0, true);
        std::string error;
        std::vector<engine::GameObject*> roots;
        const nlohmann::ordered_json document = {{"objects", {object}}};
        EXPECT_TRUE(engine::SceneFile::Load(document, "Scratch.scene", *scratch, error, &roots)) << error;
        engine::GameObject* copy =
            roots.empty() ? nullptr
                          : engine::Instantiator::Instantiate(*roots.front(), nullptr, position, glm::quat(1, 0, 0, 0));
        _scratch.push_back(std::move(scratch));
        return copy;
    }
    // A bare trigger volume with a tag: a stand-in for a follower's body or another jet.
    engine::GameObject* Volume(const std::string& tag, const glm::vec3& position,
                               const glm::vec3& size = glm::vec3(0.4f)) {
        return Build({{"name", tag + " volume"},
                      {"tag", tag},
                      {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {size.x, size.y, size.z}}}}}}}},
                     position);
    }

    int Coins() { return Game().Coins().Value(); }
    jetline::ColorSettings& Colors() { return *engine::Resources::Load<jetline::ColorSettings>("ColorSettings"); }
    const jetline::GameSettings& Settings() { return *jetline::Dependencies::GameSettings(); }

    // The copy of an effect standing at `position`, if any.
    engine::ParticleSystem* EffectAt(jetline::ParticleType type, const glm::vec3& position) {
        for (const auto& copy : *jetline::Dependencies::ParticleManager()->Pool()->Particles(type)) {
            if (copy && glm::length(copy->GetTransform().Position() - position) < 1e-4f) return copy.Get();
        }
        return nullptr;
    }
    int EffectsNamed(const std::string& prefix) {
        int n = 0;
        for (const auto& e : haptics->effects) n += e.rfind(prefix, 0) == 0;
        return n;
    }

    std::shared_ptr<haptics::RecordingHapticBackend> haptics =
        std::make_shared<haptics::RecordingHapticBackend>(haptics::RecordingHapticBackend::FullSupport());

private:
    haptics::HapticBackendScope _hapticsScope{haptics};
    std::map<std::int32_t, glm::vec4> _savedColors = Colors().ObstaclesColors;
    std::vector<std::unique_ptr<engine::Scene>> _scratch;
};

}  // namespace testing_support
