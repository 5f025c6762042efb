// The pooled effects as the game uses them: copies made once at start, handed out in a fixed
// ring, played at a position, tinted, and stopped by position; and the shipped game scene's
// manager.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "common/SceneFixture.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneSource.h"
#include "engine/storage/Resources.h"
#include "game/common/GameSceneFixture.h"
#include "game/feedback/ParticleManager.h"
#include "game/flow/GameTypes.h"

namespace {

using engine::ParticleSystem;
using jetline::ParticleManager;
using jetline::ParticlePool;
using jetline::ParticleType;
using json = nlohmann::ordered_json;

constexpr glm::vec4 GREEN{0.1f, 0.9f, 0.2f, 1.0f};

// A one-shot burst with an active child system and an inactive one, as effects are built.
json BurstTemplate(const std::string& name, const json& rotation) {
    auto system = [](bool looping) {
        return json{{"type", "ParticleSystem"},
                    {"fields",
                     {{"duration", 0.2},
                      {"looping", looping},
                      {"playOnAwake", false},
                      {"emissionRate", looping ? 20 : 0},
                      {"bursts", json::array({{{"time", 0}, {"count", 5}}})},
                      {"startLifetime", {1, 1}},
                      {"startColor", {1, 1, 1, 1}}}}};
    };
    return {{"objects",
             {{{"name", name},
               {"rotation", rotation},
               {"components", {system(name == "Flame")}},
               {"children",
                {{{"name", "Sparks"}, {"components", {system(false)}}},
                 {{"name", "Hidden"}, {"active", false}, {"components", {system(false)}}}}}}}}};
}

class ParticleManagerTest : public testing_support::SceneFixture {
protected:
    ParticleManagerTest()
        : _assets(std::filesystem::temp_directory_path() /
                  ("jetline-fx-" + std::to_string(::getpid()) + "-" + std::to_string(++_counter))) {
        jetline::GameTypes::Register();
        std::filesystem::create_directories(_assets / "templates");
        Write("Burst", BurstTemplate("Burst", {0, 0, 0}));
        Write("Flame", BurstTemplate("Flame", {0, 0, 30}));
        engine::Resources::SetRoot(_assets.string());
    }
    ~ParticleManagerTest() override {
        std::error_code ec;
        std::filesystem::remove_all(_assets, ec);
    }

    // Loads a scene with only the manager (counts as given) and runs its first frame.
    ParticleManager* Start(int coins = 5, int fire = 5, int botSpawn = 2, int powerUp = 3, int confetti = 3) {
        json fields = {{"_coinsParticle", "templates/Flame"},    {"_fireParticle", "templates/Flame"},
                       {"_botSpawnParticle", "templates/Burst"}, {"_powerUpParticle", "templates/Burst"},
                       {"_confettiParticle", "templates/Burst"}, {"_coinsPoolCount", coins},
                       {"_firePoolCount", fire},                 {"_botSpawnPoolCount", botSpawn},
                       {"_powerUpPoolCount", powerUp},           {"_confettiPoolCount", confetti}};
        const json scene = {{"objects",
                             {{{"name", "ParticleManager"},
                               {"position", {3, 0, 7}},
                               {"components", {{{"type", "ParticleManager"}, {"fields", fields}}}}}}}};
        auto source = std::make_shared<engine::CodeSceneSource>();
        source->Register("Fx", [scene](engine::Scene& target) {
            std::string error;
            EXPECT_TRUE(engine::SceneFile::Load(scene, "Fx.scene", target, error)) << error;
        });
        runtime.Scenes().SetSource(source);
        engine::SceneManager::LoadScene("Fx");
        Frames(2);
        for (const auto& object : engine::SceneManager::GetActiveScene()->Objects()) {
            if (auto* manager = object->GetComponent<ParticleManager>()) return manager;
        }
        ADD_FAILURE() << "no manager in the scene";
        return nullptr;
    }
    static ParticleSystem* At(const ParticleManager& manager, ParticleType type, std::size_t index) {
        return (*manager.Pool()->Particles(type))[index].Get();
    }
    static std::size_t ObjectCount() { return engine::SceneManager::GetActiveScene()->Objects().size(); }

private:
    void Write(const std::string& name, const json& document) {
        std::ofstream(_assets / "templates" / (name + ".template")) << document.dump(2);
    }
    std::filesystem::path _assets;
    static inline int _counter = 0;
};

// Right after start every copy stands at the world origin under the manager, in its
// template's rotation and state (the coins burst, made from the tilted template here too,
// starts unrotated); playing creates and destroys nothing afterwards.
TEST_F(ParticleManagerTest, MakesEveryCopyOnceAtStart) {
    ParticleManager* manager = Start(5, 4, 2, 3, 1);
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->Pool(), nullptr);
    const std::pair<ParticleType, std::size_t> counts[] = {{ParticleType::COINS, 5},
                                                           {ParticleType::FIRE, 4},
                                                           {ParticleType::BOT_SPAWN, 2},
                                                           {ParticleType::POWER_UP, 3},
                                                           {ParticleType::CONFETTI, 1}};
    const glm::quat flame = glm::quat(glm::radians(glm::vec3(0, 0, 30)));
    for (const auto& [type, count] : counts) {
        SCOPED_TRACE(static_cast<int>(type));
        const ParticlePool::Ring& ring = *manager->Pool()->Particles(type);
        ASSERT_EQ(ring.size(), count);
        for (const auto& copy : ring) {
            ASSERT_NE(copy.Get(), nullptr);
            EXPECT_EQ(copy->GetTransform().Parent(), &manager->GetTransform());
            EXPECT_LT(glm::length(copy->GetTransform().Position()), 1e-5f);
            EXPECT_FALSE(copy->IsPlaying()) << "begins as the template says";
            const glm::quat expected = type == ParticleType::FIRE ? flame : glm::quat(1, 0, 0, 0);  // coins too
            EXPECT_GT(std::abs(glm::dot(copy->GetTransform().Rotation(), expected)), 0.9999f);
        }
    }
    const std::size_t objects = ObjectCount();
    for (int i = 0; i < 20; ++i) {
        manager->PlayParticle(static_cast<ParticleType>(i % 5), {0.0f, 0.0f, float(i)});
        manager->PlayParticle(ParticleType::POWER_UP, {1.0f, 0.0f, float(i)}, GREEN);
        Frames(1);
    }
    EXPECT_EQ(ObjectCount(), objects);
    EXPECT_TRUE(log.Errors().empty());
}

// Copies are handed out in the order they were made, round and round, whether or not the
// one due is still playing; a play that meets a playing copy stops and restarts it where asked.
TEST_F(ParticleManagerTest, HandsCopiesOutInARing) {
    for (const int count : {5, 1}) {
        SCOPED_TRACE(count);
        ParticleManager* manager = Start(count);
        std::vector<ParticleSystem*> made;
        for (int i = 0; i < count; ++i) made.push_back(At(*manager, ParticleType::COINS, i));
        for (int play = 0; play <= count; ++play) {
            const glm::vec3 where(float(play), 1.0f, 2.0f);
            ParticleSystem* due = made[static_cast<std::size_t>(play % count)];
            EXPECT_EQ(At(*manager, ParticleType::COINS, 0), due);
            manager->PlayParticle(ParticleType::COINS, where);
            EXPECT_EQ(due->GetTransform().Position(), where);
            EXPECT_TRUE(due->IsPlaying());
            EXPECT_EQ(due->PlaybackTime(), 0.0f) << "restarted from the top of its cycle";
            EXPECT_EQ(At(*manager, ParticleType::COINS, static_cast<std::size_t>(count - 1)), due)
                << "the copy just handed out goes to the back";
            Frames(1);
        }
        EXPECT_EQ(made[0]->GetTransform().Position(), glm::vec3(float(count), 1.0f, 2.0f))
            << "the first copy was moved to the last play's position";
        EXPECT_GT(made[0]->ParticleCount(), 5u) << "its old particles finish while the new burst flies";
    }
}

// A coloured play colours the copy and its active child systems, not the inactive one, and
// the colour stays on the copy for its next, uncoloured play.
TEST_F(ParticleManagerTest, TintStaysOnTheCopy) {
    ParticleManager* manager = Start(5, 5, 2, 1);
    ParticleSystem* copy = At(*manager, ParticleType::POWER_UP, 0);
    manager->PlayParticle(ParticleType::POWER_UP, {0, 1, 5}, GREEN);
    auto child = [&](const char* name) {
        return copy->GetTransform().Find(name)->GetGameObject().GetComponent<ParticleSystem>();
    };
    EXPECT_EQ(copy->StartColor(), GREEN);
    EXPECT_EQ(child("Sparks")->StartColor(), GREEN);
    EXPECT_EQ(child("Hidden")->StartColor(), glm::vec4(1.0f)) << "inactive descendants are skipped";
    Frames(1);
    manager->PlayParticle(ParticleType::POWER_UP, {0, 1, 9});
    Frames(1);
    ASSERT_GT(copy->ParticleCount(), 0u);
    EXPECT_EQ(copy->StartColor(), GREEN);
    EXPECT_EQ(copy->Particles()[copy->ParticleCount() - 1].color, GREEN);
}

// Every copy of the type standing on the point stops; a point 0.0001 away in one axis is
// another point; the ring order does not change.
TEST_F(ParticleManagerTest, StopsEveryCopyStandingAtThePosition) {
    ParticleManager* manager = Start();
    const glm::vec3 fire(2.0f, 1.5f, 30.0f);
    manager->PlayParticle(ParticleType::FIRE, fire);
    manager->PlayParticle(ParticleType::FIRE, fire);
    manager->PlayParticle(ParticleType::FIRE, fire + glm::vec3(0, 0, 3));
    Frames(1);
    std::vector<ParticleSystem*> order;
    for (std::size_t i = 0; i < 5; ++i) order.push_back(At(*manager, ParticleType::FIRE, i));

    manager->StopParticleAtPosition(ParticleType::FIRE, fire + glm::vec3(0.0001f, 0, 0));
    manager->StopParticleAtPosition(ParticleType::COINS, fire);
    for (std::size_t i = 2; i < 5; ++i) EXPECT_TRUE(order[i]->IsPlaying()) << i;

    manager->StopParticleAtPosition(ParticleType::FIRE, fire);
    EXPECT_FALSE(order[2]->IsPlaying());
    EXPECT_FALSE(order[3]->IsPlaying());
    EXPECT_TRUE(order[4]->IsPlaying()) << "the fire three units on keeps burning";
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(At(*manager, ParticleType::FIRE, i), order[i]);
}

// A copy destroyed by other code: the play that draws it does nothing, the ring still moves
// on. An unknown type does nothing at all.
TEST_F(ParticleManagerTest, SkipsDestroyedCopiesAndUnknownTypes) {
    ParticleManager* manager = Start(3);
    ParticleSystem* first = At(*manager, ParticleType::COINS, 0);
    ParticleSystem* second = At(*manager, ParticleType::COINS, 1);
    engine::GameObject::Destroy(&first->GetGameObject());
    Frames(1);
    manager->PlayParticle(ParticleType::COINS, {1, 2, 3});
    manager->PlayParticle(ParticleType::COINS, {4, 5, 6}, GREEN);
    EXPECT_EQ(second->GetTransform().Position(), glm::vec3(4, 5, 6));
    EXPECT_TRUE(second->IsPlaying());

    const auto unknown = static_cast<ParticleType>(5);
    EXPECT_EQ(manager->Pool()->GetAvailabeParticle(unknown), nullptr);
    manager->PlayParticle(unknown, {0, 0, 0});
    manager->PlayParticle(unknown, {0, 0, 0}, GREEN);
    manager->StopParticleAtPosition(unknown, {0, 0, 0});
    manager->Pool()->ShiftUp(unknown);
    EXPECT_EQ(manager->Pool()->Particles(unknown), nullptr);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ParticleManagerTest, CountBelowOneMakesOneCopyAndSaysSo) {
    ParticleManager* manager = Start(5, 5, 0);
    EXPECT_EQ(manager->Pool()->Particles(ParticleType::BOT_SPAWN)->size(), 1u);
    EXPECT_EQ(log.Count("the bot spawn pool count is 0; it needs at least 1"), 1);
}

class ShippedParticleManager : public testing_support::GameSceneFixture {};

// The game scene's manager, reached through the locator, with every effect's pool filled
// from the shipped templates.
TEST_F(ShippedParticleManager, FillsEveryPoolFromTheShippedTemplates) {
    StartGameScene();
    ParticleManager* manager = jetline::Dependencies::ParticleManager();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->Pool(), nullptr);
    for (int type = 0; type < 5; ++type) {
        SCOPED_TRACE(type);
        const ParticlePool::Ring& ring = *manager->Pool()->Particles(static_cast<ParticleType>(type));
        EXPECT_GE(ring.size(), 1u);
        for (const auto& copy : ring) {
            ASSERT_NE(copy.Get(), nullptr);
            EXPECT_FALSE(copy->IsPlaying()) << "nothing bursts at the origin when the level opens";
        }
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
