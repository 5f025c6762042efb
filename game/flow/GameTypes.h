#pragma once
// Registers every component and settings-asset type that the game's files may name.
// Called once at start-up (the app, tests that load game files).
namespace jetline {

class GameTypes {
public:
    static void Register();
};

}  // namespace jetline
