#pragma once
// The game's screens: shows the canvases of the current game state, keeps the coin counter and
// the level label in step with GameManager, starts the level on the first touch of the start
// image, pulses the call to action and wires the next and retry buttons.
// A plain component of the game scene; each load of the scene makes a new one, which starts
// again from the menu screens. Its listeners, tween and subscriptions end with it.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameState.h"
#include "kit/Core/Observer.h"

namespace jetline {

class UI final : public engine::Component {
    JETLINE_COMPONENT("UI")
public:
    static constexpr const char* DEBUG_LEVEL_LABEL = "Debug Level";
    static constexpr const char* LEVEL_LABEL_FORMAT = "Level {0}";
    static constexpr const char* BILLIONS_SUFFIX = "B";
    static constexpr const char* MILLIONS_SUFFIX = "M";
    static constexpr const char* THOUSANDS_SUFFIX = "K";
    static constexpr std::int32_t BILLION = 1000000000;
    static constexpr std::int32_t MILLION = 1000000;
    static constexpr std::int32_t THOUSAND = 1000;
    static constexpr float START_TEXT_PULSE_SCALE = 1.5f;
    static constexpr float START_TEXT_PULSE_SECONDS = 0.7f;
    static constexpr const char* MISSING_REFERENCE_ERROR =
        "UI is missing scene references ({}); those screens stay as the scene sets them. Set them on the UI object.";

    // The longest counter text: "-2147483648" (below a thousand) or "2147.5M"-style quotients.
    static constexpr std::size_t COIN_TEXT_CAPACITY = 16;
    using CoinText = std::array<char, COIN_TEXT_CAPACITY>;
    // Writes the counter text for a coin count into `out` (not terminated); returns its length.
    static std::size_t FormatCoins(std::int32_t coins, CoinText& out);

    void BindGameState(GameState gameState);
    // Shows each canvas of the switched list that `toShow` holds and hides the others; a canvas
    // outside the list is left as it is, whatever `toShow` says.
    template <std::size_t N>
    void UpdateCanvasGroupsVisibility(const std::array<engine::Canvas*, N>& toShow) {
        UpdateCanvasGroupsVisibility(toShow.data(), N);
    }
    void UpdateCanvasGroupsVisibility(engine::Canvas* const* toShow, std::size_t count);

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static constexpr std::size_t CANVAS_COUNT = 5;

    void ReportMissingReferences() const;
    void AddStartTrigger();
    void PulseStartText();
    void UpdateLevelLabel(std::int32_t levelIndex);
    void UpdateCoinCounter(std::int32_t coins);

    engine::Ref<engine::Canvas> Menu;
    engine::Ref<engine::Canvas> Game;
    engine::Ref<engine::Canvas> LevelCompleted;
    engine::Ref<engine::Canvas> LevelFailed;
    engine::Ref<engine::Canvas> Coins;
    engine::Ref<engine::Canvas> Level;
    engine::Ref<engine::Image> _startButton;
    engine::Ref<engine::Text> _startText;
    engine::Ref<engine::Button> _nextLevelButton;
    engine::Ref<engine::Button> _retryLevelButton;
    engine::Ref<engine::Text> _coinsText;
    engine::Ref<engine::Text> _levelText;

    std::array<engine::Ref<engine::Canvas>, CANVAS_COUNT> _canvasList;
    std::shared_ptr<OrvikGameKit::Core::Observer<GameState>> _gameStateObserver;
    std::shared_ptr<OrvikGameKit::Core::Observer<std::int32_t>> _coinObserver;
    std::shared_ptr<OrvikGameKit::Core::Observer<std::int32_t>> _levelObserver;
};

}  // namespace jetline
