#include "game/ui/UI.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/Dependencies.h"
#include "game/flow/GameManager.h"
#include "packages/tween/Tweens.h"

namespace jetline {

namespace {

// "12.3" plus a unit. The quotient is taken in float on the float count, then rounded to tenths
// as its shortest decimal form reads, halves away from zero: 1050 / 1000 is the float just
// under 1.05, whose shortest form is "1.05", so it reads 1.1K as 1250 reads 1.3K, the way a
// player rounds. The shortest form is exact decimal digits, so rounding them is exact too.
std::size_t WriteTenths(std::int32_t coins, std::int32_t unit, std::string_view suffix, UI::CoinText& out) {
    const float quotient = static_cast<float>(coins) / static_cast<float>(unit);
    // Quotients stay below 10,000, so their shortest form is short and never in exponent form
    // (fmt writes the shortest float digits; the browser's library has no float to_chars).
    std::array<char, 48> digits{};
    const auto written = fmt::format_to_n(digits.data(), digits.size(), "{}", quotient);
    const std::string_view shortest(digits.data(), std::min(written.size, digits.size()));
    const std::size_t point = std::min(shortest.find('.'), shortest.size());
    long long tenths = 0;
    for (std::size_t i = 0; i < point; ++i) tenths = tenths * 10 + (shortest[i] - '0');
    const auto fractionDigit = [&](std::size_t place) {
        return point + place < shortest.size() ? shortest[point + place] - '0' : 0;
    };
    tenths = tenths * 10 + fractionDigit(1);
    if (fractionDigit(2) >= 5) ++tenths;
    char* const begin = out.data();
    char* at = std::to_chars(begin, out.data() + out.size(), tenths / 10).ptr;
    *at++ = '.';
    *at++ = static_cast<char>('0' + tenths % 10);
    at = std::copy(suffix.begin(), suffix.end(), at);
    return static_cast<std::size_t>(at - begin);
}

}  // namespace

std::size_t UI::FormatCoins(std::int32_t coins, CoinText& out) {
    // The thresholds compare the integer count, so rounding never changes the unit:
    // 999,999 coins read 1000.0K, not 1.0M.
    if (coins >= BILLION) return WriteTenths(coins, BILLION, BILLIONS_SUFFIX, out);
    if (coins >= MILLION) return WriteTenths(coins, MILLION, MILLIONS_SUFFIX, out);
    if (coins >= THOUSAND) return WriteTenths(coins, THOUSAND, THOUSANDS_SUFFIX, out);
    return static_cast<std::size_t>(std::to_chars(out.data(), out.data() + out.size(), coins).ptr - out.data());
}

void UI::VisitFields(engine::FieldVisitor& v) {
    v.Field("Menu", Menu);
    v.Field("Game", Game);
    v.Field("LevelCompleted", LevelCompleted);
    v.Field("LevelFailed", LevelFailed);
    v.Field("Coins", Coins);
    v.Field("Level", Level);
    v.Field("_startButton", _startButton);
    v.Field("_startText", _startText);
    v.Field("_nextLevelButton", _nextLevelButton);
    v.Field("_retryLevelButton", _retryLevelButton);
    v.Field("_coinsText", _coinsText);
    v.Field("_levelText", _levelText);
}

void UI::Start() {
    ReportMissingReferences();
    _canvasList = {Menu.Get(), Game.Get(), LevelCompleted.Get(), LevelFailed.Get(), Coins.Get()};
    AddStartTrigger();
    PulseStartText();
    // The listeners reach the manager through the locator when they fire, so they hold
    // nothing that a scene reload could leave dangling.
    if (_nextLevelButton) {
        _nextLevelButton->OnClick().AddListener([] {
            if (auto* game = Dependencies::GameManager()) game->NextLevel();
        });
    }
    if (_retryLevelButton) {
        _retryLevelButton->OnClick().AddListener([] {
            if (auto* game = Dependencies::GameManager()) game->RetryLevel();
        });
    }
    auto* game = Dependencies::GameManager();
    if (!game) return;
    // Each subscription hands over the current value at once: label, screens, then counter.
    _levelObserver = game->CurrentLevelIndex().Subscribe([this](const std::int32_t& level) { UpdateLevelLabel(level); });
    _gameStateObserver = game->State().Subscribe([this](const GameState& state) { BindGameState(state); });
    _coinObserver = game->Coins().Subscribe([this](const std::int32_t& coins) { UpdateCoinCounter(coins); });
}

void UI::OnDestroy() {
    if (_gameStateObserver) _gameStateObserver->Dispose();
    _gameStateObserver.reset();
    if (_coinObserver) _coinObserver->Dispose();
    _coinObserver.reset();
    if (_levelObserver) _levelObserver->Dispose();
    _levelObserver.reset();
}

void UI::ReportMissingReferences() const {
    std::string missing;
    auto check = [&missing](bool set, std::string_view name) {
        if (set) return;
        if (!missing.empty()) missing += ", ";
        missing += name;
    };
    check(Menu.GetObject() != nullptr, "Menu");
    check(Game.GetObject() != nullptr, "Game");
    check(LevelCompleted.GetObject() != nullptr, "LevelCompleted");
    check(LevelFailed.GetObject() != nullptr, "LevelFailed");
    check(Coins.GetObject() != nullptr, "Coins");
    check(Level.GetObject() != nullptr, "Level");
    check(_startButton.GetObject() != nullptr, "_startButton");
    check(_startText.GetObject() != nullptr, "_startText");
    check(_nextLevelButton.GetObject() != nullptr, "_nextLevelButton");
    check(_retryLevelButton.GetObject() != nullptr, "_retryLevelButton");
    check(_coinsText.GetObject() != nullptr, "_coinsText");
    check(_levelText.GetObject() != nullptr, "_levelText");
    check(Dependencies::GameManager() != nullptr, "Dependencies.GameManager");
    if (!missing.empty()) engine::Log::Error(fmt::format(fmt::runtime(MISSING_REFERENCE_ERROR), missing));
}

void UI::AddStartTrigger() {
    if (!_startButton) return;
    // Pointer-down, not a click: the level starts as the finger lands, and that same touch
    // goes on to steer the runner.
    auto* trigger = _startButton->GetGameObject().AddComponent<engine::EventTrigger>();
    trigger->AddListener(engine::EventTriggerType::POINTER_DOWN, [](const engine::PointerEventData&) {
        if (auto* game = Dependencies::GameManager()) game->StartGame();
    });
}

void UI::PulseStartText() {
    if (!_startText) return;
    tween::Tweens::ScaleTo(_startText->GetTransform(), glm::vec3(START_TEXT_PULSE_SCALE), START_TEXT_PULSE_SECONDS)
        .SetLoops(-1, tween::LoopType::PING_PONG);
}

void UI::BindGameState(GameState gameState) {
    switch (gameState) {
        case GameState::MENU:
            UpdateCanvasGroupsVisibility(std::array{Menu.Get(), Coins.Get(), Level.Get()});
            break;
        case GameState::GAME:
            UpdateCanvasGroupsVisibility(std::array{Game.Get(), Coins.Get(), Level.Get()});
            break;
        case GameState::FINAL:
            // The final stretch keeps the running screen as it is.
            break;
        case GameState::LEVEL_COMPLETED:
            UpdateCanvasGroupsVisibility(std::array{LevelCompleted.Get()});
            break;
        case GameState::LEVEL_FAILED:
            UpdateCanvasGroupsVisibility(std::array{LevelFailed.Get(), Coins.Get(), Level.Get()});
            break;
    }
}

void UI::UpdateCanvasGroupsVisibility(engine::Canvas* const* toShow, std::size_t count) {
    for (const auto& ref : _canvasList) {
        engine::Canvas* canvas = ref.Get();
        if (!canvas) continue;
        const bool show = std::find(toShow, toShow + count, canvas) != toShow + count;
        canvas->GetGameObject().SetActive(show);
    }
}

void UI::UpdateLevelLabel(std::int32_t levelIndex) {
    if (!_levelText) return;
    if (engine::Application::IsDevelopmentBuild() && Dependencies::SceneSettings()->UseDebugLevel) {
        _levelText->SetText(DEBUG_LEVEL_LABEL);
        return;
    }
    // The index as it is, not plus one: the first level reads "Level 0".
    std::array<char, 32> buffer{};
    const auto written = fmt::format_to_n(buffer.data(), buffer.size(), fmt::runtime(LEVEL_LABEL_FORMAT), levelIndex);
    _levelText->SetText(std::string_view(buffer.data(), written.size));
}

void UI::UpdateCoinCounter(std::int32_t coins) {
    if (!_coinsText) return;
    CoinText buffer{};
    _coinsText->SetText(std::string_view(buffer.data(), FormatCoins(coins, buffer)));
}

}  // namespace jetline
