// Gates through the shipped game scene: what a gate shows, what it does to the character when
// the character or a follower runs into it (numbers, pulse, effects, vibration), and that it
// acts once and goes.
#include <algorithm>
#include <memory>
#include <string>

#include "engine/particles/ParticleSystem.h"
#include "game/feedback/ParticleManager.h"
#include "game/gameplay/GameplayFixture.h"
#include "packages/haptics/HapticBackendScope.h"
#include "packages/haptics/RecordingHapticBackend.h"

namespace {

using jetline::DoorType;

// Both are compared with the beginning of a recorded effect's text, so whatever follows the preset
// there does not matter.
constexpr const char* MEDIUM = "preset 5";  // a bonus gate
constexpr const char* HEAVY = "preset 6";   // a malus gate

// Vibrations go to a recording backend for as long as a test lives, so the tests can count them
// and read their strength. Gates are mostly placed right on a runner, so that a single frame is
// enough for them to be taken.
class DoorTest : public testing_support::GameplayFixture {
protected:
    DoorTest() : _scope(haptics) { haptics->capabilities.isVersionSupported = true; }

    const jetline::ColorSettings& Colors() { return *jetline::Dependencies::ColorSettings(); }
    // Walks the path one name at a time from the gate's own transform: "Sign/Banner/Title" looks
    // up Sign, then Banner inside it, then Title inside that.
    engine::GameObject& Find(jetline::Door& door, const char* path) {
        engine::Transform* t = &door.GetTransform();
        std::string rest = path;
        while (t && !rest.empty()) {
            const auto slash = rest.find('/');
            t = t->Find(rest.substr(0, slash));
            rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
        }
        EXPECT_NE(t, nullptr) << path;
        return t->GetGameObject();
    }
    std::string BannerText(jetline::Door& door) {
        return Find(door, "Sign/Banner/Title").GetComponent<engine::Text>()->GetText();
    }
    glm::vec4 ColorOf(jetline::Door& door, const char* path) {
        return Find(door, path).GetComponent<engine::Image>()->Color();
    }
    // +1 when the model first swells within the next 20 frames, -1 when it first shrinks (a
    // punch swings both ways), 0 when it rests.
    int PulseOf(engine::Transform& model) {
        // Twenty frames are a third of a second. The first swing past the threshold decides, as
        // the swing back would give the opposite answer. The scene moves on meanwhile, so checks
        // tied to the current frame belong before this call.
        for (int i = 0; i < 20; ++i) {
            Frames(1);
            // Measured against a resting scale of 1; changes of up to 0.03 count as rest.
            const float away = model.LocalScale().x - 1.0f;
            if (away > 0.03f) return +1;
            if (away < -0.03f) return -1;
        }
        return 0;
    }
    engine::Transform& Model() { return engine::GameObject::Find("Model")->GetTransform(); }
    // The newest effects are at the back of this ring, which is how the tests find the ones a gate
    // has just started.
    const jetline::ParticlePool::Ring& PowerUps() {
        return *jetline::Dependencies::ParticleManager()->Pool()->Particles(jetline::ParticleType::POWER_UP);
    }
    // Lets any vibration still counted run out, so the next request is not dropped.
    void Quiet() { Seconds(1.1f); }

    // Has to stay declared above the scope: members are built in order of declaration, and the
    // constructor hands this one to the scope. In turn the scope is torn down first, while the
    // backend still exists.
    std::shared_ptr<haptics::RecordingHapticBackend> haptics = std::make_shared<haptics::RecordingHapticBackend>();

private:
    haptics::HapticBackendScope _scope;
};

// The banner and the picture split at different points: a minus needs a value below 0, the bonus
// picture a value above 0, so 0 gets a plus with the malus picture. The case of 7 damage and -3
// distance shows that a gate reads just the value of its own kind.
TEST_F(DoorTest, ShowsItsKindAndOnlyTheSignOfItsValue) {
    struct Case {
        DoorType type;
        int damage, distance;
        const char* banner;
        bool negative;
        const char* picture;
    };
    const Case cases[] = {
        {DoorType::DAMAGE, -2, 0, "- Damage", true, "sprites/DamageMalus"},
        // 0 sits between the rules: no minus, yet the malus picture.
        {DoorType::DAMAGE, 0, 0, "+ Damage", false, "sprites/DamageMalus"},
        {DoorType::DAMAGE, 7, -3, "+ Damage", false, "sprites/DamageBonus"},
        {DoorType::DISTANCE, 9, -1, "- Distance", true, "sprites/DistanceMalus"},
        {DoorType::DISTANCE, 0, 0, "+ Distance", false, "sprites/DistanceMalus"},
        {DoorType::DISTANCE, 0, 3, "+ Distance", false, "sprites/DistanceBonus"},
        {DoorType::PEOPLE, -5, -5, "+ People", false, "sprites/People"},  // a follower is always a bonus
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.banner);
        // Placed 40 ahead, out of reach of the runners, so it is looked at and not taken.
        jetline::Door& door = PlaceDoor(c.type, c.damage, c.distance, {0, 0, 40});
        EXPECT_EQ(BannerText(door), c.banner) << "shown at once by Init";
        EXPECT_EQ(ColorOf(door, "Sign/Banner"),
                  c.negative ? Colors().DoorBannerNegativeColor : Colors().DoorBannerPositiveColor);
        EXPECT_EQ(ColorOf(door, "Sign/Panel"), c.negative ? Colors().DoorNegativeColor : Colors().DoorPositiveColor);
        engine::GameObject& picture = Find(door, "Sign/Panel/Picture");
        EXPECT_TRUE(picture.ActiveSelf());
        const engine::Sprite* shown = picture.GetComponent<engine::Image>()->GetSprite();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->IsUsable());
        // Compares addresses, so the gate must show the very sprite the resources hand out under
        // that name.
        EXPECT_EQ(shown, engine::Resources::LoadReference(c.picture).get());
        EXPECT_FALSE(Find(door, "Sign/Panel/Value").ActiveSelf()) << "the number is never shown";
        Frames(1);
        EXPECT_EQ(BannerText(door), c.banner) << "and again at its start";
        // Removed so that the next gate does not share its place with this one.
        engine::GameObject::Destroy(&door.GetGameObject());
    }
    EXPECT_TRUE(log.Errors().empty());
}

// Numbers, thickness and pulse follow separate rules. Damage of +5 gives 1 + 5 = 6 but one
// thickness step, 0.5 to 0.6. Damage of -3 is held at the minimum of 1, yet the jet still thins to
// 0.4. A value of 0 thickens the jet but counts as a malus for pulse, colour and vibration.
// Distance changes the length, 20 to 25 for +5, and leaves the thickness alone.
TEST_F(DoorTest, TheCharacterTakesAGateOnceWithItsPulseEffectsAndVibration) {
    // Starting values (shipped settings): damage 1, length 20, scale 0.5, one step 0.1.
    struct Case {
        const char* name;
        DoorType type;
        int value;
        int damage, length;
        float scale;
        int pulse;  // +1 swell, -1 shrink
        bool negativeColour;
        const char* vibration;
    };
    const Case cases[] = {
        {"+5 damage: one scale step, not five", DoorType::DAMAGE, 5, 6, 20, 0.6f, +1, false, MEDIUM},
        {"-3 damage at the minimum: held, yet thinner", DoorType::DAMAGE, -3, 1, 20, 0.4f, -1, true, HEAVY},
        {"0 damage: a step thicker, but a malus", DoorType::DAMAGE, 0, 1, 20, 0.6f, -1, true, HEAVY},
        {"+5 distance", DoorType::DISTANCE, 5, 1, 25, 0.5f, +1, false, MEDIUM},
        {"0 distance: a malus", DoorType::DISTANCE, 0, 1, 20, 0.5f, -1, true, HEAVY},
        {"-5 distance at the minimum", DoorType::DISTANCE, -5, 1, 20, 0.5f, -1, true, HEAVY},
    };
    const glm::vec3 offset = jetline::Dependencies::GameSettings()->PlayerPowerUpParticleOffset;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loaded anew for each case, because damage, length and thickness would otherwise carry
        // over from the gate before.
        engine::SceneManager::LoadScene("GameScene");
        Frames(2);
        StartRun();
        Quiet();
        // Emptied after the quiet time, so that the single effect expected below can only be the
        // gate's.
        haptics->effects.clear();
        const glm::vec3 at = PlayerTransform().Position();
        jetline::Door& door =
            c.type == DoorType::DAMAGE ? PlaceDoor(c.type, c.value, 0, at) : PlaceDoor(c.type, 0, c.value, at);
        engine::GameObject* object = &door.GetGameObject();
        const engine::Handle<engine::GameObject> handle(object);
        Frames(1);  // the character stands in the gate: it enters and takes it
        EXPECT_FALSE(handle.IsAlive()) << "gone at the end of the frame it was taken in";
        EXPECT_EQ(Player().DamagePerSecond(), c.damage);
        EXPECT_EQ(Player().WaterJetLength(), c.length);
        EXPECT_NEAR(Player().WaterJetScale(), c.scale, 1e-6f);
        auto* spray = PlayerTransform().Find("Jet")->Find("Water")->Find("Spray");
        EXPECT_NEAR(spray->GetGameObject().GetComponent<engine::ParticleSystem>()->GetFloat("_Scale"), c.scale, 1e-6f)
            << "the drawn spray thickens with the number";

        // Two power-up effects at the character: a plain one, then the coloured one.
        const auto& ring = PowerUps();
        // The last entry but one is the earlier of the two effects, the plain one; the coloured
        // one was started after it and is last.
        engine::ParticleSystem* plain = ring[ring.size() - 2].Get();
        engine::ParticleSystem* coloured = ring.back().Get();
        for (engine::ParticleSystem* fx : {plain, coloured}) {
            ASSERT_NE(fx, nullptr);
            EXPECT_TRUE(fx->IsPlaying());
            EXPECT_NEAR(glm::length(fx->GetTransform().Position() - (at + offset)), 0.0f, 1e-5f);
        }
        EXPECT_EQ(coloured->StartColor(),
                  c.negativeColour ? Colors().DoorNegativeParticleColor : Colors().DoorPositiveParticleColor);
        ASSERT_EQ(haptics->effects.size(), 1u);
        EXPECT_EQ(haptics->effects[0].rfind(c.vibration, 0), 0u) << haptics->effects[0];
        // Comes last because it runs further frames, after which the effects checked above might
        // have moved on.
        EXPECT_EQ(PulseOf(Model()), c.pulse);
    }
}

// A gate that has nothing to give is still used up: it vibrates as a bonus and disappears, but the
// formation, the effects and the character's model stay as they were.
TEST_F(DoorTest, AFullFormationGetsNoFollowerButTheGateStillVibratesAndGoes) {
    StartRun();
    for (int i = 0; i < 4; ++i) Player().AddPeople();
    ASSERT_EQ(Player().Bots().size(), 4u);
    Quiet();  // the spawns' pulses settle too
    haptics->effects.clear();
    const auto* spawns = jetline::Dependencies::ParticleManager()->Pool()->Particles(jetline::ParticleType::BOT_SPAWN);
    // The front entry is the next to be used, and using it would move it to the back. The same
    // entry in front afterwards therefore means that no spawn effect was started.
    const engine::ParticleSystem* nextSpawn = spawns->front().Get();

    jetline::Door& door = PlaceDoor(DoorType::PEOPLE, 0, 0, PlayerTransform().Position());
    const engine::Handle<engine::GameObject> handle(&door.GetGameObject());
    Frames(1);
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_EQ(Player().Bots().size(), 4u);
    for (std::size_t slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(Player().BotPositions()[slot]->GetTransform().ChildCount(), 1u) << "one follower per slot";
    }
    EXPECT_EQ(spawns->front().Get(), nextSpawn) << "no spawn effect";
    ASSERT_EQ(haptics->effects.size(), 1u);
    EXPECT_EQ(haptics->effects[0].rfind(MEDIUM, 0), 0u);
    EXPECT_EQ(PulseOf(Model()), 0) << "no pulse";
}

// Guards against a double bonus in two ways: two runners entering in the same frame, and direct
// repeated calls.
TEST_F(DoorTest, CharacterAndFollowerInOneGateInOneFrameApplyItOnce) {
    StartRun();
    Player().AddPeople();
    Frames(2);
    jetline::Bot* bot = BotIn(0);
    ASSERT_NE(bot, nullptr);
    const glm::vec3 character = PlayerTransform().Position();
    const glm::vec3 follower = bot->GetTransform().Position();
    // Stretched over both runners, so both enter it in the same trigger step.
    jetline::Door& door = PlaceDoor(DoorType::DAMAGE, 2, 0, (character + follower) * 0.5f);
    // Centred halfway between the two and widened to 2.5 times, so it covers both at once.
    door.GetTransform().SetLocalScale({2.5f, 1, 1});
    Frames(1);
    EXPECT_EQ(Player().DamagePerSecond(), 3) << "+2 once, not twice";
    EXPECT_NEAR(Player().WaterJetScale(), 0.6f, 1e-6f);

    // Touches that reach a gate before it is gone, by any path, find it taken.
    jetline::Door& second = PlaceDoor(DoorType::DAMAGE, 2, 0, {0, 0, 50});
    // This gate stands 50 ahead and no frame is run, so the two calls are the only ways it can be
    // taken. Damage goes from 3 to 5 with the first, and the second adds nothing.
    second.Consume();
    second.Consume();
    EXPECT_TRUE(second.IsConsumed());
    EXPECT_EQ(Player().DamagePerSecond(), 5);
}

TEST_F(DoorTest, AFollowerTakesAGateForTheCharacter) {
    StartRun();
    Player().AddPeople();
    Frames(2);
    jetline::Bot* bot = BotIn(0);
    ASSERT_NE(bot, nullptr);
    // Only the follower stands in it: narrow, at the follower.
    jetline::Door& door = PlaceDoor(DoorType::DISTANCE, 0, 4, bot->GetTransform().Position());
    // At a fifth of its width the gate stays clear of the character, so the gain from 20 to 24
    // must have come through the follower.
    door.GetTransform().SetLocalScale({0.2f, 1, 1});
    Frames(1);
    EXPECT_EQ(Player().WaterJetLength(), 24);
    EXPECT_EQ(PulseOf(Model()), +1) << "the character's own pulse";
}

}  // namespace
