/*
 * Condenses the state of a run into one line of text without changing the game. Line takes level,
 * coins and state from the live GameManager, but the save from disk, so the digest covers only
 * what the background writer has landed by then. Hash is chained over the three digest parts, each
 * result seeding the next.
 */
#include "game/flow/EndState.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/PersistentData.h"
#include "game/flow/DataPersistenceManager.h"
#include "game/flow/Dependencies.h"
#include "game/flow/GameManager.h"
#include "game/gameplay/Player.h"

namespace jetline {
namespace {

constexpr engine::EnumNames<GameState, 5> STATE_NAMES{{{GameState::MENU, "MENU"},
                                                        {GameState::GAME, "GAME"},
                                                        {GameState::FINAL, "FINAL"},
                                                        {GameState::LEVEL_COMPLETED, "LEVEL_COMPLETED"},
                                                        {GameState::LEVEL_FAILED, "LEVEL_FAILED"}}};

// Thousandths as whole numbers: no "-0.000" against "0.000", no float printing differences.
long long Thousandths(float value) { return std::llround(static_cast<double>(value) * 1000.0); }

}  // namespace

std::string_view EndState::StateName(GameState state) { return STATE_NAMES.Name(state); }

// Passing an earlier result as hash continues it: Hash("b", Hash("a")) equals Hash("ab"), and
// empty input returns the seed unchanged. The unsigned cast keeps bytes above 127 from
// sign-extending where char is signed.
std::uint64_t EndState::Hash(std::string_view bytes, std::uint64_t hash) {
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3ull;
    }
    return hash;
}

std::string EndState::Line() {
    GameManager* game = Dependencies::GameManager();
    if (!game) return fmt::format("End state: level {0}, coins {0}, state {0}, digest {0}", NONE);
    const std::string& dir = engine::PersistentData::Path();
    std::string save;
    if (!dir.empty()) {
        const std::string path =
            fmt::format("{}{}/{}", dir, DataPersistenceManager::DIRECTORY, DataPersistenceManager::FILE_NAME);
        // A missing or unreadable save hashes as empty text.
        save = engine::AtomicFile::Read(path).value_or(std::string());
    }
    const GameState state = game->State().Value();
    std::string position = NONE;
    // A position of (1.5, 0, -0.0004) becomes "1500,0,0"; without a player, "none" is hashed
    // instead.
    if (Player* player = Dependencies::Player()) {
        const glm::vec3 p = player->GetTransform().Position();
        position = fmt::format("{},{},{}", Thousandths(p.x), Thousandths(p.y), Thousandths(p.z));
    }
    // Evaluated from the inside out: save, state, position. The state goes in as its number, so
    // renumbering GameState changes digests.
    const std::uint64_t digest =
        Hash(position, Hash(fmt::format("|{}|", static_cast<int>(state)), Hash(save)));
    return fmt::format("End state: level {}, coins {}, state {}, digest {:016x}", game->CurrentLevelIndex().Value(),
                       game->Coins().Value(), StateName(state), digest);
}

}  // namespace jetline
