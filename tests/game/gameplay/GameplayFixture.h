#pragma once
// The shipped game scene with its first level loaded and the run started, for the runner's
// tests: reaches the character, the input and the camera target, and puts back any tuning
// value a test changed (the settings asset is shared by every test of the program).
#include "engine/core/Input.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Instantiator.h"
#include "engine/scene/Template.h"
#include "engine/storage/Resources.h"
#include "game/common/GameSceneFixture.h"
#include "game/flow/Dependencies.h"
#include "game/flow/GameManager.h"
#include "game/gameplay/Bot.h"
#include "game/gameplay/CameraFollowTarget.h"
#include "game/gameplay/Door.h"
#include "game/gameplay/InputManager.h"
#include "game/gameplay/Player.h"

namespace testing_support {

class GameplayFixture : public GameSceneFixture {
protected:
    GameplayFixture() { StartGameScene(); }
    ~GameplayFixture() override {
        if (auto* settings = Settings()) {
            settings->XInputSpeed = _saved.XInputSpeed;
            settings->XInputSensitivity = _saved.XInputSensitivity;
            settings->InputMaxX = _saved.InputMaxX;
            settings->PlayerWaterJetOpenSpeed = _saved.PlayerWaterJetOpenSpeed;
            settings->PlayerWaterJetCloseSpeed = _saved.PlayerWaterJetCloseSpeed;
            settings->CameraFollowSpeed = _saved.CameraFollowSpeed;
        }
    }

    // Read before the first change, so the destructor can put the shipped values back.
    jetline::GameSettings& Tune() {
        if (!_savedTaken) {
            const jetline::GameSettings& s = *Settings();
            _saved.XInputSpeed = s.XInputSpeed;
            _saved.XInputSensitivity = s.XInputSensitivity;
            _saved.InputMaxX = s.InputMaxX;
            _saved.PlayerWaterJetOpenSpeed = s.PlayerWaterJetOpenSpeed;
            _saved.PlayerWaterJetCloseSpeed = s.PlayerWaterJetCloseSpeed;
            _saved.CameraFollowSpeed = s.CameraFollowSpeed;
            _savedTaken = true;
        }
        return *Settings();
    }

    jetline::GameManager& Game() { return *jetline::Dependencies::GameManager(); }
    jetline::InputManager& InputManager() { return *jetline::Dependencies::InputManager(); }
    jetline::Player& Player() { return *jetline::Dependencies::Player(); }
    engine::Transform& PlayerTransform() { return Player().GetTransform(); }
    engine::Animator& PlayerAnimator() { return *Player().GetComponent<engine::Animator>(); }
    engine::Transform& CameraTarget() {
        return engine::GameObject::Find("CameraTarget")->GetTransform();
    }
    // The start screen covers the whole screen and starts the run on any touch; tests of what
    // the menu does with a finger take it away first.
    void HideStartScreen() { engine::GameObject::Find("MenuCanvas")->SetActive(false); }
    // Starts the run as the start screen would, and lets the character take its first frame.
    void StartRun() { Game().StartGame(); }

    // A shipped gate, set to the kind and values given, standing at `position` (world).
    jetline::Door& PlaceDoor(jetline::DoorType type, int damage, int distance, const glm::vec3& position) {
        auto source = engine::Template::Load("Door");
        EXPECT_NE(source, nullptr);
        engine::GameObject* object =
            engine::Instantiator::Instantiate(*source, nullptr, position, glm::quat(1, 0, 0, 0));
        auto& door = *object->GetComponent<jetline::Door>();
        door.Init(type, damage, distance);
        return door;
    }
    // The follower standing in a formation slot, nullptr when the slot is free.
    jetline::Bot* BotIn(std::size_t slot) {
        engine::GameObject* position = Player().BotPositions().at(slot).Get();
        if (!position || position->GetTransform().ChildCount() == 0) return nullptr;
        return position->GetTransform().Children()[0]->GetGameObject().GetComponent<jetline::Bot>();
    }

private:
    static jetline::GameSettings* Settings() {
        return engine::Resources::Load<jetline::GameSettings>("GameSettings").get();
    }

    struct Saved {
        float XInputSpeed, XInputSensitivity, InputMaxX, PlayerWaterJetOpenSpeed, PlayerWaterJetCloseSpeed,
            CameraFollowSpeed;
    };
    Saved _saved{};
    bool _savedTaken = false;
};

}  // namespace testing_support
