#pragma once
// A long, crowded level made in code for the frame-cost benchmark, at a scale of 1, 2 or 4:
// per scale unit 60 obstacles (hit points 5 + 7i mod 45, at z = 20 + 8i, x cycling -1/0/1),
// 30 damage gates, 60 coins, and tiles to a finish line at z = 500 x scale. It stands in for
// the first level only inside the benchmark's own scene source, so it is never shipped,
// never in the scene list and never in a test.
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/scene/FileSceneSource.h"
#include "engine/scene/Instantiator.h"
#include "engine/scene/Template.h"
#include "engine/storage/Resources.h"
#include "game/gameplay/DestructibleObstacle.h"
#include "game/gameplay/Door.h"
#include "game/gameplay/DoorType.h"
#include "game/gameplay/Npc.h"
#include "game/gameplay/Tags.h"

namespace bench_support {

constexpr int BIG_LEVEL_OBSTACLES = 60;
constexpr int BIG_LEVEL_GATES = 30;
constexpr int BIG_LEVEL_COINS = 60;
constexpr int BIG_LEVEL_OBJECTS = BIG_LEVEL_OBSTACLES + BIG_LEVEL_GATES + BIG_LEVEL_COINS;
constexpr float BIG_LEVEL_LENGTH = 500.0f;
constexpr float TILE_LENGTH = 10.0f;

class BigLevelSource : public engine::FileSceneSource {
public:
    static constexpr const char* LEVEL_NAME = "Level_01";

    explicit BigLevelSource(int scale) : _scale(scale) {}

    bool Build(std::string_view name, engine::Scene& scene) override {
        if (name != LEVEL_NAME) return FileSceneSource::Build(name, scene);
        BuildLevel(scene);
        return true;
    }

private:
    // Each object goes under the tile it stands on, as the level tool places them, so world
    // positions come through a parent chain as deep as in the shipped levels.
    engine::Transform& TileAt(float z) {
        int index = static_cast<int>(std::floor((z + TILE_LENGTH * 0.5f) / TILE_LENGTH));
        if (index < 0) index = 0;
        if (index >= static_cast<int>(_tiles.size())) index = static_cast<int>(_tiles.size()) - 1;
        return *_tiles[static_cast<std::size_t>(index)];
    }

    engine::GameObject* Place(engine::Template& source, engine::Scene& scene, const glm::vec3& at) {
        engine::GameObject* copy = engine::Instantiator::CloneInto(*source.Root(), scene);
        engine::Transform& tile = TileAt(at.z);
        copy->GetTransform().SetParent(&tile, false);
        copy->GetTransform().SetLocalPosition(at - tile.LocalPosition());
        return copy;
    }

    void BuildLevel(engine::Scene& scene) {
        auto tile = engine::Template::Load("Tile");
        auto obstacle = engine::Template::Load("DestructibleObstacle");
        auto door = engine::Template::Load("Door");
        auto money = engine::Template::Load("Money");
        const float length = BIG_LEVEL_LENGTH * static_cast<float>(_scale);

        auto* track = engine::GameObject::Create("Track", &scene);
        _tiles.clear();
        for (int t = 0; static_cast<float>(t) * TILE_LENGTH <= length + TILE_LENGTH; ++t) {
            engine::GameObject* copy = engine::Instantiator::CloneInto(*tile->Root(), scene);
            copy->GetTransform().SetParent(&track->GetTransform(), false);
            copy->GetTransform().SetLocalPosition({0.0f, 0.0f, static_cast<float>(t) * TILE_LENGTH});
            _tiles.push_back(&copy->GetTransform());
        }
        for (int i = 0; i < BIG_LEVEL_OBSTACLES * _scale; ++i) {
            const glm::vec3 at(-1.0f + static_cast<float>(i % 3), 0.0f, 20.0f + 8.0f * static_cast<float>(i));
            engine::GameObject* copy = Place(*obstacle, scene, at);
            copy->GetComponentInChildren<jetline::DestructibleObstacle>(true)->Init(
                5.0f + static_cast<float>((7 * i) % 45), true);
        }
        for (int j = 0; j < BIG_LEVEL_GATES * _scale; ++j) {
            const glm::vec3 at(static_cast<float>((j + 1) % 3) - 1.0f, 0.0f, 16.0f + 16.0f * static_cast<float>(j));
            engine::GameObject* copy = Place(*door, scene, at);
            copy->GetComponentInChildren<jetline::Door>(true)->Init(jetline::DoorType::DAMAGE, j % 4 == 3 ? -1 : 8, 0);
        }
        for (int i = 0; i < BIG_LEVEL_COINS * _scale; ++i) {
            const glm::vec3 at(1.0f - static_cast<float>(i % 3), 0.8f, 24.0f + 8.0f * static_cast<float>(i));
            Place(*money, scene, at);
        }
        auto* finish = engine::GameObject::Create("FinishLine", &scene);
        finish->SetTag(jetline::Tags::FINISH_LINE);
        engine::Transform& finishTile = TileAt(length);
        finish->GetTransform().SetParent(&finishTile, false);
        finish->GetTransform().SetLocalPosition(glm::vec3(0.0f, 1.0f, length) - finishTile.LocalPosition());
        finish->AddComponent<engine::BoxCollider>()->SetSize({4.0f, 2.0f, 0.5f});
    }

    int _scale;
    std::vector<engine::Transform*> _tiles;
};

}  // namespace bench_support
