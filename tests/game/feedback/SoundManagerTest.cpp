// The game's sound as a player hears it, recorded through the audio capture of a real run of
// the shipped game scene: a coin rings on the frame it is picked up, a muted game is silent
// from its first sample, and the menu's mute switch keeps the player's choice without
// starting the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/TempPath.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Handle.h"
#include "engine/scene/Instantiator.h"
#include "engine/scene/Template.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/AudioClip.h"
#include "engine/ui/Image.h"
#include "engine/ui/UILayout.h"
#include "game/common/GameSceneFixture.h"
#include "game/feedback/SoundManager.h"
#include "game/flow/GameManager.h"
#include "game/gameplay/Bot.h"
#include "game/gameplay/DestructibleObstacle.h"
#include "game/gameplay/Npc.h"
#include "game/gameplay/Door.h"
#include "game/gameplay/Player.h"

namespace {

using jetline::Dependencies;
using jetline::SoundManager;

constexpr long FRAME_SAMPLES = engine::AudioSystem::CAPTURE_RATE / 60;

class SoundManagerTest : public testing_support::GameSceneFixture {
protected:
    SoundManagerTest() : file(testing_support::ProcessTempPath("sound-manager.wav").string()) {}
    ~SoundManagerTest() override {
        audio.reset();
        std::filesystem::remove(file);
    }

    void Record() {
        engine::AudioOptions options;
        options.captureFile = file;
        audio.emplace(runtime, options);
    }
    std::vector<std::int16_t> Recorded() {
        audio.reset();
        auto clip = engine::AudioClip::Load(file, "capture");
        std::vector<std::int16_t> left;
        for (std::size_t i = 0; i < clip->Samples().size(); i += 2) left.push_back(clip->Samples()[i]);
        return left;
    }

    jetline::GameManager& Game() { return *Dependencies::GameManager(); }
    SoundManager& Sound() { return *Dependencies::SoundManager(); }

    // Holds the finger down through the level (which wins it) and notes the frame of every
    // coin gain, counted as the capture counts them: frame 1 is sample 0.
    std::vector<long> PlayThroughNotingCoinFrames() {
        std::vector<long> frames;
        auto observer = Game().Coins().Subscribe([&frames, first = true](const std::int32_t&) mutable {
            if (!first) frames.push_back(static_cast<long>(engine::Time::FrameCount()));
            first = false;
        });
        Game().StartGame();
        Down();
        for (int n = 0; (Game().IsGame() || Game().IsFinal()) && n < 60 * 40; ++n) Frames(1);
        EXPECT_TRUE(Game().IsLevelCompleted());
        Up();
        Frames(30);
        observer->Dispose();
        return frames;
    }

    engine::GameObject& Object(const std::string& name) {
        engine::GameObject* object = engine::GameObject::Find(name);
        EXPECT_NE(object, nullptr) << name;
        return object ? *object : *Make("missing " + name);
    }
    void Tap(const std::string& name) {
        engine::UILayout::Placement placement;
        ASSERT_TRUE(engine::UILayout::Locate(Object(name), engine::UILayout::ScreenSize(), placement)) << name;
        const glm::vec4 rect = placement.ScreenRect();
        const float x = rect.x + rect.z / 2;
        const float y = engine::UILayout::ScreenSize().y - (rect.y + rect.w / 2);
        Down(x, y);
        Frames(1);
        Up(x, y);
        Frames(1);
    }
    std::string IconSprite() {
        const engine::Sprite* sprite = Object("Icon").GetComponent<engine::Image>()->GetSprite();
        return sprite ? sprite->Name() : "<none>";
    }
    // The preference as the next start reads it from the data directory.
    int SavedMuted() {
        engine::PlayerPrefs::Reload();
        return engine::PlayerPrefs::GetInt(SoundManager::SOUND_MUTED, -1);
    }

    std::string file;
    std::optional<engine::AudioSystem> audio;
};

// Where, within `window` samples of `expected`, the recording looks most like the clip's
// opening: the lag of the highest normalised correlation.
long BestMatch(const std::vector<std::int16_t>& recording, const engine::AudioClip& clip, long expected, long window) {
    const long length = std::min<long>(2400, static_cast<long>(clip.Frames()));
    double clipEnergy = 0;
    for (long i = 0; i < length; ++i) clipEnergy += double(clip.Samples()[i]) * clip.Samples()[i];
    long best = -1;
    double bestScore = -2;
    for (long lag = std::max(0L, expected - window); lag <= expected + window; ++lag) {
        if (lag + length > static_cast<long>(recording.size())) break;
        double dot = 0, energy = 0;
        for (long i = 0; i < length; ++i) {
            const double x = recording[lag + i];
            dot += x * clip.Samples()[i];
            energy += x * x;
        }
        const double score = energy > 0 ? dot / std::sqrt(energy * clipEnergy) : 0;
        if (score > bestScore) {
            bestScore = score;
            best = lag;
        }
    }
    return best;
}

TEST_F(SoundManagerTest, WithTheMusicOffEachCoinRingsOnTheFrameItIsPickedUp) {
    WriteSave(R"({"Level":0,"Coins":0})");
    Record();
    StartGameScene();
    Sound().SetMusicVolume(0.0f);
    const std::vector<long> coinFrames = PlayThroughNotingCoinFrames();
    ASSERT_GE(coinFrames.size(), 5u);
    const auto recording = Recorded();
    auto coin = engine::Resources::LoadAudioClip("Coin");
    for (std::size_t i = 0; i < coinFrames.size(); ++i) {
        // Pickups come frames apart; look no further than halfway to the neighbours.
        long window = 2 * FRAME_SAMPLES;
        if (i > 0) window = std::min(window, (coinFrames[i] - coinFrames[i - 1]) * FRAME_SAMPLES / 2);
        if (i + 1 < coinFrames.size()) window = std::min(window, (coinFrames[i + 1] - coinFrames[i]) * FRAME_SAMPLES / 2);
        if (window == 0) continue;  // two gains in one frame: one sound each, on the same sample
        const long expected = (coinFrames[i] - 1) * FRAME_SAMPLES;
        EXPECT_EQ(BestMatch(recording, *coin, expected, window), expected) << "coin at frame " << coinFrames[i];
    }
    EXPECT_TRUE(log.Errors().empty());
}

// Which clip should start on which frame, checked against the recording afterwards.
struct Heard {
    const char* sound;
    long frame;
};

void ExpectEachSoundOnItsFrame(const std::vector<std::int16_t>& recording, const std::vector<Heard>& heard) {
    for (std::size_t i = 0; i < heard.size(); ++i) {
        long window = 2 * FRAME_SAMPLES;
        // Closer repeats of the same clip narrow the search to halfway between them.
        for (std::size_t j = 0; j < heard.size(); ++j) {
            if (j == i || std::string(heard[j].sound) != heard[i].sound) continue;
            window = std::min(window, std::abs(heard[j].frame - heard[i].frame) * FRAME_SAMPLES / 2);
        }
        if (window == 0) continue;
        auto clip = engine::Resources::LoadAudioClip(heard[i].sound);
        const long expected = (heard[i].frame - 1) * FRAME_SAMPLES;
        EXPECT_EQ(BestMatch(recording, *clip, expected, window), expected)
            << heard[i].sound << " asked for at frame " << heard[i].frame;
    }
}

TEST_F(SoundManagerTest, EachMomentOfALevelSoundsItsOwnClipOnItsFrame) {
    WriteSave(R"({"Level":0,"Coins":0})");
    Record();
    StartGameScene();
    Sound().SetMusicVolume(0.0f);
    std::vector<Heard> heard;
    auto now = [] { return static_cast<long>(engine::Time::FrameCount()); };

    // A run held through the first level: the start touch, the obstacles the jet breaks and
    // the win at the end (coins have their own test).
    std::vector<engine::Handle<jetline::DestructibleObstacle>> standing;
    for (const auto& object : engine::SceneManager::GetSceneByName("Level_01")->Objects()) {
        std::vector<jetline::DestructibleObstacle*> found;
        object->GetComponentsInChildren(found, true);
        for (auto* obstacle : found) standing.emplace_back(obstacle);
    }
    ASSERT_FALSE(standing.empty());
    Frames(5);
    Game().StartGame();
    heard.push_back({"StartTouch", now()});
    Down();
    for (int n = 0; Game().IsGame() || Game().IsFinal(); ++n) {
        ASSERT_LT(n, 60 * 40) << "the run never ended";
        Frames(1);
        for (auto& obstacle : standing) {
            // Broken this frame: its object went at the frame's end.
            if (obstacle.Slot() != 0 && obstacle.Get() == nullptr) {
                heard.push_back({"ObstacleDestroyed", now()});
                obstacle.Reset();
            }
        }
    }
    ASSERT_TRUE(Game().IsLevelCompleted());
    heard.push_back({"LevelCompleted", now()});
    EXPECT_GE(std::count_if(heard.begin(), heard.end(),
                            [](const Heard& h) { return std::string(h.sound) == "ObstacleDestroyed"; }),
              3);
    Up();
    Frames(90);

    // A new game scene: gates and followers, then a lost level.
    Game().RetryLevel();
    Frames(2);
    jetline::Player& player = *Dependencies::Player();
    auto gate = [&](jetline::DoorType type, int damage, const char* sound) {
        auto source = engine::Template::Load("Door");
        engine::GameObject* object =
            engine::Instantiator::Instantiate(*source, nullptr, glm::vec3(0, 0, -50), glm::quat(1, 0, 0, 0));
        auto* door = object->GetComponent<jetline::Door>();
        door->Init(type, damage, 0);
        door->Consume();
        heard.push_back({sound, now()});
        Frames(40);
    };
    gate(jetline::DoorType::DAMAGE, 2, "DoorBonus");
    gate(jetline::DoorType::DAMAGE, -2, "DoorMalus");
    gate(jetline::DoorType::PEOPLE, 0, "BotJoin");
    // The follower that joined runs into a block set down on its slot.
    engine::GameObject* slot = player.BotPositions().at(0).Get();
    ASSERT_NE(slot, nullptr);
    ASSERT_EQ(slot->GetTransform().ChildCount(), 1u);
    auto block = engine::Template::Load("DestructibleObstacle");
    engine::Instantiator::Instantiate(*block, nullptr, slot->GetTransform().Position(), glm::quat(1, 0, 0, 0));
    for (int n = 0; slot->GetTransform().ChildCount() > 0; ++n) {
        ASSERT_LT(n, 10) << "the follower never met the block";
        Frames(1);
        if (slot->GetTransform().ChildCount() == 0 || slot->GetTransform().GetChild(0)->GetGameObject().IsDestroyRequested()) {
            heard.push_back({"BotDeath", now()});
            break;
        }
    }
    Frames(40);
    Game().StartGame();
    heard.push_back({"StartTouch", now()});
    Frames(40);
    Game().LevelFailed();
    heard.push_back({"LevelFailed", now()});
    Frames(100);

    ExpectEachSoundOnItsFrame(Recorded(), heard);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(SoundManagerTest, AMutedGameIsSilentFromItsFirstSampleThroughAWholeLevel) {
    engine::PlayerPrefs::SetInt(SoundManager::SOUND_MUTED, 1);
    WriteSave(R"({"Level":0,"Coins":0})");
    Record();
    StartGameScene();
    EXPECT_TRUE(Sound().IsMuted());
    EXPECT_FALSE(PlayThroughNotingCoinFrames().empty());
    const auto recording = Recorded();
    ASSERT_GT(recording.size(), 5u * engine::AudioSystem::CAPTURE_RATE);
    EXPECT_EQ(std::count(recording.begin(), recording.end(), 0), static_cast<long>(recording.size()));
}

TEST_F(SoundManagerTest, TheMuteSwitchKeepsTheChoiceAcrossReloadsAndNeverStartsTheLevel) {
    audio.emplace(runtime, engine::AudioOptions{});
    StartGameScene();
    EXPECT_FALSE(Sound().IsMuted());
    EXPECT_EQ(IconSprite(), "SoundOn");

    Tap("MuteButton");
    EXPECT_TRUE(Game().IsMenu()) << "the press is the switch's, not the start image's";
    EXPECT_TRUE(Sound().IsMuted());
    EXPECT_TRUE(engine::Audio::IsMuted());
    EXPECT_EQ(IconSprite(), "SoundOff");
    EXPECT_EQ(SavedMuted(), 1);
    EXPECT_EQ(ReadSave().find("SOUND"), std::string::npos) << "the save file's format is fixed";

    // A new game scene (next level, retry) reads the choice back.
    Game().RetryLevel();
    Frames(2);
    EXPECT_TRUE(Sound().IsMuted());
    EXPECT_EQ(IconSprite(), "SoundOff");

    Tap("MuteButton");
    EXPECT_TRUE(Game().IsMenu());
    EXPECT_FALSE(engine::Audio::IsMuted());
    EXPECT_EQ(IconSprite(), "SoundOn");
    EXPECT_EQ(SavedMuted(), 0);

    Tap("StartButton");
    EXPECT_TRUE(Game().IsGame()) << "a touch beside the switch still starts";
    EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
