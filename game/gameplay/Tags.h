#pragma once
// The tags that gameplay code recognises contacts by, written once so that a scene's tag and
// the code comparing it can never drift apart. Plain constants; nothing to own or destroy.
namespace jetline {

class Tags {
public:
    static constexpr const char* UNTAGGED = "Untagged";
    static constexpr const char* PLAYER = "Player";
    static constexpr const char* PLAYER_WATER = "PlayerWater";
    static constexpr const char* BOT = "Bot";
    static constexpr const char* DOOR = "Door";
    static constexpr const char* FLOOR = "Floor";
    static constexpr const char* FINISH_LINE = "FinishLine";
};

}  // namespace jetline
