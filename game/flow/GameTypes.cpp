/*
 * Fills the engine's two type registries, one for settings assets and one for components, with the
 * types the game uses. Engine and package types come first through their own Register functions,
 * so the list here names just the game's and the kit's classes. Each call passes the class as a
 * template argument and no object, which is why the headers of the concrete classes are included
 * above. A new asset or component class needs both its include and a line in Register.
 */
#include "game/flow/GameTypes.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/storage/AssetRegistry.h"
#include "game/flow/ColorSettings.h"
#include "game/flow/DebugSettings.h"
#include "game/flow/DataPersistenceManager.h"
#include "game/flow/Dependencies.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/GameSettings.h"
#include "game/flow/LevelSettings.h"
#include "game/flow/SceneSettings.h"
#include "game/feedback/HapticManager.h"
#include "game/feedback/ParticleManager.h"
#include "game/feedback/SoundManager.h"
#include "game/gameplay/Bot.h"
#include "game/gameplay/CameraFollowTarget.h"
#include "game/gameplay/DanceMotion.h"
#include "game/gameplay/DestructibleObstacle.h"
#include "game/gameplay/Door.h"
#include "game/gameplay/Follow.h"
#include "game/gameplay/InputManager.h"
#include "game/gameplay/Money.h"
#include "game/gameplay/Npc.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/Spinner.h"
#include "game/gameplay/Tile.h"
#include "game/gameplay/TileObjectsSpawner.h"
#include "game/ui/MuteButton.h"
#include "game/ui/SteerHint.h"
#include "game/ui/UI.h"
#include "kit/AppTrackingTransparency/AppTrackingTrasparencyKit.h"
#include "kit/Core/GameKitCore.h"
#include "kit/Core/OrvikGameKitSettings.h"
#include "kit/Facebook/FacebookKit.h"
#include "kit/Firebase/AnalyticsExample.h"
#include "kit/Firebase/CrashlyticsExample.h"
#include "kit/Firebase/FirebaseKit.h"
#include "packages/PackageTypes.h"

namespace jetline {

void GameTypes::Register() {
    engine::EngineTypes::Register();
    packages::PackageTypes::Register();
    // Classes derived from engine::Asset go to this registry; classes derived from
    // engine::Component go to the other one.
    engine::AssetRegistry::Register<GameSettings>();
    engine::AssetRegistry::Register<DebugSettings>();
    // LevelManager reads this asset and SceneSettings through Dependencies when it turns a level
    // index into a scene name.
    engine::AssetRegistry::Register<LevelSettings>();
    engine::AssetRegistry::Register<SceneSettings>();
    engine::AssetRegistry::Register<ColorSettings>();
    engine::AssetRegistry::Register<OrvikGameKit::Core::OrvikGameKitSettings>();
    engine::ComponentRegistry::Register<Dependencies>();
    engine::ComponentRegistry::Register<HapticManager>();
    engine::ComponentRegistry::Register<ParticleManager>();
    engine::ComponentRegistry::Register<SoundManager>();
    // The kit's components live in namespaces outside jetline, hence the qualified names, but they
    // share the registry with the game's own.
    engine::ComponentRegistry::Register<OrvikGameKit::Firebase::FirebaseKit>();
    engine::ComponentRegistry::Register<OrvikGameKit::Firebase::AnalyticsExample>();
    engine::ComponentRegistry::Register<OrvikGameKit::Firebase::CrashlyticsExample>();
    engine::ComponentRegistry::Register<OrvikGameKit::Facebook::FacebookKit>();
    engine::ComponentRegistry::Register<OrvikGameKit::Core::GameKitCore>();
    engine::ComponentRegistry::Register<OrvikGameKit::AppTrackingTrasparency::AppTrackingTrasparencyKit>();
    engine::ComponentRegistry::Register<GameManager>();
    engine::ComponentRegistry::Register<DataPersistenceManager>();
    // It runs its one-second delay after a load as a routine on itself, so it has to exist as a
    // component in the game scene.
    engine::ComponentRegistry::Register<LevelManager>();
    engine::ComponentRegistry::Register<InputManager>();
    engine::ComponentRegistry::Register<Player>();
    engine::ComponentRegistry::Register<CameraFollowTarget>();
    engine::ComponentRegistry::Register<DestructibleObstacle>();
    engine::ComponentRegistry::Register<Npc>();
    engine::ComponentRegistry::Register<Money>();
    engine::ComponentRegistry::Register<DanceMotion>();
    engine::ComponentRegistry::Register<Spinner>();
    // Bot::OnTriggerEnter looks this component up on objects tagged as doors; a tagged object
    // without it is passed over.
    engine::ComponentRegistry::Register<Door>();
    engine::ComponentRegistry::Register<Bot>();
    // Bot::Start looks for this on the tube start it creates and points it at the follower;
    // without it the tube start is given nothing to trail.
    engine::ComponentRegistry::Register<Follow>();
    engine::ComponentRegistry::Register<Tile>();
    engine::ComponentRegistry::Register<TileObjectsSpawner>();
    engine::ComponentRegistry::Register<UI>();
    engine::ComponentRegistry::Register<MuteButton>();
    engine::ComponentRegistry::Register<SteerHint>();
}

}  // namespace jetline
